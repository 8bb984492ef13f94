#include "jni/PhoneSurface.h"

#include "Classes/app/AppEntry.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/UserDefault.h"

using engine::Director;
using engine::Vec2;

PhoneSurface& PhoneSurface::instance()
{
    static PhoneSurface surface;
    return surface;
}

void PhoneSurface::setPaths(const std::string& resourceRoot, const std::string& settingsFile)
{
    engine::FileUtils::getInstance()->setResourceRoot(resourceRoot);
    engine::UserDefault::getInstance()->setFilePath(settingsFile);
}

void PhoneSurface::surfaceCreated(int width, int height)
{
    Director* director = Director::getInstance();
    if (!renderer_) {
        renderer_ = std::make_unique<engine::GlesRenderer>(director->getWinSize());
        director->setRenderer(renderer_.get());
    }
    renderer_->setOutputSize(width, height);
    // The first call starts the game; later ones restore the renderer's GL objects through the
    // director and tell the game it came back.
    appentry::surfaceCreated(width, height);
    last_ = -1;
}

void PhoneSurface::surfaceChanged(int width, int height)
{
    if (width <= 0 || height <= 0) {
        engine::log("PhoneSurface: surface size %d x %d ignored", width, height);
        return;
    }
    if (renderer_) renderer_->setOutputSize(width, height);
    Director::getInstance()->setFrameSize(float(width), float(height));
}

bool PhoneSurface::drawFrame(double now)
{
    Director* director = Director::getInstance();
    if (director->isEnded()) return ended();
    if (!renderer_) return true;
    if (pacer_.interval() != director->getAnimationInterval()) pacer_ = engine::FramePacer(director->getAnimationInterval());
    // The first frame after a start or a pause shows the game as it is; the pace starts from there.
    const int steps = last_ < 0 ? 1 : pacer_.advance(now - last_);
    if (last_ < 0) pacer_.reset();
    last_ = now;
    const float dt = float(director->getAnimationInterval());
    for (int i = 0; i < steps && !director->isEnded(); ++i) director->update(dt);
    if (director->isEnded()) return ended();
    // Drawn every display frame: GLSurfaceView shows whatever the frame left in the buffer.
    renderer_->setDesignSize(director->getWinSize());
    director->draw();
    return true;
}

bool PhoneSurface::ended()
{
    // The activity ends the process next: the progress goes to disk first.
    engine::UserDefault::getInstance()->flush();
    return false;
}

void PhoneSurface::enterBackground()
{
    engine::InputQueue* input = Director::getInstance()->getInputQueue();
    for (const auto& [id, at] : fingers_) input->touchCancelled(id, at);
    fingers_.clear();
    appentry::enterBackground();
    // The system may end an app in the background without a word: the progress goes to disk now.
    engine::UserDefault::getInstance()->flush();
    last_ = -1;
}

void PhoneSurface::enterForeground()
{
    appentry::enterForeground();
    last_ = -1;
}

void PhoneSurface::touch(TouchPhase phase, int id, float x, float y)
{
    Director* director = Director::getInstance();
    const Vec2 at = director->convertToGL(Vec2(x, y));
    engine::InputQueue* input = director->getInputQueue();
    switch (phase) {
    case TouchPhase::Began:
        fingers_[id] = at;
        input->touchBegan(id, at);
        break;
    case TouchPhase::Moved:
        if (auto finger = fingers_.find(id); finger != fingers_.end()) {
            finger->second = at;
            input->touchMoved(id, at);
        }
        break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        if (!fingers_.erase(id)) break;
        if (phase == TouchPhase::Ended) input->touchEnded(id, at);
        else input->touchCancelled(id, at);
        break;
    }
}

void PhoneSurface::backKey() { Director::getInstance()->getInputQueue()->backKey(); }

void PhoneSurface::reset()
{
    Director* director = Director::getInstance();
    if (director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
    renderer_.reset();
    pacer_ = engine::FramePacer();
    last_ = -1;
    fingers_.clear();
}
