#pragma once
// The #include lines of a source tree, with what each one names.
#include <filesystem>
#include <string>
#include <vector>

namespace layout {

struct Include {
    std::string file;    // the including file, relative to the root ("Classes/chain/Ball.cpp")
    int line = 0;        // 1-based
    std::string text;    // the line as written, trimmed
    // What it names: the path relative to the root when the file lies in the tree (written from
    // the root or from the including file's folder), else the name as written ("SDL2/SDL.h").
    std::string target;
};

// Every include in the C and C++ sources (.h .hpp .inc .c .cc .cpp) under `folders` of `root`,
// in path order. Includes inside comments do not count.
std::vector<Include> scanIncludes(const std::filesystem::path& root, const std::vector<std::string>& folders);

// "file:line: text", the form compilers use, so a failure can be clicked through.
std::string where(const Include& include);

} // namespace layout
