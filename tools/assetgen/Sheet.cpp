/*
 * Packs named pictures into compact textures and writes them with one plist that tells where each
 * frame lies. writeSheet() drives the work: it sorts the frames by name, splits them by page, has
 * packFrames() place each page, copies the pictures to those places and passes the finished pages
 * to sheetPlist(). Packing computes positions without touching pixels, so positions and pictures
 * are matched up by index afterwards.
 */
#include "Sheet.h"

#include "PlistWriter.h"

#include <stb/stb_rect_pack.h>

#include <algorithm>

namespace gen {

namespace {

// Packs into a strip `width` wide; the used height, or -1 when something does not fit.
int packStrip(std::vector<stbrp_rect>& rects, int width)
{
    // With at least as many nodes as the strip is wide, stb_rect_pack need not round widths up to
    // coarser steps.
    std::vector<stbrp_node> nodes(size_t(width) * 2);
    stbrp_context ctx;
    stbrp_init_target(&ctx, width, kMaxTextureSide, nodes.data(), int(nodes.size()));
    if (!stbrp_pack_rects(&ctx, rects.data(), int(rects.size()))) return -1;
    int used = 0;
    for (const stbrp_rect& r : rects) used = std::max(used, int(r.y + r.h));
    return used;
}

std::vector<stbrp_rect> rectsFor(const std::vector<Frame>& frames, const std::vector<bool>& turned, int padding)
{
    std::vector<stbrp_rect> rects(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const int w = frames[i].image.width(), h = frames[i].image.height();
        rects[i].id = int(i);
        rects[i].w = (turned[i] ? h : w) + 2 * padding;
        rects[i].h = (turned[i] ? w : h) + 2 * padding;
    }
    return rects;
}

long area(const PackResult& p) { return long(p.width) * p.height; }

// The smallest texture for the frames with those in `turned` laid on their side.
PackResult packTurned(const std::vector<Frame>& frames, const std::vector<bool>& turned, int padding)
{
    PackResult best;
    // Tries widths that double from 128 and lets the packer find the height, rounded up to a
    // multiple of 4 (1021 becomes 1024). A width at which something does not fit is passed over;
    // of equal areas the narrower texture, tried first, stays.
    for (int width = 128; width <= kMaxTextureSide; width *= 2) {
        std::vector<stbrp_rect> rects = rectsFor(frames, turned, padding);
        const int used = packStrip(rects, width);
        if (used < 0) continue;
        const int height = (used + 3) / 4 * 4;
        if (best.ok && long(width) * height >= area(best)) continue;
        best.ok = true, best.width = width, best.height = height, best.frames.clear();
        for (const stbrp_rect& r : rects) {
            const Frame& f = frames[size_t(r.id)];
            // The position skips the padding, and width and height stay those of the unturned
            // picture; the flag tells that the sides are swapped in the texture.
            best.frames.push_back({f.name, int(r.x) + padding, int(r.y) + padding, f.image.width(), f.image.height(),
                                   turned[size_t(r.id)]});
        }
    }
    return best;
}

// Copies a frame into the texture and repeats its edge pixels one pixel outwards, so that filtering
// at the frame's border never picks up a neighbour.
void blitExtruded(Canvas& tex, const Canvas& img, int x0, int y0)
{
    const int w = img.width(), h = img.height();
    for (int y = -1; y <= h; ++y)
        for (int x = -1; x <= w; ++x) {
            // Coordinates outside the picture are clamped to the nearest edge pixel, so the
            // corners are repeated too. The picture must be at least 1 x 1, as std::clamp needs
            // its lower bound not to exceed the upper.
            const int sx = std::clamp(x, 0, w - 1), sy = std::clamp(y, 0, h - 1);
            if (tex.inside(x0 + x, y0 + y)) tex.at(x0 + x, y0 + y) = img.at(sx, sy);
        }
}

} // namespace

PackResult packFrames(const std::vector<Frame>& frames, int padding)
{
    std::vector<bool> turned(frames.size(), false);
    PackResult best = packTurned(frames, turned, padding);
    // One frame far longer than the rest (the 1400 pixel aim line) sets the texture's height on its
    // own; laid on its side it fits among the others. Only the longest few can matter, and each one
    // stays turned only if the texture shrinks.
    constexpr size_t kTurnTries = 8;
    std::vector<size_t> longest;
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i].image.width() != frames[i].image.height()) longest.push_back(i);
    auto longSide = [&](size_t i) { return std::max(frames[i].image.width(), frames[i].image.height()); };
    // A stable sort keeps equally long frames in input order, so the choice of frames to try does
    // not depend on the sort's inner workings.
    std::stable_sort(longest.begin(), longest.end(), [&](size_t a, size_t b) { return longSide(a) > longSide(b); });
    for (size_t k = 0; k < std::min(longest.size(), kTurnTries); ++k) {
        // The turn is tried on top of the turns already kept, so the outcome depends on the order
        // of the tries; not every combination is looked at.
        turned[longest[k]] = true;
        PackResult tried = packTurned(frames, turned, padding);
        if (tried.ok && (!best.ok || area(tried) < area(best))) best = std::move(tried);
        else turned[longest[k]] = false;
    }
    return best;
}

std::string sheetPlist(const std::vector<SheetPage>& pages)
{
    auto rect = [](int x, int y, int w, int h) {
        return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) + "}}";
    };
    auto size = [](int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; };
    // Frames in name order whatever page they are on: the plist reads the same for the same frames.
    std::vector<std::pair<const PackedFrame*, std::size_t>> all;
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const PackedFrame& f : pages[p].pack.frames) all.emplace_back(&f, p);
    std::sort(all.begin(), all.end(), [](const auto& x, const auto& y) { return x.first->name < y.first->name; });
    PlistWriter w;
    w.beginDict("frames");
    for (const auto& [f, p] : all) {
        w.beginDict(f->name);
        w.string("frame", rect(f->x, f->y, f->w, f->h));
        w.string("offset", "{0,0}");
        w.boolean("rotated", f->rotated);
        w.string("sourceColorRect", rect(0, 0, f->w, f->h));
        w.string("sourceSize", size(f->w, f->h));
        // Only frames on later pages name their texture; a frame without this entry lies on the
        // first page, which the metadata names.
        if (p > 0) w.string("textureFileName", pages[p].textureFile);
        w.endDict();
    }
    w.endDict();
    w.beginDict("metadata");
    w.integer("format", 2);
    w.string("realTextureFileName", pages.front().textureFile);
    w.string("size", size(pages.front().pack.width, pages.front().pack.height));
    w.string("textureFileName", pages.front().textureFile);
    w.endDict();
    return w.finish();
}

bool writeSheet(Output& out, const std::string& plist, std::vector<Frame> frames)
{
    std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.name < b.name; });
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i].name == frames[i - 1].name) return out.fail(plist + ": frame " + frames[i].name + " made twice"), false;
    const std::string base = plist.substr(0, plist.rfind('.'));
    // For "a/b.plist" base is "a/b" and dirLength is 2: the texture is written to "a/b.png", while
    // the plist names it "b.png", relative to its own directory. A second page gets "a/b-2.png".
    const std::size_t dirLength = base.rfind('/') == std::string::npos ? 0 : base.rfind('/') + 1;
    std::vector<SheetPage> pages;
    for (Page page : {Page::Main, Page::Panels}) {
        std::vector<Frame> on;
        for (Frame& f : frames)
            if (f.page == page) on.push_back(std::move(f));
        // An empty main page is not skipped, because sheetPlist() takes the metadata from the
        // first page and needs one to exist.
        if (on.empty() && page != Page::Main) continue;
        SheetPage sheetPage;
        sheetPage.pack = packFrames(on, 1);
        if (!sheetPage.pack.ok) return out.fail(plist + ": frames do not fit one 2048 x 2048 texture"), false;
        Canvas tex(sheetPage.pack.width, sheetPage.pack.height);
        for (size_t i = 0; i < on.size(); ++i) {
            // Relies on the packed frames being in input order, which holds because stb_rect_pack
            // restores that order after packing. With a padding of 1 the repeated edges of two
            // neighbours touch but do not overlap.
            const PackedFrame& at = sheetPage.pack.frames[i];
            blitExtruded(tex, at.rotated ? on[i].image.turnedClockwise() : on[i].image, at.x, at.y);
        }
        const std::string texRel = base + (pages.empty() ? "" : "-" + std::to_string(pages.size() + 1)) + ".png";
        sheetPage.textureFile = texRel.substr(dirLength);
        if (!out.png(texRel, tex)) return false;
        pages.push_back(std::move(sheetPage));
    }
    return out.text(plist, sheetPlist(pages));
}

} // namespace gen
