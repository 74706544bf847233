/*
 * Derives the layout of the playfield from the screen's pixels and density: layer numbers, row
 * counts, world size and the scales between canvas and world. Compute builds a Geometry without
 * touching shared state. Configure stores one for the process, and Current computes it from the
 * application's screen if none is stored yet. The conversion methods read fields that Compute
 * fills, and Compute itself calls them towards its end, so the order of its assignments matters.
 */
#include "game/field/board/BubbleScreen.h"

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "game/foundation/common/QuenmarkLog.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>

namespace game {

namespace {

// The layer numbers the project's engine settings assign; only the names are fixed.
int ProjectLayer(std::string_view name) {
    if (name == "Default") {
        return 0;
    }
    if (name == "Ignore Raycast") {
        return 2;
    }
    if (name == "Air") {
        return 8;
    }
    // Marks a name the project's settings do not know.
    return -1;
}

int ProjectSortingLayer(std::string_view name) {
    if (name == "Default") {
        return 0;
    }
    if (name == "UI") {
        return 1;
    }
    return -1;
}

struct RowCounts {
    float layout;
    int visible;
    float bottom;
};

// Rows by screen shape: f is the screen height in ninths of its width (16 for 9:16); each bound
// is exclusive.
RowCounts RowsFor(float f) {
    if (f < 17.0f) {
        return {9, 9, 1.2f};
    }
    if (f < 18.0f) {
        return {10, 10, 0.8f};
    }
    if (f < 19.0f) {
        return {11, 11, 0.6f};
    }
    if (f < 20.0f) {
        return {12, 12, 0.4f};
    }
    return {12, 12, 0.0f};
}

// Stays empty until Configure or the first call of Current.
std::optional<BubbleScreen::Geometry>& Process() {
    static engine::ProcessState<std::optional<BubbleScreen::Geometry>> geometry{"game::BubbleScreen::Geometry"};
    return *geometry;
}

} // namespace

float BubbleScreen::Geometry::Dp2CanvasDimension(float dp) const noexcept {
    // Rounds to whole pixels before scaling. At density 3, 60 dp are 180 pixels, which on a screen
    // 1080 wide is one sixth of the canvas width.
    const int n = static_cast<int>(Density * dp + 0.5f);
    if (PadDevice) {
        return CanvasHeight * static_cast<float>(n) / static_cast<float>(ScreenHeight);
    }
    return CanvasWidth * static_cast<float>(n) / static_cast<float>(ScreenWidth);
}

float BubbleScreen::Geometry::CanvasDimension2PhysicSize(float dimension) const noexcept {
    // A pad is fitted by height and other screens by width, so each takes its scale from the side
    // that is fixed.
    return PadDevice ? dimension * DesignPlaygroundHeight / CanvasHeight : dimension * PlaygroundWidth / CanvasWidth;
}

float BubbleScreen::Geometry::PhysicSize2Dimension(float dimension) const noexcept {
    // Divides by the very ratio CanvasDimension2PhysicSize multiplies by; change the two together
    // or they stop being inverses.
    return PadDevice ? dimension / (DesignPlaygroundHeight / CanvasHeight)
                     : dimension / (PlaygroundWidth / CanvasWidth);
}

engine::Vector2 BubbleScreen::Geometry::GetCanvasSize() const noexcept {
    if (PadDevice) {
        return {ActualRatio * CanvasHeight, CanvasHeight};
    }
    return {CanvasWidth, CanvasWidth / ActualRatio};
}

BubbleScreen::Geometry BubbleScreen::Compute(const ScreenFacts& facts) {
    Geometry g;
    // Lookups supplied with the facts win; an empty function falls back to the project's fixed
    // numbers.
    const auto layer = facts.layerByName ? facts.layerByName : std::function<int(std::string_view)>(ProjectLayer);
    const auto sorting =
        facts.sortingLayerByName ? facts.sortingLayerByName : std::function<int(std::string_view)>(ProjectSortingLayer);
    g.LayerIgnoreRaycast = layer("Ignore Raycast");
    g.LayerDefault = layer("Default");
    g.LayerAir = layer("Air");
    g.LayerIdUI = sorting("UI");
    g.LayerIDDefault = sorting("Default");

    g.PlaygroundWidth = 11 * BubbleTargetSize;
    g.DesignPlaygroundHeight = g.PlaygroundWidth / DesignRatio;

    // A screen without pixels is a configuration fault; treat it as the design shape rather than
    // dividing by zero.
    g.ScreenWidth = facts.width > 0 ? facts.width : 1080;
    g.ScreenHeight = facts.height > 0 ? facts.height : 1920;
    g.ResolutionWidth = facts.resolutionWidth;
    g.ResolutionHeight = facts.resolutionHeight;
    const float width = static_cast<float>(g.ScreenWidth);
    const float height = static_cast<float>(g.ScreenHeight);
    g.ActualRatio = width / height;
    // A pad here is any screen wider in shape than the design; one of exactly the design ratio is
    // not.
    g.PadDevice = g.ActualRatio > DesignRatio;
    // A dp is one pixel at 160 dpi, so 480 dpi gives a density of 3.
    g.Density = facts.dpi / 160.0f;

    // A 1080 by 1920 screen gives 1920 / 120 = 16, so 9 rows; 1080 by 2340 gives 19.5, so 12 rows
    // with a bottom of 0.4.
    const RowCounts rows = RowsFor(height / (width / 9.0f));
    g.LayoutLines = rows.layout;
    g.VisibleLines = rows.visible;
    g.UIBottomLines = rows.bottom;

    // A pad keeps the design height and shows extra world beside the playground. Other screens
    // keep the playground's width and take their height from the screen's shape.
    if (g.PadDevice) {
        g.PhysicHeight = g.PlaygroundWidth / DesignRatio;
        g.PhysicWidth = g.PhysicHeight * g.ActualRatio;
    } else {
        g.PhysicWidth = g.PlaygroundWidth;
        g.PhysicHeight = g.PlaygroundWidth / g.ActualRatio;
    }

    g.CameraSize = g.PhysicHeight * 0.5f;
    // Reads Density, PadDevice and the screen size, so it must follow their assignments. The ad
    // tablet flag is a separate fact from PadDevice and only picks the dp height.
    g.BannerHeight = g.Dp2CanvasDimension(facts.adTabletDevice ? 100.0f : 60.0f);
    g.MoveSpeed = g.PhysicHeight * 0.4f;
    // Rows of touching circles lie √3/2 of a diameter apart, about 0.866, because each bubble
    // rests in the gap between two others.
    g.BubbleVerticalOffset = BubbleTargetSize * std::sqrt(3.0f) / 2.0f;
    // Needs PadDevice and both playground sizes set above.
    g.BubbleContainerVerticalOffset = g.CanvasDimension2PhysicSize(GameHeaderSize);
    return g;
}

void BubbleScreen::Configure(const ScreenFacts& facts) { Process() = Compute(facts); }

const BubbleScreen::Geometry& BubbleScreen::Current() {
    auto& geometry = Process();
    // The first result is kept, so a later change of screen size takes effect only through
    // Configure.
    if (!geometry) {
        geometry = Compute(ApplicationScreen());
    }
    return *geometry;
}

std::string BubbleScreen::StartupLine(const Geometry& g) {
    return fmt::format("BubbleSize = {},Screen[{}x{}],Physics[{}x{}],Design[{}x{}],Resolution[{}x{}],Playground = {}",
                       BubbleTargetSize, g.ScreenWidth, g.ScreenHeight, g.PhysicWidth, g.PhysicHeight,
                       g.PlaygroundWidth, g.DesignPlaygroundHeight, g.ResolutionWidth, g.ResolutionHeight,
                       g.PlaygroundWidth);
}

void BubbleScreen::Initialize() { Quenmark::Log::I(StartupLine(Current())); }

ScreenFacts BubbleScreen::ApplicationScreen() {
    ScreenFacts facts;
    facts.width = engine::Application::screenWidth();
    facts.height = engine::Application::screenHeight();
    facts.dpi = engine::Application::screenDpi();
    // The resolution is set to the screen size here. The lookups stay unset, which makes Compute
    // use the project's numbers.
    facts.resolutionWidth = facts.width;
    facts.resolutionHeight = facts.height;
    return facts;
}

} // namespace game
