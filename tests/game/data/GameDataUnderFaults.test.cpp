// The save file under faults: a writer killed at random points, and two writers at once. The
// writers are separate processes (tests/support/ProgressWriterMain.cpp) writing through GameData.
#include "game/data/GameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One running progress_writer, its standard output on a pipe.
class Writer {
public:
    Writer(const std::string& save, long changes, int firstLevel, int levelStep, long pauseUs = 0) {
        int fds[2];
        if (pipe(fds) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        const std::string count = std::to_string(changes);
        const std::string first = std::to_string(firstLevel);
        const std::string step = std::to_string(levelStep);
        const std::string pause = std::to_string(pauseUs);
        _pid = fork();
        if (_pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            execl(ORCHARD_PROGRESS_WRITER, ORCHARD_PROGRESS_WRITER, save.c_str(), count.c_str(),
                  first.c_str(), step.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        _out = fds[0];
    }
    ~Writer() {
        if (_out >= 0) {
            close(_out);
        }
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void kill() const { ::kill(_pid, SIGKILL); }

    // Waits for the end of the process; its exit status (-signal when killed).
    int wait() const {
        int status = 0;
        waitpid(_pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    // Everything the process printed until it ended: the number of the last change it reported.
    long lastReported() {
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = read(_out, buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        const std::size_t end = text.rfind('\n');
        if (end == std::string::npos) {
            return 0;
        }
        const std::size_t start = text.rfind('\n', end - 1);
        return std::atol(text.c_str() + (start == std::string::npos ? 0 : start + 1));
    }

private:
    pid_t _pid = -1;
    int _out = -1;
};

// The save file read back directly, as the next start of the game would.
class SavedFile {
public:
    explicit SavedFile(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~SavedFile() { sqlite3_close(_db); }
    SavedFile(const SavedFile&) = delete;
    SavedFile& operator=(const SavedFile&) = delete;

    std::string integrity() const {
        std::string result;
        sqlite3_exec(
            _db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0] ? values[0] : "";
                return 0;
            },
            &result, nullptr);
        return result;
    }
    // The stored integer of key, -1 when there is none.
    long long value(const std::string& key) const {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(_db, "SELECT value FROM kv WHERE key = ?1", -1, &select, nullptr);
        sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        const long long found = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int64(select, 0) : -1;
        sqlite3_finalize(select);
        return found;
    }

private:
    sqlite3* _db = nullptr;
};

class GameDataUnderFaults : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("orchard-faults-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        save = (_dir / "progress.sqlite").string();
    }
    void TearDown() override { fs::remove_all(_dir); }

    std::string save;

private:
    fs::path _dir;
};

// Killed at random points, again and again on one file: after every kill the file opens, passes
// SQLite's integrity check, and holds every change the writer had reported as written.
TEST_F(GameDataUnderFaults, AKilledWriterNeverLosesAReportedChange) {
    const char* rounds = std::getenv("ORCHARD_KILL_ROUNDS");
    const int kills = rounds ? std::atoi(rounds) : 40;
    std::mt19937 random(20251224);
    std::uniform_int_distribution<int> delayUs(0, 60000);
    long long reportedApples = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        const int firstLevel = round % GameData::LEVEL_NUM;
        Writer writer(save, 1000000, firstLevel, 7);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        writer.kill();
        ASSERT_EQ(writer.wait(), -SIGKILL);
        const long reported = writer.lastReported();
        reportedApples += reported;
        if (!fs::exists(save)) {
            ASSERT_EQ(reported, 0) << "killed before the file was made";
            continue;
        }

        SavedFile file(save);
        ASSERT_EQ(file.integrity(), "ok");
        // The change being written when the kill came may or may not have been committed.
        const long long apples = std::max(file.value("z_applenum"), 0LL);
        ASSERT_GE(apples, reportedApples);
        ASSERT_LE(apples, reportedApples + 1);
        reportedApples = apples;
        for (long i = 0; i < std::min(reported, 75L); ++i) {
            const int level = static_cast<int>((firstLevel + i * 7) % GameData::LEVEL_NUM);
            ASSERT_EQ(file.value("level" + std::to_string(level)), 1) << "level " << level;
        }
        if (reported > 0) {
            const int last = static_cast<int>((firstLevel + (reported - 1) * 7) % GameData::LEVEL_NUM);
            ASSERT_GE(file.value("maxScore" + std::to_string(last)), reported);
        }
    }
    RecordProperty("kills", kills);
    RecordProperty("reported_changes", std::to_string(reportedApples));
}

// Two copies of the game writing one file at once: neither loses the other's committed changes.
TEST_F(GameDataUnderFaults, TwoWritersAtOnceKeepEachOthersChanges) {
    const long changes = 300;
    // Each pauses a millisecond after a change, as no player keeps the file busy without a break.
    Writer even(save, changes, 0, 2, 1000);
    Writer odd(save, changes, 1, 2, 1000);
    EXPECT_EQ(even.lastReported(), changes);
    EXPECT_EQ(odd.lastReported(), changes);
    EXPECT_EQ(even.wait(), 0);
    EXPECT_EQ(odd.wait(), 0);

    SavedFile file(save);
    EXPECT_EQ(file.integrity(), "ok");
    EXPECT_EQ(file.value("z_applenum"), 2 * changes);
    for (int level = 0; level < GameData::LEVEL_NUM; ++level) {
        EXPECT_EQ(file.value("level" + std::to_string(level)), 1) << "level " << level;
    }
}

} // namespace
