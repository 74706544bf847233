// Looks read off the drawn pixels of the gallery's windows and map at the shipped screen sizes: texts
// laid over pictures are edged so that they read against whatever lies behind them, and a banner's
// words keep clear of its rounded ends.
#include "ScreenShapes.h"
#include "app/WindowGallery.h"
#include "engine/core/ResetRegistry.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/FontChain.h"
#include "engine/sdl/OffscreenFrames.h"
#include "engine/ui/Text.h"
#include "store/game/IconButtonGrid.h"
#include "store/game/PiggyBankManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace game::app::test {
namespace {

/// Where the object's own graphic is drawn, in the picture's pixels (origin top-left); empty when it
/// draws nothing.
std::optional<engine::Rect> DrawnRect(const engine::SceneObject& object, ScreenShape size) {
    for (const auto& graphic : engine::SceneDrawer::LayoutUi(size.width, size.height)) {
        if (const engine::Behaviour* b = graphic.graphic.Get(); b != nullptr && b->gameObject() == &object) {
            engine::Rect r = graphic.screenRect; // laid out y up
            r.y = static_cast<float>(size.height) - r.y - r.height;
            return r;
        }
    }
    return std::nullopt;
}

/// Relative luminance of an sRGB colour, for contrast ratios.
float Luminance(engine::Color c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
float Contrast(engine::Color a, engine::Color b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct Edging {
    int glyphPixels = 0; ///< pixels drawn in the text's own colour
    int edged = 0;       ///< of them, those with a pixel of contrast 3 or more near them
};

/// How the text's pixels in its drawn rect stand against their surroundings: a glyph pixel is edged
/// when a pixel within `reach` has a contrast ratio of at least 3 to it (large text, readable).
Edging EdgingOf(const engine::sdl::OffscreenFrames& frames, const engine::Rect& rect, engine::Color colour) {
    constexpr int Reach = 6;
    auto near = [&colour](engine::Color p) {
        return std::abs(p.r - colour.r) < 0.06f && std::abs(p.g - colour.g) < 0.06f && std::abs(p.b - colour.b) < 0.06f;
    };
    Edging edging;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
            const engine::Color p = frames.PixelAt(x, y);
            if (!near(p)) {
                continue;
            }
            ++edging.glyphPixels;
            bool edged = false;
            for (int dy = -Reach; dy <= Reach && !edged; ++dy) {
                for (int dx = -Reach; dx <= Reach && !edged; ++dx) {
                    edged = Contrast(p, frames.PixelAt(x + dx, y + dy)) >= 3;
                }
            }
            edging.edged += edged ? 1 : 0;
        }
    }
    return edging;
}

// Labels over the map's picture: the play button's hard and super-hard labels (levels 20 and 50 next)
// and the piggy bank's count and FULL over its pig, each edged all round at every size.
TEST(LooksDrawn, TextsOverTheMapAreEdgedToReadAgainstThePicture) {
    const struct {
        int topLevel;
        bool inBar; ///< the path is below the map's side buttons, else below the map's root
        const char* path;
        int piggyContent;
    } cases[] = {
        {19, false, "PlayButton/HardText", 0},
        {49, false, "PlayButton/SuperHardText", 0},
        {19, true, "PiggyBank/Count", 1200},
        {19, true, "PiggyBank/Full", PiggyBankManager::GOLD4000},
    };
    engine::sdl::FontChain fonts;
    for (const auto& c : cases) {
        engine::ResetRegistry::ResetAll(); // the game before is gone; this one starts afresh
        WindowGallery gallery(c.topLevel);
        ASSERT_TRUE(gallery.Ready());
        for (const ScreenShape size : ScreenShapes) {
            SCOPED_TRACE(std::string(c.path) + " at " + ShapeText(size));
            std::string error;
            const engine::SceneObject* map =
                gallery.Show(*WindowGallery::Find("LevelMap"), size.width, size.height, error);
            ASSERT_NE(map, nullptr) << error;
            auto* bar = map->GetComponentInChildren<IconButtonGrid>();
            ASSERT_NE(bar, nullptr) << "the map shows no side buttons";
            PiggyBankManager::Instance().SetGoldCount(c.piggyContent);
            bar->SetPiggyBank();
            const engine::SceneObject* label = At(c.inBar ? *bar->gameObject() : *map, c.path);
            ASSERT_NE(label, nullptr) << "no " << c.path;
            ASSERT_TRUE(label->activeInHierarchy()) << c.path << " is not shown";
            const std::optional<engine::Rect> rect = DrawnRect(*label, size);
            ASSERT_TRUE(rect) << c.path << " is not drawn";
            engine::sdl::OffscreenFrames frames(size.width, size.height, fonts);
            frames.Draw(engine::SceneDrawer::Build(size.width, size.height));
            const Edging edging = EdgingOf(frames, *rect, label->GetComponent<engine::Text>()->color);
            ASSERT_GT(edging.glyphPixels, 50) << "the text's colour is not drawn in " << c.path;
            EXPECT_GE(edging.edged, edging.glyphPixels * 95 / 100)
                << edging.edged << " of " << edging.glyphPixels << " glyph pixels stand out from what is around them";
        }
        gallery.CloseAll();
    }
}

// The coin victory's "Congratulations!" banner: its white words keep a tenth of the banner's width
// clear at either end.
TEST(LooksDrawn, TheCongratulationBannersWordsKeepClearOfItsEnds) {
    WindowGallery gallery;
    ASSERT_TRUE(gallery.Ready());
    engine::sdl::FontChain fonts;
    for (const ScreenShape size : ScreenShapes) {
        SCOPED_TRACE(ShapeText(size));
        std::string error;
        const engine::SceneObject* root =
            gallery.Show(*WindowGallery::Find("UI-CoinVictoryDialog"), size.width, size.height, error);
        ASSERT_NE(root, nullptr) << error;
        const engine::SceneObject* banner = At(*root, "Panel/Congratulations");
        ASSERT_NE(banner, nullptr);
        const std::optional<engine::Rect> rect = DrawnRect(*banner, size);
        ASSERT_TRUE(rect);
        engine::sdl::OffscreenFrames frames(size.width, size.height, fonts);
        frames.Draw(engine::SceneDrawer::Build(size.width, size.height));
        int first = -1;
        int last = -1;
        for (int x = static_cast<int>(rect->x); x < static_cast<int>(rect->x + rect->width); ++x) {
            for (int y = static_cast<int>(rect->y); y < static_cast<int>(rect->y + rect->height); ++y) {
                const engine::Color p = frames.PixelAt(x, y);
                if (p.r > 0.92f && p.g > 0.92f && p.b > 0.92f) { // the words; the rim is cream, the ribbon gold
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        }
        ASSERT_GE(first, 0) << "no words drawn on the banner";
        const float clear = rect->width / 10;
        EXPECT_GE(static_cast<float>(first) - rect->x, clear) << "the words start at " << first;
        EXPECT_GE(rect->x + rect->width - static_cast<float>(last + 1), clear) << "the words end at " << last;
    }
    gallery.CloseAll();
}

} // namespace
} // namespace game::app::test
