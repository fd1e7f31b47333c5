#pragma once

#include "tests/engine/support/TestAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace uitest {

// A fresh asset folder for one test, holding the default font: set as the only place assets are
// found, with the engine's messages captured and the director reset; everything is restored and
// deleted afterwards.
class UiTestFolder {
public:
    UiTestFolder() {
        // The text labels' default face, as the assets ship it.
        _folder.copySystemFont("fonts/DejaVuSans-Bold.ttf");
        engine::FileUtils::getInstance().setResourceRoot(_folder.path());
        engine::FileUtils::getInstance().setSearchPaths({});
        engine::Log::resetOnce();
        engine::Log::setSink([this](const std::string& text) { messages.push_back(text); });
        engine::Director::getInstance()->reset();
    }
    ~UiTestFolder() {
        engine::Director::getInstance()->reset();
        engine::AutoreleasePool::getInstance().drain();
        engine::Log::setSink({});
        engine::Log::resetOnce();
        engine::FileUtils::getInstance().setResourceRoot(".");
    }
    UiTestFolder(const UiTestFolder&) = delete;
    UiTestFolder& operator=(const UiTestFolder&) = delete;

    void write(const std::string& name, const std::string& contents) const { _folder.write(name, contents); }

    // A PNG of one colour.
    void writePng(const std::string& name, int width, int height) const {
        EXPECT_TRUE(_folder.writeImage(name, width, height, [](int, int) {
            return engine::Color4B{0xC0, 0x60, 0x20, 0xFF};
        })) << name;
    }

    // How many captured messages contain text.
    int count(const std::string& text) const {
        int n = 0;
        for (const std::string& message : messages) {
            n += message.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    // Every captured message, one a line, for failure output.
    std::string joined() const {
        std::string all;
        for (const std::string& message : messages) {
            all += message + "\n";
        }
        return all;
    }

    std::vector<std::string> messages;

private:
    enginetest::TempAssetFolder _folder{"ui-test"};
};

} // namespace uitest
