#include "engine/render/PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

namespace {

// An SDL stream that appends what is written to a byte vector.
std::size_t appendToVector(SDL_RWops* stream, const void* bytes, std::size_t size, std::size_t count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(stream->hidden.unknown.data1);
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    out->insert(out->end(), first, first + size * count);
    return count;
}

Sint64 vectorSize(SDL_RWops* stream) {
    return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(stream->hidden.unknown.data1)->size());
}

Sint64 vectorSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    // libpng only asks where it is (offset 0 from the current place); the stream only grows.
    return offset == 0 && whence == RW_SEEK_CUR ? vectorSize(stream) : -1;
}

int closeVector(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    errno = 0;
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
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
    std::vector<std::uint8_t> bytes;
    SDL_RWops* stream = SDL_AllocRW();
    if (!surface || !stream) {
        error = "no picture to write";
        return false;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &bytes;
    stream->size = vectorSize;
    stream->seek = vectorSeek;
    stream->read = [](SDL_RWops*, void*, std::size_t, std::size_t) -> std::size_t { return 0; };
    stream->write = appendToVector;
    stream->close = closeVector;
    if (IMG_SavePNG_RW(surface, stream, 1) != 0 || bytes.empty()) {
        error = std::string("cannot encode the picture (") + IMG_GetError() + ")";
        return false;
    }
    return writeFile(path, bytes, error);
}

bool PngWriter::write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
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
    std::string error;
    const bool ok = writeSurface(surface, path, error);
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace engine
