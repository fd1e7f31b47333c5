// The layout reader: any bytes as a layout file, loaded into a widget tree that is then dropped.
#include <cstddef>
#include <cstdint>

#include "engine/base/AutoreleasePool.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzFolder::getInstance().write("publish/fuzz.json", data, size);
    if (engine::Widget* root = engine::LayoutReader::load("publish/fuzz.json")) {
        engine::Widget::seekWidgetByTag(root, 1);
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
