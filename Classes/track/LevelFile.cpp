/*
 * Converts levels between memory and a strict XML format, and starts play on one. Reading goes
 * from loadLevelFile through readLevelFile to a Reader, which checks every field and stops at the
 * first problem with a line number and field name in the error text. Writing goes through
 * writeLevelFile, whose output is also what levelFileKey hashes to identify a level. Saving
 * notifies a single registered listener, and playLevelFileAsFileLevel passes a level to the
 * catalogue's file slot while remembering its key.
 */
#include "Classes/track/LevelFile.h"

#include "Classes/track/Bezier.h"
#include "Classes/track/CurvePoint.h"
#include "engine/base/Array.h"
#include "engine/base/NumberText.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>

using engine::Vec2;

namespace {

const LevelFileBounds& B = kLevelFileBounds;

// ---- Writing -----------------------------------------------------------------------------------

void setPoint(pugi::xml_node node, Vec2 p)
{
    node.append_attribute("x") = engine::floatText(p.x).c_str();
    node.append_attribute("y") = engine::floatText(p.y).c_str();
}

// The order of the points is the travel order, and the reader restores it by taking the point
// elements in sequence.
void appendPath(pugi::xml_node level, const std::vector<Vec2>& points)
{
    pugi::xml_node path = level.append_child("path");
    for (Vec2 p : points) setPoint(path.append_child("point"), p);
}

// Appends because pugixml may deliver the document in several chunks, one write call after
// another.
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// ---- Reading -----------------------------------------------------------------------------------

class Reader {
public:
    // Keeps references to text and error, so both must outlive the reader. minPathPoints applies
    // to the main and the second path alike.
    Reader(const std::string& text, std::string& error, int minPathPoints)
        : text_(text), error_(error), minPathPoints_(minPathPoints)
    {
    }

    int lineOf(std::ptrdiff_t offset) const
    {
        const auto end = text_.begin() + std::clamp<std::ptrdiff_t>(offset, 0, std::ptrdiff_t(text_.size()));
        return 1 + int(std::count(text_.begin(), end, '\n'));
    }

    // The result is false in every case, so that a check can end in "return fail(...)" or "||
    // fail(...)". Callers stop at once, which leaves the first error in place.
    bool fail(pugi::xml_node node, const std::string& field, const std::string& why)
    {
        error_ = "line " + std::to_string(lineOf(node.offset_debug())) + ": " + field + ": " + why;
        return false;
    }

    // Only the attributes named may be there (a misspelt one would otherwise be dropped unseen).
    bool onlyAttributes(pugi::xml_node node, std::initializer_list<const char*> names)
    {
        // An empty list of names means that the element may carry no attributes at all.
        for (pugi::xml_attribute a : node.attributes()) {
            const bool known = std::any_of(names.begin(), names.end(), [&](const char* n) { return std::strcmp(n, a.name()) == 0; });
            if (!known) return fail(node, std::string(node.name()) + " " + a.name(), std::string("not a field of <") + node.name() + ">");
        }
        return true;
    }

    bool number(pugi::xml_node node, const char* attribute, double lo, double hi, bool whole, double& out)
    {
        const std::string field = std::string(node.name()) + " " + attribute;
        pugi::xml_attribute a = node.attribute(attribute);
        // Tells an absent attribute from an empty one; the empty one goes on to numberText and is
        // refused there as not a number.
        if (!a) return fail(node, field, "missing");
        return numberText(node, field, a.value(), lo, hi, whole, out);
    }

    bool numberText(pugi::xml_node node, const std::string& field, const char* v, double lo, double hi, bool whole, double& out)
    {
        const char* end = v + std::strlen(v);
        double value = 0;
        // The parse has to reach the end of the text, so trailing characters after a number are
        // refused. The finite test must stay ahead of the range test, because NaN compares false
        // against both bounds and would pass it.
        if (v == end || engine::parseNumberText(v, end, value) != end || !std::isfinite(value))
            return fail(node, field, std::string("\"") + v + "\" is not a number");
        // Judged by value, not spelling: 3.0 counts as whole and 3.5 does not.
        if (whole && value != std::floor(value)) return fail(node, field, std::string(v) + " is not a whole number");
        if (value < lo || value > hi) {
            return fail(node, field, std::string(v) + " is outside " + engine::floatText(float(lo)) + ".." +
                                         engine::floatText(float(hi)));
        }
        // Written only after all checks, so a failed call leaves the caller's value as it was.
        out = value;
        return true;
    }

    bool integer(pugi::xml_node node, const char* attribute, int lo, int hi, int& out)
    {
        double value = 0;
        // The range is checked on the double first, since converting a double that does not fit an
        // int is undefined behaviour.
        if (!number(node, attribute, lo, hi, true, value)) return false;
        out = int(value);
        return true;
    }

    bool real(pugi::xml_node node, const char* attribute, float lo, float hi, float& out)
    {
        // pugixml returns an empty string for a missing attribute, so v is not null here; number
        // reports the missing field before v is parsed again.
        const char* v = node.attribute(attribute).value();
        double checked = 0;
        if (!number(node, attribute, lo, hi, false, checked)) return false;
        // Read again as a float so that a written float comes back with exactly its bits.
        engine::parseNumberText(v, v + std::strlen(v), out);
        return true;
    }

    bool point(pugi::xml_node node, Vec2& out)
    {
        // The && chain stops at the first failure, so y is not read when x is bad and the error
        // describes x.
        return onlyAttributes(node, {"x", "y"}) && real(node, "x", B.minX, B.maxX, out.x) && real(node, "y", B.minY, B.maxY, out.y);
    }

    bool flag(pugi::xml_node node, const char* attribute, bool& out)
    {
        int value = 0;
        // Accepts just 0 and 1, the two values writeLevelFile produces; a word such as true fails
        // as not a number.
        if (!integer(node, attribute, 0, 1, value)) return false;
        out = value == 1;
        return true;
    }

    bool text(pugi::xml_node node, bool required, std::string& out)
    {
        if (!onlyAttributes(node, {})) return false;
        for (pugi::xml_node child : node.children())
            if (child.type() != pugi::node_pcdata) return fail(node, node.name(), "holds more than text");
        out = node.text().get();
        if (required && out.empty()) return fail(node, node.name(), "empty");
        // The limit is in bytes of UTF-8, so an accented letter such as é uses up two of them.
        if (out.size() > B.maxTextLength) return fail(node, node.name(), "longer than " + std::to_string(B.maxTextLength) + " bytes");
        // The unsigned type matters: as signed chars, the bytes of non-ASCII UTF-8 characters
        // would be negative and count as control characters. Tabs and line breaks are below 0x20
        // and are refused.
        for (unsigned char c : out)
            if (c < 0x20) return fail(node, node.name(), "holds a control character");
        return true;
    }

    bool path(pugi::xml_node node, int maxPoints, std::vector<Vec2>& out)
    {
        if (!onlyAttributes(node, {})) return false;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element || std::strcmp(child.name(), "point") != 0)
                return fail(child.type() == pugi::node_element ? child : node, "path", "holds something other than <point>");
            // Tested before the point is read and added, so a path of exactly maxPoints passes and
            // the error points at the first one too many.
            if (int(out.size()) == maxPoints) return fail(child, "path", "more than " + std::to_string(maxPoints) + " points");
            Vec2 p;
            if (!point(child, p)) return false;
            // Appends to the caller's vector, which therefore has to start empty. A later failure
            // leaves the points read so far in it; readLevelFile discards them with its local
            // level.
            out.push_back(p);
        }
        if (int(out.size()) < minPathPoints_)
            return fail(node, "path", std::to_string(out.size()) + " points, fewer than " + std::to_string(minPathPoints_));
        return true;
    }

    // Accepts the fields in any order and checks at the end that the required ones appeared. It
    // fills out as it goes, so after a failure out is only partly set and must not be used.
    bool level(pugi::xml_node root, LevelFile& out)
    {
        if (std::strcmp(root.name(), "level") != 0) return fail(root, "level", std::string("the document is <") + root.name() + ">, not <level>");
        if (!onlyAttributes(root, {"format"})) return false;
        pugi::xml_attribute format = root.attribute("format");
        if (!format) return fail(root, "level format", "missing");
        // Compared as text, so another spelling of the same number, such as one with a leading
        // zero, is refused.
        if (std::strcmp(format.value(), std::to_string(kLevelFileFormat).c_str()) != 0)
            return fail(root, "level format", std::string("format ") + format.value() + " is not this game's (" + std::to_string(kLevelFileFormat) + ")");

        bool seen[7] = {};
        // The first six values must keep the order of kRequired below, because the final loop uses
        // one index for both arrays. Paths are counted separately, as a level may have two.
        enum { Name, Author, Theme, Balls, Shooter, Hole, Paths };
        // Marks a field as seen before its content is read, so a second element of that name fails
        // whatever it holds.
        auto once = [&](pugi::xml_node node, int which) {
            if (seen[which]) return fail(node, node.name(), "given twice");
            seen[which] = true;
            return true;
        };
        int paths = 0;
        for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
            if (node.type() == pugi::node_pcdata && std::strspn(node.value(), " \t\r\n") == std::strlen(node.value())) continue;
            if (node.type() == pugi::node_comment) continue;
            if (node.type() != pugi::node_element) return fail(node, "level", "holds text outside its fields");
            const char* tag = node.name();
            bool ok = true;
            if (!std::strcmp(tag, "name")) ok = once(node, Name) && text(node, true, out.name);
            else if (!std::strcmp(tag, "author")) ok = once(node, Author) && text(node, false, out.author);
            else if (!std::strcmp(tag, "theme")) {
                // The theme is element text rather than an attribute, so it goes through text
                // first and then the shared number check.
                std::string value;
                double theme = 0;
                ok = once(node, Theme) && text(node, true, value) &&
                     numberText(node, "theme", value.c_str(), B.minTheme, B.maxTheme, true, theme);
                out.theme = int(theme);
            } else if (!std::strcmp(tag, "balls")) {
                ok = once(node, Balls) && onlyAttributes(node, {"total", "rollIn", "longestRun", "mostlyLongRuns"}) &&
                     integer(node, "total", B.minTotalBalls, B.maxTotalBalls, out.totalBalls) &&
                     integer(node, "rollIn", B.minRollIn, B.maxRollIn, out.rollIn) &&
                     integer(node, "longestRun", B.minLongestRun, B.maxLongestRun, out.longestRun) &&
                     flag(node, "mostlyLongRuns", out.mostlyLongRuns);
            } else if (!std::strcmp(tag, "shooter")) {
                // The point is first held to the general coordinate bounds and then to the screen.
                // fail returns false, so the || both sets the message and makes ok false.
                ok = once(node, Shooter) && point(node, out.shooter) &&
                     (inScreen(out.shooter) || fail(node, "shooter", "not on the screen"));
            } else if (!std::strcmp(tag, "hole")) {
                ok = once(node, Hole) && onlyAttributes(node, {"x", "y", "rotation"}) &&
                     real(node, "x", B.minX, B.maxX, out.hole.x) && real(node, "y", B.minY, B.maxY, out.hole.y) &&
                     (inScreen(out.hole) || fail(node, "hole", "not on the screen")) &&
                     real(node, "rotation", B.minRotation, B.maxRotation, out.holeRotation);
            } else if (!std::strcmp(tag, "path")) {
                // Position decides the role: the first path element is the main path and the next
                // one the second path.
                if (paths == 2) return fail(node, "path", "a third path; a level has one or two");
                ok = path(node, paths == 0 ? B.maxMainPathPoints : B.maxSecondPathPoints, paths == 0 ? out.mainPath : out.secondPath);
                ++paths;
            } else if (!std::strcmp(tag, "crossing")) {
                LevelFileCrossing c;
                if (int(out.crossings.size()) == B.maxCrossings) return fail(node, "crossing", "more than " + std::to_string(B.maxCrossings));
                // last takes the value just read into first as its lower bound, so the order of
                // these calls matters. With first = 40, a last of 39 is refused and 40 is accepted
                // as a range of one point.
                ok = onlyAttributes(node, {"first", "last"}) && integer(node, "first", 0, B.maxCrossingIndex, c.first) &&
                     integer(node, "last", c.first, B.maxCrossingIndex, c.last);
                out.crossings.push_back(c);
            } else {
                return fail(node, tag, "not a field of a level");
            }
            if (!ok) return false;
        }
        static const char* kRequired[] = {"name", "author", "theme", "balls", "shooter", "hole"};
        // Reports the first missing field in the order of kRequired, whatever the order in the
        // document.
        for (int i = 0; i < 6; ++i)
            if (!seen[i]) return fail(root, kRequired[i], "missing");
        if (paths == 0) return fail(root, "path", "missing");
        return true;
    }

private:
    // The edges belong to the screen, so x = 1280 and y = 720 pass.
    static bool inScreen(Vec2 p) { return p.x >= 0 && p.x <= 1280 && p.y >= 0 && p.y <= 720; }

    const std::string& text_;
    std::string& error_;
    int minPathPoints_;
};

} // namespace

// Writes fields in a fixed order, so equal levels give equal text. levelFileKey depends on this:
// changing the order, the number format or the layout changes the key of every level.
std::string writeLevelFile(const LevelFile& level)
{
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("level");
    root.append_attribute("format") = kLevelFileFormat;
    root.append_child("name").text() = level.name.c_str();
    root.append_child("author").text() = level.author.c_str();
    root.append_child("theme").text() = level.theme;
    pugi::xml_node balls = root.append_child("balls");
    balls.append_attribute("total") = level.totalBalls;
    balls.append_attribute("rollIn") = level.rollIn;
    balls.append_attribute("longestRun") = level.longestRun;
    balls.append_attribute("mostlyLongRuns") = level.mostlyLongRuns ? 1 : 0;
    setPoint(root.append_child("shooter"), level.shooter);
    pugi::xml_node hole = root.append_child("hole");
    setPoint(hole, level.hole);
    hole.append_attribute("rotation") = engine::floatText(level.holeRotation).c_str();
    // The main path has to be written before the second, since the reader tells them apart only by
    // order.
    appendPath(root, level.mainPath);
    if (!level.secondPath.empty()) appendPath(root, level.secondPath);
    for (const LevelFileCrossing& c : level.crossings) {
        pugi::xml_node crossing = root.append_child("crossing");
        crossing.append_attribute("first") = c.first;
        crossing.append_attribute("last") = c.last;
    }
    StringWriter out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.text;
}

bool readLevelFile(const std::string& text, LevelFile& out, std::string& error, LevelFileUse use)
{
    // Checked before parsing, so an oversized text costs no parsing work; a text of exactly the
    // limit is accepted.
    if (text.size() > kMaxLevelFileBytes) {
        error = "the file is " + std::to_string(text.size()) + " bytes, over the " + std::to_string(kMaxLevelFileBytes) + " a level may have";
        return false;
    }
    pugi::xml_document doc;
    // A draft is a level being made: its paths may still be short of points.
    Reader reader(text, error, use == LevelFileUse::Draft ? 1 : B.minPathPoints);
    // load_buffer parses a private copy, which leaves text unchanged for the reader to count lines
    // in.
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        error = "line " + std::to_string(reader.lineOf(parsed.offset)) + ": not a level file (" + parsed.description() + ")";
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        error = "line 1: not a level file (no element)";
        return false;
    }
    // Reading fills a local level and moves it to out only on success, so a failed read leaves the
    // caller's level untouched.
    LevelFile level;
    if (!reader.level(root, level)) return false;
    out = std::move(level);
    return true;
}

bool loadLevelFile(const std::string& path, LevelFile& out, std::string& error, LevelFileUse use)
{
    std::string text;
    if (engine::readFile(path, engine::FileKind::Level, text, error) != engine::ReadStatus::Ok) return false;
    if (!readLevelFile(text, out, error, use)) {
        // Only content errors get the path put in front here; the message of a failed readFile is
        // passed on unchanged.
        error = path + ": " + error;
        return false;
    }
    return true;
}

namespace {
std::function<void()>& filesChangedListener()
{
    static std::function<void()> listener;
    return listener;
}
} // namespace

// There is one listener: a new one replaces the last, and an empty function switches notification
// off.
void setLevelFilesChangedListener(std::function<void()> listener) { filesChangedListener() = std::move(listener); }

void levelFilesChanged()
{
    // The test is needed because calling an empty std::function throws.
    if (filesChangedListener()) filesChangedListener()();
}

bool saveLevelFile(const std::string& path, const LevelFile& level, std::string& error)
{
    // A failed write returns before the notification, so the listener runs only after a completed
    // save, on the caller's thread and before this function returns.
    if (!engine::writeFileDurably(path, writeLevelFile(level), error)) return false;
    levelFilesChanged();
    return true;
}

// Expresses a catalogue level in the file format, copying its points so that the result does not
// depend on the catalogue's storage.
LevelFile builtInLevelFile(int level)
{
    const LevelRow& row = levelRow(level);
    LevelFile file;
    file.name = "Level " + std::to_string(level);
    file.author = "built-in";
    file.theme = themeOfLevel(level);
    file.totalBalls = row.totalBalls;
    file.rollIn = row.ballRollingNum;
    file.longestRun = maxSameColorNumForLevel(level);
    file.mostlyLongRuns = levelDrawsMostlyLongRuns(level);
    file.shooter = row.shooterPosition;
    file.mainPath.assign(row.controlPoints, row.controlPoints + row.controlPointCount);
    if (row.secondControlPoints)
        file.secondPath.assign(row.secondControlPoints, row.secondControlPoints + row.secondControlPointCount);
    for (int k = 0; k < row.crossingCount; ++k) file.crossings.push_back({row.crossings[k].first, row.crossings[k].last});

    engine::RefPtr<engine::Array<CurvePoint>> sampled(engine::Array<CurvePoint>::create());
    // Samples the main path to learn where it ends, which cavePlacement needs for levels without a
    // table entry. This replaces the segment held in Bezier's static state. The last sample lies
    // about one step before the true end, because buildPath leaves out end samples.
    Bezier::buildPath(row.controlPoints, row.controlPointCount, sampled.get());
    Vec2 end;
    float endAngle = 0;
    if (CurvePoint* last = sampled->lastObject()) {
        end = last->position;
        endAngle = last->angle;
    }
    // May return a negative rotation, which the loop below lifts by whole turns: a path ending at
    // 90 degrees gives -90, stored as 270. Table values above 360, such as 594, stay as they are.
    const CavePlacement cave = cavePlacement(level, end, endAngle);
    file.hole = cave.position;
    // A turn is the same picture a whole turn on; the file keeps rotations within 0..720.
    file.holeRotation = cave.rotation;
    while (file.holeRotation < 0) file.holeRotation += 360;
    return file;
}

std::string levelFileKey(const LevelFile& level)
{
    // Name and author are cleared in a copy, so renaming a level keeps its key while a change to
    // its written play data alters the hashed text.
    LevelFile play = level;
    play.name.clear();
    play.author.clear();
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    // Bytes are taken as unsigned because a negative char would be sign-extended and disturb the
    // upper bits of h. The multiplication wraps modulo 2^64, as FNV-1a expects.
    for (unsigned char c : writeLevelFile(play)) h = (h ^ c) * 1099511628211ull;
    // Sixteen hexadecimal digits for 64 bits plus the terminating zero; the zero padding keeps
    // every key the same length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

namespace {
// Empty until playLevelFileAsFileLevel first runs, then the key of the level it was last given.
std::string& playingKey()
{
    static std::string key;
    return key;
}
} // namespace

const std::string& playingLevelFileKey() { return playingKey(); }

void playLevelFileAsFileLevel(const LevelFile& level)
{
    playingKey() = levelFileKey(level);
    // The path pointers stay null here, because setFileLevel sets them to its own copies of the
    // two vectors. The caller may therefore drop level afterwards.
    LevelRow row{};
    row.ballRollingNum = level.rollIn;
    row.totalBalls = level.totalBalls;
    row.shooterPosition = level.shooter;
    FileLevelRules rules;
    rules.theme = level.theme;
    rules.longestRun = level.longestRun;
    rules.mostlyLongRuns = level.mostlyLongRuns;
    rules.holePosition = level.hole;
    rules.holeRotation = level.holeRotation;
    for (const LevelFileCrossing& c : level.crossings) rules.crossings.push_back({c.first, c.last});
    setFileLevel(row, level.mainPath, level.secondPath, rules);
}
