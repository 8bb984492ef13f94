/*
 * Reads source files line by line and records each include directive with its place and the file
 * it names. Comments are blanked before a line is parsed, and the name found is then looked up on
 * disk to turn it into a path relative to the root. The state of an open block comment passes from
 * line to line, so a file has to be read in order from its top.
 */
#include "layout/IncludeScan.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace layout {

namespace {

const std::set<std::string> kSourceExtensions = {".h", ".hpp", ".inc", ".c", ".cc", ".cpp"};

// The line with its comments blanked; `inBlock` carries an open /* */ comment to the next line.
std::string withoutComments(const std::string& line, bool& inBlock)
{
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (inBlock) {
            // compare clips at the end of the line, so a lone last character never matches a
            // two-character mark and needs no bounds check.
            if (line.compare(i, 2, "*/") == 0) {
                inBlock = false;
                ++i;
            }
            continue;
        }
        if (line.compare(i, 2, "//") == 0) break;
        if (line.compare(i, 2, "/*") == 0) {
            inBlock = true;
            ++i;
            continue;
        }
        out += line[i];
    }
    return out;
}

std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::string resolve(const fs::path& root, const fs::path& file, const std::string& name)
{
    // The root is tried before the including file's own folder, so a name that exists in both
    // places resolves to the one under the root.
    if (fs::is_regular_file(root / name)) return fs::path(name).lexically_normal().generic_string();
    const fs::path beside = (file.parent_path() / name).lexically_normal();
    if (fs::is_regular_file(beside)) return beside.lexically_relative(root).generic_string();
    return name;
}

// The name in `#include <name>` or `#include "name"` (spaces allowed around the #), else "".
std::string includedName(const std::string& code)
{
    std::size_t i = code.find_first_not_of(" \t");
    if (i == std::string::npos || code[i] != '#') return "";
    i = code.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || code.compare(i, 7, "include") != 0) return "";
    i = code.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (code[i] != '<' && code[i] != '"')) return "";
    const std::size_t end = code.find(code[i] == '<' ? '>' : '"', i + 1);
    // Covers a missing closing mark and an empty name such as <>.
    if (end == std::string::npos || end == i + 1) return "";
    return code.substr(i + 1, end - i - 1);
}

void scanFile(const fs::path& root, const fs::path& file, std::vector<Include>& out)
{
    std::ifstream in(file);
    std::string line;
    bool inBlock = false;
    for (int number = 1; std::getline(in, line); ++number) {
        // Runs for every line, directive or not, because it also keeps `inBlock` up to date for
        // the lines that follow.
        const std::string name = includedName(withoutComments(line, inBlock));
        if (name.empty()) continue;
        // The text kept is the raw line, so a comment after the include still shows in reports.
        out.push_back({file.lexically_relative(root).generic_string(), number, trimmed(line), resolve(root, file, name)});
    }
}

} // namespace

std::vector<Include> scanIncludes(const fs::path& root, const std::vector<std::string>& folders)
{
    std::vector<fs::path> files;
    for (const std::string& folder : folders) {
        // A folder that is not there is passed over without an error.
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / folder))
            if (e.is_regular_file() && kSourceExtensions.count(e.path().extension().string())) files.push_back(e.path());
    }
    // Directory iteration has no fixed order; sorting makes the order of reports, and the choice
    // of example includes, repeatable.
    std::sort(files.begin(), files.end());
    std::vector<Include> out;
    for (const fs::path& f : files) scanFile(root, f, out);
    return out;
}

std::string where(const Include& include)
{
    return include.file + ":" + std::to_string(include.line) + ": " + include.text;
}

} // namespace layout
