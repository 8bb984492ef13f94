#include "Classes/scenes/ResultPanel.h"

#include "Classes/host/KivBridge.h"
#include "Classes/scenes/EditorDraft.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/SceneFlow.h"
#include "Classes/scenes/ScreenParts.h"
#include "Classes/track/LevelFile.h"
#include "Classes/ui/KivNumber.h"
#include "Classes/ui/MenuButton.h"

#include "engine/nodes/Sprite.h"

using namespace engine;

namespace {

Sprite* addFrame(Layer* layer, const char* name, Vec2 position)
{
    Sprite* s = Sprite::createWithSpriteFrameName(name);
    s->setPosition(position);
    layer->addChild(s, 0);
    return s;
}

// The labels of the three rows end at one line, a little left of where their numbers begin,
// whatever the width of each word, and stand at one height ("Level" is the top bar's smaller
// caption).
constexpr float kLabelsEnd = 658;
constexpr float kLabelHeight = 46;

void addLabel(Layer* layer, const char* name, float y)
{
    Sprite* s = addFrame(layer, name, Vec2(kLabelsEnd, y));
    s->setAnchorPoint(Vec2(1, 0.5f));
    if (s->getContentSize().height > 0) s->setScale(kLabelHeight / s->getContentSize().height);
}

KivNumber* addNumber(Layer* layer, int value, Vec2 position)
{
    KivNumber* n = KivNumber::create(value, 24, 2);
    // The panel is still usable without a number; its pointer in ResultNumbers is then null.
    if (!n) return nullptr;
    n->setPosition(position);
    layer->addChild(n, 1);
    return n;
}

} // namespace

ResultNumbers addResultPanel(Layer* layer, const char* title, int level, int score)
{
    LayerColor* backdrop = LayerColor::create(Color4B(0, 0, 0, 200));
    backdrop->setScale(3.0f);
    layer->addChild(backdrop, -1);
    screenparts::addPageBackground(layer, 0);
    screenparts::addDimmingSheet(layer, 0);
    addFrame(layer, "jklgameoverbg.png", Vec2(640, 320));
    addFrame(layer, title, Vec2(640, 516));
    addLabel(layer, "jkllevel.png", 307);
    addLabel(layer, "jklcurrentscore.png", 256);
    addLabel(layer, "jklbestscore.png", 203);

    ResultNumbers numbers;
    // A level from a file has no number in the game's order; its best score is kept by what it is.
    const bool fromFile = level == kFileLevel;
    if (!fromFile) numbers.level = addNumber(layer, level, Vec2(674, 285));
    numbers.score = addNumber(layer, score / 2, Vec2(674, 233));
    if (numbers.score) {
        numbers.score->setNumberWithAnimation(score);
        numbers.score->setNumberUpdateInterval(10);
    }
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    if (fromFile) profile->saveLevelFileBest(playingLevelFileKey(), score);
    else profile->saveBestScores(level, score);
    const int best = fromFile ? profile->getLevelFileBest(playingLevelFileKey()) : profile->getBestScores(level);
    numbers.best = addNumber(layer, best, Vec2(674, 181));
    return numbers;
}

Menu* menuOrEditButton(Vec2 at, float fadeSeconds, MenuItem::Callback menu)
{
    if (!editordraft::triedInPlay()) return frameButton("jklmenubtn1.png", "jklmenubtn2.png", at, std::move(menu));
    return frameButton("jkleditbtn1.png", "jkleditbtn2.png", at, [fadeSeconds](Ref*) {
        if (SceneFlow::isChanging()) return;
        playButtonSound();
        // The editor has the whole screen, as in play.
        if (SceneFlow::go(Screen::Editor, fadeSeconds)) KivBridge::hideBanner();
    });
}
