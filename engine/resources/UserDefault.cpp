/*
 * Keeps typed settings in memory as text, tagged with their kind, and stores them as a small XML
 * file. Getters and setters go through find() and put(), which load the file on first use; changes
 * only mark the store dirty until flush() writes the whole set. Loading is strict: a file that is
 * refused or does not parse is moved aside where possible and the store starts empty, so getters
 * then return their callers' defaults. Switching files or destroying the instance flushes pending
 * changes first.
 */
#include "engine/resources/UserDefault.h"
#include "engine/base/FileAccess.h"
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"

#include <pugixml.hpp>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

#include <sys/stat.h>

namespace engine {

namespace {

UserDefault* g_instance = nullptr;

const char* const kRoot = "userDefault";
// parse() demands this exact text, so changing it makes existing files count as damaged.
const char* const kVersion = "1";

const char* kindName(int kind)
{
    // Indexed by the numeric value of Kind and also used as the element names in the file, so the
    // order must match the enum and a rename breaks reading of saved files.
    static const char* const names[] = {"bool", "int", "float", "string"};
    return names[kind];
}

// The whole text as one int or float.
bool parseNumber(const std::string& text, int& out)
{
    // Trailing characters, leading spaces, a plus sign and out-of-range values all fail. "12x"
    // returns false yet leaves 12 in `out`, so callers must test the result before using it.
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

bool parseNumber(const std::string& text, float& out)
{
    const char* end = text.data() + text.size();
    return !text.empty() && parseNumberText(text.data(), end, out) == end;
}

bool fileExists(const std::string& path)
{
    // lstat does not follow links, so even a dangling symbolic link counts as a taken name.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

UserDefault* UserDefault::getInstance()
{
    if (!g_instance) g_instance = new UserDefault;
    return g_instance;
}

void UserDefault::destroyInstance()
{
    if (!g_instance) return;
    if (g_instance->dirty_) g_instance->flush();
    delete g_instance;
    g_instance = nullptr;
}

void UserDefault::setFilePath(const std::string& path)
{
    // Pending changes belong to the old path and must be written before path_ changes, because
    // load() clears both the entries and the dirty flag.
    if (loaded_ && dirty_) flush();
    path_ = path;
    load();
}

void UserDefault::ensureLoaded()
{
    if (!loaded_) load();
}

void UserDefault::load()
{
    entries_.clear();
    // Set before reading, so a missing or damaged file is not tried again on every access.
    loaded_ = true;
    dirty_ = false;

    std::string bytes;
    std::string why;
    switch (readFile(path_, FileKind::Settings, bytes, why)) {
    case ReadStatus::Missing:
        log("UserDefault: no settings file at %s yet, starting from defaults", path_.c_str());
        return;
    case ReadStatus::Refused:
        keepDamagedFile(why);
        return;
    case ReadStatus::Ok:
        break;
    }
    std::string reason;
    if (!parse(bytes, reason)) {
        // parse() fills entries_ as it goes, so a failure halfway leaves the earlier elements
        // behind; they are dropped to start from defaults alone.
        entries_.clear();
        keepDamagedFile(reason);
    }
}

void UserDefault::keepDamagedFile(const std::string& reason)
{
    if (readOnly_) {
        log("UserDefault: settings file %s is damaged (%s); started from defaults, the file left as it is",
            path_.c_str(), reason.c_str());
        return;
    }
    std::string aside;
    // Takes the first unused suffix, so earlier damaged copies are kept: with ".corrupt-1"
    // present, the file becomes ".corrupt-2". If all 9999 names are taken, `aside` stays empty and
    // no rename is tried.
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = path_ + ".corrupt-" + std::to_string(n);
        if (!fileExists(candidate)) {
            aside = candidate;
            break;
        }
    }
    if (!aside.empty() && ::rename(path_.c_str(), aside.c_str()) == 0) {
        log("UserDefault: settings file %s is damaged (%s); kept it as %s and started from defaults",
            path_.c_str(), reason.c_str(), aside.c_str());
    } else {
        log("UserDefault: settings file %s is damaged (%s) and could not be kept aside (%s); "
            "started from defaults",
            path_.c_str(), reason.c_str(), aside.empty() ? "no free name" : std::strerror(errno));
    }
}

// Accepts only what serialize() writes; anything else means the file is not ours or not whole.
bool UserDefault::parse(const std::string& bytes, std::string& reason)
{
    if (bytes.empty()) {
        reason = "empty file";
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
    if (!result) {
        reason = std::string("not well-formed XML: ") + result.description() + " at byte " +
                 std::to_string(result.offset);
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), kRoot) != 0 || std::strcmp(root.attribute("version").value(), kVersion) != 0) {
        reason = std::string("no <") + kRoot + " version=\"" + kVersion + "\"> root element";
        return false;
    }
    // With pugixml's default options, the indentation written by serialize() and any XML comments
    // produce no nodes, so they do not count as stray content.
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element) {
            reason = "stray content inside the root element";
            return false;
        }
        // Ends at 4 when the element name matches no kind, which the check below rejects.
        int kind = 0;
        while (kind < 4 && std::strcmp(node.name(), kindName(kind)) != 0) ++kind;
        pugi::xml_attribute key = node.attribute("key");
        pugi::xml_attribute value = node.attribute("value");
        if (kind == 4 || !key || !value) {
            reason = std::string("unexpected element <") + node.name() + ">";
            return false;
        }
        std::string text = value.value();
        int i;
        float f;
        bool valid = kind == static_cast<int>(Kind::String) ||
                     (kind == static_cast<int>(Kind::Bool) && (text == "true" || text == "false")) ||
                     (kind == static_cast<int>(Kind::Int) && parseNumber(text, i)) ||
                     (kind == static_cast<int>(Kind::Float) && parseNumber(text, f));
        if (!valid) {
            reason = std::string("bad value for key \"") + key.value() + "\"";
            return false;
        }
        // emplace does not overwrite, so a repeated key is detected here, even when the two
        // elements have different kinds.
        if (!entries_.emplace(key.value(), Entry{static_cast<Kind>(kind), std::move(text)}).second) {
            reason = std::string("key \"") + key.value() + "\" appears twice";
            return false;
        }
    }
    return true;
}

// An integer 3 under "lives" becomes <int key="lives" value="3" /> inside the root; pugixml
// escapes special characters in keys and values.
std::string UserDefault::serialize() const
{
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(kRoot);
    root.append_attribute("version") = kVersion;
    for (const auto& kv : entries_) {
        pugi::xml_node node = root.append_child(kindName(static_cast<int>(kv.second.kind)));
        node.append_attribute("key") = kv.first.c_str();
        node.append_attribute("value") = kv.second.text.c_str();
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

void UserDefault::clear()
{
    // Loading first matters: otherwise the next access would load the file and bring the cleared
    // entries back.
    ensureLoaded();
    entries_.clear();
    dirty_ = true;
}

bool UserDefault::flush()
{
    ensureLoaded();
    // A read-only store also reports success, without writing; its changes live only in memory.
    if (!dirty_ || readOnly_) return true;
    std::string error;
    if (!writeFileDurably(path_, serialize(), error)) {
        log("UserDefault: could not save settings to %s (%s)", path_.c_str(), error.c_str());
        return false;
    }
    // Cleared only after a successful write, so a failed flush can be retried. It precedes the
    // listener, so a flush() called from there with no new changes returns at once.
    dirty_ = false;
    if (flushListener_) flushListener_();
    return true;
}

// Null for an absent key or one of another kind; no conversion is made, so an int read as a float
// yields the default. The pointer refers into entries_, so use it before the entries change.
const UserDefault::Entry* UserDefault::find(const std::string& key, Kind kind)
{
    ensureLoaded();
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    if (it->second.kind != kind) {
        log("UserDefault: key \"%s\" holds a %s, not a %s; using the default", key.c_str(),
            kindName(static_cast<int>(it->second.kind)), kindName(static_cast<int>(kind)));
        return nullptr;
    }
    return &it->second;
}

void UserDefault::put(const std::string& key, Kind kind, std::string text)
{
    ensureLoaded();
    auto it = entries_.find(key);
    // Storing an identical value leaves the dirty flag alone and spares a file write. The same
    // text under another kind is still a change and replaces the entry.
    if (it != entries_.end() && it->second.kind == kind && it->second.text == text) return; // nothing to save
    entries_[key] = Entry{kind, std::move(text)};
    dirty_ = true;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue)
{
    const Entry* e = find(key, Kind::Bool);
    return e ? e->text == "true" : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue)
{
    const Entry* e = find(key, Kind::Int);
    int value = defaultValue;
    // Returns defaultValue rather than `value` on failure, since a partial parse may have
    // overwritten `value`.
    return e && parseNumber(e->text, value) ? value : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue)
{
    const Entry* e = find(key, Kind::Float);
    float value = defaultValue;
    return e && parseNumber(e->text, value) ? value : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue)
{
    const Entry* e = find(key, Kind::String);
    return e ? e->text : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value)
{
    put(key, Kind::Bool, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const std::string& key, int value)
{
    put(key, Kind::Int, std::to_string(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value)
{
    // The text must be readable by parseNumber(), or the next load would reject the whole file.
    put(key, Kind::Float, floatText(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value)
{
    put(key, Kind::String, value);
}

} // namespace engine
