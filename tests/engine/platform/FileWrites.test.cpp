// Files the engine writes for the player or a measuring script: a write the disk does not take is a
// failure that names the file, never a broken or empty file reported as written.
#include "engine/platform/FrameTimeLog.h"
#include "engine/render/PngWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool haveFullDevice() {
    std::error_code error;
    return std::filesystem::exists("/dev/full", error);
}

TEST(FileWrites, APictureOnAFullDiskIsAFailure) {
    if (!haveFullDevice()) {
        GTEST_SKIP() << "no /dev/full here";
    }
    const std::vector<std::uint8_t> pixels(16 * 16 * 4, 200);
    EXPECT_FALSE(engine::PngWriter::write("/dev/full", 16, 16, pixels));
    const std::string path =
        ::testing::TempDir() + "file-writes-picture-" + std::to_string(getpid()) + ".png";
    EXPECT_TRUE(engine::PngWriter::write(path, 16, 16, pixels));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
}

TEST(FileWrites, FrameTimesOnAFullDiskFailAtCloseNamingTheFile) {
    if (!haveFullDevice()) {
        GTEST_SKIP() << "no /dev/full here";
    }
    engine::FrameTimeLog log;
    std::string error;
    ASSERT_TRUE(log.open("/dev/full", error)) << error;
    log.note("renderer software");
    log.record(1.0, 2.0, 3.0, 4.0, true);
    EXPECT_FALSE(log.close(error));
    EXPECT_NE(error.find("/dev/full: the frame times could not all be written"), std::string::npos) << error;

    const std::string path = ::testing::TempDir() + "file-writes-frames-" + std::to_string(getpid()) + ".txt";
    ASSERT_TRUE(log.open(path, error));
    log.record(1.0, 2.0, 3.0, 4.0, true);
    EXPECT_TRUE(log.close(error)) << error;
    std::filesystem::remove(path);
}

} // namespace
