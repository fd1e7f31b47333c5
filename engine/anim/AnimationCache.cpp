#include "engine/anim/AnimationCache.h"

#include "engine/anim/AnimationData.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

AnimationCache& AnimationCache::getInstance() {
    static AnimationCache* instance = new AnimationCache();
    return *instance;
}

bool AnimationCache::registerFiles(const std::string& image, const std::string& plist,
                                   const std::string& description) {
    if (_nameByDescriptionFile.count(description)) {
        return true;
    }
    // The atlas names its own image; image is kept in the call for the files' sake (the three
    // travel together in the game's tables), and a missing atlas leaves its parts blank.
    (void)image;
    if (!plist.empty()) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    }
    auto data = std::make_shared<AnimationData>();
    std::string error;
    if (!AnimationData::load(description, *data, error)) {
        Log::warnOnce(description, "anim: " + error);
        return false;
    }
    _nameByDescriptionFile[description] = data->name;
    _byName[data->name] = std::move(data);
    return true;
}

const AnimationData* AnimationCache::find(const std::string& name) const {
    auto found = _byName.find(name);
    return found == _byName.end() ? nullptr : found->second.get();
}

std::shared_ptr<const AnimationData> AnimationCache::findShared(const std::string& name) const {
    auto found = _byName.find(name);
    return found == _byName.end() ? nullptr : found->second;
}

void AnimationCache::clear() {
    _byName.clear();
    _nameByDescriptionFile.clear();
}

} // namespace engine
