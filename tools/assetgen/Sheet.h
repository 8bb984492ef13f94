#pragma once
// Packs frames into one texture (stb_rect_pack) and writes the sheet: the texture PNG next to the
// property list in the XML frame format.
#include "Output.h"

#include <string>
#include <vector>

namespace gen {

// Textures larger than this do not load on many phones.
constexpr int kMaxTextureSide = 2048;

struct PackedFrame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0; // w x h: the picture's own size
    // Stored turned a quarter clockwise: the region at (x, y) is h wide and w high.
    bool rotated = false;
};

struct PackResult {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<PackedFrame> frames; // in the order given
};

// Places the frames (sizes only) with `padding` pixels around each, on the smallest texture found.
// A frame is laid on its side only when that makes the texture smaller.
PackResult packFrames(const std::vector<Frame>& frames, int padding);

// Frames are sorted by name first, so the sheet does not depend on the order they were made in.
// `plist` is relative to the output root; the main texture gets the same name ending in ".png", the
// panels' page (when any frame goes there) the name ending in "-2.png".
bool writeSheet(Output& out, const std::string& plist, std::vector<Frame> frames);

// One texture of a sheet: its packing and its file name (next to the plist).
struct SheetPage {
    PackResult pack;
    std::string textureFile;
};

// The property-list text of a packed sheet: the first page is the sheet's texture, the frames of
// further pages name theirs ("textureFileName" in the frame's dict).
std::string sheetPlist(const std::vector<SheetPage>& pages);

} // namespace gen
