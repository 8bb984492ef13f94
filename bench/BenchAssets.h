#pragma once
// What the benchmarks that build real screens start with: the generated assets when the build has
// them or MARBLE_ASSETS names them (otherwise the pictures are missing and draw nothing), quiet
// logging, and the profile in a scratch file of their own (removed first when `fresh`).
#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/UserDefault.h"

#include <cstdlib>
#include <filesystem>
#include <string>

inline void useBenchAssets(const std::string& storeName, bool fresh)
{
    engine::setLogQuiet(true);
    const char* env = std::getenv("MARBLE_ASSETS");
    const std::string assets = env && env[0] ? env : MARBLE_ASSET_DIR;
    if (std::filesystem::exists(assets)) engine::FileUtils::getInstance()->setResourceRoot(assets);
    const std::filesystem::path store = std::filesystem::temp_directory_path() / storeName;
    if (fresh) std::filesystem::remove(store);
    engine::UserDefault::getInstance()->setFilePath(store.string());
}
