// The scene-file reader: any bytes as a scene file, loaded into a node tree that is then dropped.
#include <cstddef>
#include <cstdint>

#include "engine/anim/AnimationCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "engine/ui/SceneReader.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzFolder::getInstance().write("publish/fm-c.json", data, size);
    if (engine::Node* root = engine::SceneReader::load("publish/fm-c.json")) {
        engine::SceneReader::getLayoutComponent(root);
        engine::SceneReader::getAnimationComponent(root);
    }
    engine::AutoreleasePool::getInstance().drain();
    engine::AnimationCache::getInstance().clear();
    return 0;
}
