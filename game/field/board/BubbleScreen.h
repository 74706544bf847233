#pragma once

#include "engine/scene/Vector.h"

#include <functional>
#include <string>
#include <string_view>

namespace game {

/// The facts of the device screen the playfield geometry is computed from.
struct ScreenFacts {
    int width = 1080;           ///< pixels
    int height = 1920;          ///< pixels
    float dpi = 480.0f;         ///< dots per inch
    int resolutionWidth = 1080; ///< the current resolution, reported in the start-up line only
    int resolutionHeight = 1920;
    bool adTabletDevice = false; ///< the ad manager's tablet test; picks the taller banner
    /// Engine layer and sorting-layer numbers by name; empty uses the project's own layer table.
    std::function<int(std::string_view)> layerByName;
    std::function<int(std::string_view)> sortingLayerByName;
};

/// The playfield geometry, in world units, canvas units and bubble rows. It is computed once per
/// process from the screen facts at first use (the game manager's start-up calls Initialize);
/// nothing changes it afterwards. The design is a portrait field 11 bubbles wide: phones narrower
/// than 9:16 keep the width and show more rows, pads keep the design height and grow the width.
class BubbleScreen {
public:
    static constexpr float BubbleTargetSize = 0.66f; ///< bubble diameter and column pitch
    static constexpr float BubbleRadius = 0.33f;     ///< half a bubble; the right shift of odd rows
    static constexpr float DesignRatio = 0.5625f;    ///< design width / height (9:16)
    static constexpr float CanvasWidth = 1452.0f;
    static constexpr float CanvasHeight = 2581.0f;
    static constexpr float GameHeaderSize = 270.0f; ///< the top bar, canvas units
    static constexpr int HeaderLines = 0;

    /// Everything computed from one set of screen facts.
    struct Geometry {
        float PlaygroundWidth = 0;
        float DesignPlaygroundHeight = 0;
        float ActualRatio = 0;
        bool PadDevice = false;
        float Density = 0;
        float LayoutLines = 0;
        int VisibleLines = 0;
        float UIBottomLines = 0;
        float PhysicWidth = 0;
        float PhysicHeight = 0;
        float CameraSize = 0;
        float BannerHeight = 0;
        float MoveSpeed = 0;
        float BubbleVerticalOffset = 0;
        float BubbleContainerVerticalOffset = 0;
        int LayerIgnoreRaycast = 0;
        int LayerDefault = 0;
        int LayerAir = 0;
        int LayerIdUI = 0;
        int LayerIDDefault = 0;
        int ScreenWidth = 0;
        int ScreenHeight = 0;
        int ResolutionWidth = 0;
        int ResolutionHeight = 0;

        float Dp2CanvasDimension(float dp) const noexcept;
        float CanvasDimension2PhysicSize(float dimension) const noexcept;
        float PhysicSize2Dimension(float dimension) const noexcept;
        engine::Vector2 GetCanvasSize() const noexcept;
    };

    /// The geometry of the given screen, without touching the process-wide one.
    static Geometry Compute(const ScreenFacts& facts);

    /// The engine's screen (size and density); the ad manager's tablet test is not part of it.
    static ScreenFacts ApplicationScreen();

    /// Sets the screen the process-wide geometry is computed from and recomputes it. Without a call
    /// the first use computes it from ApplicationScreen(). The game manager's start-up calls this
    /// when it knows more of the device (the ad manager's tablet test) and then Initialize; tests
    /// call it in their set-up.
    static void Configure(const ScreenFacts& facts);

    /// Forces the one-time computation and writes the start-up line to the debug log.
    static void Initialize();

    static const Geometry& Current();

    static float PlaygroundWidth() { return Current().PlaygroundWidth; }
    static float DesignPlaygroundHeight() { return Current().DesignPlaygroundHeight; }
    static float ActualRatio() { return Current().ActualRatio; }
    static bool PadDevice() { return Current().PadDevice; }
    static float Density() { return Current().Density; }
    static float LayoutLines() { return Current().LayoutLines; }
    static int VisibleLines() { return Current().VisibleLines; }
    static float UIBottomLines() { return Current().UIBottomLines; }
    static float PhysicWidth() { return Current().PhysicWidth; }
    static float PhysicHeight() { return Current().PhysicHeight; }
    static float CameraSize() { return Current().CameraSize; }
    static float BannerHeight() { return Current().BannerHeight; }
    static float MoveSpeed() { return Current().MoveSpeed; }
    static float BubbleVerticalOffset() { return Current().BubbleVerticalOffset; }
    static float BubbleContainerVerticalOffset() { return Current().BubbleContainerVerticalOffset; }
    static int LayerIgnoreRaycast() { return Current().LayerIgnoreRaycast; }
    static int LayerDefault() { return Current().LayerDefault; }
    static int LayerAir() { return Current().LayerAir; }
    static int LayerIdUI() { return Current().LayerIdUI; }
    static int LayerIDDefault() { return Current().LayerIDDefault; }
    static float PlaygroundLeft() { return -Current().PlaygroundWidth / 2; }
    static float PlaygroundRight() { return Current().PlaygroundWidth / 2; }

    static float Dp2CanvasDimension(float dp) { return Current().Dp2CanvasDimension(dp); }
    static float CanvasDimension2PhysicSize(float dimension) { return Current().CanvasDimension2PhysicSize(dimension); }
    static float PhysicSize2Dimension(float dimension) { return Current().PhysicSize2Dimension(dimension); }
    static engine::Vector2 GetCanvasSize() { return Current().GetCanvasSize(); }

    /// The start-up line for a geometry, as Initialize writes it.
    static std::string StartupLine(const Geometry& geometry);
};

} // namespace game
