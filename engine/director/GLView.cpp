/*
 * Forwards the frame size to the Director, which stores it, so the single shared view holds no
 * size itself.
 */
#include "engine/director/GLView.h"
#include "engine/director/Director.h"

namespace engine {

GLView* GLView::sharedOpenGLView()
{
    static GLView view;
    return &view;
}

void GLView::setFrameSize(float width, float height) { Director::getInstance()->setFrameSize(width, height); }

Size GLView::getFrameSize() const { return Director::getInstance()->getFrameSize(); }

} // namespace engine
