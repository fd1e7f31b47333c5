#include "engine/scene/Label.h"

#include "tests/engine/render/RenderTestSupport.h"

#include "engine/render/TextRasterizer.h"
#include "engine/scene/LabelAtlas.h"

#include <string>

namespace {

using engine::Color4B;
using engine::Label;
using engine::LabelAtlas;
using engine::Size;
using namespace rendertest;

// Glyph i of the digit image is a solid colour of its own.
Color4B glyphColour(int i) {
    return Color4B{static_cast<std::uint8_t>(20 * i), 200, static_cast<std::uint8_t>(250 - 20 * i), 255};
}

class LabelTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writeImage("digits.png", 11 * 10, 16, [](int x, int) { return glyphColour(x / 10); });
    }

    // The system's DejaVu copied into the asset folder, where the labels' font lives.
    bool copyFont() { return folder.copySystemFont(Label::DEFAULT_FONT); }

    // How many pixels of a design rectangle are brighter than the background.
    int litPixels(float x0, float y0, float x1, float y1) {
        int lit = 0;
        for (float y = y0; y < y1; y += 1) {
            for (float x = x0; x < x1; x += 1) {
                const Color4B c = at(x, y);
                lit += (c.r + c.g + c.b > 200) ? 1 : 0;
            }
        }
        return lit;
    }
};

TEST_F(LabelTest, AtlasLabelDrawsGlyphCharacterMinusFirst) {
    LabelAtlas* label = LabelAtlas::create("90:A", "digits.png", 10, 16, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(40, 16)); // sized with no renderer
    openView();
    label->setPosition(100, 100);
    scene->addChild(label);
    drawFrame();
    EXPECT_EQ(at(105, 108), glyphColour(9));
    EXPECT_EQ(at(115, 108), glyphColour(0));
    EXPECT_EQ(at(125, 108), glyphColour(10)); // ':' follows '9' in the image
    EXPECT_EQ(at(135, 108), kBlack);          // 'A' is not in the image: skipped
    label->setString("1");
    EXPECT_EQ(label->getContentSize(), Size(10, 16));
}

TEST_F(LabelTest, TextIsMeasuredWithNoRendererAndDrawnInItsBox) {
    ASSERT_TRUE(copyFont());
    Label* label = Label::create("Orchard", Label::DEFAULT_FONT, 32);
    const Size size = label->getContentSize();
    EXPECT_GT(size.width, 60);
    EXPECT_GT(size.height, 30);
    Label* twoLines = Label::create("Orchard\nOrchard", Label::DEFAULT_FONT, 32);
    EXPECT_EQ(twoLines->getContentSize().width, size.width);
    EXPECT_GT(twoLines->getContentSize().height, 1.8f * size.height);
    EXPECT_TRUE(messages.empty());

    openView();
    label->setPosition(270, 480);
    scene->addChild(label);
    drawFrame();
    const float halfW = size.width / 2;
    const float halfH = size.height / 2;
    EXPECT_GT(litPixels(270 - halfW, 480 - halfH, 270 + halfW, 480 + halfH), 100);
    EXPECT_EQ(litPixels(270 - halfW - 20, 480 - halfH, 270 - halfW - 1, 480 + halfH), 0);
}

// A text far longer than any screen shows (a broken layout's million characters, one long line or
// many short ones) is cut to what a texture holds, with one message, and still drawn.
TEST_F(LabelTest, AHugeTextIsCutToWhatATextureHoldsWithOneMessage) {
    ASSERT_TRUE(copyFont());
    std::string manyLines;
    for (int i = 0; i < 100000; ++i) {
        manyLines += "ab\n";
    }
    // A multi-byte character across the cut: the text is cut before it, never through it.
    const std::string wide =
        std::string(engine::TextRasterizer::MAX_TEXT_BYTES - 1, 'w') + "\xC3\xA9" + std::string(1000000, 'w');
    for (const std::string& text : {std::string(1000000, 'w'), manyLines, wide}) {
        messages.clear();
        Label* label = Label::create(text, Label::DEFAULT_FONT, 24);
        ASSERT_NE(label, nullptr);
        EXPECT_LE(label->getContentSize().width, engine::TextRasterizer::MAX_SIDE);
        EXPECT_LE(label->getContentSize().height, engine::TextRasterizer::MAX_SIDE);
        EXPECT_GT(label->getContentSize().width, 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(" bytes; shown are its first "), std::string::npos) << messages[0];
        engine::TextBitmap bitmap;
        engine::TextStyle style;
        ASSERT_TRUE(engine::TextRasterizer::render(text, style, 1.0f, bitmap));
        EXPECT_LE(bitmap.width, engine::TextRasterizer::MAX_SIDE);
        EXPECT_LE(bitmap.height, engine::TextRasterizer::MAX_SIDE);
    }
}

TEST_F(LabelTest, AlignmentPlacesTextInAFixedBox) {
    ASSERT_TRUE(copyFont());
    openView();
    struct Case {
        engine::TextAlign align;
        bool inLeftThird, inRightThird;
    };
    for (const Case& c :
         {Case{engine::TextAlign::Left, true, false}, Case{engine::TextAlign::Right, false, true}}) {
        scene->removeAllChildren();
        Label* label = Label::create("ab", Label::DEFAULT_FONT, 20);
        label->setDimensions(300, 40);
        label->setAlignment(c.align);
        label->setAnchorPoint(engine::Vec2(0, 0));
        label->setPosition(100, 100);
        EXPECT_EQ(label->getContentSize(), Size(300, 40));
        scene->addChild(label);
        drawFrame();
        EXPECT_EQ(litPixels(100, 100, 200, 140) > 0, c.inLeftThird);
        EXPECT_EQ(litPixels(300, 100, 400, 140) > 0, c.inRightThird);
    }
}

TEST_F(LabelTest, MissingFontIsReportedOnceAndDrawsNothing) {
    openView();
    Label* label = Label::create("Orchard", "fonts/None.ttf", 24);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size());
    label->setString("Cascade");
    label->setPosition(270, 480);
    scene->addChild(label);
    drawFrame();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("fonts/None.ttf"), std::string::npos);
}

} // namespace
