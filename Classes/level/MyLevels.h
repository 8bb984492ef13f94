#pragma once
// The player's own levels: the level files (NAME.level) in one folder, listed, saved, renamed,
// copied and deleted. A file that cannot be read is listed as damaged with the reason and does not
// keep the others from being listed; one the editor can open but that cannot be played yet (a path
// still short of points) is listed as a draft. File names are made from the level's name (lower-case letters,
// digits and dashes), so no name a player types can reach outside the folder.
#include "Classes/track/LevelFile.h"

#include <string>
#include <vector>

// What the computer player found playing a level, as the list shows it: the rating kept in the
// profile under a key made from the level's content (keepRating), so a renamed or copied level keeps it.
struct RatingSummary {
    bool rated = false;
    int casualWinPercent = 0;  // 0 to 100
    int asHardAs = 0;          // the built-in level it plays like; 0: harder than every one
    bool expertWins = true;    // false: even the expert player could not win it
    bool operator==(const RatingSummary& o) const
    {
        return rated == o.rated && casualWinPercent == o.casualWinPercent && asHardAs == o.asHardAs && expertWins == o.expertWins;
    }
};

struct MyLevel {
    std::string file;      // the file's name in the folder, "sunrise.level"
    bool damaged = false;  // the file cannot be read at all; `problem` says why
    bool draft = false;    // read as a draft only: edited further, not played; `problem` says why
    std::string problem;
    LevelFile level;       // as read, when not damaged
    bool playable() const { return !damaged && !draft; }
    int bestScore = 0;     // from the profile, by the level's key
    RatingSummary rating;  // the same way
};

class MyLevels {
public:
    static constexpr const char* kExtension = ".level";
    static constexpr std::size_t kMaxFiles = 200;  // listed at most, the first by file name
    static constexpr std::size_t kMaxName = 24;    // characters of a name the player gives

    explicit MyLevels(std::string folder) : folder_(std::move(folder)) {}
    // The folder beside the settings file: DATA/levels for DATA/UserDefault.xml.
    static std::string defaultFolder();
    const std::string& folder() const { return folder_; }

    // Every level file in the folder, by file name; none when the folder does not exist.
    std::vector<MyLevel> list() const;
    // Writes `level` to a new file named after it (made unique); its name in `file`. Makes the folder.
    bool add(const LevelFile& level, std::string& file, std::string& error) const;
    // Gives the level in `file` a new name (kept within the file bounds) and a file named after it;
    // a draft stays a draft, as copy's second file does.
    bool rename(const std::string& file, const std::string& newName, std::string& renamedFile, std::string& error) const;
    // A second file of the level in `file`, named "NAME copy".
    bool copy(const std::string& file, std::string& copiedFile, std::string& error) const;
    bool remove(const std::string& file, std::string& error) const;
    // Adds the level file whose content is `text` (a file the player brought in from outside): refused
    // with the reader's message when it is too big or not a level this game plays.
    bool import(const std::string& text, std::string& file, std::string& error) const;
    // The path of `file` in the folder; empty for a name that is not a level file's.
    std::string pathOf(const std::string& file) const;

    // `typed` as a level's name: only the characters the game's font has, at most kMaxName of them.
    static std::string cleanName(const std::string& typed);

    // The rating kept for `level` (keepRating); not rated when none is kept or what is kept is damaged.
    static RatingSummary ratingOf(const LevelFile& level);
    // The level in `file` as a draft (a path still short of points is read), and `level` written over
    // it: for the editor, which keeps one file a draft.
    bool load(const std::string& file, LevelFile& level, std::string& error) const;
    bool save(const std::string& file, const LevelFile& level, std::string& error) const;

private:
    bool inFolder(const std::string& file, std::string& error) const;
    std::string freeFileName(const std::string& levelName, const std::string& except = {}) const;
    std::string path(const std::string& file) const;

    std::string folder_;
};
