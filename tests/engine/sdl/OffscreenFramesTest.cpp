/*
 * Draws small command lists into OffscreenFrames and judges the picture by single pixels or by the
 * box of matching pixels. The drawing tests build a FontChain, hand it to the frames, call Draw
 * and then read PixelAt. Two tests swap in a file system that fails on demand and check which
 * files survive a save. Others ask FontChain which font draws a script and which characters it
 * lacks, and the last test follows a mesh from Graphics through SceneDrawer into pixels.
 */
#include "engine/sdl/OffscreenFrames.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/io/Files.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/Material.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/sdl/FontChain.h"
#include "engine/sdl/SdlLibraries.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::Color;
using engine::DrawCommand;
using engine::DrawList;

// Fills the fields shared by the kinds of command; text lines, additive blending, style and
// spotlight are set by the caller afterwards. Without a sprite name the field stays empty, as for
// rects and text.
DrawCommand Command(DrawCommand::Kind kind, float x, float y, float w, float h, Color color, std::string sprite = {}) {
    DrawCommand c;
    c.kind = kind;
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    c.color = color;
    c.sprite = std::move(sprite);
    return c;
}

/// An empty list for a 200 x 100 frame cleared to `clear`.
DrawList Frame(Color clear) {
    DrawList list;
    list.width = 200;
    list.height = 100;
    list.clear = clear;
    return list;
}

/// The brightest red over a black frame inside the box: how strongly a white glyph showed.
float Brightest(const engine::sdl::OffscreenFrames& frames, int x0, int y0, int x1, int y1) {
    // The right and bottom bounds are exclusive, and an empty box gives 0. Red alone is enough
    // because a white glyph over black raises the three channels equally.
    float most = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            most = std::max(most, frames.PixelAt(x, y).r);
        }
    }
    return most;
}

TEST(OffscreenFrames, ARunsOwnAlphaFadesItsGlyphsAndAnAdditiveSpriteAdds) {
    engine::sdl::FontChain fonts;
    engine::sdl::OffscreenFrames frames(200, 100, fonts);
    DrawList list = Frame({0, 0, 0, 1});
    DrawCommand text = Command(DrawCommand::Kind::Text, 0, 0, 200, 50, Color::white());
    // The last two hex digits are the run's alpha: 0x40 is 64 of 255, about 0.25. That is why the
    // faded glyphs are expected between 0.1 and 0.5.
    text.lines = engine::RichText::Parse("MM <color=#FFFFFF40>MM</color>", Color::white());
    text.fontPixels = 40;
    // Left alignment pins the first run to the left edge, which the two fixed boxes measured below
    // rely on.
    text.alignment = engine::TextAnchor::MiddleLeft;
    list.commands.push_back(text);
    // Two half-strength red squares, one blended over the other added onto a grey floor.
    list.commands.push_back(Command(DrawCommand::Kind::Rect, 0, 60, 200, 40, {0.4f, 0.4f, 0.4f, 1}));
    DrawCommand blended = Command(DrawCommand::Kind::Sprite, 20, 60, 40, 40, {1, 0, 0, 1}, "particle");
    // The copy differs from the blended sprite in position and blending alone, so a difference
    // between the two pixels read below comes from the additive flag.
    DrawCommand added = blended;
    added.x = 120;
    added.additive = true;
    list.commands.push_back(blended);
    list.commands.push_back(added);
    frames.Draw(list);

    // Columns 70 to 79 belong to neither box. They hold the gap between the runs, so a stray edge
    // of the opaque glyphs does not count as part of the faded ones.
    const float opaque = Brightest(frames, 0, 0, 70, 50);
    const float faded = Brightest(frames, 80, 0, 200, 50);
    EXPECT_GT(opaque, 0.9f);
    EXPECT_GT(faded, 0.1f) << "the faded run still shows";
    EXPECT_LT(faded, 0.5f) << "at a quarter of its strength";
    // Added light never darkens what is under it; blended red over grey takes green away.
    EXPECT_GE(frames.PixelAt(140, 80).g, 0.38f);
    EXPECT_LT(frames.PixelAt(40, 80).g, 0.38f);
}

/// The box of the pixels matching `lit` in the frame: {left, top, right, bottom}, or all -1.
template <typename Lit>
std::array<int, 4> BoxOf(const engine::sdl::OffscreenFrames& frames, Lit lit) {
    // A left edge of -1 doubles as the sign that nothing matched yet, so callers test box[0]
    // before they trust the other three.
    std::array<int, 4> box{-1, -1, -1, -1};
    for (int y = 0; y < frames.height(); ++y) {
        for (int x = 0; x < frames.width(); ++x) {
            if (!lit(frames.PixelAt(x, y))) {
                continue;
            }
            // The first match starts the box at its own pixel. Taking the minimum with the initial
            // -1 instead would pin left and top at -1 for good. Right and bottom are inclusive, so
            // a single match at (7, 3) gives {7, 3, 7, 3}.
            box = box[0] < 0 ? std::array<int, 4>{x, y, x, y}
                             : std::array<int, 4>{std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                                                  std::max(box[3], y)};
        }
    }
    return box;
}

TEST(OffscreenFrames, ALabelsBoldOutlineAndShadowShowAroundItsGlyphs) {
    engine::sdl::FontChain fonts;
    // Each call draws the same label into a fresh black frame, so the boxes of two styles can be
    // compared side by side and differ by the style alone.
    auto draw = [&fonts](engine::TextStyle style) {
        auto frames = std::make_unique<engine::sdl::OffscreenFrames>(300, 100, fonts);
        DrawList list;
        list.width = 300;
        list.height = 100;
        list.clear = {0, 0, 0, 1};
        DrawCommand text = Command(DrawCommand::Kind::Text, 0, 0, 300, 100, Color::white());
        text.lines = engine::RichText::Parse("Winner", Color::white());
        text.fontPixels = 40;
        text.style = style;
        list.commands.push_back(text);
        frames->Draw(list);
        return frames;
    };
    // White needs all three channels above half, which keeps the blue outline and the red shadow
    // out of the glyph box. Soft edge pixels count once they pass half strength.
    auto white = [](Color c) { return c.r > 0.5f && c.g > 0.5f && c.b > 0.5f; };
    auto blue = [](Color c) { return c.b > 0.5f && c.r < 0.3f; };
    auto red = [](Color c) { return c.r > 0.5f && c.g < 0.3f; };

    const auto plain = BoxOf(*draw({}), white);
    ASSERT_GE(plain[0], 0) << "the plain label drew nothing";
    engine::TextStyle bold;
    bold.bold = true;
    const auto heavy = BoxOf(*draw(bold), white);
    EXPECT_GT(heavy[2] - heavy[0], plain[2] - plain[0]) << "a bold label is wider than its plain one";

    engine::TextStyle outlined;
    outlined.outline = 3;
    outlined.outlineColor = {0, 0, 1, 1};
    const auto framed = draw(outlined);
    const auto ring = BoxOf(*framed, blue);
    const auto inside = BoxOf(*framed, white);
    ASSERT_GE(ring[0], 0) << "no outline";
    EXPECT_EQ(inside, plain) << "the glyphs stay where the plain label has them, over the ring";
    // Side 0 compares left and right, side 1 top and bottom, since the matching far edge sits two
    // places later in the box. The ring is 3 pixels wide but 2 are asked for, as its soft
    // outermost pixels may miss the colour limit.
    for (int side = 0; side < 2; ++side) {
        EXPECT_LE(ring[side], plain[side] - 2) << side;
        EXPECT_GE(ring[side + 2], plain[side + 2] + 2) << side;
    }

    engine::TextStyle shadowed;
    shadowed.shadowX = 6;
    shadowed.shadowY = 8;
    shadowed.shadowColor = {1, 0, 0, 1};
    const auto shade = BoxOf(*draw(shadowed), red);
    ASSERT_GE(shade[0], 0) << "no shadow";
    // The right and bottom edges are compared because the shadow sticks out there; towards the
    // left and top the glyphs may lie over it. A plain right edge at 200 would put the shadow's at
    // 206.
    EXPECT_EQ(shade[2], plain[2] + 6) << "moved right by its offset";
    EXPECT_EQ(shade[3], plain[3] + 8) << "and down";

    engine::TextStyle faded = shadowed;
    faded.shadowColor.a = 0;
    EXPECT_LT(BoxOf(*draw(faded), red)[0], 0) << "a clear shadow draws nothing";
}

TEST(OffscreenFrames, DrawsRectsSpritesAndTextThenWritesAPng) {
    engine::sdl::FontChain fonts;
    engine::sdl::OffscreenFrames frames(200, 100, fonts);
    // The commands sit in different parts of a blue frame, so each pixel read below answers for
    // one of them, and (80, 10), which none covers, must still show the clear colour.
    DrawList list = Frame({0, 0, 1, 1});
    list.commands.push_back(Command(DrawCommand::Kind::Rect, 0, 0, 50, 50, {0, 1, 0, 1}));
    list.commands.push_back(Command(DrawCommand::Kind::Sprite, 100, 0, 66, 66, Color::white(), "bubble_red"));
    list.commands.push_back(Command(DrawCommand::Kind::Sprite, 0, 60, 30, 30, Color::white(), "no_such_sprite"));
    DrawCommand text = Command(DrawCommand::Kind::Text, 60, 60, 140, 40, Color::white());
    text.lines = engine::RichText::Parse("Hi <color=yellow>ok</color>", Color::white());
    text.fontPixels = 30;
    list.commands.push_back(text);
    frames.Draw(list);

    const Color green = frames.PixelAt(10, 10);
    EXPECT_GT(green.g, 0.9f);
    EXPECT_LT(green.b, 0.1f);
    const Color clear = frames.PixelAt(80, 10);
    EXPECT_GT(clear.b, 0.9f);
    const Color red = frames.PixelAt(133, 40); // the bubble's body, below its highlight
    EXPECT_GT(red.r, 0.5f);
    EXPECT_LT(red.b, 0.4f);
    const Color missing = frames.PixelAt(15, 75); // a sprite without a picture shows magenta
    EXPECT_GT(missing.r, 0.9f);
    EXPECT_GT(missing.b, 0.9f);
    int bright = 0;
    for (int y = 60; y < 100; ++y) {
        for (int x = 60; x < 200; ++x) {
            const Color c = frames.PixelAt(x, y);
            // Red and green both high fits the white run and the yellow one alike, and leaves out
            // the blue background.
            bright += c.r > 0.8f && c.g > 0.8f ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 20) << "the label drew nothing";

    // Per process: the same suite may run twice at once (shuffled with two seeds).
    const auto path =
        std::filesystem::temp_directory_path() / ("bubble_offscreen_test-" + std::to_string(::getpid()) + ".png");
    // Asserted because file_size throws when the file does not exist, which would hide the real
    // failure.
    ASSERT_TRUE(frames.SavePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    std::filesystem::remove(path);
    EXPECT_FALSE(frames.SavePng("/nonexistent-folder/x.png"));
    // The device is not present on all systems, so this part runs where it exists. Writes to it
    // fail with ENOSPC, whose text must reach the returned error.
    if (std::filesystem::exists("/dev/full")) {
        // Every write fails there: the failure, with its reason, is not hidden by the encoder.
        const engine::FileResult full = frames.SavePng("/dev/full");
        EXPECT_FALSE(full);
        EXPECT_NE(full.error.find(std::strerror(ENOSPC)), std::string::npos) << full.error;
    }
}

TEST(OffscreenFrames, AFailedPictureLeavesTheFileThatWasThereAndNoScratchFile) {
    engine::sdl::FontChain fonts;
    engine::sdl::OffscreenFrames frames(20, 10, fonts);
    frames.Draw(Frame({0, 0, 1, 1}));
    engine::FaultyFileSystem disk;
    // From here to the end of the test SavePng works on the faulty disk. Setup and checks go
    // through Inner() instead, so they do not use up the failure meant for the save.
    engine::ScopedFileSystemOverride use(disk);
    const std::string before = "the picture from before";
    ASSERT_TRUE(disk.Inner().CreateDirectories("/shots"));
    ASSERT_TRUE(disk.Inner().WriteAll("/shots/board.png",
                                      std::span(reinterpret_cast<const std::uint8_t*>(before.data()), before.size())));
    // A listing that fails becomes an empty list, which then differs from the expected names and
    // fails the comparison.
    const auto names = [&] { return disk.Inner().ListDirectory("/shots").value_or(std::vector<std::string>{}); };
    // These are the two steps of a save that goes through a scratch file: filling it, then
    // renaming it over the target. Either one failing must leave the old bytes in place.
    for (const auto op : {engine::FaultyFileSystem::Op::Write, engine::FaultyFileSystem::Op::Rename}) {
        SCOPED_TRACE(op == engine::FaultyFileSystem::Op::Write ? "a failed write" : "a failed rename");
        disk.FailNext(op);
        EXPECT_FALSE(frames.SavePng("/shots/board.png"));
        const auto kept = disk.Inner().ReadAll("/shots/board.png");
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(std::string(kept->begin(), kept->end()), before);
        // The failure is armed again for a name that did not exist before. Here there is no old
        // picture to keep, so the folder must still list board.png alone.
        disk.FailNext(op);
        EXPECT_FALSE(frames.SavePng("/shots/new.png"));
        EXPECT_EQ(names(), std::vector<std::string>{"board.png"}) << "an empty or cut picture was left";
    }
    // A kill in the middle of the write cuts the scratch file, never the picture.
    disk.CrashAfter(10);
    EXPECT_FALSE(frames.SavePng("/shots/board.png"));
    // The disk has to come back up before its contents are read. The same save then succeeds,
    // which shows that the cut scratch file does not block a later one.
    disk.Reboot();
    EXPECT_EQ(disk.Inner().ReadAll("/shots/board.png"), std::optional(engine::Bytes(before.begin(), before.end())));
    ASSERT_TRUE(frames.SavePng("/shots/board.png"));
    EXPECT_NE(disk.Inner().ReadAll("/shots/board.png"), std::optional(engine::Bytes(before.begin(), before.end())));
}

TEST(OffscreenFrames, AScreenshotAndItsListAreReplacedTogetherOrNotAtAll) {
    engine::sdl::FontChain fonts;
    engine::sdl::OffscreenFrames frames(20, 10, fonts);
    frames.Draw(Frame({0, 0, 1, 1}));
    engine::Bytes png;
    // Encoded once up front, so the cases write identical bytes and the final contents can be
    // compared exactly.
    ASSERT_TRUE(frames.EncodePng(png));
    const auto bytes = [](std::string_view text) { return engine::Bytes(text.begin(), text.end()); };
    const engine::Bytes list = bytes("{\"bubbles\":[]}\n");
    using Op = engine::FaultyFileSystem::Op;
    struct Case {
        const char* name;
        Op op;
        const char* fragment; ///< the path of the operation that fails
        const char* failed;   ///< the file the failure names
    };
    // Two plain renames in a row would pass one of the rename cases and fail the other: whichever
    // came second would leave the first file already new. Having both cases checks the pair in
    // either order. The fragments keep the scratch files apart, as "board.png.partial-" does not
    // occur in "board.png.json.partial-".
    const Case cases[] = {
        {"the picture's write", Op::Write, "board.png.partial-", "/shots/board.png: "},
        {"the list's write", Op::Write, "board.png.json.partial-", "/shots/board.png.json: "},
        {"the list's rename", Op::Rename, "board.png.json", "/shots/board.png.json: "},
        {"the picture's rename", Op::Rename, "board.png.partial-", "/shots/board.png: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new disk per case keeps files and armed failures from carrying over. It is declared
        // before the override so that the override is undone first when the scope ends.
        engine::FaultyFileSystem disk;
        engine::ScopedFileSystemOverride use(disk);
        ASSERT_TRUE(disk.Inner().CreateDirectories("/shots"));
        ASSERT_TRUE(disk.Inner().WriteAll("/shots/board.png", bytes("the picture from before")));
        ASSERT_TRUE(disk.Inner().WriteAll("/shots/board.png.json", bytes("the list from before")));
        disk.FailNext(c.op, 1, c.fragment);

        const engine::FileResult written =
            engine::sdl::WritePictureAndListing("/shots/board.png", png, "/shots/board.png.json", list);

        EXPECT_FALSE(written);
        // Searching backwards from position 0 can match at the very start alone, so this tests
        // that the error begins with the path of the failing file.
        EXPECT_EQ(written.error.rfind(c.failed, 0), 0u) << written.error;
        EXPECT_EQ(disk.Inner().ReadAll("/shots/board.png"), bytes("the picture from before"));
        EXPECT_EQ(disk.Inner().ReadAll("/shots/board.png.json"), bytes("the list from before"));
        EXPECT_EQ(disk.Inner().ListDirectory("/shots"), (std::vector<std::string>{"board.png", "board.png.json"}))
            << "a scratch file was left";
        // The same call with no failure armed must replace both files, so a failed attempt leaves
        // nothing behind that stops the next one.
        ASSERT_TRUE(engine::sdl::WritePictureAndListing("/shots/board.png", png, "/shots/board.png.json", list));
        EXPECT_EQ(disk.Inner().ReadAll("/shots/board.png"), png);
        EXPECT_EQ(disk.Inner().ReadAll("/shots/board.png.json"), list);
    }
}

TEST(OffscreenFrames, APictureKeepsItsLookWhenScaledOnceAndAnOpaqueOneCoversWhatIsUnder) {
    engine::sdl::FontChain fonts;
    engine::sdl::OffscreenFrames frames(200, 100, fonts);
    DrawList list = Frame({0, 0, 1, 1});
    // An opaque backdrop shrunk to half its size, over green and over red; the same faded and
    // tinted; a bubble with clear corners.
    list.commands.push_back(Command(DrawCommand::Kind::Rect, 0, 0, 100, 100, {0, 1, 0, 1}));
    // The two backgrounds lie 100 pixels apart, as do the backdrop copies placed on them. A pixel
    // at (x, y) and its partner at (x + 100, y) therefore show the same spot of the picture over
    // green and over red.
    list.commands.push_back(Command(DrawCommand::Kind::Rect, 100, 0, 100, 100, {1, 0, 0, 1}));
    list.commands.push_back(Command(DrawCommand::Kind::Sprite, 5, 5, 45, 80, Color::white(), "map_backdrop"));
    list.commands.push_back(Command(DrawCommand::Kind::Sprite, 105, 5, 45, 80, Color::white(), "map_backdrop"));
    list.commands.push_back(Command(DrawCommand::Kind::Sprite, 55, 5, 40, 80, {1, 1, 1, 0.5f}, "map_backdrop"));
    list.commands.push_back(Command(DrawCommand::Kind::Sprite, 155, 5, 40, 80, {1, 1, 1, 0.5f}, "map_backdrop"));
    list.commands.push_back(Command(DrawCommand::Kind::Sprite, 150, 60, 40, 40, Color::white(), "bubble_red"));
    list.commands.push_back(Command(DrawCommand::Kind::Sprite, 55, 88, 40, 10, {1, 0, 0, 1}, "map_backdrop"));
    auto pixels = [&] {
        // Row by row, so the same index means the same pixel in both frames.
        std::vector<Color> all;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
                all.push_back(frames.PixelAt(x, y));
            }
        }
        return all;
    };
    // Allows 3 steps of 255 per channel for rounding and scaling differences. Alpha is not
    // compared.
    auto near = [](const Color& a, const Color& b) {
        return std::abs(a.r - b.r) <= 3 / 255.0f && std::abs(a.g - b.g) <= 3 / 255.0f &&
               std::abs(a.b - b.b) <= 3 / 255.0f;
    };
    frames.Draw(list);
    const std::vector<Color> first = pixels();
    // The second frame draws the sizes from scaled copies: it looks as the first.
    frames.Draw(list);
    const std::vector<Color> second = pixels();
    int apart = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        apart += near(first[i], second[i]) ? 0 : 1;
    }
    EXPECT_EQ(apart, 0);

    // Samples a grid inside the opaque copy at 5..50 by 5..85. If the backdrop let anything
    // through, green and red would pull the partners apart.
    for (int y = 5; y < 85; y += 7) {
        for (int x = 5; x < 50; x += 5) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            EXPECT_TRUE(near(frames.PixelAt(x, y), frames.PixelAt(x + 100, y))) << "nothing shows through";
        }
    }
    // At half alpha the picture's own share is the same on both sides and cancels out, leaving
    // half the difference in the green beneath: about 0.5, well above the 0.3 asked for.
    const Color onGreen = frames.PixelAt(75, 45);
    const Color onRed = frames.PixelAt(175, 45);
    EXPECT_GT(onGreen.g - onRed.g, 0.3f) << "a faded copy still lets what is under show";
    // The copy covers x from 5 up to but not including 50, so 4 and 50 are the columns just
    // outside it and must still be pure green.
    EXPECT_LT(frames.PixelAt(4, 45).r, 0.1f) << "the copy keeps to its rectangle";
    EXPECT_GT(frames.PixelAt(50, 45).g, 0.9f);
    // This strip is tinted {1, 0, 0}, which multiplies the picture's green and blue down to zero.
    const Color tinted = frames.PixelAt(75, 93);
    EXPECT_LT(tinted.g, 0.05f) << "an opaque picture is still tinted";
    EXPECT_LT(tinted.b, 0.05f);
    // Row 98 lies below the faded backdrop, which ends at 85, so here the bubble's corner has just
    // the red rectangle under it.
    const Color corner = frames.PixelAt(151, 98);
    EXPECT_GT(corner.r, 0.9f);
    EXPECT_LT(corner.g, 0.1f) << "a bubble's clear corner shows the red under it";
}

TEST(OffscreenFrames, ASpotlightDarkensAllButItsCircle) {
    engine::sdl::FontChain fonts;
    engine::sdl::OffscreenFrames frames(200, 100, fonts);
    DrawList list = Frame({1, 1, 1, 1});
    // Black at 0.75 over white leaves 0.25, hence the limit of 0.3 for veiled pixels.
    DrawCommand veil = Command(DrawCommand::Kind::Rect, 0, 0, 200, 100, {0, 0, 0, 0.75f});
    // Centre (150, 40), radius 20. The points read below lie 17 and 16 pixels from the centre,
    // inside, and 23 pixels from it, outside.
    veil.spotlight = engine::Spotlight{150, 40, 20};
    list.commands.push_back(veil);
    frames.Draw(list);
    EXPECT_GT(frames.PixelAt(150, 40).r, 0.95f) << "the centre is clear";
    EXPECT_GT(frames.PixelAt(150, 57).r, 0.95f) << "inside the radius";
    EXPECT_GT(frames.PixelAt(134, 40).r, 0.95f);
    EXPECT_LT(frames.PixelAt(150, 63).r, 0.3f) << "just outside it";
    EXPECT_LT(frames.PixelAt(20, 20).r, 0.3f);
    EXPECT_LT(frames.PixelAt(199, 99).r, 0.3f);
}

TEST(FontChain, EachScriptFindsAFontThatDrawsIt) {
    engine::sdl::FontChain fonts;
    struct Case {
        const char* text;
        std::size_t font; // index in DefaultFiles()
    } cases[] = {
        {"Hello", 0},      {"Привет", 0},   {"Tiếng Việt", 0}, {"สวัสดี", 1},
        {"안녕하세요", 2}, {"繁體中文", 2}, {"ひらがな", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto segments = fonts.Split(c.text, 32);
        // A single segment means one font covers the whole word, with no character falling through
        // to a later font.
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0].font, c.font);
        EXPECT_EQ(segments[0].text, c.text);
    }
    // Digits and spaces stay with the Latin font, so the split falls right before the first Thai
    // letter and the space ends the first segment.
    const auto mixed = fonts.Split("Lv 3 ด่าน", 32);
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].text, "Lv 3 ");
    EXPECT_EQ(mixed[1].font, 1u);
    // The byte 0xff cannot occur in UTF-8. U+FFFD is encoded as EF BF BD, so the last byte tells
    // that the replacement took place.
    EXPECT_EQ(fonts.Split("a\xff", 32).back().text.back(), '\xbd') << "a bad byte becomes U+FFFD";
}

TEST(FontChain, MissingNamesTheCharactersNoFontHas) {
    engine::sdl::FontChain latinOnly({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
    // Thai and an unassigned character are not in the Latin font; each is named once.
    EXPECT_EQ(latinOnly.Missing("ok \u0e14\u0e14 \u0378", 32), (std::vector<std::uint32_t>{0x0e14, 0x0378}));
    EXPECT_FALSE(latinOnly.FontOf(0x0e14, 32).has_value());
    EXPECT_EQ(latinOnly.FontOf('a', 32), 0u);
    engine::sdl::FontChain fonts;
    // The default chain covers the Thai letter that the Latin font lacks, while the unassigned
    // character is still reported.
    EXPECT_TRUE(fonts.Missing("ok \u0e14\u0e14 漢字", 32).empty());
    EXPECT_EQ(fonts.Missing("\u0378", 32), (std::vector<std::uint32_t>{0x0378}));
}

TEST(FontChain, AMissingFontIsAnErrorNamingIt) {
    try {
        // The first path is the one the test above loads, so the error has to name the second and
        // not simply the head of the list. Catching by hand gives access to the message.
        engine::sdl::FontChain fonts({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/no/such/font.ttf"});
        FAIL() << "no error";
    } catch (const engine::sdl::FontError& error) {
        EXPECT_NE(std::string(error.what()).find("/no/such/font.ttf"), std::string::npos) << error.what();
    }
}

} // namespace

namespace {

/// A world mesh drawn through Graphics this frame reaches the picture with its material's picture
/// laid on, repeated once per whole step of u.
TEST(OffscreenFrames, AWorldMeshRepeatsItsPictureAlongU) {
    engine::ScopedTempDataDir folder;
    // The picture is saved as Art/stripe.png under the folder that becomes the resources path, and
    // the material below finds it by the bare name "stripe".
    std::filesystem::create_directories(folder.Path() / "Art");
    engine::sdl::FontChain fonts;
    {
        // The picture: red on the left half, blue on the right.
        engine::sdl::OffscreenFrames stripe(8, 8, fonts);
        DrawList picture;
        picture.width = 8;
        picture.height = 8;
        picture.commands.push_back(Command(DrawCommand::Kind::Rect, 0, 0, 4, 8, {1, 0, 0, 1}));
        picture.commands.push_back(Command(DrawCommand::Kind::Rect, 4, 0, 4, 8, {0, 0, 1, 1}));
        stripe.Draw(picture);
        ASSERT_TRUE(stripe.SavePng(folder.Path() / "Art" / "stripe.png"));
    }
    engine::Application::SetResourcesPath(folder.Path());

    engine::Engine engine;
    engine.Step();
    // Drops whatever was drawn up to now, so the list built below holds this mesh alone.
    engine::Graphics::ClearDrawn();
    engine::Material material("LineShader.shader");
    material.SetTexture("_MainTex", "stripe");
    engine::Mesh mesh;
    mesh.vertices = {{-4, -1, 0}, {4, -1, 0}, {-4, 1, 0}, {4, 1, 0}};
    // Both triangles share the diagonal from corner 0 to corner 3 and together fill the quad.
    mesh.triangles = {0, 1, 3, 3, 2, 0};
    // u runs from 0 to 2 over 8 units, so one repeat takes 4 units, or 80 pixels at 20 pixels a
    // unit.
    mesh.uv = {{0, 0}, {2, 0}, {0, 1}, {2, 1}};
    engine::Graphics::DrawMesh(mesh, engine::Matrix4x4::Identity(), &material, 0);

    // No camera: 5 units up and down, so 20 pixels a unit on 200 x 200; the quad spans x 20..180.
    const DrawList list = engine::SceneDrawer::Build(200, 200);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::Mesh);
    EXPECT_EQ(list.commands[0].sprite, "stripe");
    EXPECT_FLOAT_EQ(list.commands[0].width, 160);

    engine::sdl::OffscreenFrames frames(200, 200, fonts);
    frames.Draw(list);
    // Repeats start at x 20 and 100, each 40 pixels of red and then 40 of blue. The columns read
    // here and below lie 10 pixels inside their stripes, away from blurred borders.
    for (int x : {30, 110}) { // the first quarter of each repeat: red
        EXPECT_GT(frames.PixelAt(x, 100).r, 0.8f) << x;
        EXPECT_LT(frames.PixelAt(x, 100).b, 0.2f) << x;
    }
    for (int x : {90, 170}) { // the last quarter: blue
        EXPECT_GT(frames.PixelAt(x, 100).b, 0.8f) << x;
    }
    EXPECT_LT(frames.PixelAt(100, 40).r + frames.PixelAt(100, 40).b, 0.1f); // outside the quad

    // The next frame draws nothing it was not given again.
    engine.Step();
    EXPECT_TRUE(engine::SceneDrawer::Build(200, 200).commands.empty());
    // Set through a static call, the path would outlast this test, so it is cleared before the
    // temporary folder goes out of scope.
    engine::Application::SetResourcesPath({});
}

} // namespace
