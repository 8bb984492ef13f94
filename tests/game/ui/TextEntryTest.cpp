// The text entry through the real dispatchers: keys tapped on its keyboard, characters typed on a
// real one through the input queue, Shift, Erase, the length limit and the font's characters, OK
// (taken or refused by its owner), Cancel and the back key; while it is open it takes the typing and
// taps beside its keys reach nothing under it.
#include "Classes/ui/TextEntry.h"
#include "Classes/ui/TextLine.h"
#include "game/scenes/ScreensFixture.h"
#include "game/ui/TextEntryFrames.h"

#include "engine/input/InputQueue.h"
#include "engine/nodes/MenuFocus.h"
#include "engine/nodes/Scene.h"

using namespace engine;

namespace {

// Counts the touches that reach it: the layer under the entry.
struct Underneath : Layer {
    int touches = 0;
    bool touchBegan(Touch*) override
    {
        ++touches;
        return true;
    }
};

class TextEntryTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        addTextEntryFrames(&addFrame);
        Scene* scene = Scene::create();
        under = new Underneath;
        under->init();
        under->autorelease();
        under->setTouchTargeted(0, true);
        under->setTouchEnabled(true);
        scene->addChild(under);
        run(scene);
    }
    // An entry over the scene, `accepting` what OK hands it.
    TextEntry* open(const std::string& text, std::size_t limit = 12, bool accepting = true)
    {
        TextEntry* entry = TextEntry::create(
            text, limit,
            [this, accepting](const std::string& t) {
                offered.push_back(t);
                return accepting;
            },
            [this] { ++cancelled; });
        EXPECT_NE(entry, nullptr);
        Director::getInstance()->getRunningScene()->addChild(entry, 10);
        step();
        return entry;
    }
    static void typeOnKeyboard(const std::u32string& text)
    {
        for (char32_t c : text) Director::getInstance()->getInputQueue()->text(c);
        step();
    }
    static void press(TextEntry* entry, char c)
    {
        const std::optional<Vec2> at = entry->keyFor(c);
        ASSERT_TRUE(at) << "no key shown for " << c;
        tap(*at);
    }
    static bool wantsText() { return Director::getInstance()->getKeypadDispatcher()->wantsText(); }
    static std::string shownInField(TextEntry* entry)
    {
        for (Node* child : entry->getChildren())
            if (auto* line = dynamic_cast<TextLine*>(child)) return line->text();
        return "(no field)";
    }

    Underneath* under = nullptr;
    std::vector<std::string> offered;
    int cancelled = 0;
};

TEST_F(TextEntryTest, KeysTappedAndTypedMakeTheTextWithinTheFontAndTheLimit)
{
    TextEntry* entry = open("Level 1\xc3\xa9\n");
    EXPECT_EQ(entry->text(), "Level 1") << "what the font cannot show is left out";
    EXPECT_TRUE(wantsText());
    const struct {
        const char* what;
        std::function<void()> act;
        const char* text;
    } steps[] = {
        {"Erase twice", [&] { tap(TextEntry::eraseKey()), tap(TextEntry::eraseKey()); }, "Level"},
        {"a key", [&] { press(entry, 'x'); }, "Levelx"},
        {"Shift: capitals", [&] { tap(TextEntry::shiftKey()), press(entry, 'Q'); }, "LevelxQ"},
        {"Shift again: small letters", [&] { tap(TextEntry::shiftKey()), press(entry, 'q'); }, "LevelxQq"},
        {"Space", [&] { tap(TextEntry::spaceKey()); }, "LevelxQq "},
        {"typed", [&] { typeOnKeyboard(U"7!"); }, "LevelxQq 7!"},
        {"typed past what the font has", [&] { typeOnKeyboard(U"\u00e9\t\u20ac"); }, "LevelxQq 7!"},
        {"typed past the limit", [&] { typeOnKeyboard(U"abc"); }, "LevelxQq 7!a"},
        {"a key past the limit", [&] { press(entry, 'z'); }, "LevelxQq 7!a"},
        {"the erase key typed", [&] { typeOnKeyboard(std::u32string(3, InputEvent::kTextErase)); }, "LevelxQq "},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(entry->text(), s.text) << s.what;
    }
    EXPECT_EQ(shownInField(entry), "LevelxQq _") << "the field shows the text and where the next goes";
    EXPECT_EQ(under->touches, 0) << "the keys' taps stay on the entry";
    tap(Vec2(40, 40));  // beside the board
    EXPECT_EQ(under->touches, 0) << "nothing under the entry is reached";
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(cancelled, 0);
}

TEST_F(TextEntryTest, OkHandsTheTextOverAndClosesUnlessItsOwnerRefuses)
{
    // Held here as its owner would: a closed entry lets go of itself.
    RefPtr<TextEntry> refused(open("Bad", 12, false));
    tap(TextEntry::okKey());
    EXPECT_EQ(offered, (std::vector<std::string>{"Bad"}));
    EXPECT_FALSE(refused->isClosed()) << "a refused text keeps the entry open to change it";
    EXPECT_TRUE(refused->getParent());
    backKey();
    EXPECT_TRUE(refused->isClosed());
    EXPECT_EQ(cancelled, 1);
    step();
    EXPECT_FALSE(wantsText()) << "a closed entry takes no typing";

    offered.clear();
    RefPtr<TextEntry> taken(open("Dunes"));
    typeOnKeyboard({U'!', InputEvent::kTextAccept});  // Enter on a real keyboard
    EXPECT_EQ(offered, (std::vector<std::string>{"Dunes!"}));
    EXPECT_TRUE(taken->isClosed());
    EXPECT_EQ(taken->getParent(), nullptr);
    typeOnKeyboard(U"x");
    EXPECT_EQ(offered.size(), 1u) << "nothing more once closed";

    RefPtr<TextEntry> left(open("Keep"));
    tap(TextEntry::cancelKey());
    EXPECT_TRUE(left->isClosed());
    EXPECT_EQ(cancelled, 2);
    EXPECT_EQ(offered.size(), 1u);
}

// The letters of a line stand one advance apart, and a line over its room is scaled into it.
TEST_F(TextEntryTest, ALineIsSetFromItsLettersAndFitsItsRoom)
{
    TextLine* line = TextLine::create("Ab\xc3\xa9");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(TextLine::shown(line->text()), "Ab??");
    EXPECT_FLOAT_EQ(line->lineWidth(), 4 * 16.0f);
    EXPECT_FLOAT_EQ(line->getScale(), 1.0f);
    TextLine* narrow = TextLine::create("abcdefgh", 64);
    EXPECT_FLOAT_EQ(narrow->getScale(), 0.5f);
    narrow->setText("ab");
    EXPECT_FLOAT_EQ(narrow->getScale(), 1.0f);
    EXPECT_EQ(narrow->getChildrenCount(), 2u);
}

// Without a pointer: the arrows walk the focus over the entry's keys only (the layer under it
// offers none), Accept or the gamepad's A presses the key in focus.
TEST_F(TextEntryTest, TheFocusWalksTheKeysAndAPressTypes)
{
    TextEntry* entry = open("");
    Director* d = Director::getInstance();
    const Rect screen(0, 0, 1280, 720);
    const std::vector<Node*> targets = MenuFocus::targets(d->getRunningScene(), *d->getTouchDispatcher(), screen);
    EXPECT_EQ(targets.size(), std::size_t(TextEntry::kRows * TextEntry::kRowKeys + 5)) << "the letter keys and the five wide ones";
    for (Node* t : targets) {
        bool inEntry = false;
        for (Node* n = t; n; n = n->getParent()) inEntry |= n == entry;
        EXPECT_TRUE(inEntry);
    }
    InputQueue* input = d->getInputQueue();
    auto key = [&](Control c) {
        input->controlPressed(c);
        input->controlReleased(c);
        step();
    };
    key(Control::Up);  // shows the focus
    Node* first = d->getMenuFocus()->current(d->getRunningScene(), *d->getTouchDispatcher(), screen);
    ASSERT_NE(first, nullptr);
    key(Control::Accept);
    step(2);  // a press is a touch down and, a frame later, up
    ASSERT_EQ(entry->text().size(), 1u);
    key(Control::Right);
    key(Control::Fire);  // the gamepad's A
    step(2);
    ASSERT_EQ(entry->text().size(), 2u);
    EXPECT_NE(entry->text()[0], entry->text()[1]) << "the key to the right";
    const std::optional<Vec2> at = entry->keyFor(entry->text()[1]);
    ASSERT_TRUE(at);
    EXPECT_EQ(*entry->keyFor(entry->text()[0]) + Vec2(68, 0), *at);
}

} // namespace
