/*
 * Builds the options screen and writes each change to the profile at once; there is no separate
 * step to apply them. buildRows makes the controls and showState sets them from the profile and
 * the host, which makes it the place to refresh the screen after a change. The volume handlers
 * update just their own number. The screen runs either from the menus or over a paused level, and
 * overPlay_ decides how it leaves and whether the difficulty can be chosen. While the reset dialog
 * is open, dialog_ is set and the back key and the sliders obey it.
 */
#include "Classes/scenes/LayerOptions.h"

#include "Classes/chain/Ball.h"
#include "Classes/host/KivBridge.h"
#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/scenes/GameLayer.h"
#include "Classes/scenes/SceneFlow.h"
#include "Classes/scenes/ScreenParts.h"
#include "Classes/ui/KivNumber.h"
#include "Classes/ui/MenuButton.h"
#include "Classes/ui/Slider.h"

#include "engine/audio/Audio.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"

#include <string>

using namespace engine;

namespace {
constexpr int kZBoard = 1, kZRows = 10;
constexpr float kLabelX = 200;    // row labels start here
constexpr float kControlX = 760;  // middle of the controls
const float kRowY[] = {540, 465, 390, 315, 240};  // music, effects, difficulty, symbols, fullscreen
constexpr int kNumberType = 4;    // the menus' own digits
// Base names, indexed by difficulty: "1.png" and "2.png" are added for the two button states, with
// "on" before them for the chosen one.
const char* const kChoiceFrames[kDifficultyCount] = {"optrelaxed", "optnormal", "opthard"};

// The effect a changed effects volume plays, so that the player hears the new level.
const char* const kEffectsSample = "sound/ydcombosnd.mp3";

void addLabel(Node* parent, const char* frame, float y)
{
    Sprite* label = Sprite::createWithSpriteFrameName(frame);
    // Anchored at the left middle, so labels of different widths start on the same line.
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(kLabelX, y);
    parent->addChild(label, kZRows);
}

MenuItemSprite* addButton(Node* parent, const std::string& base, Vec2 at, MenuItem::Callback callback)
{
    MenuItemSprite* item = screenparts::spriteItem((base + "1.png").c_str(), (base + "2.png").c_str(), std::move(callback));
    parent->addChild(screenparts::menuOf(item, at), kZRows);
    return item;
}

// Changes the look of an existing button, which keeps its callback, place and focus.
void setImages(MenuItemSprite* item, const std::string& base)
{
    item->setNormalImage(Sprite::createWithSpriteFrameName(base + "1.png"));
    item->setSelectedImage(Sprite::createWithSpriteFrameName(base + "2.png"));
}

// The track the music marker names: the menu music, or a theme's while a level is paused under us.
void restartMusic()
{
    const int marker = sharedKivUserDefaultManager()->currentMusic;
    // Markers 2 to 5 stand for themes 1 to 4, so marker 3 plays the music of theme 2.
    if (marker >= 2 && marker <= 5) {
        GameLayer::playThemeMusic(marker - 1);
        return;
    }
    Audio::getInstance()->playBackgroundMusic("sound/bgsnd.mp3", true);
    // The menu music now plays, so a marker that named no track, such as 0, is set to match.
    // Marker 1 already does.
    if (marker < 1 || marker > 5) sharedKivUserDefaultManager()->currentMusic = screenparts::kMenuMusic;
}
} // namespace

LayerOptions* LayerOptions::create(bool overPlay)
{
    auto* l = new LayerOptions;
    return autoreleased(l, l->initOverPlay(overPlay));
}

Scene* LayerOptions::scene(bool overPlay)
{
    Scene* s = Scene::create();
    if (LayerOptions* l = create(overPlay)) s->addChild(l);
    return s;
}

bool LayerOptions::initOverPlay(bool overPlay)
{
    if (!Layer::init()) return false;
    // Has to be set before buildRows, which reads it to lock the difficulty buttons.
    overPlay_ = overPlay;
    screenparts::addPageBackground(this, -1);
    Sprite* title = Sprite::createWithSpriteFrameName("opttitle.png");
    title->setPosition(640, 660);
    addChild(title, kZRows);
    Sprite* board = Sprite::createWithSpriteFrameName("optboard.png");
    board->setPosition(640, 345);
    addChild(board, kZBoard);
    buildRows();
    addButton(this, "jklbackbtn", Vec2(640, 50), [this](Ref*) { goBack(); });
    setKeypadEnabled(true);
    // Comes after buildRows, as it uses the controls made there. Until now the numbers stand at 0
    // and the switches show on, whatever the profile says.
    showState();
    return true;
}

void LayerOptions::buildRows()
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    addLabel(this, "optmusic.png", kRowY[0]);
    addLabel(this, "opteffects.png", kRowY[1]);
    addLabel(this, "optdifficulty.png", kRowY[2]);
    addLabel(this, "optsymbols.png", kRowY[3]);

    // The handlers get the new value and whether the movement has ended.
    music_ = Slider::create(profile->musicVolume(), [this](int v, bool done) { musicChanged(v, done); });
    effects_ = Slider::create(profile->effectsVolume(), [this](int v, bool done) { effectsChanged(v, done); });
    int row = 0;
    for (Slider* s : {music_, effects_}) {
        s->setPosition(kControlX - 40, kRowY[row++]);
        addChild(s, kZRows);
    }
    musicNumber_ = KivNumber::create(0, 18, kNumberType);
    effectsNumber_ = KivNumber::create(0, 18, kNumberType);
    row = 0;
    for (KivNumber* n : {musicNumber_, effectsNumber_}) {
        n->setPosition(kControlX + 190, kRowY[row++] - 16);
        addChild(n, kZRows);
    }

    for (int d = 0; d < kDifficultyCount; ++d) {
        // The three buttons stand at x 570, 760 and 950. Each callback holds its own copy of d.
        choices_[d] = addButton(this, kChoiceFrames[d], Vec2(kControlX - 190 + 190 * float(d), kRowY[2]),
                                [this, d](Ref*) { chooseDifficulty(Difficulty(d)); });
        // A level under way keeps the chain it started with, and its stars go to that difficulty:
        // the choice waits for the menus.
        if (overPlay_) {
            choices_[d]->setEnabled(false);
            choices_[d]->setOpacity(140);
        }
    }
    symbols_ = addButton(this, "opton", Vec2(kControlX - 190, kRowY[3]), [this](Ref*) { switchSymbols(); });
    // Without fullscreen on the host neither label nor button is made; showSwitch passes over a
    // null button, so showState need not ask.
    if (KivBridge::hasFullscreen()) {
        addLabel(this, "optfullscreen.png", kRowY[4]);
        fullscreen_ = addButton(this, "opton", Vec2(kControlX - 190, kRowY[4]), [this](Ref*) { switchFullscreen(); });
    }
    reset_ = addButton(this, "optreset", Vec2(kControlX + 130, 150), [this](Ref*) { openResetDialog(); });
}

void LayerOptions::showSwitch(MenuItemSprite* item, bool on)
{
    if (item) setImages(item, on ? "opton" : "optoff");
}

void LayerOptions::showState()
{
    const KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    music_->setValue(profile->musicVolume());
    effects_->setValue(profile->effectsVolume());
    musicNumber_->setNumber(profile->musicVolume());
    effectsNumber_->setNumber(profile->effectsVolume());
    // Exactly one choice matches the profile: its "optnormal", say, becomes "optnormalon", and
    // setImages loads "optnormalon1.png" and "optnormalon2.png". The others go back to their plain
    // frames.
    for (int d = 0; d < kDifficultyCount; ++d)
        setImages(choices_[d], std::string(kChoiceFrames[d]) + (Difficulty(d) == profile->difficulty ? "on" : ""));
    showSwitch(symbols_, profile->ballSymbols);
    showSwitch(fullscreen_, KivBridge::isFullscreen());
}

void LayerOptions::musicChanged(int volume, bool)
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    // Read before saving, because the save can change musicOn. From 30 to 0 the music stops and
    // from 0 to 5 it starts; from 30 to 40 neither branch runs and the track plays on.
    const bool wasOn = profile->musicOn;
    profile->saveMusicVolume(volume);
    // The switch's meaning: at 0 the music stops, above it the track plays (at once, as its sample).
    if (wasOn && !profile->musicOn) Audio::getInstance()->stopBackgroundMusic();
    else if (!wasOn && profile->musicOn) restartMusic();
    // Read back from the profile, so the number shows what was stored, not what was asked for.
    musicNumber_->setNumber(profile->musicVolume());
}

void LayerOptions::effectsChanged(int volume, bool finished)
{
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    profile->saveEffectsVolume(volume);
    effectsNumber_->setNumber(profile->effectsVolume());
    // The volume is saved at each step of a drag, but the sample waits for its end; otherwise one
    // drag would set off a run of sounds.
    if (finished) playSoundEffect(kEffectsSample);
}

void LayerOptions::chooseDifficulty(Difficulty d)
{
    playButtonSound();
    sharedKivUserDefaultManager()->saveDifficulty(d);
    // Moves the mark of the chosen difficulty, since all three buttons are redrawn.
    showState();
}

void LayerOptions::switchSymbols()
{
    playButtonSound();
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    profile->saveBallSymbols(!profile->ballSymbols);
    // Passes the stored setting on to the balls, so the change does not wait for a new level.
    Ball::showSymbols(profile->ballSymbols);
    showState();
}

void LayerOptions::switchFullscreen()
{
    playButtonSound();
    KivBridge::setFullscreen(!KivBridge::isFullscreen());
    // Asks the host again, so the switch shows the state the window is really in, even if the
    // request had no effect.
    showState();
}

void LayerOptions::openResetDialog()
{
    // One dialog at a time: a second would overwrite dialog_, yes_ and no_ and leave the first
    // with nothing to close it.
    if (dialog_) return;
    playButtonSound();
    dialog_ = Layer::create();
    // Over the whole screen: taps outside the dialog's buttons reach nothing behind it.
    MenuItemSprite* blocker = MenuItemSprite::create(Sprite::create("exit/bgbg.png"), Sprite::create("exit/bgbg.png"));
    blocker->setScale(2.0f);
    blocker->setOpacity(200);
    dialog_->addChild(screenparts::menuOf(blocker, Vec2(640, 360)), 0);
    Sprite* panel = Sprite::createWithSpriteFrameName("optconfirm.png");
    panel->setPosition(640, 380);
    dialog_->addChild(panel, 1);
    yes_ = addButton(dialog_, "optyes", Vec2(530, 290), [this](Ref*) { confirmReset(); });
    no_ = addButton(dialog_, "optno", Vec2(750, 290), [this](Ref*) { closeResetDialog(); });
    addChild(dialog_, kDialogZ);
    // The sliders are switched off by hand while the dialog is open, and closeResetDialog switches
    // them on again. A new slider on this screen needs to join both loops.
    for (Slider* s : {music_, effects_}) s->setTouchEnabled(false);
}

void LayerOptions::closeResetDialog()
{
    if (!dialog_) return;
    playButtonSound();
    // removeChild gives up the parent's hold on the dialog. This reference keeps it, and the
    // button whose callback may be running, until the method returns.
    RefPtr<Layer> keep(dialog_);  // the caller may be one of its buttons
    removeChild(dialog_, true);
    dialog_ = nullptr;
    // Both buttons go with the dialog, so their pointers must not outlive it.
    yes_ = no_ = nullptr;
    for (Slider* s : {music_, effects_}) s->setTouchEnabled(true);
}

void LayerOptions::confirmReset()
{
    // Plays no sound of its own, as closeResetDialog does. showState comes last, to show whatever
    // the reset has changed in the profile.
    sharedKivUserDefaultManager()->resetProgress();
    closeResetDialog();
    showState();
}

void LayerOptions::goBack()
{
    if (SceneFlow::isChanging()) return;
    playButtonSound();
    // Over a paused level the level's scene waits beneath this one, so popping returns to it as it
    // was; going through SceneFlow would leave the level. From the menus a welcome screen is asked
    // for.
    if (overPlay_) Director::getInstance()->popScene();
    else SceneFlow::go(Screen::Welcome, kBackFade);
}

void LayerOptions::keyBackClicked()
{
    // With the dialog open the back key answers like No: the first press closes the dialog and a
    // second leaves the screen.
    if (dialog_) closeResetDialog();
    else goBack();
}

bool LayerOptions::controlPressed(Control control)
{
    auto* slider = dynamic_cast<Slider*>(Director::getInstance()->focusedTarget());
    // With the focus elsewhere, or with the dialog open, the press is not taken here.
    if (!slider || dialog_) return false;
    switch (control) {
    // Left and Right move the focused slider by the same step in opposite directions, and true
    // reports the press as used.
    case Control::Left: slider->step(-Slider::kKeyStep); return true;
    case Control::Right: slider->step(Slider::kKeyStep); return true;
    // A press on a slider would tap its middle: it does nothing instead.
    case Control::Accept:
    case Control::Fire: return true;
    default: return false;
    }
}
