#include "engine/resources/ImageDecoder.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>

namespace engine {

std::string ImageDecoder::checkSize(long width, long height, const Limits& limits)
{
    if (width <= 0 || height <= 0 || width > limits.maxSide || height > limits.maxSide)
        return "picture size " + std::to_string(width) + " x " + std::to_string(height) + " out of range";
    if (width * height > limits.maxPixels)
        return "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is more than " +
               std::to_string(limits.maxPixels) + " pixels";
    return {};
}

// libpng's simplified reader: palette, grey, 16-bit and transparency chunks all come out as RGBA8.
bool ImageDecoder::decodePNG(const uint8_t* data, std::size_t size, const Limits& limits, Picture& out,
                             std::string& why)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        why = image.message;
        return false;
    }
    why = checkSize(long(image.width), long(image.height), limits);
    if (!why.empty()) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) { // frees the image itself
        why = image.message;
        out.rgba.clear();
        return false;
    }
    out.width = int(image.width);
    out.height = int(image.height);
    return true;
}

namespace {

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the decoder.
// Warnings (corrupt data it would paper over) count as errors, so a damaged file is refused whole.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFail(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void jpegMessage(j_common_ptr info, int level)
{
    if (level < 0) jpegFail(info);
}

// A progressive file may hold any number of scans, each a full pass over the picture: a few hundred
// bytes can keep the decoder busy for minutes. Real encoders write about ten.
constexpr int kMaxScans = 500;

void jpegProgress(j_common_ptr info)
{
    auto* decoder = reinterpret_cast<j_decompress_ptr>(info);
    if (decoder->input_scan_number > kMaxScans) {
        std::snprintf(reinterpret_cast<JpegErrors*>(info->err)->message, JMSG_LENGTH_MAX, "more than %d scans",
                      kMaxScans);
        std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
    }
}

// Everything between setjmp and the last libjpeg call lives in plain C structures and in `out`,
// which exists before the jump point, so the jump skips no destructor.
bool decodeJpegRows(const uint8_t* data, std::size_t size, const ImageDecoder::Limits& limits,
                    ImageDecoder::Picture& out, char* tooLarge, std::size_t tooLargeSize, JpegErrors& errors)
{
    jpeg_decompress_struct info;
    jpeg_progress_mgr progress;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFail;
    errors.manager.emit_message = jpegMessage;
    errors.message[0] = '\0';
    progress.progress_monitor = jpegProgress;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        out.rgba.clear();
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    { // the string is gone before libjpeg is called again
        const std::string why = ImageDecoder::checkSize(long(info.image_width), long(info.image_height), limits);
        if (!why.empty()) {
            std::snprintf(tooLarge, tooLargeSize, "%s", why.c_str());
            jpeg_destroy_decompress(&info);
            return false;
        }
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const std::size_t stride = std::size_t(info.output_width) * 4;
    out.rgba.assign(stride * info.output_height, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgba.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    out.width = int(info.output_width);
    out.height = int(info.output_height);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

bool ImageDecoder::decodeJPEG(const uint8_t* data, std::size_t size, const Limits& limits, Picture& out,
                              std::string& why)
{
    JpegErrors errors;
    char tooLarge[200] = "";
    if (decodeJpegRows(data, size, limits, out, tooLarge, sizeof tooLarge, errors)) return true;
    why = tooLarge[0] ? tooLarge : errors.message;
    if (why.empty()) why = "unreadable JPEG";
    out = Picture();
    return false;
}

} // namespace engine
