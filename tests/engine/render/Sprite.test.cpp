/*
 * Follows sprites from an image file to the drawn pixels, and checks what is reported when a file
 * cannot be used. Tests write their own images or atlas descriptions where the exact content
 * matters; the pixel tests then open the view, add the sprite to the scene, draw, and read colours
 * back with at(). The messages list gathers what the engine reports, so its size shows that a
 * failure is told once and not once per frame. Size is checked apart from drawing, because a
 * sprite knows it before a view exists.
 */
#include "engine/scene/Sprite.h"

#include "tests/engine/render/RenderTestSupport.h"

#include <fstream>

#include "engine/scene/SpriteFrameCache.h"

namespace {

using engine::Size;
using engine::Sprite;
using namespace rendertest;

class SpriteTest : public RenderTest {
protected:
    void writeAtlas() {
        // Left half red, right half green; two frames, one per half.
        writeImage("atlas/fruit.png", 80, 20, [](int x, int) { return x < 40 ? kTopLeft : kTopRight; });
        // The texture name is relative to the plist, so it resolves to atlas/fruit.png. The broken
        // frame has text where x needs a number, which must cost that frame alone and not the
        // whole atlas.
        folder.write("atlas/fruit.plist", R"(<?xml version="1.0"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>fruit/red.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>
      <key>width</key><integer>40</integer><key>height</key><integer>20</integer></dict>
    <key>fruit/green.png</key><dict><key>x</key><integer>40</integer><key>y</key><integer>0</integer>
      <key>width</key><integer>40</integer><key>height</key><integer>20</integer></dict>
    <key>fruit/broken.png</key><dict><key>x</key><string>left</string></dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>fruit.png</string></dict>
</dict></plist>)");
    }
};

TEST_F(SpriteTest, SizeIsKnownWithNoRenderer) {
    Sprite* sprite = Sprite::create("quad.png");
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    EXPECT_EQ(sprite->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    sprite->setTexture("white.png");
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
    EXPECT_TRUE(messages.empty());
}

TEST_F(SpriteTest, MissingImageGivesAnEmptySpriteAndOneMessage) {
    openView();
    Sprite* sprite = Sprite::create("nothing/here.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size());
    sprite->setPosition(270, 480);
    scene->addChild(sprite);
    // A second sprite with the same name, and a second frame below, give more chances to report
    // the file; the count must stay at one.
    scene->addChild(Sprite::create("nothing/here.png"));
    drawFrame();
    drawFrame();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("nothing/here.png"), std::string::npos);
    EXPECT_NE(messages[0].find("missing"), std::string::npos);
}

TEST_F(SpriteTest, BrokenImageIsReportedOnceWhenItCannotBeDrawn) {
    // A PNG header that promises pixels the file does not have.
    writeImage("good.png", 8, 8, [](int, int) { return kTopLeft; });
    {
        std::ifstream in(fs::path(folder.path()) / "good.png", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // 40 bytes keep the 8-byte signature, the 25-byte IHDR chunk and 7 bytes of what follows.
        // The size can still be read as 8 x 8, but there are no pixels to decode.
        folder.write("cut.png", bytes.substr(0, 40));
    }
    openView();
    Sprite* sprite = Sprite::create("cut.png");
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
    sprite->setPosition(270, 480);
    scene->addChild(sprite);
    drawFrame();
    drawFrame();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("cut.png"), std::string::npos);
    EXPECT_EQ(at(270, 480), kBlack);
}

// An image larger than a texture may be is refused from its header alone, before its pixels are
// decoded (a 20000 x 20000 picture would take gigabytes), with one message naming the file and size.
TEST_F(SpriteTest, AnImageTooLargeIsRefusedBeforeItIsDecoded) {
    writeImage("small.png", 8, 8, [](int, int) { return kTopLeft; });
    std::string bytes;
    {
        std::ifstream in(fs::path(folder.path()) / "small.png", std::ios::binary);
        bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The same file claiming 20000 x 20000 pixels in its header.
    const auto putBigEndian = [&bytes](std::size_t at, std::uint32_t value) {
        // The highest byte goes first: 20000 is 0x4E20, so the four bytes become 00 00 4E 20.
        for (int i = 0; i < 4; ++i) {
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
        }
    };
    // Width sits at offset 16, after the 8-byte signature and the chunk's 4-byte length and 4-byte
    // type; height follows at 20. The chunk's checksum is not recomputed, so the expected message
    // depends on the size being judged first.
    putBigEndian(16, 20000);
    putBigEndian(20, 20000);
    folder.write("huge.png", bytes);
    openView();
    Sprite* sprite = Sprite::create("huge.png");
    sprite->setPosition(270, 480);
    scene->addChild(sprite);
    drawFrame();
    drawFrame();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("huge.png: the image is 20000 x 20000 pixels, more than the 4096 x 4096"),
              std::string::npos)
        << messages[0];
    EXPECT_EQ(at(270, 480), kBlack);
}

TEST_F(SpriteTest, FrameFromAnAtlasShowsOnlyItsRectangle) {
    writeAtlas();
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("atlas/fruit.plist"));
    const engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrame("fruit/green.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->textureFile, "atlas/fruit.png");
    EXPECT_EQ(frame->rect, engine::Rect(40, 0, 40, 20));
    // The frame with a bad rectangle is left out, and said so once.
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("fruit/broken.png"));
    ASSERT_EQ(messages.size(), 1u);
    // The message gives the path of keys down to the bad value.
    EXPECT_NE(messages[0].find("frames/fruit/broken.png.x"), std::string::npos);

    openView();
    Sprite* sprite = Sprite::createWithSpriteFrameName("fruit/green.png");
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    sprite->setPosition(270, 480);
    scene->addChild(sprite);
    drawFrame();
    // Centred on 270 and 40 wide, the frame covers x from 250 to 290. If the whole 80-wide atlas
    // were drawn instead, 252 would be red and 295 green.
    EXPECT_EQ(at(252, 480), kTopRight);
    EXPECT_EQ(at(288, 480), kTopRight);
    EXPECT_EQ(at(295, 480), kBlack);
}

TEST_F(SpriteTest, BadAtlasDescriptionsAreRefusedWithTheFileNamed) {
    folder.write("syntax.plist", "<plist><dict><key>frames</key><dict></plist>");
    folder.write("noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>");
    struct Case {
        const char* file;
        const char* says;
    };
    for (const Case& c : {Case{"syntax.plist", "syntax error at offset"}, Case{"noframes.plist", "frames"},
                          Case{"absent.plist", "missing"}}) {
        // The count below is per case, so messages from the case before must go first.
        messages.clear();
        EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(c.file)) << c.file;
        ASSERT_EQ(messages.size(), 1u) << c.file;
        EXPECT_NE(messages[0].find(c.file), std::string::npos);
        EXPECT_NE(messages[0].find(c.says), std::string::npos) << messages[0];
    }
    // An unknown frame name gives an empty sprite and not null, as a missing image does.
    Sprite* sprite = Sprite::createWithSpriteFrameName("never/read.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size());
}

} // namespace
