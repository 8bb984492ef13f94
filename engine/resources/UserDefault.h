#pragma once
// Key-value settings store kept in one small XML file.
//
// Values live in memory; setters only change memory and flush() writes the whole store to disk.
// The file is read lazily: on the first access after getInstance() or right away by setFilePath().
//
// Durability: flush() goes through writeFileDurably (engine/base/FileAccess.h): a temporary beside
// the file, synced, renamed over it, the folder synced; a crash or power cut at any moment leaves
// either the old or the new file, and a failed flush leaves no temporary behind.
//
// Damage: a missing file starts from defaults (one log line). An empty, truncated or otherwise
// unreadable file also starts from defaults, with one log line naming it, and is first renamed to
// "<file>.corrupt-<n>" (n = 1, 2, ... the first unused) so the next flush never overwrites it.
// Only a regular file of at most kMaxFileSize bytes is read; anything else in its place (a folder,
// a pipe, a link to a device, a huge file) counts as damaged in the same way.
//
// File layout (one element per key; the element name is the value's type):
//   <?xml version="1.0"?>
//   <userDefault version="1">
//     <int key="smallnum" value="7"/>
//     <bool key="eweqq" value="true"/>
//     <float key="volume" value="0.5"/>
//     <string key="name" value="abc"/>
//   </userDefault>
//
// Each key holds one type at a time; setting it with another type replaces it. Reading a key with a
// getter of another type logs one line and returns the default. Single-threaded, like the engine.
#include "engine/base/FileAccess.h"

#include <functional>
#include <map>
#include <string>

namespace engine {

class UserDefault {
public:
    // A real settings file holds a few hundred keys: some kilobytes.
    static constexpr long kMaxFileSize = long(fileSizeCap(FileKind::Settings));

    // The single store, created on first call with the file "UserDefault.xml" in the current folder.
    static UserDefault* getInstance();
    // Flushes pending changes and deletes the store; the next getInstance() starts a fresh one that
    // reads its file again (tests use this to reopen the real file).
    static void destroyInstance();

    // Chooses the settings file (the desktop program passes "<data dir>/UserDefault.xml") and loads
    // it at once. Pending changes for the previous file are flushed to that file first.
    void setFilePath(const std::string& path);
    const std::string& getFilePath() const { return path_; }
    // Read-only: the file is read as usual, but flush() writes nothing (and reports success) and a
    // damaged file stays where it is; changes live in memory only. For a run that must leave the
    // stored settings as it found them (a replay being watched). Off by default.
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool isReadOnly() const { return readOnly_; }

    // Getters return the default when the key is absent (or holds another type).
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Forgets every value; the next flush rewrites the file with what is set from then on.
    void clear();

    // Writes the store durably when it has changed since the last load or flush. Returns false (after
    // one log line) when the file could not be written; the changes stay pending in memory.
    bool flush();
    // Called after every flush that wrote the file (not after one with nothing to write, nor after
    // a failed one). The browser build copies the settings folder into the page's persistent
    // storage here. Empty: nothing is called.
    void setFlushListener(std::function<void()> listener) { flushListener_ = std::move(listener); }

private:
    enum class Kind { Bool, Int, Float, String };
    struct Entry {
        Kind kind;
        std::string text; // the value exactly as it is written in the file
    };

    UserDefault() = default;
    ~UserDefault() = default;
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    void ensureLoaded();
    void load();
    void keepDamagedFile(const std::string& reason);
    bool parse(const std::string& bytes, std::string& reason);
    std::string serialize() const;
    const Entry* find(const std::string& key, Kind kind);
    void put(const std::string& key, Kind kind, std::string text);

    std::string path_ = "UserDefault.xml";
    std::map<std::string, Entry> entries_;
    bool loaded_ = false;
    bool dirty_ = false;
    bool readOnly_ = false;
    std::function<void()> flushListener_;
};

} // namespace engine
