/*
 * Loads scene files through SceneReader and checks the nodes, their components and the messages
 * logged on failure. A node can carry an animation, a layout or a sprite as a component, each with
 * files of its own, so the tests write those into the UiTestFolder before calling load. A layout
 * component whose file is missing is left out while its node stays, whereas a scene file that
 * can't be read gives null. One test also runs the loaded tree under the Director, where queued
 * touches are delivered by the next mainLoop.
 */
#include "engine/ui/SceneReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationCache.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestFolder.h"

namespace {

using engine::Node;
using engine::SceneReader;
using engine::Vec2;

// The root's four children cover an animation, a hidden layout, a sprite with a nested node, and a
// layout whose file is never written.
const char* const MENU_SCENE = R"({
  "kind": "scene", "version": 1,
  "root": { "tag": 0, "children": [
    { "tag": 10006, "x": 270, "y": 480,
      "components": [ { "type": "animation", "name": "kaichang", "image": "publish/kaichang0.png",
                        "plist": "publish/kaichang0.plist", "description": "publish/kaichang.ExportJson" } ] },
    { "tag": 10007, "visible": false,
      "components": [ { "type": "layout", "file": "publish/Page_menu.json" } ] },
    { "tag": 10012, "x": 270, "y": 480, "z": 2,
      "components": [ { "type": "sprite", "file": "background.png" } ],
      "children": [ { "tag": 5, "scaleX": 0.5, "rotation": 30 } ] },
    { "tag": 10020, "components": [ { "type": "layout", "file": "publish/Page_none.json" } ] }
  ] }
})";

// The button gives its own size, so no image file is needed: centred on (270, 400) at 200 x 80, it
// covers x 170 to 370 and y 360 to 440.
const char* const MENU_LAYOUT = R"({"kind": "layout", "root": {"type": "Panel", "width": 540, "height": 960,
  "children": [ {"type": "Button", "tag": 7, "x": 270, "y": 400, "width": 200, "height": 80} ]}})";

// The frame kaichang/body.png is a key of the atlas below, and the name kaichang is the one the
// scene's component gives, so these texts must be changed together.
const char* const OPENING_ANIMATION = R"({"kind": "animation", "version": 1, "name": "kaichang",
  "parts": [ {"name": "body"} ],
  "movements": [ {"index": 0, "name": "open", "duration": 1.0, "loop": false,
    "tracks": [ {"part": "body", "keys": [ {"t": 0, "frame": "kaichang/body.png"}, {"t": 1.0, "scaleX": 2} ]} ]} ]})";

// Its one frame covers the whole 32 x 32 image that the test writes.
const char* const OPENING_ATLAS = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>kaichang/body.png</key><dict>
      <key>x</key><integer>0</integer><key>y</key><integer>0</integer>
      <key>width</key><integer>32</integer><key>height</key><integer>32</integer>
    </dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>kaichang0.png</string></dict>
</dict></plist>)";

TEST(SceneReader, BuildsTheNodeTreeAndFindsEachComponentByTag) {
    uitest::UiTestFolder folder;
    // The cache is a shared instance that UiTestFolder doesn't empty, so a kaichang loaded earlier
    // could otherwise stand in for these files.
    engine::AnimationCache::getInstance().clear();
    folder.write("publish/fm-c.json", MENU_SCENE);
    folder.write("publish/Page_menu.json", MENU_LAYOUT);
    folder.write("publish/kaichang.ExportJson", OPENING_ANIMATION);
    folder.write("publish/kaichang0.plist", OPENING_ATLAS);
    folder.writePng("publish/kaichang0.png", 32, 32);
    folder.writePng("background.png", 540, 960);

    // What it names itself, to decode ahead: not the layouts' pictures.
    EXPECT_EQ(SceneReader::picturesOf("publish/fm-c.json"),
              (std::vector<std::string>{"publish/kaichang0.png", "background.png"}));
    Node* root = SceneReader::load("publish/fm-c.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTag(), 0);
    ASSERT_EQ(root->getChildrenCount(), 4u);

    Node* opening = root->getChildByTag(10006);
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->getPosition(), Vec2(270, 480));
    engine::Animation* animation = SceneReader::getAnimationComponent(opening);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getAnimationName(), "kaichang");
    EXPECT_TRUE(animation->hasMovement(0));
    // Asking a node for a kind of component it doesn't have gives null.
    EXPECT_EQ(SceneReader::getLayoutComponent(opening), nullptr);

    Node* buttons = root->getChildByTag(10007);
    ASSERT_NE(buttons, nullptr);
    EXPECT_FALSE(buttons->isVisible());
    engine::Widget* layout = SceneReader::getLayoutComponent(buttons);
    ASSERT_NE(layout, nullptr);
    EXPECT_NE(dynamic_cast<engine::Button*>(layout->getChildByTag(7)), nullptr);
    EXPECT_EQ(SceneReader::getAnimationComponent(buttons), nullptr);

    Node* decoration = root->getChildByTag(10012);
    ASSERT_NE(decoration, nullptr);
    EXPECT_EQ(decoration->getLocalZOrder(), 2);
    // The sprite component is an ordinary child of its node and comes before the nested node with
    // tag 5.
    auto* picture = dynamic_cast<engine::Sprite*>(decoration->getChildren().front());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getFile(), "background.png");
    Node* nested = decoration->getChildByTag(5);
    ASSERT_NE(nested, nullptr);
    EXPECT_FLOAT_EQ(nested->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(nested->getRotation(), 30);

    // A component whose file is missing is left out and named; the rest loaded.
    ASSERT_NE(root->getChildByTag(10020), nullptr);
    EXPECT_EQ(SceneReader::getLayoutComponent(root->getChildByTag(10020)), nullptr);
    // The count covers the whole load, so it also shows that nothing was logged for the other
    // three nodes.
    ASSERT_EQ(folder.messages.size(), 1u) << folder.joined();
    EXPECT_EQ(folder.count("publish/Page_none.json"), 1);
}

TEST(SceneReader, ButtonsOfAHiddenLayoutNodeTakeTouchesOnceItIsShown) {
    uitest::UiTestFolder folder;
    folder.write("publish/fm-c.json", R"({"kind": "scene", "root": {"children": [
        {"tag": 10007, "visible": false, "components": [ {"type": "layout", "file": "publish/Page_menu.json"} ]} ]}})");
    folder.write("publish/Page_menu.json", MENU_LAYOUT);
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    Node* root = SceneReader::load("publish/fm-c.json");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    director->runWithScene(scene);
    // A frame runs with the new scene before any touch is queued.
    director->mainLoop(1 / 60.f);
    auto* start = dynamic_cast<engine::Widget*>(
        SceneReader::getLayoutComponent(root->getChildByTag(10007))->getChildByTag(7));
    ASSERT_NE(start, nullptr);
    // Not reset between the taps, so 0 and then 1 shows that the second tap alone reached the
    // button.
    int ended = 0;
    start->addTouchEventListener([&ended](engine::Ref*, engine::Widget::TouchEventType type) {
        ended += type == engine::Widget::TouchEventType::Ended ? 1 : 0;
    });
    // Both phases are queued together and handled by a single frame, at the centre of the button.
    const auto tap = [director] {
        director->getEventDispatcher()->queueTouch(engine::TouchPhase::Began, Vec2(270, 400));
        director->getEventDispatcher()->queueTouch(engine::TouchPhase::Ended, Vec2(270, 400));
        director->mainLoop(1 / 60.f);
    };
    tap();
    EXPECT_EQ(ended, 0);
    root->getChildByTag(10007)->setVisible(true);
    tap();
    EXPECT_EQ(ended, 1);
}

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

TEST(SceneReader, RefusedSceneFileGivesOneMessageNamingIt) {
    struct Case {
        std::optional<std::string> contents;
        const char* expected;
    };
    // In the second case offset 19 is the quote that opens "x", where a comma or a closing brace
    // was due. In the last, each {"root": is 8 characters long, so the 257th brace is at 256 * 8 =
    // 2048; the depth limit stops the reading there, long before the unclosed end of the text.
    const Case cases[] = {
        {std::nullopt, "publish/fm-c.json: missing"},
        {R"({"root": {"tag": 1 "x": 2}})", "publish/fm-c.json: syntax error at offset 19: "},
        {R"({"kind": "layout", "root": {"type": "Panel"}})", "publish/fm-c.json: "},
        {R"({"kind": "scene"})", "publish/fm-c.json: root: "},
        {repeated(R"({"root":)", 40000), "publish/fm-c.json: nested deeper than 256 levels at offset 2048"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        uitest::UiTestFolder folder;
        if (c.contents) {
            folder.write("publish/fm-c.json", *c.contents);
        }
        // A file that can't be read has no pictures to list, and this call and load together may
        // leave only one message.
        EXPECT_TRUE(SceneReader::picturesOf("publish/fm-c.json").empty());
        EXPECT_EQ(SceneReader::load("publish/fm-c.json"), nullptr);
        ASSERT_EQ(folder.messages.size(), 1u) << folder.joined();
        EXPECT_EQ(folder.messages[0].rfind(c.expected, 0), 0u) << folder.messages[0];
    }
}

} // namespace
