#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace engine {

// Decodes PNG files (through libpng) into pixels of one format on threads of its own, so that the
// frame that needs a picture only uploads it. Files are started in the order asked, and only while
// fewer than one per thread are being decoded and less than a mebibyte of decoded pixels waits to be
// taken, so that pictures asked for long before they are needed do not all sit in memory twice, as
// pixels and as textures, while small ones nobody draws yet never hold the others back. Everything but
// the decoding itself happens on the thread that made the loader (the main thread).
class ImageLoader {
public:
    // The pixels of one file in the loader's format (freed by whoever takes them), or the reason it
    // could not be decoded ("not a readable image (...)").
    struct Decoded {
        SDL_Surface* surface = nullptr;
        std::string error;
    };

    // Decodes path into pixelFormat on the calling thread: the work the loader's thread does.
    static Decoded decode(const std::string& path, std::uint32_t pixelFormat);

    // threads decoders (at least one) work at once.
    ImageLoader(std::uint32_t pixelFormat, int threads);
    // Lets the decodes under way finish, then stops; pixels nobody took are freed.
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // Queues the file at path for decoding under key, unless key is queued, being decoded or decoded.
    void request(const std::string& key, const std::string& path);
    // Whether key was asked for and its pixels not yet taken or discarded.
    bool has(const std::string& key) const;
    // Whether key's decode has finished, so that taking it does not wait.
    bool isDone(const std::string& key) const;
    // The decoded pixels of key, waiting for a decode under way; one still queued is decoded at once
    // on the calling thread. False when key is not asked for (never, or taken or discarded since).
    bool take(const std::string& key, Decoded& out);
    // Forgets key: queued, it is not decoded; under way, its pixels are freed when it finishes.
    void discard(const std::string& key);
    // Frees pixels taken from the loader (after their upload) on the loader's thread, so that the
    // frame does not spend the unmapping of a large picture.
    void free(SDL_Surface* surface);

private:
    enum class State { Queued, Decoding, Done };
    struct Entry {
        std::string path;
        std::uint64_t id = 0; // tells a decode that finishes from a later request of the same key
        State state = State::Queued;
        Decoded result;
    };
    void run();
    void removeFromQueue(const std::string& key);
    // Whether a thread may start the next file: fewer files are being decoded than there are
    // threads, and the pixels decoded and not taken are fewer than kMostWaitingBytes.
    bool mayStartAnother() const;
    static constexpr std::size_t kMostWaitingBytes = std::size_t{1} << 20;

    const std::uint32_t _pixelFormat;
    mutable std::mutex _mutex;
    // The queue grew, a decode finished or was taken or dropped, or the loader stops.
    std::condition_variable _changed;
    std::deque<std::string> _queue;
    std::unordered_map<std::string, Entry> _entries;
    std::vector<SDL_Surface*> _toFree;
    std::uint64_t _nextId = 1;
    bool _stopping = false;
    std::vector<std::thread> _threads; // last: started once the rest exists
};

} // namespace engine
