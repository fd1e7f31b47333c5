/*
 * Lets mkstemp pick the name and create the file in one step, then closes the descriptor, since
 * callers need only the path.
 */
#include "engine/base/TemporaryFile.h"

#include <cstdlib>

#include <unistd.h>

namespace engine {

std::string TemporaryFile::create(const std::string& prefix) {
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/" + prefix + "XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) {
        return std::string();
    }
    close(fd);
    return path;
}

} // namespace engine
