#include "engine/render/ImageLoader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>

#include <algorithm>
#include <utility>

namespace engine {

ImageLoader::Decoded ImageLoader::decode(const std::string& path, std::uint32_t pixelFormat) {
    Decoded decoded;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        decoded.error = std::string("not a readable image (") + IMG_GetError() + ")";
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
    // The decoder library is set up here, once, so that the threads never race its first use.
    IMG_Init(IMG_INIT_PNG);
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

int ImageLoader::busy() const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [](const auto& entry) {
        return entry.second.state != State::Queued;
    }));
}

void ImageLoader::removeFromQueue(const std::string& key) {
    _queue.erase(std::remove(_queue.begin(), _queue.end(), key), _queue.end());
}

void ImageLoader::run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] {
            return _stopping || (!_queue.empty() && busy() < static_cast<int>(_threads.size()));
        });
        if (_stopping) {
            return;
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
