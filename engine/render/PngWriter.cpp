/*
 * Turns pixels into a PNG file in two stages: libpng first encodes the whole picture into a byte
 * vector, and only then is the file opened and written. A picture that fails to encode therefore
 * leaves an existing file at the path untouched. Raw RGBA bytes are wrapped in a surface and take
 * the same route as a ready-made surface.
 */
#include "engine/render/PngWriter.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <png.h>

namespace engine {

namespace {

// Holds what encodePng needs beyond its own frame: rows and reason own memory, so they live with
// the caller, where a longjmp cannot skip their destructors.
struct PngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<std::uint8_t>* bytes = nullptr;
    std::vector<png_bytep> rows;
    std::string reason;
};

// libpng requires its error handler not to return. The message is copied before the jump, which
// lands in encodePng's setjmp and makes it return false.
[[noreturn]] void stopWriting(png_structp png, png_const_charp message) {
    static_cast<PngWrite*>(png_get_error_ptr(png))->reason = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* write = static_cast<PngWrite*>(png_get_io_ptr(png));
    write->bytes->insert(write->bytes->end(), data, data + length);
}

void flushNothing(png_structp) {}

// Encodes rgba (rows of 8-bit RGBA, pitch bytes apart) as an RGBA PNG into write.bytes. Nothing here
// has a destructor: libpng leaves this function by longjmp on an error.
bool encodePng(PngWrite& write, const SDL_Surface* rgba) {
    if (setjmp(png_jmpbuf(write.png))) {
        return false;
    }
    png_set_write_fn(write.png, &write, appendToVector, flushNothing);
    png_set_IHDR(write.png, write.info, static_cast<png_uint_32>(rgba->w), static_cast<png_uint_32>(rgba->h),
                 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    write.rows.resize(static_cast<std::size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, not by width * 4, because a surface may pad its rows.
        write.rows[static_cast<std::size_t>(y)] = static_cast<png_bytep>(rgba->pixels) + y * rgba->pitch;
    }
    png_write_info(write.png, write.info);
    png_write_image(write.png, write.rows.data());
    png_write_end(write.png, nullptr);
    return true;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    // Cleared so that a failure reported below does not pick up a code left by an earlier call.
    errno = 0;
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    // Kept before fclose, which may overwrite errno; if the write set none, the code left after
    // fclose is reported instead.
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = std::strerror(writeErrno != 0 ? writeErrno : errno);
        return false;
    }
    return true;
}

} // namespace

bool PngWriter::writeSurface(SDL_Surface* surface, const std::string& path, std::string& error) {
    if (!surface) {
        error = "no picture to write";
        return false;
    }
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        error = std::string("cannot encode the picture (") + SDL_GetError() + ")";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    PngWrite write;
    write.bytes = &bytes;
    write.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &write, stopWriting, ignoreWarning);
    write.info = write.png ? png_create_info_struct(write.png) : nullptr;
    const bool encoded = write.info && encodePng(write, rgba);
    png_destroy_write_struct(write.png ? &write.png : nullptr, write.info ? &write.info : nullptr);
    // Only a converted copy is freed here; the caller's own surface stays the caller's.
    if (rgba != surface) {
        SDL_FreeSurface(rgba);
    }
    if (!encoded || bytes.empty()) {
        error = "cannot encode the picture (" +
                (write.reason.empty() ? std::string("out of memory") : write.reason) + ")";
        return false;
    }
    return writeFile(path, bytes, error);
}

bool PngWriter::write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The buffer must be tightly packed: 2 by 3 pixels need exactly 24 bytes. Widening to size_t
    // before multiplying avoids int overflow.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return false;
    }
    // The surface only reads the pixels: encoding does not write through it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return false;
    }
    // The reason for a failure is dropped here; the caller learns only that it failed.
    std::string error;
    const bool ok = writeSurface(surface, path, error);
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace engine
