#pragma once
// Runs a shell command line as a child process, the way a user or a script would, and keeps what it
// printed (stdout and stderr together) and its exit status.
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace desktoptest {

struct ProcessResult {
    int code = -1;  // -1: not started or killed by a signal
    std::string output;
};

inline ProcessResult runCommand(const std::string& commandLine)
{
    ProcessResult r;
    FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A word for the shell, quoted.
inline std::string shellWord(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace desktoptest
