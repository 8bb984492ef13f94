#include "Classes/scenes/SubjectItem.h"

#include "Classes/profile/KivUserDefaultManager.h"

#include "engine/nodes/Sprite.h"

#include <cstdio>
#include <string>

using namespace engine;

namespace {
constexpr int kLevelsPerTheme = 10;
const Vec2 kLockPosition(208, 153);  // on the card, where the lock picture is drawn for

std::string frameName(const char* pattern, int theme)
{
    char name[48];
    std::snprintf(name, sizeof name, pattern, theme);
    return name;
}
} // namespace

SubjectItem* SubjectItem::create()
{
    auto* item = new SubjectItem;
    return autoreleased(item, item->init());
}

bool SubjectItem::lockedAt(int theme, int smallLevel)
{
    // Theme t opens with its first level, 10 * (t - 1) + 1; the bonus page is only made when open.
    return theme >= 2 && theme <= 4 && smallLevel <= kLevelsPerTheme * (theme - 1);
}

void SubjectItem::initSubjectIdx(int theme)
{
    Sprite* card = Sprite::createWithSpriteFrameName(frameName("jklmodelbg%d.png", theme));
    card->setAnchorPoint(Vec2(0, 0));
    addChild(card, 0);
    setContentSize(card->getContentSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));

    locked_ = lockedAt(theme, sharedKivUserDefaultManager()->getSmallLevel());
    if (!locked_) return;
    Sprite* lock = Sprite::createWithSpriteFrameName(frameName("jklmodelbg%d_lock.png", theme));
    lock->setPosition(kLockPosition);
    addChild(lock, 10);
    card->setVisible(false);
}
