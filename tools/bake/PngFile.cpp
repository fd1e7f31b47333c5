/*
 * Converts cairo's premultiplied pixels to plain RGBA, encodes them with libpng into memory and
 * only then opens the target file. The encoder hands its output to append, which collects it in an
 * Output. A failed encoding therefore leaves a file already at that path untouched.
 */
#include "tools/bake/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace bake {

namespace {

struct Output {
    std::vector<std::uint8_t> bytes;
};

// libpng calls this repeatedly with successive pieces, which have to be kept in order.
void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Output*>(png_get_io_ptr(png));
    out->bytes.insert(out->bytes.end(), data, data + length);
}

// Must be given although it does nothing: with a null pointer libpng would use its own flush,
// which treats the Output as a FILE.
void flush(png_structp) {}

// cairo's own rounding, so that a picture decodes to the colours cairo's writer stored.
std::uint8_t unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
    // Adding half of alpha rounds to nearest: channel 64 at alpha 128 gives 16384 / 128 = 128.
    // Alpha must not be 0.
    return static_cast<std::uint8_t>((channel * 255 + alpha / 2) / alpha);
}

} // namespace

bool PngFile::writeArgb32(const std::string& path, const std::uint8_t* pixels, int width, int height,
                          int stride, std::string& error) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = 0;
            // Cairo stores each pixel as a 32-bit word in native byte order, so the shifts below
            // work on any machine. Rows are stride bytes apart, which may exceed width * 4.
            std::memcpy(&pixel, pixels + static_cast<std::size_t>(y) * stride + x * 4, 4);
            std::uint8_t* out = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            const std::uint32_t alpha = pixel >> 24;
            // Fully transparent pixels hold no colour, and skipping them avoids a division by
            // zero.
            if (alpha == 0) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            out[0] = unpremultiply((pixel >> 16) & 0xff, alpha);
            out[1] = unpremultiply((pixel >> 8) & 0xff, alpha);
            out[2] = unpremultiply(pixel & 0xff, alpha);
            out[3] = static_cast<std::uint8_t>(alpha);
        }
    }

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    // Both are built before setjmp, so a jump back from a libpng error does not skip over their
    // construction.
    Output output;
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<std::size_t>(y)] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "the PNG encoder failed";
        return false;
    }
    png_set_write_fn(png, &output, append, flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_set_compression_buffer_size(png, 1 << 16);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    const bool written =
        std::fwrite(output.bytes.data(), 1, output.bytes.size(), file) == output.bytes.size();
    // Closing writes out what stdio still buffers, so a full disk may only show here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = "the file could not be written whole";
        std::remove(path.c_str());
        return false;
    }
    return true;
}

} // namespace bake
