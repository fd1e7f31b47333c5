// The save store's reader: a store file of random pages and rows, opened, checked, carried over
// when damaged, read in full by the progress and then written to. The first byte picks the input's
// shape: even, the rest is the file's bytes as they stand; odd, the rest gives rows (keys of the
// progress or any bytes, values of every type) written into a real store, then bytes scribbled over
// its pages.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <sqlite3.h>

#include "engine/base/KeyValueStore.h"
#include "engine/base/WallClock.h"
#include "game/data/GameData.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

namespace fs = std::filesystem;

// Sixteen names, so a key byte with its high bit set picks one by its low four bits: 0x87 is 135,
// and 135 % 16 = 7 gives level3.
const char* const kProgressKeys[] = {"z_lifenum",    "z_maxlife", "z_lifentime", "z_applenum",
                                     "z_zuanshinum", "z_lastlev", "level0",      "level3",
                                     "isgetjl0",     "isgetjl3",  "maxScore3",   "rate3",
                                     "propnum2",     "teach0",    "z_hint",      "maxScore74"};

// Reads the input from the front, giving zeros once it runs out.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    bool done() const { return _at >= _size; }
    std::uint8_t byte() { return _at < _size ? _data[_at++] : 0; }
    // Stops at the end of the input, so the result can be shorter than count; byte and word pad
    // with zeros instead.
    std::string bytes(std::size_t count) {
        std::string out;
        while (count-- > 0 && !done()) {
            out.push_back(static_cast<char>(byte()));
        }
        return out;
    }
    // The first byte read becomes the highest one: with only 0x01 left, the result is
    // 0x0100000000000000.
    std::uint64_t word() {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) {
            value = value << 8 | byte();
        }
        return value;
    }

private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _at = 0;
};

// Builds a valid database through SQLite first and closes it, then damages the file's raw bytes
// with whatever input is left. The close has to come first, so that the rows are in the file and
// no open connection sees it change.
void writeRows(const std::string& path, Reader& in) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it still has to be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                 "PRAGMA application_id = 1332888417",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
    // Gives 0 to 63 rows. If the statement could not be prepared, insert is null and the loop is
    // skipped.
    const int rows = in.byte() % 64;
    for (int i = 0; i < rows && insert; ++i) {
        const std::uint8_t keyByte = in.byte();
        const std::string key = keyByte & 0x80
                                    ? kProgressKeys[keyByte % (sizeof kProgressKeys / sizeof *kProgressKeys)]
                                    : in.bytes(keyByte % 24);
        // The explicit length keeps zero bytes inside a key, and SQLITE_TRANSIENT makes SQLite
        // copy the text, as key is gone by the next row.
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const std::uint8_t kind = in.byte();
        // The type label is chosen apart from the value, so the two can disagree: kind 0x12 is 18,
        // which has bit 0x10 set and 18 % 5 = 3, giving a text value labelled double.
        sqlite3_bind_text(insert, 2, kind & 0x10 ? "double" : "int", -1, SQLITE_STATIC);
        switch (kind % 5) {
        case 0:
            sqlite3_bind_null(insert, 3);
            break;
        case 1:
            sqlite3_bind_int64(insert, 3, static_cast<sqlite3_int64>(in.word()));
            break;
        case 2: {
            const std::uint64_t bits = in.word();
            double real = 0;
            // Copying the bits lets through infinities and huge or tiny values that a conversion
            // from an integer would not give.
            std::memcpy(&real, &bits, sizeof real);
            sqlite3_bind_double(insert, 3, real);
            break;
        }
        case 3: {
            const std::string text = in.bytes(in.byte() % 32);
            sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            // The cast keeps the sign, so this case gives small values from -128 to 127: 0xFF is
            // stored as -1.
            sqlite3_bind_int64(insert, 3, static_cast<std::int8_t>(in.byte()));
        }
        sqlite3_step(insert);
        // A statement must be reset before its parameters can be bound again for the next row.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);

    // Scribbles: page (of 4096 bytes), offset in it, byte; or a cut of the file at a page.
    std::error_code error;
    const auto size = fs::file_size(path, error);
    std::FILE* file = error ? nullptr : std::fopen(path.c_str(), "r+b");
    while (file && !in.done()) {
        const std::uint8_t page = in.byte();
        const std::uint16_t offset = static_cast<std::uint16_t>(in.byte() << 8 | in.byte()) % 4096;
        const std::uint8_t value = in.byte();
        if (page == 0xFF) {
            // Closed before the cut, so that no buffered write lands after it and makes the file
            // longer again. Setting file to null keeps the fclose after the loop from closing it
            // twice.
            std::fclose(file);
            file = nullptr;
            // Keeps 1 to 8 pages, and never more than the file had: value 10 gives 10 % 8 + 1 = 3
            // pages, or 12288 bytes.
            fs::resize_file(path, std::min<std::uintmax_t>(size, 4096u * (value % 8 + 1)), error);
            break;
        }
        // Reaches the first 16 pages only: page 18 with offset 5 gives 2 * 4096 + 5 = 8197.
        // Positions past the end are skipped, so scribbling never makes the file grow.
        const long at = static_cast<long>(page % 16) * 4096 + offset;
        if (static_cast<std::uintmax_t>(at) < size && std::fseek(file, at, SEEK_SET) == 0) {
            std::fputc(value, file);
        }
    }
    if (file) {
        std::fclose(file);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A static initialiser runs once per process, so every input sees the same fixed time and a
    // failing input can be repeated.
    static const bool clockSet = [] {
        engine::WallClock::setSource([] { return std::int64_t{1800000000}; });
        return true;
    }();
    (void)clockSet;
    const fs::path folder = fs::path(FuzzFolder::getInstance().path()) / "store";
    std::error_code error;
    // The whole folder goes, not just the store file, so nothing that an earlier input left beside
    // it can affect this one.
    fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    const std::string path = (folder / "progress.sqlite").string();
    if (size > 0 && data[0] % 2 == 0) {
        FuzzFolder::getInstance().write("store/progress.sqlite", data + 1, size - 1);
    } else {
        // An empty input also comes here; the reader then gives zeros, so the store has its table
        // but no rows.
        Reader in(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
        writeRows(path, in);
    }

    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    store.setPath(path);
    GameData* progress = GameData::getInstance();
    progress->readAll();
    long long sum = static_cast<long long>(progress->getLifeNum()) + progress->getAppleNum() +
                    progress->getLevelMaxScore(3) + progress->getLifeTime() % 7;
    progress->spendLifeNum();
    progress->grantLevelGetJiangLi(3);
    progress->saveAppleNum(50);
    progress->savePropNum(2, -1);
    progress->saveLevelMaxScore(3, 1200);
    progress->saveLifeTime(1800000000);
    sum += static_cast<long>(store.getTrouble());
    // The store object is shared by all inputs, so it lets go of this file before the next run
    // deletes the folder.
    store.close();
    return sum == -1 ? 1 : 0;
}
