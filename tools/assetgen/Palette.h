#pragma once
// Pictures stored as 256 colours with their own alpha (an indexed PNG with a transparency chunk):
// less than half the bytes of full RGBA for the large level pictures, read by the same PNG decoder
// on every platform. The colours are chosen in premultiplied RGBA, the space the picture is blended
// in, so the error a pixel gets is the error it shows over any ground.
#include "Canvas.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace gen {

struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<std::array<uint8_t, 4>> palette; // straight RGBA; entry 0 is transparent black
    std::vector<uint8_t> pixels;                 // one palette index a pixel, rows top to bottom
};

// Straight RGBA8 rows (as Canvas::toRGBA8 gives them) in at most `colours` (2..256) entries:
// median cut on the picture's colour histogram, then a few rounds of moving each entry to the mean
// of the colours nearest to it. No dithering: the pictures' own grain hides the steps and
// undithered rows pack far better.
IndexedPicture quantise(const std::vector<uint8_t>& rgba, int width, int height, int colours = 256);

// The picture's straight RGBA8 rows again, as a decoder gives them.
std::vector<uint8_t> expand(const IndexedPicture& picture);

// The indexed PNG's bytes (empty after an encoder failure).
std::vector<uint8_t> encodeIndexedPng(const IndexedPicture& picture);

// quantise + encodeIndexedPng into a file; false (with a line on stderr) when it cannot be written.
bool saveIndexedPng(const Canvas& c, const std::string& path);

} // namespace gen
