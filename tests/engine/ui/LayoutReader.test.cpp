/*
 * Loads small JSON layouts through LayoutReader and checks the widget tree, the messages and the
 * picture list that come out. Each test first writes its files into a temporary UiTestFolder,
 * whose messages vector then shows what was logged. A file that can't be parsed or has no usable
 * root yields null, while a bad field or a missing image costs only that field or picture.
 * Measuring texts ahead of loading stays silent, so load is what reports a fault.
 */
#include "engine/ui/LayoutReader.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestFolder.h"

namespace {

using engine::Button;
using engine::ImageView;
using engine::Layout;
using engine::LayoutReader;
using engine::LoadingBar;
using engine::Text;
using engine::Vec2;
using engine::Widget;

// Two buttons share btn.png so that the picture list can show duplicates being dropped. The icon
// sets a size other than its image's, and tag 31 sits inside panel 30 to tell a direct child
// lookup from a deep one.
const char* const MENU_LAYOUT = R"({
  "kind": "layout", "version": 1, "designSize": [540, 960],
  "root": { "type": "Panel", "tag": 1, "width": 540, "height": 960, "x": 10, "y": 20,
            "color": [0, 0, 0, 100],
    "children": [
      { "type": "Button", "tag": 7, "x": 270, "y": 400, "image": "btn.png" },
      { "type": "Button", "tag": 8, "x": 270, "y": 300, "image": "btn.png", "visible": false },
      { "type": "ImageView", "tag": 20, "image": "icon.png", "anchorX": 0, "anchorY": 1,
        "width": 30, "height": 30, "opacity": 128, "z": 5 },
      { "type": "Text", "tag": 1010, "text": "12", "align": "left", "textColor": [255, 200, 0] },
      { "type": "LoadingBar", "tag": 75, "image": "bar.png", "percent": 40, "direction": "right" },
      { "type": "Panel", "tag": 30, "x": 5, "y": 6, "scaleX": 2, "rotation": 90,
        "children": [ { "type": "Button", "tag": 31, "touchable": false } ] }
    ] }
})";

// Writes three images at sizes the tests rely on: a widget without a set size must come out as 80
// x 40 for btn.png or 200 x 20 for bar.png.
class LayoutReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.writePng("btn.png", 80, 40);
        folder.writePng("icon.png", 58, 58);
        folder.writePng("bar.png", 200, 20);
    }
    uitest::UiTestFolder folder;
};

TEST_F(LayoutReaderTest, BuildsTheWidgetTreeWithItsFields) {
    folder.write("publish/Page_menu.json", MENU_LAYOUT);
    Widget* root = LayoutReader::load("publish/Page_menu.json");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(folder.messages.empty()) << folder.joined();
    // Pictures come in order of first use, each once: btn.png is named twice but listed a single
    // time.
    EXPECT_EQ(LayoutReader::picturesOf("publish/Page_menu.json"),
              (std::vector<std::string>{"btn.png", "icon.png", "bar.png"}));

    auto* panel = dynamic_cast<Layout*>(root);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTag(), 1);
    EXPECT_EQ(panel->getContentSize(), engine::Size(540, 960));
    // The layout gives no anchor here; a panel falls back to its corner, while the button below
    // falls back to its centre.
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(panel->getPosition(), Vec2(10, 20));
    EXPECT_TRUE(panel->hasBackgroundColor());
    EXPECT_EQ(panel->getBackgroundColor().a, 100);
    // With no touchable field, the panel and the image view ignore touches, while a button takes
    // them.
    EXPECT_FALSE(panel->isTouchEnabled());

    auto* start = dynamic_cast<Button*>(root->getChildByTag(7));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getPosition(), Vec2(270, 400));
    EXPECT_EQ(start->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(start->getContentSize(), engine::Size(80, 40)) << "a button takes its image's size";
    EXPECT_TRUE(start->isVisible());
    EXPECT_TRUE(start->isTouchEnabled());
    EXPECT_FALSE(root->getChildByTag(8)->isVisible());

    auto* icon = dynamic_cast<ImageView*>(root->getChildByTag(20));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(icon->getContentSize(), engine::Size(30, 30)) << "a set size wins over the image's";
    EXPECT_EQ(icon->getOpacity(), 128);
    EXPECT_EQ(icon->getLocalZOrder(), 5);
    EXPECT_FALSE(icon->isTouchEnabled());
    EXPECT_EQ(icon->getSprite()->getFile(), "icon.png");

    auto* level = dynamic_cast<Text*>(root->getChildByTag(1010));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), "12");
    EXPECT_EQ(level->getTextHorizontalAlignment(), engine::TextAlign::Left);
    EXPECT_EQ(level->getTextColor(), (engine::Color3B{255, 200, 0}));

    auto* bar = dynamic_cast<LoadingBar*>(root->getChildByTag(75));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 40);
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::Right);
    EXPECT_EQ(bar->getContentSize(), engine::Size(200, 20));

    Widget* group = dynamic_cast<Widget*>(root->getChildByTag(30));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getPosition(), Vec2(5, 6));
    EXPECT_FLOAT_EQ(group->getScaleX(), 2);
    EXPECT_FLOAT_EQ(group->getRotation(), 90);
    // 31 sits one level down: not a direct child of the root, but found by the deep lookup.
    EXPECT_EQ(root->getChildByTag(31), nullptr);
    Widget* nested = Widget::seekWidgetByTag(root, 31);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->getParent(), group);
    EXPECT_FALSE(nested->isTouchEnabled());
    // The deep lookup tests the starting widget too, so the root finds itself; an unused tag gives
    // null.
    EXPECT_EQ(Widget::seekWidgetByTag(root, 1), root);
    EXPECT_EQ(Widget::seekWidgetByTag(root, 999), nullptr);
}

TEST(LayoutReader, RefusedFilesGiveOneMessageNamingTheFile) {
    struct Case {
        std::optional<std::string> contents; // none: no file at all
        std::string expected;
    };
    // The expected text is only the start of the message. The file that breaks off after "Panel"
    // is 25 characters long, so its offset is the end of the input. In the last case 256 open
    // brackets fill offsets 0 to 255, and the 257th, at offset 256, is one level too many.
    const Case cases[] = {
        {std::nullopt, "publish/bad.json: missing"},
        // Offset 26 is the second comma.
        {R"({"root": {"type": "Panel",, "tag": 1}})", "publish/bad.json: syntax error at offset 26: "},
        {R"({"root": {"type": "Panel")", "publish/bad.json: syntax error at offset 25: "},
        {R"([1, 2])", "publish/bad.json: "},
        {R"({"kind": "scene", "root": {"tag": 1}})", "publish/bad.json: "},
        {R"({"kind": "layout", "root": 5})", "publish/bad.json: root: "},
        {R"({"kind": "layout"})", "publish/bad.json: root: "},
        {std::string(130000, '[') + std::string(130000, ']'),
         "publish/bad.json: nested deeper than 256 levels at offset 256"},
    };
    for (const Case& c : cases) {
        // Cut to 80 characters because the deeply nested case is 260000 long.
        SCOPED_TRACE(c.contents ? c.contents->substr(0, 80) : "(no file)");
        // A new folder for each case clears the log's once-only record. The cases share one file
        // name, so without this a case could be silenced by the one before it.
        uitest::UiTestFolder fresh;
        if (c.contents) {
            fresh.write("publish/bad.json", *c.contents);
        }
        // Measuring its texts ahead says nothing: the message is the loading's.
        LayoutReader::measureTexts("publish/bad.json");
        EXPECT_TRUE(LayoutReader::picturesOf("publish/bad.json").empty());
        EXPECT_TRUE(fresh.messages.empty()) << fresh.joined();
        EXPECT_EQ(LayoutReader::load("publish/bad.json"), nullptr);
        EXPECT_EQ(LayoutReader::load("publish/bad.json"), nullptr);
        ASSERT_EQ(fresh.messages.size(), 1u) << "once per file, however often it is asked for";
        // rfind with position 0 can match only at the start, which makes this a starts-with test;
        // the wording after the prefix stays free.
        EXPECT_EQ(fresh.messages[0].rfind(c.expected, 0), 0u) << fresh.messages[0];
    }
}

TEST(LayoutReader, WrongTypedFieldIsReportedWithItsPathAndTakesTheDefault) {
    struct Case {
        std::string widget; // the second child of the root
        const char* where;
        std::function<void(Widget*)> check;
    };
    // Each entry breaks one field: a wrong JSON type, a fraction for z, a colour part above 255,
    // an over-long text or an unknown widget type. The default replaces just that field, so x "12"
    // with y 30 gives position (0, 30). The long text is cut from 1000000 to 4096 characters
    // instead of dropped, and the unknown Slider becomes a plain panel.
    const Case cases[] = {
        {R"({"type": "Button", "tag": "seven"})", "root/children[1].tag",
         [](Widget* w) { EXPECT_EQ(w->getTag(), -1); }},
        {R"({"type": "Button", "tag": 4, "x": "12", "y": 30})", "root/children[1].x",
         [](Widget* w) { EXPECT_EQ(w->getPosition(), Vec2(0, 30)); }},
        {R"({"type": "Button", "tag": 4, "visible": 0})", "root/children[1].visible",
         [](Widget* w) { EXPECT_TRUE(w->isVisible()); }},
        {R"({"type": "Button", "tag": 4, "z": 1.5})", "root/children[1].z",
         [](Widget* w) { EXPECT_EQ(w->getLocalZOrder(), 0); }},
        {R"({"type": "Text", "tag": 4, "text": 12})", "root/children[1].text",
         [](Widget* w) { EXPECT_EQ(dynamic_cast<Text*>(w)->getString(), ""); }},
        // A text longer than any screen shows is cut to what a text may be.
        {R"({"type": "Text", "tag": 4, "text": ")" + std::string(1000000, 'w') + R"("})",
         "root/children[1].text",
         [](Widget* w) { EXPECT_EQ(dynamic_cast<Text*>(w)->getString(), std::string(4096, 'w')); }},
        {R"({"type": "Panel", "tag": 4, "color": [300, 0, 0]})", "root/children[1].color",
         [](Widget* w) { EXPECT_FALSE(dynamic_cast<Layout*>(w)->hasBackgroundColor()); }},
        {R"({"type": "Slider", "tag": 4})", "root/children[1].type",
         [](Widget* w) { EXPECT_NE(dynamic_cast<Layout*>(w), nullptr); }},
        {R"({"type": "Panel", "tag": 4, "children": [ {"type": "Button", "tag": 5, "anchorX": "left"} ]})",
         "root/children[1]/children[0].anchorX",
         [](Widget* w) { EXPECT_EQ(w->getChildByTag(5)->getAnchorPoint(), Vec2(0.5f, 0.5f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget.substr(0, 100));
        uitest::UiTestFolder fresh;
        // The odd widget goes second, after a text that must survive, which is why the paths read
        // children[1]: the index counts from 0.
        fresh.write("publish/Page_odd.json", std::string(R"({"root": {"type": "Panel", "children": [)") +
                                                 R"({"type": "Text", "tag": 99, "text": "kept"}, )" +
                                                 c.widget + "]}}");
        LayoutReader::measureTexts("publish/Page_odd.json");
        EXPECT_TRUE(fresh.messages.empty()) << "measured ahead, reported when loaded: " << fresh.joined();
        Widget* root = LayoutReader::load("publish/Page_odd.json");
        ASSERT_NE(root, nullptr) << "a wrong field does not refuse the file";
        ASSERT_EQ(fresh.messages.size(), 1u) << fresh.joined();
        EXPECT_EQ(fresh.messages[0].rfind(std::string("publish/Page_odd.json: ") + c.where + ":", 0), 0u)
            << fresh.messages[0];
        ASSERT_EQ(root->getChildrenCount(), 2u);
        EXPECT_EQ(dynamic_cast<Text*>(root->getChildByTag(99))->getString(), "kept");
        // Taken by position instead of by tag, since a bad tag leaves the widget with -1.
        c.check(dynamic_cast<Widget*>(root->getChildren().back()));
    }
}

TEST_F(LayoutReaderTest, MissingImageLeavesAnEmptyWidgetAndTheRestLoads) {
    folder.write("publish/Page_gone.json", R"({"root": {"type": "Panel", "children": [
        {"type": "ImageView", "tag": 2, "image": "gone.png"},
        {"type": "Button", "tag": 3, "image": "gone.png", "width": 50, "height": 50},
        {"type": "LoadingBar", "tag": 4, "image": "gone.png"},
        {"type": "Button", "tag": 5, "image": "btn.png"}
    ]}})");
    for (int round = 0; round < 2; ++round) {
        Widget* root = LayoutReader::load("publish/Page_gone.json");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getChildByTag(2)->getContentSize(), engine::Size(0, 0));
        // A set size doesn't depend on the image, so this button keeps its 50 x 50 while the other
        // widgets naming gone.png have no size.
        EXPECT_EQ(root->getChildByTag(3)->getContentSize(), engine::Size(50, 50));
        EXPECT_EQ(root->getChildByTag(4)->getContentSize(), engine::Size(0, 0));
        EXPECT_EQ(root->getChildByTag(5)->getContentSize(), engine::Size(80, 40));
    }
    EXPECT_EQ(folder.count("gone.png"), 1) << "the missing image is reported once";
    // Three widgets in two rounds name gone.png six times, and this single message is all that is
    // logged.
    EXPECT_EQ(folder.messages.size(), 1u);
}

} // namespace
