/*
 * Keeps a folder of level files: lists them and adds, renames, copies, imports and deletes them. A
 * file name given by a caller passes inFolder before a file is read, written or deleted under it,
 * while names for new files come from freeFileName. Rename and copy load the level as a draft,
 * change its name and write a file, and import parses its text before it goes through add. The
 * list is read from the disk on each call, with scores and ratings looked up by a key made from
 * the level's content.
 */
#include "Classes/level/MyLevels.h"

#include "Classes/level/LevelRating.h"

#include "Classes/profile/KivUserDefaultManager.h"
#include "Classes/ui/TextLine.h"
#include "engine/resources/UserDefault.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxStem = 32;

// "Sunrise over the Dunes!" -> "sunrise-over-the-dunes"; "level" when nothing of the name is left.
std::string stemOf(const std::string& name)
{
    // Each run of other characters gives a single dash, and none at the start: "A  (b)" becomes
    // "a-b" once the trailing dash is trimmed.
    std::string stem;
    for (unsigned char c : name) {
        if (stem.size() == kMaxStem) break;
        // The test for 0x80 keeps the result plain ASCII whatever the locale says of higher bytes,
        // so an accented letter counts as a gap.
        if (std::isalnum(c) && c < 0x80) stem += char(std::tolower(c));
        else if (!stem.empty() && stem.back() != '-') stem += '-';
    }
    while (!stem.empty() && stem.back() == '-') stem.pop_back();
    return stem.empty() ? "level" : stem;
}

bool endsWith(const std::string& text, const std::string& end)
{
    // The length is compared first, or the subtraction would wrap around for a text shorter than
    // the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

std::string MyLevels::defaultFolder()
{
    const fs::path settings = engine::UserDefault::getInstance()->getFilePath();
    return (settings.parent_path() / "levels").string();
}

std::string MyLevels::path(const std::string& file) const { return (fs::path(folder_) / file).string(); }

// Only a plain name of a level file in the folder: no folder part, no way up.
bool MyLevels::inFolder(const std::string& file, std::string& error) const
{
    // The leading dot rules out ".." and hidden files, and also ".level" with nothing before it. A
    // backslash is refused on every platform, since Windows takes it as a folder separator.
    if (file.empty() || file.find('/') != std::string::npos || file.find('\\') != std::string::npos ||
        file[0] == '.' || !endsWith(file, kExtension)) {
        error = "\"" + file + "\" is not a level file's name";
        return false;
    }
    return true;
}

std::string MyLevels::freeFileName(const std::string& levelName, const std::string& except) const
{
    const std::string stem = stemOf(levelName);
    // With "dunes.level" and "dunes-2.level" in the folder, "Dunes" gets "dunes-3.level". The name
    // in `except` counts as free, so a renamed level whose stem does not change can keep its file.
    for (int n = 1;; ++n) {
        const std::string file = stem + (n == 1 ? "" : "-" + std::to_string(n)) + kExtension;
        std::error_code ec;
        if (file == except || !fs::exists(path(file), ec)) return file;
    }
}

std::vector<MyLevel> MyLevels::list() const
{
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code nothing here throws: a missing folder gives no entries, and a failure on
    // the way ends the loop with the names found so far.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name[0] != '.' && endsWith(name, kExtension)) files.push_back(name);
    }
    // Sorting comes before the cut, because a directory is read in no fixed order and the files
    // kept would otherwise vary.
    std::sort(files.begin(), files.end());
    if (files.size() > kMaxFiles) files.resize(kMaxFiles);
    std::vector<MyLevel> levels;
    KivUserDefaultManager* profile = sharedKivUserDefaultManager();
    for (const std::string& file : files) {
        MyLevel entry;
        entry.file = file;
        if (!loadLevelFile(path(file), entry.level, entry.problem)) {
            // Not a level to play; still the editor's if it reads as a draft.
            std::string draftProblem;
            // Start from an empty level, so that nothing the first read may have left mixes with
            // the second. A draft keeps the first read's message as its problem, which is why it
            // cannot be played.
            entry.level = LevelFile{};
            entry.draft = loadLevelFile(path(file), entry.level, draftProblem, LevelFileUse::Draft);
            entry.damaged = !entry.draft;
            if (entry.damaged) entry.problem = draftProblem;
        }
        // Drafts and damaged files keep a best score of 0 and stay unrated.
        if (entry.playable()) {
            entry.bestScore = profile->getLevelFileBest(levelFileKey(entry.level));
            entry.rating = ratingOf(entry.level);
        }
        levels.push_back(std::move(entry));
    }
    return levels;
}

bool MyLevels::add(const LevelFile& level, std::string& file, std::string& error) const
{
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        error = folder_ + ": cannot be made (" + ec.message() + ")";
        return false;
    }
    // `file` is set before the write, so it names an existing file only when true is returned.
    file = freeFileName(level.name);
    return saveLevelFile(path(file), level, error);
}

bool MyLevels::rename(const std::string& file, const std::string& newName, std::string& renamedFile, std::string& error) const
{
    LevelFile level;
    if (!load(file, level, error)) return false;
    const std::string name = cleanName(newName);
    // This catches an empty name as well as one of spaces only.
    if (name.find_first_not_of(' ') == std::string::npos) {
        error = "a level needs a name";
        return false;
    }
    level.name = name;
    renamedFile = freeFileName(name, file);
    // The new file first: a failure in between leaves the level under its old name, never lost.
    if (!saveLevelFile(path(renamedFile), level, error)) return false;
    // When the name leads to the same file it was overwritten in place, and deleting it would lose
    // the level. If the delete fails, both files remain and false is returned.
    if (renamedFile != file) return remove(file, error);
    return true;
}

bool MyLevels::copy(const std::string& file, std::string& copiedFile, std::string& error) const
{
    LevelFile level;
    if (!load(file, level, error)) return false;
    const std::string suffix = " copy";
    // The old name is cut to leave room for the five characters of the suffix, so the result stays
    // within the text limit.
    level.name = level.name.substr(0, kLevelFileBounds.maxTextLength - suffix.size()) + suffix;
    return add(level, copiedFile, error);
}

bool MyLevels::remove(const std::string& file, std::string& error) const
{
    if (!inFolder(file, error)) return false;
    std::error_code ec;
    // A false result without an error code means that there was no such file, hence the two
    // messages.
    if (!fs::remove(path(file), ec)) {
        error = file + ": cannot be deleted" + (ec ? " (" + ec.message() + ")" : std::string(" (no such file)"));
        return false;
    }
    levelFilesChanged();
    return true;
}

bool MyLevels::import(const std::string& text, std::string& file, std::string& error) const
{
    if (text.size() > kMaxLevelFileBytes) {
        error = "the file is over " + std::to_string(kMaxLevelFileBytes / 1024) + " KiB: not a level file";
        return false;
    }
    LevelFile level;
    if (!readLevelFile(text, level, error)) return false;
    level.name = cleanName(level.name);
    // A name with no character the font can show does not stop an import, whereas rename refuses
    // it.
    if (level.name.find_first_not_of(' ') == std::string::npos) level.name = "Imported";
    return add(level, file, error);
}

std::string MyLevels::pathOf(const std::string& file) const
{
    std::string error;
    return inFolder(file, error) ? path(file) : std::string();
}

std::string MyLevels::cleanName(const std::string& typed)
{
    std::string name;
    // Characters without a glyph are dropped and do not count towards the length, which stops at
    // the smaller of the two limits.
    for (unsigned char c : typed)
        if (TextLine::hasGlyph(c) && name.size() < std::min(kMaxName, kLevelFileBounds.maxTextLength)) name += char(c);
    return name;
}

RatingSummary MyLevels::ratingOf(const LevelFile& level)
{
    RatingSummary summary;
    LevelRatingResult kept;
    if (!keptRating(levelFileKey(level), kept)) return summary;
    summary.rated = true;
    // The rate becomes a whole percent, 0.674 giving 67, and the clamp holds it to the range the
    // field promises.
    summary.casualWinPercent = std::clamp(int(std::lround(kept.casualWinRate() * 100)), 0, 100);
    summary.asHardAs = kept.asHardAs;
    summary.expertWins = !kept.expertCannotWin();
    return summary;
}

bool MyLevels::load(const std::string& file, LevelFile& level, std::string& error) const
{
    // A refused name stops here, before the disk is touched. Reading as a draft is what lets
    // rename and copy work on unfinished levels.
    return inFolder(file, error) && loadLevelFile(path(file), level, error, LevelFileUse::Draft);
}

bool MyLevels::save(const std::string& file, const LevelFile& level, std::string& error) const
{
    return inFolder(file, error) && saveLevelFile(path(file), level, error);
}
