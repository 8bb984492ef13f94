#pragma once
// The bodies of the fuzz targets, shared by the libFuzzer programs (LibFuzzerMain.cpp, built with
// MARBLE_FUZZ=ON and clang) and by the regression test, which feeds them every input that once
// made one of them fail. A body returns 0; a broken property aborts with a line saying which.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

using Body = int (*)(const uint8_t* data, std::size_t size);

struct Target {
    const char* name; // also the folder of its seeds and regression inputs
    Body body;
};

int plist(const uint8_t* data, std::size_t size);        // property-list parsing
int spriteSheet(const uint8_t* data, std::size_t size);  // a sheet over a fixed 64 x 64 texture, drawn
int particles(const uint8_t* data, std::size_t size);    // a particle file, run and drawn
int settings(const uint8_t* data, std::size_t size);     // the settings file: reload and damage
int kivUtility(const uint8_t* data, std::size_t size);   // Base64 and unscrambling
int image(const uint8_t* data, std::size_t size);        // PNG and JPEG decoding
int levelFile(const uint8_t* data, std::size_t size);    // a level file: read, written, read again
int replay(const uint8_t* data, std::size_t size);       // a replay read and played in a level

const std::vector<Target>& targets();

} // namespace fuzz
