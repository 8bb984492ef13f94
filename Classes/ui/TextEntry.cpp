/*
 * Builds an on-screen keyboard and edits one string with it. Letter keys, Space, Erase and real
 * keyboard events all meet in type(), which changes text_ and redraws the field; accept() and
 * cancel() call the owner and then close(). shifted_ picks the column of kKeys that the labels,
 * the key presses and keyFor() all read, so the three agree. Once closed_ is set, typing,
 * accepting and cancelling do nothing.
 */
#include "Classes/ui/TextEntry.h"

#include "Classes/ui/TextLine.h"
#include "engine/input/InputQueue.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"

#include <algorithm>

using namespace engine;

namespace {

// Each row of letter keys as shown plain and shifted.
constexpr const char* kKeys[TextEntry::kRows][2] = {
    {"1234567890", "!?&()+=:;#"},
    {"qwertyuiop", "QWERTYUIOP"},
    {"asdfghjkl-", "ASDFGHJKL_"},
    {"zxcvbnm.,'", "ZXCVBNM<>\""},
};
constexpr float kKeyStep = 68, kRowStep = 65, kFirstRowY = 455, kWideY = 190, kWideStep = 140;
constexpr float kCentreX = 640;
const Vec2 kFieldAt(640, 545);
constexpr float kFieldWidth = 640;   // design units the text may take in its field
constexpr float kLabelScale = 0.8f;  // of the letters on the keys

// Centres the ten columns on kCentreX: column 0 is 4.5 steps to the left, at x = 640 - 306 = 334,
// and column 9 is at 946. Rows go downwards, from y = 455 for row 0 to 260 for row 3.
Vec2 letterKey(int row, int column)
{
    return Vec2(kCentreX + (float(column) - (TextEntry::kRowKeys - 1) / 2.0f) * kKeyStep, kFirstRowY - float(row) * kRowStep);
}
// Five keys with the middle one, i = 2, on the centre line; they run from x = 360 to 920.
Vec2 wideKey(int i) { return Vec2(kCentreX + float(i - 2) * kWideStep, kWideY); }

} // namespace

Vec2 TextEntry::shiftKey() { return wideKey(0); }
Vec2 TextEntry::spaceKey() { return wideKey(1); }
Vec2 TextEntry::eraseKey() { return wideKey(2); }
Vec2 TextEntry::cancelKey() { return wideKey(3); }
Vec2 TextEntry::okKey() { return wideKey(4); }

TextEntry* TextEntry::create(const std::string& text, std::size_t maxLength, Done done, Cancelled cancelled)
{
    auto* entry = new TextEntry;
    return autoreleased(entry, entry->setUp(text, maxLength, std::move(done), std::move(cancelled)));
}

bool TextEntry::setUp(const std::string& text, std::size_t maxLength, Done done, Cancelled cancelled)
{
    if (!Layer::init()) return false;
    maxLength_ = maxLength;
    done_ = std::move(done);
    cancelled_ = std::move(cancelled);
    // The starting text obeys the same rules as typed text: characters without a glyph are skipped
    // and do not count towards the length, and whatever is left over once the limit is reached is
    // dropped.
    for (unsigned char c : text)
        if (TextLine::hasGlyph(c) && text_.size() < maxLength_) text_ += char(c);

    // Over the whole screen: a tap beside the keys reaches nothing behind the board.
    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 150), 1280, 720);
    auto* blocker = MenuItem::create();
    blocker->setContentSize(Size(1280, 720));
    Menu* blockMenu = Menu::create(blocker, nullptr);
    blockMenu->setPosition(Vec2(640, 360));
    addChild(shade, 0);
    addChild(blockMenu, 0);
    // The options screen's board (1000 x 500), narrowed to the keys.
    if (Sprite* board = Sprite::createWithSpriteFrameName("optboard.png")) {
        board->setPosition(Vec2(640, 375));
        // Only the width is scaled; a board 1000 wide gets 0.76. The lower bound of 1 keeps an
        // empty picture from causing a division by zero.
        board->setScaleX(760 / std::max(1.0f, board->getContentSize().width));
        addChild(board, 1);
    }
    if (Sprite* field = Sprite::createWithSpriteFrameName("txtfield.png")) {
        field->setPosition(kFieldAt);
        addChild(field, 2);
    }
    field_ = TextLine::create("", kFieldWidth);
    field_->setPosition(kFieldAt);
    addChild(field_, 3);

    keys_ = Menu::create();
    // With the menu at the origin, a key's position in it equals its place in this layer, which is
    // what keyFor() and shiftKey() and its siblings return.
    keys_->setPosition(Vec2(0, 0));
    addChild(keys_, 2);
    // Rows outside, columns inside: keyLabels_ fills in this order, and showKeys() finds each
    // label's character from its index alone.
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kRowKeys; ++column) {
            addKey(letterKey(row, column), "txtkey", std::string(1, kKeys[row][0][column]), [this, row, column] {
                // Reads shifted_ when the key is pressed, not when it is made, so toggleShift()
                // needs no new callbacks.
                type(char32_t(static_cast<unsigned char>(kKeys[row][shifted_ ? 1 : 0][column])));
            });
        }
    }
    addKey(shiftKey(), "txtwide", "Shift", [this] { toggleShift(); });
    addKey(spaceKey(), "txtwide", "Space", [this] { type(' '); });
    addKey(eraseKey(), "txtwide", "Erase", [this] { type(InputEvent::kTextErase); });
    addKey(cancelKey(), "txtwide", "Cancel", [this] { cancel(); });
    addKey(okKey(), "txtok", "OK", [this] { accept(); });
    showText();
    setKeypadEnabled(true);
    return true;
}

void TextEntry::addKey(Vec2 at, const char* picture, const std::string& label, std::function<void()> press)
{
    const std::string base = picture;
    Sprite* normal = Sprite::createWithSpriteFrameName(base + "1.png");
    Sprite* pressed = Sprite::createWithSpriteFrameName(base + "2.png");
    if (!normal || !pressed) return;
    auto* key = MenuItemSprite::create(normal, pressed, [press](Ref*) { press(); });
    key->setPosition(at);
    TextLine* text = TextLine::create(label, key->getContentSize().width - 12);
    // Caps the label at kLabelScale but keeps a smaller scale if the line already has one.
    text->setScale(std::min(text->getScale(), kLabelScale));
    text->setPosition(Vec2(key->getContentSize().width / 2, key->getContentSize().height / 2 + 2));
    key->addChild(text, 1);
    // Only the letter keys have one-character labels. Another such label, added after those 40,
    // would get index 40, and showKeys() would read row 4, past the end of kKeys.
    if (label.size() == 1) keyLabels_.push_back(text);
    keys_->addChild(key);
}

void TextEntry::showText()
{
    // The caret: where the next character goes, while one still fits.
    field_->setText(text_ + (text_.size() < maxLength_ ? "_" : ""));
}

void TextEntry::showKeys()
{
    // Index 23 is row 2, column 3, so that label switches between f and F.
    for (std::size_t i = 0; i < keyLabels_.size(); ++i)
        keyLabels_[i]->setText(std::string(1, kKeys[i / kRowKeys][shifted_ ? 1 : 0][i % kRowKeys]));
}

void TextEntry::type(char32_t c)
{
    if (closed_) return;
    // The two control codes are handled before the glyph test, so Erase still works when the text
    // is full.
    if (c == InputEvent::kTextAccept) {
        accept();
        return;
    }
    if (c == InputEvent::kTextErase) {
        if (!text_.empty()) text_.pop_back();
    } else if (TextLine::hasGlyph(c) && text_.size() < maxLength_) {
        text_ += char(c);
    } else {
        return;
    }
    showText();
}

bool TextEntry::textTyped(char32_t c)
{
    type(c);
    // True even for a character that type() dropped.
    return true;
}

void TextEntry::toggleShift()
{
    shifted_ = !shifted_;
    showKeys();
}

// Searches only the characters shown now: 'A' is found while shifted and 'a' is not, so a caller
// may have to toggle Shift first. Space has its own key in both states.
std::optional<Vec2> TextEntry::keyFor(char c) const
{
    if (c == ' ') return spaceKey();
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kRowKeys; ++column)
            if (kKeys[row][shifted_ ? 1 : 0][column] == c) return letterKey(row, column);
    return std::nullopt;
}

void TextEntry::accept()
{
    if (closed_) return;
    // The owner is asked while the entry is still open, so a refusal leaves the text and keys as
    // they were. Without a done callback the entry simply closes.
    if (done_ && !done_(text_)) return;
    close();
}

void TextEntry::cancel()
{
    if (closed_) return;
    if (cancelled_) cancelled_();
    close();
}

// closed_ is set first, so any call that arrives during removal is ignored. Removal from the
// parent may drop the last other reference; keep holds the entry until this function returns, so
// callers must not use its members afterwards.
void TextEntry::close()
{
    closed_ = true;
    RefPtr<TextEntry> keep(this);  // the press that closes it may be one of its keys
    setKeypadEnabled(false);
    removeFromParentAndCleanup(true);
}
