#pragma once
// Collects the log lines written while it lives (and keeps them off stderr).
#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace jnitest {

class LogCapture {
public:
    LogCapture()
    {
        engine::setLogQuiet(true);
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture()
    {
        engine::setLogSink({});
        engine::setLogQuiet(false);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;
};

} // namespace jnitest
