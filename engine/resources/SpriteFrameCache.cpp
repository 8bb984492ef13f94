/*
 * Turns property-list sheets into named, retained sprite frames. A sheet passes through
 * needsReading(), readSheet(), a texture load and addSheet(), in that order, and nothing enters
 * the cache before its texture is there. Sheets are known by their resolved path, which is stored
 * with each frame so that a whole sheet can be removed again. Frames enter through put() and leave
 * one by one through drop() or all at once through removeSpriteFrames(); these keep the reference
 * counts and the drop counter right.
 */
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/resources/PList.h"
#include "engine/resources/TextureCache.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <cmath>
#include <optional>
#include <vector>

namespace engine {

namespace {
SpriteFrameCache* g_instance = nullptr;

// The numbers of a brace string such as "{{1, 2}, {30,40}}": exactly N of them or nothing.
template <std::size_t N>
std::optional<std::array<float, N>> parseBraces(const std::string& text)
{
    std::array<float, N> out{};
    std::size_t count = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char c = *p;
        // Braces count as mere separators and their nesting is not checked, so "1 2 3 4" reads the
        // same as "{{1,2},{3,4}}".
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++p;
            continue;
        }
        // A further number after the Nth makes the whole string unreadable instead of being
        // ignored.
        if (count == N) return std::nullopt;
        if (c == '+') ++p;
        float v = 0;
        const char* next = parseNumberText(p, end, v);
        // "nan" and "inf" parse as numbers but place nothing anywhere.
        if (!next || next == p || !std::isfinite(v)) return std::nullopt;
        out[count++] = v;
        p = next;
    }
    if (count != N) return std::nullopt;
    return out;
}

struct FrameFields {
    Rect rect; // as the sheet states it: the picture's orientation
    bool rotated = false;
    Vec2 offset;
    Size sourceSize;
};

const PListValue* firstOf(const PListValue& d, const char* a, const char* b)
{
    // The first key wins by being present, even if its value turns out to be unreadable; the
    // second is not tried then.
    const PListValue* v = d.find(a);
    return v ? v : d.find(b);
}

// Reads one frame description; on failure returns nullopt with the reason in `why`.
std::optional<FrameFields> readFrame(const PListValue& d, int format, std::string& why)
{
    FrameFields f;
    // A sheet without metadata counts as format 0, but its frames may still use the brace keys.
    const PListValue* rect = firstOf(d, "frame", "textureRect");
    if (format == 0 && !rect) {
        for (const char* key : {"x", "y", "width", "height"}) {
            // The key is looked up before it is converted so that a missing one fails the frame
            // instead of counting as 0. The finite test is made on the float, since 1e39 is finite
            // as a double but not as a float.
            const std::optional<double> v = d.find(key) ? d[key].toNumber() : std::nullopt;
            if (!v || !std::isfinite(float(*v))) {
                why = std::string("no number \"") + key + "\"";
                return std::nullopt;
            }
        }
        f.rect = Rect(float(d.number("x")), float(d.number("y")), float(d.number("width")), float(d.number("height")));
        f.offset = Vec2(float(d.number("offsetX")), float(d.number("offsetY")));
        // Signs are dropped, so -32 becomes 32. Missing sizes stay 0, and SpriteFrame::create then
        // takes the trimmed size.
        f.sourceSize = Size(std::fabs(float(d.number("originalWidth"))), std::fabs(float(d.number("originalHeight"))));
        // One sum tests all four values: an infinity or a NaN in any of them leaves the sum
        // non-finite, even when two infinities of opposite sign meet.
        if (!std::isfinite(f.offset.x + f.offset.y + f.sourceSize.width + f.sourceSize.height)) {
            why = "offset or original size not a finite number";
            return std::nullopt;
        }
        return f;
    }
    auto r = rect ? parseBraces<4>(rect->string()) : std::nullopt;
    if (!r) {
        why = rect ? "unreadable rectangle \"" + rect->string() + "\"" : std::string("no rectangle");
        return std::nullopt;
    }
    f.rect = Rect((*r)[0], (*r)[1], (*r)[2], (*r)[3]);
    if (const PListValue* rot = firstOf(d, "rotated", "textureRotated")) f.rotated = rot->asBool(false);
    // A missing offset stays at zero, but one that is present and unreadable fails the frame; the
    // source size below follows the same rule.
    if (const PListValue* off = firstOf(d, "offset", "spriteOffset")) {
        auto o = parseBraces<2>(off->string());
        if (!o) {
            why = "unreadable offset \"" + off->string() + "\"";
            return std::nullopt;
        }
        f.offset = Vec2((*o)[0], (*o)[1]);
    }
    if (const PListValue* src = firstOf(d, "sourceSize", "spriteSourceSize")) {
        auto s = parseBraces<2>(src->string());
        if (!s) {
            why = "unreadable source size \"" + src->string() + "\"";
            return std::nullopt;
        }
        f.sourceSize = Size(std::fabs((*s)[0]), std::fabs((*s)[1]));
    }
    return f;
}
} // namespace

namespace {
// Kept outside the instance so that the count carries on when the cache is destroyed and created
// again; a table checked against it cannot mistake a new cache for the old one.
uint64_t g_drops = 0;
} // namespace

uint64_t SpriteFrameCache::dropCount() { return g_drops; }

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    if (!g_instance) g_instance = new SpriteFrameCache;
    return g_instance;
}

void SpriteFrameCache::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { load(plist, nullptr); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile)
{
    load(plist, &textureFile);
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const
{
    // Comparing resolved paths makes two spellings that lead to the same file count as one sheet.
    return loadedSheets_.count(FileUtils::getInstance()->fullPathForFilename(plist)) != 0;
}

// A sheet read and checked, waiting for its texture.
struct SpriteFrameCache::Sheet {
    // needsReading() fills the first two; texPath, root and format are set only once readSheet()
    // has accepted the sheet.
    std::string plist, sheetKey, texPath;
    std::unique_ptr<PListValue> root;
    int format = 0;
};

bool SpriteFrameCache::needsReading(const std::string& plist, Sheet& sheet) const
{
    sheet.plist = plist;
    sheet.sheetKey = FileUtils::getInstance()->fullPathForFilename(plist);
    return !plist.empty() && !loadedSheets_.count(sheet.sheetKey);
}

bool SpriteFrameCache::readSheet(const std::string* textureFile, Sheet& sheet) const
{
    FileUtils* files = FileUtils::getInstance();
    const std::string& plist = sheet.plist;
    auto root = PList::loadFile(plist);
    if (!root) return false; // logged by the reader
    const PListValue* frames = root->find("frames");
    if (!frames || !frames->isDict()) {
        log("SpriteFrameCache: sheet \"%s\" has no \"frames\" dict, nothing loaded", plist.c_str());
        return false;
    }
    // Without metadata this is a None value, whose lookups give the defaults: format 0 and no
    // texture name.
    const PListValue& meta = (*root)["metadata"];
    const double format = meta.number("format", 0);
    // Fractions such as 2.5 fail the floor comparison, and so does a NaN, which is unequal to
    // itself.
    if (format != std::floor(format) || format < 0 || format > 3) {
        log("SpriteFrameCache: sheet \"%s\" has unsupported format %g, nothing loaded", plist.c_str(), format);
        return false;
    }

    std::string texName = textureFile ? *textureFile : meta.string("realTextureFileName", meta.string("textureFileName"));
    if (texName.empty()) { // "dir/sheet.plist" -> "sheet.png", found next to the sheet
        const auto slash = plist.find_last_of('/');
        const std::string base = plist.substr(slash == std::string::npos ? 0 : slash + 1);
        // Only the last extension goes: "dir/sheet.v2.plist" gives "sheet.v2.png". The directory
        // was cut off first so that a dot in it is not taken for the extension.
        texName = base.substr(0, base.find_last_of('.')) + ".png";
    }
    sheet.texPath = FileUtils::fullPathFromRelativeFile(texName, plist);
    // An archive name passes without the file having to exist under that path.
    if (!files->isFileExist(sheet.texPath) && !TextureCache::isArchiveName(sheet.texPath)) {
        log("SpriteFrameCache: texture \"%s\" of sheet \"%s\" not found, nothing loaded", sheet.texPath.c_str(),
            plist.c_str());
        return false;
    }
    sheet.format = int(format);
    // Moved last because frames and meta refer into *root; neither may be used after this.
    sheet.root = std::make_unique<PListValue>(std::move(*root));
    return true;
}

void SpriteFrameCache::addSheet(const Sheet& sheet, Texture2D* texture)
{
    // The sheet is not marked as loaded here, so a later call can try it again.
    if (!texture) return; // logged by the texture cache
    addFramesFromDict(*sheet.root->find("frames"), sheet.format, texture, sheet.sheetKey, sheet.plist);
    // Marked even when each of its frames was skipped, so a sheet with nothing usable is not read
    // again on every request.
    loadedSheets_.insert(sheet.sheetKey);
    mainTextureKeys_[sheet.sheetKey] = texture->key();
}

void SpriteFrameCache::load(const std::string& plist, const std::string* textureFile)
{
    Sheet sheet;
    // The order matters: readSheet() takes the sheet's name from what needsReading() stored.
    if (needsReading(plist, sheet) && readSheet(textureFile, sheet))
        addSheet(sheet, TextureCache::getInstance()->addImage(sheet.texPath));
}

void SpriteFrameCache::addSpriteFramesWithFiles(const std::vector<std::string>& plists, Pixels pixels)
{
    std::vector<Sheet> sheets;
    std::vector<std::string> texturePaths;
    std::set<std::string> read; // a sheet named twice is read once
    for (const std::string& plist : plists) {
        Sheet sheet;
        // loadedSheets_ changes only in addSheet() further down, so it cannot catch a repeat
        // within this list; the read set does. A sheet that failed is not in that set, so naming
        // it twice reads and logs it twice.
        if (!needsReading(plist, sheet) || read.count(sheet.sheetKey) || !readSheet(nullptr, sheet)) continue;
        read.insert(sheet.sheetKey);
        // The path and the key are copied before the sheet is moved from. Both vectors grow
        // together, so entry i of one belongs to entry i of the other.
        texturePaths.push_back(sheet.texPath);
        sheets.push_back(std::move(sheet));
    }
    TextureCache* cache = TextureCache::getInstance();
    std::vector<Texture2D*> textures;
    if (pixels == Pixels::Unread)
        for (const std::string& path : texturePaths) textures.push_back(cache->addImageUnread(path));
    else
        textures = cache->addImages(texturePaths);
    // Sheets are added in list order, so for a frame name found in two of them the later sheet
    // wins. A null texture loses only its own sheet.
    for (std::size_t i = 0; i < sheets.size(); ++i) addSheet(sheets[i], textures[i]);
}

void SpriteFrameCache::addFramesFromDict(const PListValue& frames, int format, Texture2D* texture,
                                         const std::string& sheetKey, const std::string& plist)
{
    // The dict is a sorted map, so frames are added in name order. If "a" has the alias "b" and a
    // frame "b" exists too, "b" comes later and replaces the alias.
    for (const auto& [name, desc] : frames.dict()) {
        std::string why = "not a dict";
        std::optional<FrameFields> parsed = desc.isDict() ? readFrame(desc, format, why) : std::nullopt;
        if (!parsed) {
            log("SpriteFrameCache: frame \"%s\" of \"%s\" skipped: %s", name.c_str(), plist.c_str(), why.c_str());
            continue;
        }
        // A frame on a further page of the sheet names that page's texture, found next to the sheet.
        // Those pages hold what is drawn now and then: their pixels are read when first drawn.
        Texture2D* page = texture;
        if (const std::string pageFile = desc.string("textureFileName"); !pageFile.empty()) {
            page = TextureCache::getInstance()->addImageUnread(FileUtils::fullPathFromRelativeFile(pageFile, plist));
            if (!page) {
                log("SpriteFrameCache: frame \"%s\" of \"%s\" skipped: its texture \"%s\" cannot be loaded", name.c_str(),
                    plist.c_str(), pageFile.c_str());
                continue;
            }
        }
        const float texW = float(page->pixelsWide()), texH = float(page->pixelsHigh());
        // The region the frame occupies in the texture.
        const Rect& r = parsed->rect;
        // A rotated frame stated as 30 by 40 covers 40 by 30 texels; trimmedSize() swaps it back
        // to 30 by 40 for display.
        const Rect region = parsed->rotated ? Rect(r.origin.x, r.origin.y, r.size.height, r.size.width) : r;
        // Written as what must hold, so that a NaN anywhere fails it.
        const bool inside = region.minX() >= 0 && region.minY() >= 0 && region.size.width >= 0 &&
                            region.size.height >= 0 && region.maxX() <= texW && region.maxY() <= texH;
        // Edges are inclusive: a frame from 100 to 128 fits a texture 128 wide, and a frame of
        // zero size passes as well.
        if (!inside) {
            log("SpriteFrameCache: frame \"%s\" of \"%s\" lies outside its %gx%g texture, skipped", name.c_str(),
                plist.c_str(), double(texW), double(texH));
            continue;
        }
        // The new frame is autoreleased; what keeps it is the reference put() takes for each name,
        // aliases included.
        SpriteFrame* frame = SpriteFrame::create(page, region, parsed->rotated, parsed->offset, parsed->sourceSize);
        put(frame, name, sheetKey);
        for (const PListValue& alias : desc["aliases"].array())
            if (!alias.string().empty()) put(frame, alias.string(), sheetKey);
    }
}

void SpriteFrameCache::put(SpriteFrame* frame, const std::string& name, const std::string& sheetKey)
{
    // Retained before the old entry is released, since both may be the same frame, which could
    // otherwise be destroyed in between.
    frame->retain();
    missingLogged_.erase(name);
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        ++g_drops;
        it->second.frame->release();
        // The name now belongs to the new sheet, so removing the sheet that supplied it before
        // leaves this frame in place.
        it->second = FrameEntry{frame, sheetKey};
    } else {
        frames_.emplace(name, FrameEntry{frame, sheetKey});
    }
}

SpriteFrameCache::FrameMap::iterator SpriteFrameCache::drop(FrameMap::iterator it)
{
    ++g_drops;
    // Frame and sheet are read before the erase, which makes the iterator invalid. The release
    // comes last, when the map no longer lists the frame.
    SpriteFrame* frame = it->second.frame;
    // A sheet that lost one frame is incomplete, so it has to count as not loaded for a new load
    // to bring that frame back.
    if (!it->second.sheet.empty()) loadedSheets_.erase(it->second.sheet);
    auto next = frames_.erase(it);
    frame->release();
    return next;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame || name.empty()) {
        log("SpriteFrameCache: addSpriteFrame needs a frame and a name (\"%s\")", name.c_str());
        return;
    }
    // The empty key ties the frame to no sheet, so dropping it leaves loadedSheets_ alone.
    put(frame, name, std::string());
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const
{
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        // insert() reports whether the name was new, which makes the test and the note one step;
        // put() clears the note again.
        if (missingLogged_.insert(name).second) log("SpriteFrameCache: frame \"%s\" not found", name.c_str());
        return nullptr;
    }
    // No reference is added for the caller, who must retain the frame to keep it beyond its
    // removal from the cache.
    return it->second.frame;
}

Texture2D* SpriteFrameCache::sheetTexture(const std::string& plist) const
{
    // The sheet's own texture, not one of its further pages.
    auto main = mainTextureKeys_.find(FileUtils::getInstance()->fullPathForFilename(plist));
    if (main == mainTextureKeys_.end()) return nullptr;
    // The remembered key outlives the removal of a sheet, so it counts only if a loaded frame of
    // that sheet still shows the texture.
    for (Texture2D* t : sheetTextures(plist))
        if (t->key() == main->second) return t;
    return nullptr;
}

std::vector<Texture2D*> SpriteFrameCache::sheetTextures(const std::string& plist) const
{
    const std::string sheetKey = FileUtils::getInstance()->fullPathForFilename(plist);
    std::vector<Texture2D*> textures;
    // This walks the whole cache, and the order of the result follows the hash map, so callers
    // cannot rely on it.
    for (const auto& kv : frames_)
        if (Texture2D* t = kv.second.frame->texture(); kv.second.sheet == sheetKey && t &&
                                                     std::find(textures.begin(), textures.end(), t) == textures.end())
            textures.push_back(t);
    return textures;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    auto it = frames_.find(name);
    if (it != frames_.end()) drop(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    const std::string sheetKey = FileUtils::getInstance()->fullPathForFilename(plist);
    for (auto it = frames_.begin(); it != frames_.end();)
        it = it->second.sheet == sheetKey ? drop(it) : std::next(it);
    // Needed although drop() does the same: a sheet whose frames were all skipped or replaced by
    // other sheets has no entry left to drop.
    loadedSheets_.erase(sheetKey);
}

void SpriteFrameCache::removeSpriteFrames()
{
    ++g_drops;
    // The map is emptied before any release, so code reached through a frame's destruction finds
    // no half-released entries.
    auto old = std::move(frames_);
    // A moved-from map is valid but its contents are unspecified; clearing makes it surely empty.
    frames_.clear();
    loadedSheets_.clear();
    for (auto& kv : old) kv.second.frame->release();
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    // A frame listed under aliases holds one cache reference per name.
    std::map<const SpriteFrame*, unsigned> cacheRefs;
    // A frame under three names has three references from here: a count of 3 means unused, 4 means
    // something else holds it.
    for (const auto& kv : frames_) ++cacheRefs[kv.second.frame];
    // Names are collected before anything is dropped, because each drop lowers the count. With two
    // names, the second would see 1 against 2 and wrongly stay.
    std::vector<std::string> unused;
    for (const auto& kv : frames_)
        if (kv.second.frame->referenceCount() == cacheRefs[kv.second.frame]) unused.push_back(kv.first);
    for (const std::string& name : unused) drop(frames_.find(name));
}

} // namespace engine
