/*
 * Turns property-list XML into a tree of PListValue and answers lookups on it. PList::loadFile
 * reads the bytes, PList::parse has pugixml build a document, and Builder walks its elements
 * recursively, copying them into the tree. Leaf text is stored as written and converted when
 * toNumber or asBool asks. A structural error stops the whole parse, while a missing key or an
 * unsuitable value at lookup gives a fallback or a shared empty value.
 */
#include "engine/resources/PList.h"
#include "engine/resources/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"

#include <pugixml.hpp>

#include <cstring>

namespace engine {

namespace {
// Lookups return references, so a miss needs objects that outlive the call. These three are shared
// by all misses.
const PListValue kNone;
const PListValue::Dict kEmptyDict;
const PListValue::List kEmptyList;
// Deeper nesting than any real sheet or particle file; bounds the recursion on hostile input.
constexpr int kMaxDepth = 64;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The whole trimmed text must be a number: " +1.5 " gives 1.5, while blank text, or text with
// anything left over after the number, gives nullopt.
std::optional<double> parseNumber(const std::string& text)
{
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && isSpace(*b)) ++b;
    while (e > b && isSpace(e[-1])) --e;
    if (b < e && *b == '+') ++b;
    if (b == e) return std::nullopt;
    double value = 0;
    if (parseNumberText(b, e, value) != e) return std::nullopt;
    return value;
}

// Copies one XML element and its descendants into a PListValue. A false result passes straight up
// through the recursion, and error then holds the reason.
struct Builder {
    std::string error;

    bool fail(const std::string& why)
    {
        if (error.empty()) error = why;
        return false;
    }

    bool build(const pugi::xml_node& node, PListValue& out, int depth)
    {
        // The root has depth 0, so depth 64 is still accepted and 65 is refused.
        if (depth > kMaxDepth) return fail("nested too deeply");
        const char* tag = node.name();
        using T = PListValue::Type;
        if (std::strcmp(tag, "dict") == 0) return buildDict(node, out, depth);
        if (std::strcmp(tag, "array") == 0) {
            out = PListValue(T::Array);
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) continue;
                // The element is appended first and built in place. The reference from back()
                // stays valid because the recursion grows the child's own containers, not this
                // list.
                out.mutableArray().emplace_back();
                if (!build(child, out.mutableArray().back(), depth + 1)) return false;
            }
            return true;
        }
        static const struct { const char* tag; T type; } kLeaves[] = {
            {"string", T::String}, {"real", T::Real}, {"integer", T::Integer}, {"date", T::Date}, {"data", T::Data}};
        for (const auto& leaf : kLeaves) {
            if (std::strcmp(tag, leaf.tag) == 0) {
                // The text is not checked here: a <real> holding "abc" parses, and asNumber later
                // gives its fallback.
                out = PListValue(leaf.type, node.text().get());
                return true;
            }
        }
        if (std::strcmp(tag, "true") == 0 || std::strcmp(tag, "false") == 0) {
            // The tag name becomes the text, which toNumber and asBool compare with "true".
            out = PListValue(T::Boolean, tag);
            return true;
        }
        return fail(std::string("unknown element <") + tag + ">");
    }

    bool buildDict(const pugi::xml_node& node, PListValue& out, int depth)
    {
        out = PListValue(PListValue::Type::Dict);
        pugi::xml_node child = node.first_child();
        // Each round consumes a key element and the value element after it, skipping other nodes
        // such as text between them. Running out of elements before a key is the normal end.
        for (;; child = child.next_sibling()) {
            while (child && child.type() != pugi::node_element) child = child.next_sibling();
            if (!child) return true;
            if (std::strcmp(child.name(), "key") != 0)
                return fail(std::string("<") + child.name() + "> in a dict without a <key> before it");
            const std::string key = child.text().get();
            child = child.next_sibling();
            while (child && child.type() != pugi::node_element) child = child.next_sibling();
            // Two keys in a row mean the first lacks its value. Without this test the second key
            // would be taken for a value.
            if (!child || std::strcmp(child.name(), "key") == 0) return fail("key \"" + key + "\" has no value");
            // A repeated key gets the slot it already has, and build assigns it afresh, so the
            // last value wins.
            PListValue& slot = out.mutableDict()[key];
            if (!build(child, slot, depth + 1)) return false;
        }
    }
};
} // namespace

const PListValue::Dict& PListValue::dict() const { return isDict() ? dict_ : kEmptyDict; }
const PListValue::List& PListValue::array() const { return isArray() ? list_ : kEmptyList; }

std::optional<double> PListValue::toNumber() const
{
    // The text is parsed anew on each call. Dates, data, containers and None give nullopt even if
    // their text looks numeric.
    switch (type_) {
    case Type::Real:
    case Type::Integer:
    case Type::String: return parseNumber(text_);
    case Type::Boolean: return text_ == "true" ? 1.0 : 0.0;
    default: return std::nullopt;
    }
}

bool PListValue::asBool(bool fallback) const
{
    if (type_ == Type::Boolean) return text_ == "true";
    // Words are tried before numbers: "YES" is true, "0" falls through to toNumber and is false,
    // and "maybe" ends at the fallback.
    if (type_ == Type::String) {
        if (text_ == "true" || text_ == "YES" || text_ == "yes") return true;
        if (text_ == "false" || text_ == "NO" || text_ == "no") return false;
    }
    if (auto n = toNumber()) return *n != 0;
    return fallback;
}

// The pointer refers to the entry inside this value's own map, so it must not be used after this
// value is destroyed or the entry removed.
const PListValue* PListValue::find(const std::string& key) const
{
    if (!isDict()) return nullptr;
    auto it = dict_.find(key);
    return it == dict_.end() ? nullptr : &it->second;
}

const PListValue& PListValue::operator[](const std::string& key) const
{
    const PListValue* v = find(key);
    // Returning a None value rather than null lets lookups be chained: in v["a"]["b"], a missing
    // "a" simply makes the second lookup miss too.
    return v ? *v : kNone;
}

const PListValue& PListValue::at(std::size_t index) const
{
    return isArray() && index < list_.size() ? list_[index] : kNone;
}

double PListValue::number(const std::string& key, double fallback) const
{
    const PListValue* v = find(key);
    return v ? v->asNumber(fallback) : fallback;
}

bool PListValue::boolean(const std::string& key, bool fallback) const
{
    const PListValue* v = find(key);
    return v ? v->asBool(fallback) : fallback;
}

std::string PListValue::string(const std::string& key, const std::string& fallback) const
{
    const PListValue* v = find(key);
    // A flag gives the fallback here, although string() on the same value returns "true" or
    // "false". A present but empty string is returned as empty, not replaced by the fallback.
    if (!v || v->isNone() || v->isDict() || v->isArray() || v->type() == Type::Boolean) return fallback;
    return v->text_;
}

std::optional<PListValue> PList::parse(const std::string& xml, const std::string& name)
{
    pugi::xml_document doc;
    // Keep whitespace-only strings (a frame or text of " " must survive); the whitespace between
    // elements is still dropped because it is never the only child of its parent.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size(), options);
    if (!result) {
        log("PList: cannot parse \"%s\": %s at byte %ld", name.c_str(), result.description(), long(result.offset));
        return std::nullopt;
    }
    pugi::xml_node root = doc.document_element();
    // The plist wrapper is optional, so a document whose root is a bare <dict> is read too. Inside
    // a wrapper, the first element is the value and later ones are ignored.
    if (std::strcmp(root.name(), "plist") == 0) {
        root = root.first_child();
        while (root && root.type() != pugi::node_element) root = root.next_sibling();
        if (!root) {
            log("PList: cannot parse \"%s\": the plist element is empty", name.c_str());
            return std::nullopt;
        }
    }
    Builder builder;
    PListValue value;
    // The tree holds its own copies of all text, so it stays valid after doc is destroyed on
    // return.
    if (!builder.build(root, value, 0)) {
        log("PList: cannot parse \"%s\": %s", name.c_str(), builder.error.c_str());
        return std::nullopt;
    }
    return value;
}

std::optional<PListValue> PList::loadFile(const std::string& name, FileKind kind)
{
    auto data = FileUtils::getInstance()->getFileData(name, kind);
    if (!data) return std::nullopt; // the file reader has logged the name
    return parse(std::string(data->begin(), data->end()), name);
}

} // namespace engine
