#include "engine/render/ImageLoader.h"

#include <SDL.h>
#include <malloc.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace engine {

namespace {

// One PNG file being read. Everything that outlives an error lives here, outside the function that
// libpng leaves by longjmp when the file is broken.
struct PngRead {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    SDL_Surface* surface = nullptr;
    std::vector<png_bytep> rows;
    std::string reason;
};

[[noreturn]] void stopReading(png_structp png, png_const_charp message) {
    static_cast<PngRead*>(png_get_error_ptr(png))->reason = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

void readFromFile(png_structp png, png_bytep out, png_size_t length) {
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    if (std::fread(out, 1, length, read->file) != length) {
        png_error(png, std::ferror(read->file) ? "the file cannot be read"
                                               : "the file ends before the picture does");
    }
}

// Decodes read's file into a new surface of 8-bit RGBA or BGRA pixels (read.surface): whatever the
// file's colour type and depth, 16-bit channels cut to 8 bits, a palette or grey spread to colour,
// tRNS turned into alpha, opaque alpha added where the file has none. False with read.reason set.
// Nothing here has a destructor: libpng leaves this function by longjmp on an error.
bool readPng(PngRead& read, bool bgra) {
    if (setjmp(png_jmpbuf(read.png))) {
        return false;
    }
    png_set_read_fn(read.png, &read, readFromFile);
    png_set_sig_bytes(read.png, 8);
    png_read_info(read.png, read.info);
    const int colorType = png_get_color_type(read.png, read.info);
    const int depth = png_get_bit_depth(read.png, read.info);
    png_set_strip_16(read.png);
    png_set_packing(read.png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(read.png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) {
        png_set_expand_gray_1_2_4_to_8(read.png);
    }
    if (png_get_valid(read.png, read.info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(read.png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(read.png);
    }
    png_set_filler(read.png, 0xff, PNG_FILLER_AFTER);
    if (bgra) {
        png_set_bgr(read.png);
    }
    png_set_interlace_handling(read.png);
    png_read_update_info(read.png, read.info);
    const int width = static_cast<int>(png_get_image_width(read.png, read.info));
    const int height = static_cast<int>(png_get_image_height(read.png, read.info));
    if (png_get_rowbytes(read.png, read.info) != static_cast<png_size_t>(width) * 4) {
        read.reason = "an unexpected pixel layout";
        return false;
    }
    read.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32,
                                                  bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32);
    if (!read.surface) {
        read.reason = std::string("no memory for its pixels (") + SDL_GetError() + ")";
        return false;
    }
    read.rows.resize(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        read.rows[static_cast<std::size_t>(y)] =
            static_cast<png_bytep>(read.surface->pixels) + y * read.surface->pitch;
    }
    png_read_image(read.png, read.rows.data());
    return true;
}

// The file at path as a surface of 8-bit RGBA or BGRA pixels, or null with the reason.
SDL_Surface* decodePng(const std::string& path, bool bgra, std::string& reason) {
    PngRead read;
    read.file = std::fopen(path.c_str(), "rb");
    if (!read.file) {
        reason = std::string("cannot open the file (") + std::strerror(errno) + ")";
        return nullptr;
    }
    png_byte signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, read.file) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        std::fclose(read.file);
        reason = "not a PNG file";
        return nullptr;
    }
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, stopReading, ignoreWarning);
    read.info = read.png ? png_create_info_struct(read.png) : nullptr;
    const bool decoded = read.info && readPng(read, bgra);
    png_destroy_read_struct(read.png ? &read.png : nullptr, read.info ? &read.info : nullptr, nullptr);
    std::fclose(read.file);
    if (!decoded) {
        SDL_FreeSurface(read.surface);
        reason = read.reason.empty() ? "out of memory" : read.reason;
        return nullptr;
    }
    return read.surface;
}

} // namespace

ImageLoader::Decoded ImageLoader::decode(const std::string& path, std::uint32_t pixelFormat) {
    Decoded decoded;
    // The pixels come out of the decoder in the renderer's format where it is one of the two byte
    // orders libpng writes, and are converted once otherwise.
    const bool bgra = pixelFormat == SDL_PIXELFORMAT_BGRA32;
    std::string reason;
    SDL_Surface* loaded = decodePng(path, bgra, reason);
    if (!loaded) {
        decoded.error = "not a readable image (" + reason + ")";
        return decoded;
    }
    if (loaded->format->format == pixelFormat) {
        decoded.surface = loaded;
        return decoded;
    }
    decoded.surface = SDL_ConvertSurfaceFormat(loaded, pixelFormat, 0);
    if (!decoded.surface) {
        decoded.error = std::string("cannot make a texture (") + SDL_GetError() + ")";
    }
    SDL_FreeSurface(loaded);
    return decoded;
}

ImageLoader::ImageLoader(std::uint32_t pixelFormat, int threads) : _pixelFormat(pixelFormat) {
    for (int i = 0; i < std::max(1, threads); ++i) {
        _threads.emplace_back([this] { run(); });
    }
}

ImageLoader::~ImageLoader() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _queue.clear();
    }
    _changed.notify_all();
    for (std::thread& thread : _threads) {
        thread.join();
    }
    for (auto& entry : _entries) {
        SDL_FreeSurface(entry.second.result.surface);
    }
    for (SDL_Surface* surface : _toFree) {
        SDL_FreeSurface(surface);
    }
}

void ImageLoader::free(SDL_Surface* surface) {
    if (!surface) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_stopping) {
            _toFree.push_back(surface);
            surface = nullptr;
        }
    }
    if (surface) {
        SDL_FreeSurface(surface);
        return;
    }
    _changed.notify_all();
}

void ImageLoader::request(const std::string& key, const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_entries.count(key)) {
            return;
        }
        Entry& entry = _entries[key];
        entry.path = path;
        entry.id = _nextId++;
        _queue.push_back(key);
    }
    _changed.notify_all();
}

bool ImageLoader::has(const std::string& key) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _entries.count(key) != 0;
}

bool ImageLoader::isDone(const std::string& key) const {
    std::lock_guard<std::mutex> lock(_mutex);
    const auto found = _entries.find(key);
    return found != _entries.end() && found->second.state == State::Done;
}

bool ImageLoader::take(const std::string& key, Decoded& out) {
    std::unique_lock<std::mutex> lock(_mutex);
    auto found = _entries.find(key);
    if (found == _entries.end()) {
        return false;
    }
    if (found->second.state == State::Queued) {
        // Waiting behind the files queued before it would only delay this frame further.
        const std::string path = found->second.path;
        removeFromQueue(key);
        _entries.erase(found);
        lock.unlock();
        out = decode(path, _pixelFormat);
        return true;
    }
    const std::uint64_t id = found->second.id;
    _changed.wait(lock, [&] {
        found = _entries.find(key);
        return found == _entries.end() || found->second.id != id || found->second.state == State::Done;
    });
    if (found == _entries.end() || found->second.id != id) {
        return false; // cannot happen: only the thread that takes removes or replaces an entry
    }
    out = std::move(found->second.result);
    _entries.erase(found);
    lock.unlock();
    _changed.notify_all(); // a thread held back by the pixels waiting here may go on
    return true;
}

void ImageLoader::discard(const std::string& key) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        const auto found = _entries.find(key);
        if (found == _entries.end()) {
            return;
        }
        if (found->second.state == State::Queued) {
            removeFromQueue(key);
        }
        SDL_FreeSurface(found->second.result.surface);
        _entries.erase(found);
    }
    _changed.notify_all();
}

bool ImageLoader::mayStartAnother() const {
    int decoding = 0;
    std::size_t waiting = 0;
    for (const auto& entry : _entries) {
        if (entry.second.state == State::Decoding) {
            ++decoding;
        } else if (entry.second.state == State::Done && entry.second.result.surface) {
            const SDL_Surface* surface = entry.second.result.surface;
            waiting += static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h);
        }
    }
    return decoding < static_cast<int>(_threads.size()) && waiting < kMostWaitingBytes;
}

void ImageLoader::removeFromQueue(const std::string& key) {
    _queue.erase(std::remove(_queue.begin(), _queue.end(), key), _queue.end());
}

void ImageLoader::run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _changed.wait(
            lock, [this] { return _stopping || !_toFree.empty() || (!_queue.empty() && mayStartAnother()); });
        if (_stopping) {
            return;
        }
        if (!_toFree.empty()) {
            std::vector<SDL_Surface*> freed;
            freed.swap(_toFree);
            lock.unlock();
            for (SDL_Surface* surface : freed) {
                SDL_FreeSurface(surface);
            }
            lock.lock();
            continue;
        }
        const std::string key = _queue.front();
        _queue.pop_front();
        Entry& entry = _entries.at(key);
        entry.state = State::Decoding;
        const std::string path = entry.path;
        const std::uint64_t id = entry.id;
        lock.unlock();
        // What the last decode freed (and the pixels the main thread freed after their upload) is
        // given back first: this thread's own allocator arena would keep it otherwise.
        malloc_trim(0);
        Decoded decoded = decode(path, _pixelFormat);
        lock.lock();
        const auto found = _entries.find(key);
        if (found != _entries.end() && found->second.id == id) {
            found->second.result = std::move(decoded);
            found->second.state = State::Done;
        } else {
            SDL_FreeSurface(decoded.surface); // discarded while it was decoded
        }
        lock.unlock();
        _changed.notify_all();
        lock.lock();
    }
}

} // namespace engine
