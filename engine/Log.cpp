/*
 * Formats a message once and offers the same text to stderr and to an optional sink, both governed
 * by file-wide state.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {
LogSink g_sink;
bool g_quiet = false;
}

void log(const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (!g_quiet) std::fprintf(stderr, "%s\n", buffer);
    // Quiet mode silences stderr only; the sink still gets the text.
    if (g_sink) g_sink(buffer);
}

void setLogSink(LogSink sink) { g_sink = std::move(sink); }

void setLogQuiet(bool quiet) { g_quiet = quiet; }

void assertFailed(const char* message, const char* function, int line)
{
    log("Assert failed: %s (in %s, line %d)", message, function, line);
}

} // namespace engine
