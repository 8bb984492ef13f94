/*
 * Builds an XML property list as one growing string, and writes finished text to a file. The
 * constructor opens the root dict, later calls append their lines at the current nesting depth,
 * and finish() closes whatever is still open. Nesting is not checked, so a beginDict() needs its
 * endDict() before more entries of the outer dict follow.
 */
#include "PlistWriter.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace gen {

std::string xmlEscape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

PlistWriter::PlistWriter()
{
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n";
    out_ += "<dict>\n";
    depth_ = 1;
}

void PlistWriter::indent() { out_.append(size_t(depth_) * 4, ' '); }

void PlistWriter::keyLine(const std::string& key)
{
    if (key.empty()) return;
    indent();
    out_ += "<key>" + xmlEscape(key) + "</key>\n";
}

void PlistWriter::beginDict(const std::string& key)
{
    keyLine(key);
    indent();
    out_ += "<dict>\n";
    ++depth_;
}

void PlistWriter::endDict()
{
    // Lowered before indenting, so that the closing tag lines up with its opening tag.
    --depth_;
    indent();
    out_ += "</dict>\n";
}

void PlistWriter::string(const std::string& key, const std::string& value)
{
    keyLine(key);
    indent();
    out_ += "<string>" + xmlEscape(value) + "</string>\n";
}

void PlistWriter::real(const std::string& key, double value)
{
    keyLine(key);
    indent();
    char buf[64];
    // Six significant digits hide a float's tail, so 0.1f is written as 0.1. Values within 1e-9 of
    // zero become plain 0, which also avoids a "-0".
    std::snprintf(buf, sizeof buf, "%.6g", std::fabs(value) < 1e-9 ? 0.0 : value);
    out_ += std::string("<real>") + buf + "</real>\n";
}

void PlistWriter::integer(const std::string& key, long value)
{
    keyLine(key);
    indent();
    out_ += "<integer>" + std::to_string(value) + "</integer>\n";
}

void PlistWriter::boolean(const std::string& key, bool value)
{
    keyLine(key);
    indent();
    out_ += value ? "<true/>\n" : "<false/>\n";
}

std::string PlistWriter::finish()
{
    while (depth_ > 0) endDict();
    return out_ + "</plist>\n";
}

bool writeTextFile(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary);
    f << text;
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace gen
