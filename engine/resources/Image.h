#pragma once
// A decoded picture in memory: straight RGBA8 pixels, rows top to bottom. Reads PNG and JPEG, writes
// PNG (screenshots, test pictures).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    enum class Format { Unknown, PNG, JPEG };
    // Pictures wider or taller than this are refused before decoding (a damaged header must not
    // make us allocate gigabytes).
    static constexpr int kMaxSide = 16384;
    // The same for the pixel count: 16 Mpx, 64 MB decoded; our largest sheet is 2048 x 1416.
    static constexpr long kMaxPixels = 4096L * 4096L;

    static Format detectFormat(const uint8_t* data, std::size_t size);

    // The size a whole PNG file states in its header, read without decoding it; false for anything
    // else (JPEG, a damaged or cut-off PNG, a size over the limits).
    static bool pngSize(const uint8_t* data, std::size_t size, int& width, int& height);

    // Decodes PNG or JPEG bytes. A truncated or damaged file is refused whole: false, nothing kept,
    // and the reason in *error.
    bool initWithData(const uint8_t* data, std::size_t size, std::string* error = nullptr);
    // Reads and decodes a resource file; one log line naming the file when that fails.
    bool initWithFile(const std::string& name);
    // Takes w * h * 4 bytes; false for any other length or an empty size.
    bool initWithPixels(int width, int height, std::vector<uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t> takePixels();

    // PNG bytes of the picture; empty when the picture is empty.
    std::vector<uint8_t> encodePNG() const;
    // Writes a PNG file at `path` (not resolved against the resource root); one log line on failure.
    bool saveToPNG(const std::string& path) const;

private:
    void clear();
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

} // namespace engine
