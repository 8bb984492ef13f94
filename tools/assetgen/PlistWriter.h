#pragma once
// Writes XML property lists: the frame sheets and the particle files.
#include <string>

namespace gen {

class PlistWriter {
public:
    PlistWriter();
    void beginDict(const std::string& key = {});
    void endDict();
    void string(const std::string& key, const std::string& value);
    void real(const std::string& key, double value);
    void integer(const std::string& key, long value);
    void boolean(const std::string& key, bool value);
    // The finished document (closes the root dict).
    std::string finish();

private:
    void keyLine(const std::string& key);
    void indent();
    std::string out_;
    int depth_ = 0;
};

// Escapes &, < and > for element text.
std::string xmlEscape(const std::string& s);
// Writes text to a file; false and a message on stderr on failure.
bool writeTextFile(const std::string& path, const std::string& text);

} // namespace gen
