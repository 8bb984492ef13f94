#include "engine/resources/Image.h"
#include "engine/resources/FileUtils.h"
#include "engine/base/FileAccess.h"
#include "engine/base/Log.h"

#include "engine/resources/ImageDecoder.h"

// Declarations only: the PNG writer comes from the system's prebuilt stb library.
#include <stb/stb_image_write.h>

#include <climits>
#include <cstring>

namespace engine {

namespace {
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The decoder quietly accepts files cut off after their pixel data, so we insist on the end
// chunk: a PNG counts as whole only when its chunk list reaches IEND inside the buffer.
bool pngIsComplete(const uint8_t* data, std::size_t size)
{
    std::size_t pos = sizeof kPngSignature;
    while (size - pos >= 12) {
        const uint32_t length = be32(data + pos);
        if (length > size - pos - 12) return false;
        if (std::memcmp(data + pos + 4, "IEND", 4) == 0) return true;
        pos += 12 + std::size_t(length);
    }
    return false;
}

// Same for JPEG, whose decoder pads a cut-off scan with zeros: walk the marker segments (and the
// entropy-coded data after each scan header) until the end-of-image marker.
bool jpegIsComplete(const uint8_t* data, std::size_t size)
{
    std::size_t pos = 2; // past the start-of-image marker
    while (pos + 1 < size) {
        if (data[pos] != 0xFF) return false;
        while (pos + 1 < size && data[pos + 1] == 0xFF) ++pos; // fill bytes
        if (pos + 1 >= size) return false;
        const uint8_t marker = data[pos + 1];
        pos += 2;
        if (marker == 0xD9) return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // no length field
        if (size - pos < 2) return false;
        const std::size_t length = std::size_t(data[pos]) << 8 | data[pos + 1];
        if (length < 2 || length > size - pos) return false;
        pos += length;
        if (marker != 0xDA) continue;
        // Scan data runs to the next marker that is neither a stuffed 0xFF00 nor a restart marker.
        while (pos + 1 < size) {
            const uint8_t next = data[pos + 1];
            if (data[pos] == 0xFF && next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7)) break;
            ++pos;
        }
    }
    return false;
}
} // namespace

Image::Format Image::detectFormat(const uint8_t* data, std::size_t size)
{
    if (data && size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0)
        return Format::PNG;
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::JPEG;
    return Format::Unknown;
}

bool Image::pngSize(const uint8_t* data, std::size_t size, int& width, int& height)
{
    // The header chunk comes first: length 13, "IHDR", width and height.
    constexpr std::size_t kHeaderEnd = sizeof kPngSignature + 16;
    if (detectFormat(data, size) != Format::PNG || size < kHeaderEnd || !pngIsComplete(data, size)) return false;
    const uint8_t* ihdr = data + sizeof kPngSignature;
    if (be32(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0) return false;
    const uint32_t w = be32(ihdr + 8), h = be32(ihdr + 12);
    if (w == 0 || h == 0 || !ImageDecoder::checkSize(long(w), long(h), {kMaxSide, kMaxPixels}).empty()) return false;
    width = int(w);
    height = int(h);
    return true;
}

void Image::clear()
{
    width_ = height_ = 0;
    pixels_.clear();
}

bool Image::initWithData(const uint8_t* data, std::size_t size, std::string* error)
{
    clear();
    auto fail = [error](const char* why) {
        if (error) *error = why;
        return false;
    };
    const Format format = detectFormat(data, size);
    if (format == Format::Unknown) return fail("not a PNG or JPEG picture");
    if (size > std::size_t(INT_MAX)) return fail("file too large");
    const bool complete = format == Format::PNG ? pngIsComplete(data, size) : jpegIsComplete(data, size);
    if (!complete) return fail(format == Format::PNG ? "truncated or damaged PNG" : "truncated or damaged JPEG");

    const ImageDecoder::Limits limits{kMaxSide, kMaxPixels};
    ImageDecoder::Picture picture;
    std::string why;
    const bool ok = format == Format::PNG ? ImageDecoder::decodePNG(data, size, limits, picture, why)
                                          : ImageDecoder::decodeJPEG(data, size, limits, picture, why);
    if (!ok) return fail(why.c_str());
    width_ = picture.width;
    height_ = picture.height;
    pixels_ = std::move(picture.rgba);
    return true;
}

bool Image::initWithFile(const std::string& name)
{
    clear();
    auto data = FileUtils::getInstance()->getFileData(name);
    if (!data) return false; // the file reader has logged the name
    std::string why;
    if (!initWithData(data->data(), data->size(), &why)) {
        log("Image: cannot decode \"%s\": %s", name.c_str(), why.c_str());
        return false;
    }
    return true;
}

bool Image::initWithPixels(int width, int height, std::vector<uint8_t> rgba)
{
    clear();
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    return true;
}

std::vector<uint8_t> Image::takePixels()
{
    std::vector<uint8_t> out = std::move(pixels_);
    clear();
    return out;
}

std::vector<uint8_t> Image::encodePNG() const
{
    std::vector<uint8_t> out;
    if (empty()) return out;
    auto append = [](void* context, void* bytes, int count) {
        auto* v = static_cast<std::vector<uint8_t>*>(context);
        const auto* b = static_cast<const uint8_t*>(bytes);
        v->insert(v->end(), b, b + count);
    };
    if (!stbi_write_png_to_func(append, &out, width_, height_, 4, pixels_.data(), width_ * 4)) out.clear();
    return out;
}

bool Image::saveToPNG(const std::string& path) const
{
    if (empty()) {
        log("Image: nothing to save to \"%s\": the picture is empty", path.c_str());
        return false;
    }
    const std::vector<uint8_t> png = encodePNG();
    std::string error;
    if (png.empty()) error = "cannot encode it";
    else if (writeFileDurably(path, png.data(), png.size(), error)) return true;
    log("Image: cannot write PNG \"%s\": %s", path.c_str(), error.c_str());
    return false;
}

} // namespace engine
