#pragma once
// Diagnostic log and the continuing assertion.
//
// log() writes one line to stderr (and to a sink a test can install). ENGINE_ASSERT logs the message
// with the function name and line when the condition fails and lets the program go on: misuse
// degrades instead of crashing. ENGINE_FAIL_IF is the same check for code that then steps around
// the misuse: it logs when the failure condition holds and answers whether it did, so the condition
// is written once: `if (ENGINE_FAIL_IF(!scene, "runWithScene: scene should not be null")) return;`
#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Ordinary-event diagnostics: always handed to the sink, written to stderr only when debug output is
// on (setDebugLogEnabled, or the environment variable MARBLE_DEBUG_LOG=1), so a busy frame stays quiet.
void debugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void setDebugLogEnabled(bool on);
bool isDebugLogEnabled();

// Replaces where log lines go besides stderr; pass an empty function to remove it.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);
// Silences stderr output (tests that provoke many log lines); the sink still receives them.
void setLogQuiet(bool quiet);

void assertFailed(const char* message, const char* function, int line);
inline bool failedIf(bool failed, const char* message, const char* function, int line)
{
    if (failed) assertFailed(message, function, line);
    return failed;
}

} // namespace engine

#define ENGINE_ASSERT(cond, message)                                  \
    do {                                                              \
        if (!(cond)) ::engine::assertFailed((message), __func__, __LINE__); \
    } while (0)
#define ENGINE_FAIL_IF(failed, message) ::engine::failedIf(bool(failed), (message), __func__, __LINE__)
