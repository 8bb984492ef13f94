#pragma once
// Reader for XML property lists (frame sheets, particle files) into a small value tree.
//
// Lookups are forgiving because the files come from many tools: a number may be stored as <real>,
// <integer> or <string>, a flag as <true/>/<false/>, a number or "true"/"false"; a missing key or a
// wrong type gives the caller's default. <date> and <data> keep their text (data stays Base64).
#include "engine/base/FileAccess.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class PListValue {
public:
    enum class Type { None, Dict, Array, String, Real, Integer, Boolean, Date, Data };
    using Dict = std::map<std::string, PListValue>;
    using List = std::vector<PListValue>;

    PListValue() = default;
    explicit PListValue(Type type, std::string text = {}) : type_(type), text_(std::move(text)) {}

    Type type() const { return type_; }
    bool isNone() const { return type_ == Type::None; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }

    // Children of a dict or an array; empty for other types.
    const Dict& dict() const;
    const List& array() const;
    Dict& mutableDict() { return dict_; }
    List& mutableArray() { return list_; }
    std::size_t size() const { return isDict() ? dict_.size() : list_.size(); }

    // The element text of a string, real, integer, date or data value; "true"/"false" for a flag;
    // empty for containers.
    const std::string& string() const { return text_; }
    // A real, an integer, a string holding a whole number, or a flag (1/0); nullopt otherwise.
    std::optional<double> toNumber() const;
    double asNumber(double fallback = 0) const { return toNumber().value_or(fallback); }
    // A flag, a number (non-zero is true) or the strings "true"/"false"/"YES"/"NO".
    bool asBool(bool fallback = false) const;

    // Dict member, or null when this is no dict or the key is absent.
    const PListValue* find(const std::string& key) const;
    // Dict member, or a None value.
    const PListValue& operator[](const std::string& key) const;
    // Array element, or a None value.
    const PListValue& at(std::size_t index) const;

    // Typed member lookups with defaults.
    double number(const std::string& key, double fallback = 0) const;
    bool boolean(const std::string& key, bool fallback = false) const;
    // The member's text when it is a string, number, date or data value; the fallback otherwise.
    std::string string(const std::string& key, const std::string& fallback = {}) const;

private:
    Type type_ = Type::None;
    std::string text_;
    Dict dict_;
    List list_;
};

class PList {
public:
    // Parses property-list XML. `name` only labels the log line. A malformed or truncated document:
    // one log line, nullopt.
    static std::optional<PListValue> parse(const std::string& xml, const std::string& name = "property list");
    // Reads (with the size cap of `kind`) and parses a resource file; one log line naming the file
    // when that fails.
    static std::optional<PListValue> loadFile(const std::string& name, FileKind kind = FileKind::Sheet);
};

} // namespace engine
