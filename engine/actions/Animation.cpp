/*
 * Builds frame lists for animations and keeps finished animations by name in a lazily created
 * cache. Every way of adding a frame ends in addSpriteFrame(), which takes one reference that the
 * destructor gives back. The cache likewise holds one reference per name, so an animation stored
 * under two names is held twice.
 */
#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {

Animation* Animation::create()
{
    auto* a = new Animation;
    a->autorelease();
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops)
{
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

Animation* Animation::createWithSpriteFrames(const Array<SpriteFrame>* frames, float delayPerUnit, unsigned loops)
{
    // A null array becomes an empty list, so the result is an animation without frames rather than
    // null.
    return createWithSpriteFrames(frames ? frames->snapshot() : std::vector<SpriteFrame*>(), delayPerUnit, loops);
}

Animation::~Animation()
{
    for (SpriteFrame* f : frames_) f->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    if (!frame) return;
    frame->retain();
    frames_.push_back(frame);
}

bool Animation::addSpriteFrameWithFileName(const std::string& file)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    const Size size = texture->contentSize();
    // The rectangle starts at the origin and spans the texture's content size, so the frame covers
    // the whole picture.
    addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, size.width, size.height)));
    return true;
}

bool Animation::addSpriteFrameWithFrameName(const std::string& frameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(frameName);
    if (!frame) return false;
    addSpriteFrame(frame);
    return true;
}

namespace {
AnimationCache* g_animations = nullptr;
}

AnimationCache* AnimationCache::getInstance()
{
    if (!g_animations) g_animations = new AnimationCache;
    return g_animations;
}

void AnimationCache::destroyInstance()
{
    delete g_animations;
    g_animations = nullptr;
}

AnimationCache::~AnimationCache() { removeAllAnimations(); }

void AnimationCache::addAnimation(Animation* animation, const std::string& name)
{
    if (!animation) {
        log("AnimationCache: null animation for \"%s\" ignored", name.c_str());
        return;
    }
    // Retained before the old entry is released: adding the same animation again under its name
    // could otherwise free it in between.
    animation->retain();
    auto it = animations_.find(name);
    if (it != animations_.end()) {
        it->second->release();
        it->second = animation;
    } else {
        animations_.emplace(name, animation);
    }
}

Animation* AnimationCache::animationByName(const std::string& name) const
{
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        log("AnimationCache: animation \"%s\" not found", name.c_str());
        return nullptr;
    }
    // The caller gets the cache's own pointer without an extra reference, and must retain it to
    // keep it past a removal or replacement.
    return it->second;
}

void AnimationCache::removeAnimationByName(const std::string& name)
{
    auto it = animations_.find(name);
    if (it == animations_.end()) return;
    Animation* a = it->second;
    // Erased before the release, so the map never holds a pointer to a freed animation.
    animations_.erase(it);
    a->release();
}

void AnimationCache::removeAllAnimations()
{
    // The entries are moved out first, so the cache is already empty while the releases run.
    auto old = std::move(animations_);
    animations_.clear();
    for (auto& kv : old) kv.second->release();
}

} // namespace engine
