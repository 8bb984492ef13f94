/*
 * Moves the more-games panel through its life: open adds it below and slides it up, close slides
 * it back, and remove takes it off the host. The sliding flag covers both movements.
 */
#include "Classes/scenes/MoreGamesSlide.h"

#include "Classes/scenes/LayerMoreGames.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

using namespace engine;

bool MoreGamesSlide::open(Node* host, int ownerKind, Vec2 hidden, float scaleX, float scaleY)
{
    if (panel_ || !host) return false;
    LayerMoreGames* panel = LayerMoreGames::create(ownerKind);
    if (!panel) {
        log("MoreGamesSlide: the more-games panel could not be made; it stays closed");
        return false;
    }
    host_ = host;
    panel_ = panel;
    hidden_ = hidden;
    sliding_ = true;
    panel->setScaleX(scaleX);
    panel->setScaleY(scaleY);
    panel->setPosition(hidden);
    host->addChild(panel, kPanelZ);
    panel->runAction(Sequence::create(EaseSineIn::create(MoveTo::create(kSlideSeconds, Vec2(0, 0))),
                                      CallFunc::create([this] { sliding_ = false; })));
    return true;
}

// The flag is not cleared here but in remove(), so slidOut has to lead there; otherwise the panel
// stays held and every later close is refused.
bool MoreGamesSlide::close(std::function<void()> slidOut)
{
    if (!panel_ || sliding_) return false;
    sliding_ = true;
    panel_->runAction(Sequence::create(EaseSineIn::create(MoveTo::create(kSlideSeconds, hidden_)),
                                       CallFunc::create(std::move(slidOut))));
    return true;
}

void MoreGamesSlide::remove()
{
    if (!panel_) return;
    LayerMoreGames* panel = panel_;
    // Cleared before the removal, so panel() is already null while the child goes.
    panel_ = nullptr;
    sliding_ = false;
    if (host_) host_->removeChild(panel, true);
    host_ = nullptr;
}
