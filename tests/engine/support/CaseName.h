#pragma once

#include <cctype>
#include <string>

// A parameterised test's name from its case's description: "a child is drawn over its parent"
// becomes "AChildIsDrawnOverItsParent", so the listing reads as sentences and stays the same on
// every build. Characters a test name may not hold are dropped.
inline std::string caseName(const std::string& description) {
    std::string name;
    bool wordStart = true;
    for (char c : description) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) {
            name += wordStart ? static_cast<char>(std::toupper(u)) : c;
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return name.empty() ? "Case" : name;
}
