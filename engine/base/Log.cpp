/*
 * Formats each message once in emit and offers the text to stderr and to the sink independently.
 * log always asks for stderr, debugLog only when debug output is on, and the quiet flag overrides
 * both.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
LogSink g_sink;
bool g_quiet = false;
int g_debug = -1;  // -1: not decided yet, read the environment

void emit(bool toStderr, const char* format, va_list args)
{
    // Longer messages are cut to 2047 characters plus the terminator.
    char buffer[2048];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    if (toStderr && !g_quiet) std::fprintf(stderr, "%s\n", buffer);
    if (g_sink) g_sink(buffer);
}
} // namespace

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    emit(true, format, args);
    va_end(args);
}

void debugLog(const char* format, ...)
{
    const bool on = isDebugLogEnabled();
    // Skips the formatting when nobody would receive the line.
    if (!on && !g_sink) return;
    va_list args;
    va_start(args, format);
    emit(on, format, args);
    va_end(args);
}

void setDebugLogEnabled(bool on) { g_debug = on ? 1 : 0; }

bool isDebugLogEnabled()
{
    // The environment is read at most once; an earlier setDebugLogEnabled call settles the value
    // and the variable is then ignored.
    if (g_debug < 0) {
        const char* env = std::getenv("MARBLE_DEBUG_LOG");
        g_debug = (env && env[0] == '1') ? 1 : 0;
    }
    return g_debug == 1;
}

void setLogSink(LogSink sink) { g_sink = std::move(sink); }

void setLogQuiet(bool quiet) { g_quiet = quiet; }

void assertFailed(const char* message, const char* function, int line)
{
    log("Assert failed: %s (in %s, line %d)", message, function, line);
}

} // namespace engine
