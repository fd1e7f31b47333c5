#pragma once

#include <string>

namespace engine {

// A new, empty file of this process alone in the system's temporary folder ($TMPDIR, else /tmp),
// for a progress store that a tool or a replay throws away afterwards.
class TemporaryFile {
public:
    // Creates the file (named prefix + six random characters) and returns its path; empty when no
    // file can be made there. The caller removes it.
    static std::string create(const std::string& prefix);
};

} // namespace engine
