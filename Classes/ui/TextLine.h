#pragma once
// A line of text set at run time from the letter pictures the asset generator draws
// ("txtchar<code>.png", cream letters with a brown outline): level names, ratings and what the
// player types. Only printable ASCII has pictures; any other byte shows as '?'. The node's content
// is the line's size and its anchor its centre; a line wider than its limit is scaled down to fit.
#include "engine/nodes/Node.h"

#include <string>

class TextLine : public engine::Node {
public:
    static constexpr int kOverhang = 5;       // pixels each letter picture has beside its advance
    static constexpr float kHeight = 44;      // design units of an empty line at scale 1 (a letter picture is as high)

    // The game's font has this character.
    static bool hasGlyph(char32_t c) { return c >= 0x20 && c <= 0x7e; }
    // `text` as it will be shown: each byte without a picture (every byte of a longer UTF-8 character) as '?'.
    static std::string shown(const std::string& text);

    // maxWidth: design units the line may take at most (0: no limit).
    static TextLine* create(const std::string& text, float maxWidth = 0);
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    // The line's width at scale 1, design units (the letters' advances).
    float lineWidth() const { return width_; }

private:
    std::string text_;
    float maxWidth_ = 0;
    float width_ = 0;
};
