#pragma once
// Typing a short text where the game has no keyboard of its own: a board over the screen with the
// text in a field and a keyboard of letter keys, pressed by a tap, by the focus ring and Accept, or
// typed on a real keyboard (the engine's text events; Erase and Enter keys come as kTextErase and
// kTextAccept). Shift switches the letter keys to capitals and the digits to signs until pressed
// again. Only the characters the game's font has go in, up to the given length. OK hands the
// text over; Cancel, the back key or the gamepad's B leave it. Taps anywhere else reach nothing.
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class TextLine;

class TextEntry : public engine::Layer {
public:
    // The text on OK; true closes the entry, false keeps it open (a text its owner refuses).
    using Done = std::function<bool(const std::string& text)>;
    using Cancelled = std::function<void()>;
    static constexpr int kRows = 4, kRowKeys = 10;

    static TextEntry* create(const std::string& text, std::size_t maxLength, Done done, Cancelled cancelled);

    const std::string& text() const { return text_; }
    bool isShifted() const { return shifted_; }
    bool isClosed() const { return closed_; }
    // One character as if typed: a character of the font goes in while there is room, kTextErase
    // takes the last one out, kTextAccept is OK; anything else is dropped.
    void type(char32_t c);
    void toggleShift();
    void accept();
    void cancel();

    // Where the key that types `c` stands now, design units; nothing when no key shown types it.
    std::optional<engine::Vec2> keyFor(char c) const;
    static engine::Vec2 shiftKey(), spaceKey(), eraseKey(), cancelKey(), okKey();

    bool textTyped(char32_t c) override;
    bool takesText() const override { return !closed_; }
    void keyBackClicked() override { cancel(); }

private:
    bool setUp(const std::string& text, std::size_t maxLength, Done done, Cancelled cancelled);
    void addKey(engine::Vec2 at, const char* picture, const std::string& label, std::function<void()> press);
    void showText();
    void showKeys();
    void close();

    std::string text_;
    std::size_t maxLength_ = 0;
    bool shifted_ = false, closed_ = false;
    Done done_;
    Cancelled cancelled_;
    TextLine* field_ = nullptr;
    std::vector<TextLine*> keyLabels_;  // the letter keys' labels, row by row
    engine::Menu* keys_ = nullptr;
};
