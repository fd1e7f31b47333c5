#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The one asset folder of a fuzz run: a new temporary folder, the only place assets are found, with
// the engine's messages dropped (a hostile input is refused with a message every time). It is
// deleted when the process ends.
class FuzzFolder {
public:
    static FuzzFolder& getInstance();

    // Writes the input as the file name (a path inside the folder), making folders on the way.
    void write(const std::string& name, const std::uint8_t* data, std::size_t size) const;
    const std::string& path() const { return _path; }

    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

private:
    FuzzFolder();
    ~FuzzFolder();

    std::string _path;
};
