#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

struct AnimationData;

// Descriptions of animations by name, registered from their files. Registering the same files twice
// does nothing; a broken file is reported once and leaves the name unregistered.
class AnimationCache {
public:
    static AnimationCache& getInstance();

    // image and plist may be empty for a description that uses frames registered already. The
    // atlas (plist, whose metadata names the image) goes to the sprite-frame cache; the
    // animation's name is the description's "name", else its file name without the extension.
    bool registerFiles(const std::string& image, const std::string& plist, const std::string& description);
    const AnimationData* find(const std::string& name) const;
    // The same, shared, so that an animation keeps its description alive across clear().
    std::shared_ptr<const AnimationData> findShared(const std::string& name) const;
    void clear();

private:
    std::map<std::string, std::shared_ptr<AnimationData>> _byName;
    std::map<std::string, std::string> _nameByDescriptionFile;
};

} // namespace engine
