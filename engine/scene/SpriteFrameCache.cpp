/*
 * Turns atlas descriptions in plist XML into a table from frame name to image file and pixel
 * rectangle. addSpriteFramesWithFile parses the text, works out the image's path and stores each
 * usable frame in _frames, where getSpriteFrame looks names up. _files remembers the descriptions
 * already taken in, so loading one again costs only a lookup. No image is opened here; only its
 * path is passed on.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <cstdlib>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// A plist dict is a flat run of <key> elements each followed by its value element.
std::vector<std::pair<std::string, pugi::xml_node>> dictEntries(const pugi::xml_node& dict) {
    std::vector<std::pair<std::string, pugi::xml_node>> entries;
    for (pugi::xml_node child = dict.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element || std::string(child.name()) != "key") {
            continue;
        }
        pugi::xml_node value = child.next_sibling();
        while (value && value.type() != pugi::node_element) {
            value = value.next_sibling();
        }
        entries.emplace_back(child.text().get(), value);
        // Jumps to the value so the loop goes on after it; a key with no value keeps its place and
        // is paired with an empty node.
        child = value ? value : child;
    }
    return entries;
}

// Gives the first match, or an empty node, which tests false, when the key is absent.
pugi::xml_node dictValue(const pugi::xml_node& dict, const std::string& key) {
    for (const auto& entry : dictEntries(dict)) {
        if (entry.first == key) {
            return entry.second;
        }
    }
    return pugi::xml_node();
}

bool readNumber(const pugi::xml_node& value, float& out) {
    const std::string kind = value.name();
    if (kind != "integer" && kind != "real") {
        return false;
    }
    const char* text = value.text().get();
    char* end = nullptr;
    const double number = std::strtod(text, &end);
    // strtod leaves end at the start when it read no number. Text after a number is accepted, so
    // 12px gives 12.
    if (end == text) {
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

std::string folderOf(const std::string& name) {
    const std::size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& name) {
    const std::size_t dot = name.find_last_of('.');
    const std::size_t slash = name.find_last_of('/');
    // A dot before the last slash belongs to a folder name and is kept: v1.2/atlas becomes
    // v1.2/atlas.png, while ui/atlas.plist becomes ui/atlas.png.
    const std::string stem =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? name : name.substr(0, dot);
    return stem + ".png";
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

// Returns false only when the description as a whole cannot be used; such a file is not recorded,
// so a later call tries it again.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (_files.count(plist)) {
        return true;
    }
    std::string contents;
    if (!FileUtils::getInstance().getContents(plist, contents)) {
        Log::warnOnce(plist, plist + ": missing or unreadable");
        return false;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(contents.data(), contents.size());
    if (!parsed) {
        Log::warnOnce(plist, plist + ": syntax error at offset " + std::to_string(parsed.offset) + ": " +
                                 parsed.description());
        return false;
    }
    const pugi::xml_node top = document.child("plist").child("dict");
    const pugi::xml_node frames = dictValue(top, "frames");
    if (!top || !frames || std::string(frames.name()) != "dict") {
        Log::warnOnce(plist, plist + ": frames: missing (expected a dict of frames)");
        return false;
    }
    std::string image;
    const pugi::xml_node metadata = dictValue(top, "metadata");
    const pugi::xml_node textureName = metadata ? dictValue(metadata, "textureFileName") : pugi::xml_node();
    if (textureName && std::string(textureName.name()) == "string" && *textureName.text().get()) {
        image = folderOf(plist) + textureName.text().get();
    } else {
        image = withPngExtension(plist); // the image named like the description
    }

    std::string problems;
    for (const auto& entry : dictEntries(frames)) {
        const pugi::xml_node frame = entry.second;
        float values[4] = {0, 0, 0, 0};
        static const char* const kFields[4] = {"x", "y", "width", "height"};
        bool ok = frame && std::string(frame.name()) == "dict";
        // Stops at the first bad field, so a frame reports at most one problem.
        for (int i = 0; ok && i < 4; ++i) {
            const pugi::xml_node value = dictValue(frame, kFields[i]);
            if (!readNumber(value, values[i])) {
                problems += (problems.empty() ? "" : "; ") + ("frames/" + entry.first + "." + kFields[i]) +
                            ": expected a number";
                ok = false;
            }
        }
        if (ok && (values[2] <= 0 || values[3] <= 0)) {
            problems += (problems.empty() ? "" : "; ") + ("frames/" + entry.first) + ": empty rectangle";
            ok = false;
        }
        if (!ok) {
            continue;
        }
        // A name already present is overwritten, even when it came from another description.
        _frames[entry.first] = SpriteFrame{image, Rect(values[0], values[1], values[2], values[3])};
    }
    if (!problems.empty()) {
        Log::warnOnce(plist, plist + ": " + problems + "; those frames are left out");
    }
    // Recorded even when some frames were left out, so the file is not parsed again.
    _files.insert(plist);
    return true;
}

// The pointer leads into _frames, so removeSpriteFrames makes it invalid; callers copy what they
// need.
const SpriteFrame* SpriteFrameCache::getSpriteFrame(const std::string& name) const {
    const auto found = _frames.find(name);
    return found == _frames.end() ? nullptr : &found->second;
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    // Cleared along with _frames, or loading the same description again would return true without
    // refilling them.
    _files.clear();
}

} // namespace engine
