/*
 * Turns the loaded scenes into one back-to-front list of draw commands and answers the layout
 * questions that have to agree with that picture, such as which graphic a point hits or where an
 * object's pivot lands. World objects are collected by recursion and stably sorted by layer and
 * order. Canvases found on the same recursion are then laid out over them by a walker that carries
 * clip, turn and scale down the tree and restores them on the way back. That walker fills draw
 * commands, hit areas or both, depending on which output pointers are set. Queries about a single
 * object replay just its chain of parents through the same placement code. UI layout is y up while
 * draw commands are y down from the top-left corner, so y is flipped where commands are written.
 */
#include "engine/scene/SceneDrawer.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Art.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Graphics.h"
#include "engine/scene/Material.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGlyphs.h"
#include "engine/ui/TextStyles.h"
#include "engine/ui/UIMesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// The scene that survives loads goes last; because the later sorts are stable, its objects land on
// top of others with an equal layer and order. Without a running engine the list is empty and the
// callers' loops do nothing.
std::vector<Scene*> ScenesInDrawOrder() {
    std::vector<Scene*> scenes;
    if (!Engine::HasCurrent()) {
        return scenes;
    }
    auto& manager = Engine::Current().Scenes();
    scenes = manager.LoadedScenes();
    scenes.push_back(&manager.DontDestroyOnLoadScene());
    return scenes;
}

/// The label's font style and the outline and shadow beside it; `pixels` per unit of their distances.
TextStyle StyleOf(const Text& text, float pixels) {
    TextStyle style;
    style.bold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
    style.italic = text.fontStyle == FontStyle::Italic || text.fontStyle == FontStyle::BoldAndItalic;
    // A label without an object still gets its bold and italic flags, but no effects, since those
    // are components beside it.
    const SceneObject* object = text.gameObject();
    if (object == nullptr) {
        return style;
    }
    // With useGraphicAlpha the effect fades with the label: an effect alpha of 0.5 on a label
    // alpha of 0.5 gives 0.25. Without it the effect keeps its own alpha.
    auto faded = [&text](Color c, bool useGraphicAlpha) {
        c.a *= useGraphicAlpha ? text.color.a : 1.0f;
        return c;
    };
    if (auto* outline = object->GetComponent<Outline>(); outline != nullptr && outline->enabled()) {
        // The style holds a single outline width, so the larger axis wins and the sign is dropped:
        // a distance of (1, -2) at 3 pixels per unit gives 6.
        style.outline = std::max(std::abs(outline->effectDistance.x), std::abs(outline->effectDistance.y)) * pixels;
        style.outlineColor = faded(outline->effectColor, outline->useGraphicAlpha);
    }
    if (auto* shadow = object->GetComponent<Shadow>(); shadow != nullptr && shadow->enabled()) {
        // The distance is laid out y up; the screen runs y down.
        style.shadowX = shadow->effectDistance.x * pixels;
        style.shadowY = -shadow->effectDistance.y * pixels;
        style.shadowColor = faded(shadow->effectColor, shadow->useGraphicAlpha);
    }
    return style;
}

/// World units to screen pixels (origin top-left) through an orthographic view.
struct View {
    // The world point shown in the middle of the screen.
    Vector2 centre{};
    float pixelsPerUnit = 1;
    int width = 0;
    int height = 0;
    // All bits are set, so without a camera no layer is culled.
    int cullingMask = -1;

    // With an 800x600 screen, the centre at (0, 0) and 60 pixels per unit, world (1, 1) lands at
    // (460, 240): right of the middle and above it, because y is subtracted.
    Vector2 ToScreen(Vector3 world) const {
        return {(world.x - centre.x) * pixelsPerUnit + static_cast<float>(width) / 2,
                static_cast<float>(height) / 2 - (world.y - centre.y) * pixelsPerUnit};
    }
};

// The orthographic size is half the visible height, so 600 pixels at size 5 give 600 / 10 = 60
// pixels per unit. The width plays no part in the zoom; a wider screen just shows more of the
// world.
View MakeView(int width, int height) {
    View view;
    view.width = width;
    view.height = height;
    float size = 5;
    if (Camera* camera = SceneDrawer::MainCamera()) {
        const Vector3 at = camera->gameObject()->position();
        view.centre = at.xy();
        // A size of zero or less falls back to 5, which also keeps the division below from
        // dividing by zero.
        size = camera->orthographicSize > 0 ? camera->orthographicSize : size;
        view.cullingMask = camera->cullingMask;
    }
    view.pixelsPerUnit = static_cast<float>(height) / (2 * size);
    return view;
}

// A world command with its sort key: layer first, then order. Equal keys keep the order of
// collection.
struct WorldItem {
    int layer = 0;
    int order = 0;
    DrawCommand command;
};

// Visits a parent before its children, so at equal sort keys a child is drawn over its parent. An
// inactive object drops its whole subtree, canvases included.
void CollectWorld(const SceneObject& object, const View& view, std::vector<WorldItem>& items,
                  std::vector<Canvas*>& canvases) {
    if (!object.activeSelf()) {
        return;
    }
    // An enabled canvas ends the recursion: what lies below is UI and belongs to the canvas walk,
    // including further canvases nested in it. This test has to stay ahead of the culling test,
    // because CollectCanvases relies on canvases being found when all layers are culled.
    if (auto* canvas = object.GetComponent<Canvas>(); canvas != nullptr && canvas->enabled()) {
        canvases.push_back(canvas);
        return;
    }
    // Culling covers this object's own components only. The children are still visited below and
    // tested by their own layers.
    const bool culled = (view.cullingMask & LayerMask::Bit(object.layer())) == 0;
    if (!culled) {
        for (auto* renderer : object.GetComponents<SpriteRenderer>()) {
            if (!renderer->enabled() || renderer->sprite.empty() || renderer->color.a <= 0) {
                continue;
            }
            const auto size = Art::SizeOf(renderer->sprite);
            const Vector3 scale = object.lossyScale();
            // A sprite of unknown size is drawn half a world unit wide and high before scaling.
            // The scale enters as an absolute value here; its sign becomes a flip further down.
            const float w = (size ? static_cast<float>(size->width) : Art::PixelsPerUnit * 0.5f) / Art::PixelsPerUnit *
                            std::abs(scale.x) * view.pixelsPerUnit;
            const float h = (size ? static_cast<float>(size->height) : Art::PixelsPerUnit * 0.5f) / Art::PixelsPerUnit *
                            std::abs(scale.y) * view.pixelsPerUnit;
            const Vector2 at = view.ToScreen(object.position());
            WorldItem item;
            item.layer = SceneDrawer::SortingLayerOrder(renderer->sortingLayerName);
            item.order = renderer->sortingOrder;
            DrawCommand& c = item.command;
            c.kind = DrawCommand::Kind::Sprite;
            c.sprite = renderer->sprite;
            c.x = at.x - w / 2;
            c.y = at.y - h / 2;
            c.width = w;
            c.height = h;
            c.rotation = -object.rotationZ();
            c.color = renderer->color;
            // A negative scale mirrors the picture just as the flag does, so the two cancel out:
            // flipX together with a scale of -1 is drawn unflipped.
            c.flipX = renderer->flipX != (scale.x < 0);
            c.flipY = renderer->flipY != (scale.y < 0);
            c.source = renderer->InstanceId();
            items.push_back(std::move(item));
        }
        for (auto* system : object.GetComponents<ParticleSystem>()) {
            if (!system->enabled()) {
                continue;
            }
            // Each particle becomes its own square command, centred on its world position. They
            // share the system's order, so the stable sort keeps them in the order of the particle
            // list, later ones on top.
            for (const Particle& particle : system->particles()) {
                const float size = system->CurrentSize(particle) * view.pixelsPerUnit;
                const Color color = system->CurrentColor(particle);
                if (size <= 0 || color.a <= 0) {
                    continue;
                }
                const Vector2 at = view.ToScreen(system->WorldPosition(particle));
                WorldItem item;
                item.layer = 0;
                item.order = system->sortingOrder;
                DrawCommand& c = item.command;
                c.kind = DrawCommand::Kind::Sprite;
                c.sprite = system->sprite;
                c.x = at.x - size / 2;
                c.y = at.y - size / 2;
                c.width = size;
                c.height = size;
                c.color = color;
                c.additive = system->blend == ParticleBlend::Additive;
                c.source = system->InstanceId();
                items.push_back(std::move(item));
            }
        }
        if (auto* text = object.GetComponent<Text>(); text != nullptr && text->enabled() && !text->text.empty()) {
            // A world label counts its font size in hundredths of a world unit: size 50 at 60
            // pixels per unit is 30 pixels high.
            const float pixels = static_cast<float>(text->fontSize) / 100.0f * view.pixelsPerUnit;
            const Vector2 at = view.ToScreen(object.position());
            WorldItem item;
            item.layer = 0;
            item.order = 0;
            DrawCommand& c = item.command;
            c.kind = DrawCommand::Kind::Text;
            c.lines = RichText::Parse(text->text, text->color, text->richText);
            c.fontPixels = pixels;
            // The box is eight font heights wide and one high, centred on the object; with centred
            // alignment the text spreads evenly from that point.
            c.x = at.x - pixels * 4;
            c.y = at.y - pixels / 2;
            c.width = pixels * 8;
            c.height = pixels;
            // The label's colour is handed to the parser for the lines, so the command itself
            // stays white and does not tint them a second time.
            c.color = Color::white();
            c.alignment = TextAnchor::MiddleCenter;
            // Effect distances use the same hundredths of a unit as the font size, so outline and
            // shadow keep their proportion to the letters.
            c.style = StyleOf(*text, view.pixelsPerUnit / 100.0f);
            c.source = text->InstanceId();
            items.push_back(std::move(item));
        }
    }
    for (const auto& child : object.children()) {
        CollectWorld(*child, view, items, canvases);
    }
}

/// The meshes drawn this frame through Graphics, in the world under the sprites of their layer
/// (they are drawn just before the transparent queue). A material's "_MainTex" is laid on.
void WorldMeshes(const View& view, std::vector<WorldItem>& items) {
    for (const Graphics::Draw& draw : Graphics::FrameDraws()) {
        if ((view.cullingMask & LayerMask::Bit(draw.layer)) == 0 || draw.vertices.empty()) {
            continue;
        }
        WorldItem item;
        item.layer = 0;
        // The lowest possible order puts meshes beneath the other items of layer 0, although they
        // are collected after them.
        item.order = std::numeric_limits<int>::min();
        DrawCommand& c = item.command;
        c.kind = DrawCommand::Kind::Mesh;
        if (draw.material != nullptr) {
            c.sprite = draw.material->GetTexture("_MainTex").value_or("");
        }
        const auto& triangles = draw.triangles;
        // The bounds start inside out, so the first vertex sets all four edges whatever its
        // coordinates are.
        float x0 = std::numeric_limits<float>::max();
        float y0 = x0;
        float x1 = -x0;
        float y1 = -x0;
        // Written as t + 3 <= size so that one or two leftover indices are ignored: seven indices
        // give two triangles.
        for (std::size_t t = 0; t + 3 <= triangles.size(); t += 3) {
            bool whole = true;
            // One index out of range drops the whole triangle. Dropping just the vertex would
            // shift the groups of three in the flat list and garble the triangles after it.
            for (std::size_t k = t; k < t + 3; ++k) {
                whole = whole && triangles[k] >= 0 && static_cast<std::size_t>(triangles[k]) < draw.vertices.size();
            }
            if (!whole) {
                continue;
            }
            for (std::size_t k = t; k < t + 3; ++k) {
                const auto i = static_cast<std::size_t>(triangles[k]);
                const Vector2 at = view.ToScreen(draw.vertices[i]);
                // A vertex beyond the end of the uv list takes the texture coordinate (0, 0).
                const Vector2 uv = i < draw.uv.size() ? draw.uv[i] : Vector2{};
                c.triangles.push_back({at.x, at.y, Color::white(), uv.x, uv.y});
                x0 = std::min(x0, at.x);
                y0 = std::min(y0, at.y);
                x1 = std::max(x1, at.x);
                y1 = std::max(y1, at.y);
            }
        }
        if (c.triangles.empty()) {
            continue;
        }
        // The command's box is the bounding box of the vertices that were kept, already in y-down
        // pixels.
        c.x = x0;
        c.y = y0;
        c.width = x1 - x0;
        c.height = y1 - y0;
        items.push_back(std::move(item));
    }
}

/// An enabled canvas group on `object` fades what lies under it and can stop its taps.
void ApplyCanvasGroup(const SceneObject& object, float& alpha, bool& blocks, bool& interactable) {
    if (auto* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->enabled()) {
        // Alpha multiplies down the tree, so two nested groups of 0.5 leave 0.25. The two flags
        // can only go from true to false: a group further down cannot switch back on what one
        // above has switched off.
        alpha *= group->alpha;
        blocks = blocks && group->blocksRaycasts;
        interactable = interactable && group->interactable;
    }
}

/// The turn of the objects above (their z rotations about their pivots), in screen pixels, y up:
/// p -> R(degrees) p + offset. A turned object keeps its size; its centre moves and it is drawn turned.
struct Turn {
    float degrees = 0;
    Vector2 offset{};
    Vector2 Apply(Vector2 p) const {
        // The offset still counts at zero degrees: a turn by 30 and another by -30 about different
        // pivots add up to no rotation but a shift.
        if (degrees == 0) {
            return {p.x + offset.x, p.y + offset.y};
        }
        const float a = degrees * 0.017453292f;
        const float c = std::cos(a);
        const float s = std::sin(a);
        return {c * p.x - s * p.y + offset.x, s * p.x + c * p.y + offset.y};
    }
    /// This turn after a turn of `by` degrees about `pivot`.
    Turn About(float by, Vector2 pivot) const {
        const float a = by * 0.017453292f;
        const float c = std::cos(a);
        const float s = std::sin(a);
        // The shift that keeps the pivot in place, pivot - R(by) pivot. For 90 degrees about (10,
        // 0), R takes the pivot to (0, 10), so the shift is (10, -10) and brings it back to (10,
        // 0).
        const Vector2 shift{pivot.x - (c * pivot.x - s * pivot.y), pivot.y - (s * pivot.x + c * pivot.y)};
        // The shift is expressed inside the outer turn, so it must be rotated by that turn but not
        // moved by its offset. Subtracting the image of the origin leaves the rotation alone; the
        // outer offset is then added once.
        const Vector2 moved = Apply(shift);
        const Vector2 origin = Apply({0, 0});
        return {degrees + by, {offset.x + (moved.x - origin.x), offset.y + (moved.y - origin.y)}};
    }
};

/// The scales of the objects above: a point of a parent's own layout (canvas units) to where it is
/// drawn in the canvas, p -> offset + scale p on each axis.
struct Scaling {
    Vector2 scale{1, 1};
    Vector2 offset{};
    Rect Apply(const Rect& r) const {
        return {offset.x + r.x * scale.x, offset.y + r.y * scale.y, r.width * scale.x, r.height * scale.y};
    }
    /// This scaling after a scale by `by` about `pivot`, a point of the same layout.
    Scaling About(Vector2 by, Vector2 pivot) const {
        // Comes from offset + scale * (pivot + by * (p - pivot)). Doubling about 10 from the
        // identity gives scale 2 and offset -10, so 10 stays at 10 and 15 goes to 20.
        return {{scale.x * by.x, scale.y * by.y},
                {offset.x + scale.x * pivot.x * (1 - by.x), offset.y + scale.y * pivot.y * (1 - by.y)}};
    }
    /// How much a label shrinks or grows with it.
    float TextScale() const { return std::min(std::abs(scale.x), std::abs(scale.y)); }
};

/// An object laid out in its parent, as the walk and the single-object queries place it.
struct Placed {
    Rect own;         ///< in its parent's own layout, before any scale: the layout of its children
    Vector2 pivot{};  ///< fractions of `own`
    Scaling children; ///< its children's layout to the canvas: the scales above and its own
    Rect drawn;       ///< in the canvas, scaled
};

/// Lays `object` out in its parent's own rectangle (pivot `parentPivot`) under the parent's scaling:
/// anchored (or moved by its local position), then scaled about its pivot with everything under it.
/// With `align`, its anchored and local positions are brought in line, as the drawing does.
Placed Place(const SceneObject& object, RectTransform* transform, const Rect& parentOwn, Vector2 parentPivot,
             const Scaling& above, bool align) {
    Placed placed;
    // An object without a rect transform scales and turns about its centre.
    placed.pivot = transform != nullptr ? transform->pivot : Vector2{0.5f, 0.5f};
    if (transform != nullptr) {
        // Aligning writes to the transform, so it happens only on request. It comes before the
        // placed position is read, so the rectangle is computed from the positions as they stand
        // afterwards.
        if (align) {
            transform->Align(parentOwn, parentPivot);
        }
        placed.own = transform->LayoutAt(parentOwn, transform->PlacedPosition(parentOwn, parentPivot));
    } else {
        // Without a rect transform the object takes its parent's full rectangle, shifted by its
        // local position.
        placed.own = parentOwn;
        placed.own.x += object.localPosition.x;
        placed.own.y += object.localPosition.y;
    }
    const Vector3 s = object.localScale;
    const Vector2 at{placed.own.x + placed.own.width * placed.pivot.x,
                     placed.own.y + placed.own.height * placed.pivot.y};
    // The scale goes into the children's mapping and never into `own`. An object 100 wide at scale
    // 0.5 keeps an own width of 100 and is drawn 50 wide; a child that fills it is also laid out
    // at 100 and drawn at 50. Scaling `own` as well would shrink the child twice.
    placed.children = s.x != 1 || s.y != 1 ? above.About({s.x, s.y}, at) : above;
    placed.drawn = placed.children.Apply(placed.own);
    return placed;
}

/// The canvas's pivot, from which its children's local positions are seen.
Vector2 CanvasPivot(const SceneObject& root) {
    const auto* transform = root.GetComponent<RectTransform>();
    return transform != nullptr ? transform->pivot : Vector2{0.5f, 0.5f};
}

/// Lays out one canvas's tree: rectangles in canvas units (y up), alpha and raycast flags going down.
struct UiWalker {
    float scale = 1;  ///< screen pixels per canvas unit
    Vector2 offset{}; ///< screen position of the canvas rectangle's corner
    // Receives the hit areas; null when only the picture is wanted. It and `commands` are served
    // by one walk, which keeps taps and picture in agreement.
    std::vector<SceneDrawer::UiGraphic>* graphics = nullptr;
    std::vector<DrawCommand>* commands = nullptr;

    Rect ToScreen(const Rect& r) const {
        return {offset.x + r.x * scale, offset.y + r.y * scale, r.width * scale, r.height * scale};
    }

    /// Cut away outside the clip, when one is set.
    std::optional<Rect> clip;

    // The turns of the walked object and those above it, measured in y-up pixels.
    Turn turn;
    /// The scales above the walked object and its own; its label shrinks and grows with them.
    Scaling scaling;

    // Draws an object's own pictures, mesh and label first and its children after them, so
    // children lie on top. Alpha and the two flags are passed by value and unwind by themselves.
    // Clip, turn, scaling and the two scroll views are members, saved here and put back at the
    // end, so a return added in between would leak them into the siblings.
    void Walk(const SceneObject& object, const Rect& parentOwn, Vector2 parentPivot, float alpha, bool blocks,
              bool interactable) {
        if (!object.activeSelf()) {
            return;
        }
        const std::optional<Rect> outerClip = clip;
        RectTransform* transform = object.GetComponent<RectTransform>(); // looked up once: the walk is hot
        const Scaling outerScaling = scaling;
        // Aligning is on, so a walk for hit areas updates the transforms just as a walk for
        // drawing does.
        const Placed placed = Place(object, transform, parentOwn, parentPivot, outerScaling, true);
        scaling = placed.children;
        const Rect& rect = placed.own;
        // Applied before anything is emitted, so a group fades and blocks the graphics on its own
        // object as well as those below.
        ApplyCanvasGroup(object, alpha, blocks, interactable);
        const Turn outerTurn = turn;
        Rect screen = ToScreen(placed.drawn);
        // The pivot is taken from the rectangle before any turn is applied, because About carries
        // it through the outer turn itself. Handing it an already turned pivot would turn it
        // twice.
        if (object.localRotationZ != 0) {
            turn = turn.About(object.localRotationZ,
                              {screen.x + screen.width * placed.pivot.x, screen.y + screen.height * placed.pivot.y});
        }
        // Only the centre is moved here; the angle reaches the command through Box. A 100 pixel
        // square centred at (200, 100) and turned 90 degrees about (100, 100) gets its centre at
        // (100, 200), so its corner is at (50, 150).
        if (turn.degrees != 0 || turn.offset.x != 0 || turn.offset.y != 0) {
            const Vector2 centre = turn.Apply({screen.x + screen.width / 2, screen.y + screen.height / 2});
            screen.x = centre.x - screen.width / 2;
            screen.y = centre.y - screen.height / 2;
        }
        // Comes before the viewport clip below, so a viewport's own image is not cut by its own
        // rectangle, while its mesh, label and children are.
        Pictures(object, screen, alpha, blocks, interactable);
        const ScrollRect* const scroll = object.GetComponent<ScrollRect>();
        if (IsViewport(object, scroll)) {
            clip = clip ? Intersect(*clip, screen) : screen;
        }
        if (auto* graphic = object.GetComponent<MaskableGraphic>(); graphic != nullptr && graphic->enabled()) {
            Add(graphic, screen, graphic->raycastTarget, blocks, interactable);
            // Alpha decides about drawing only. The hit area was added just above, so a fully
            // faded graphic can still take a tap.
            if (commands != nullptr && alpha > 0) {
                MeshCommand(*graphic, screen, alpha);
            }
        }
        Text* const label = object.GetComponent<Text>();
        // A glyph label is drawn character by character from its laid-out quads, other text as one
        // block of rich text. A disabled glyph label falls through to the branch below, whose own
        // enabled test rejects it too.
        auto* glyphs = dynamic_cast<GlyphLabel*>(label);
        if (glyphs != nullptr && glyphs->enabled()) {
            // The layout must be up to date before GlyphCommands reads the label's quads.
            glyphs->EnsureLaidOut();
            Add(glyphs, screen, glyphs->raycastTarget, blocks, interactable);
            if (commands != nullptr && alpha > 0) {
                GlyphCommands(*glyphs, screen, alpha);
            }
        } else if (Text* text = label; text != nullptr && text->enabled()) {
            Add(text, screen, text->raycastTarget, blocks, interactable);
            // A font has one size, so under an uneven scale the smaller axis decides: a scale of
            // (2, 0.5) gives 0.5. Font size 20 at 1.5 pixels per unit then comes out as 15 pixels.
            const float textScale = scaling.TextScale();
            if (commands != nullptr && !text->text.empty() && alpha > 0 && textScale > 0) {
                DrawCommand c = Box(screen);
                c.kind = DrawCommand::Kind::Text;
                c.lines = RichText::Parse(text->text, text->color, text->richText);
                c.fontPixels = static_cast<float>(text->fontSize) * scale * textScale;
                c.alignment = text->alignment;
                c.style = StyleOf(*text, scale);
                // The label's colour is already in the parsed lines; only the alpha of the groups
                // above is added here.
                c.color = {1, 1, 1, alpha};
                c.source = text->InstanceId();
                commands->push_back(std::move(c));
            }
        }
        // Comes after the object's own graphics, so a mask cuts its children but not itself.
        if (auto* mask = object.GetComponent<RectMask2D>(); mask != nullptr && mask->enabled()) {
            const Vector4& p = mask->padding;
            // The padding trims left, bottom, right and top in the order x, y, z, w: a 100x50
            // rectangle with (10, 5, 20, 5) leaves 70x40. Padding larger than the rectangle gives
            // size zero, which hides the children instead of turning the clip inside out.
            const Rect inner{rect.x + p.x, rect.y + p.y, std::max(0.0f, rect.width - p.x - p.z),
                             std::max(0.0f, rect.height - p.y - p.w)};
            // The inner rectangle is in the object's unscaled layout, so it goes through the
            // scaling, and the padding shrinks and grows with the object.
            const Rect masked = ToScreen(scaling.Apply(inner));
            // A nested clip can only narrow the one around it.
            clip = clip ? Intersect(*clip, masked) : masked;
        }
        const ScrollRect* const outerUp = upScroll;
        const ScrollRect* const outerUpUp = upUpScroll;
        // Moves the scroll views one generation on: to a child, this object's scroll view is its
        // parent's. The grandparent's has to be set first, before the parent's is overwritten.
        upUpScroll = upScroll;
        upScroll = scroll;
        for (const auto& child : object.children()) {
            // Children are laid out against the unscaled rectangle, since the scale already
            // travels in `scaling`.
            Walk(*child, rect, placed.pivot, alpha, blocks, interactable);
        }
        upScroll = outerUp;
        upUpScroll = outerUpUp;
        clip = outerClip;
        turn = outerTurn;
        scaling = outerScaling;
    }

    /// A screen point of a graphic's local coordinates, which are about its rectangle's centre, y up.
    MeshVertex ScreenPoint(const Rect& screen, float x, float y, Color color) const {
        // For a 600 pixel high screen, a rectangle centred at (200, 100) and a scale of 2, the
        // local point (10, 20) lands at x = 200 + 20 = 220 and y = 600 - (100 + 40) = 460.
        return {screen.x + screen.width / 2 + x * scale * scaling.scale.x,
                screenHeight - (screen.y + screen.height / 2 + y * scale * scaling.scale.y), color};
    }

    /// The graphic's mesh after its effects, as triangles.
    void MeshCommand(MaskableGraphic& graphic, const Rect& screen, float alpha) {
        const VertexHelper& mesh = graphic.Mesh();
        DrawCommand c = Box(screen);
        c.kind = DrawCommand::Kind::Mesh;
        c.source = graphic.InstanceId();
        for (int index : mesh.indices()) {
            if (index < 0 || index >= mesh.currentVertCount()) {
                continue;
            }
            const UIVertex& v = mesh.vertices()[static_cast<std::size_t>(index)];
            // Vertex colours run from 0 to 255 and are brought to 0 to 1, then multiplied by the
            // graphic's colour. A vertex alpha of 255 on a graphic of 0.5 under a group of 0.5 is
            // drawn at 0.25.
            const Color color{v.color.r / 255.0f * graphic.color.r, v.color.g / 255.0f * graphic.color.g,
                              v.color.b / 255.0f * graphic.color.b, v.color.a / 255.0f * graphic.color.a * alpha};
            c.triangles.push_back(ScreenPoint(screen, v.position.x, v.position.y, color));
        }
        if (c.triangles.empty()) {
            return;
        }
        if (const Material* material = graphic.material.get()) {
            FlowLightOf(*material, c);
        }
        commands->push_back(std::move(c));
    }

    /// The flow-light shaders are drawn by the backend: the light's properties go with the mesh. The
    /// plain shader knows nothing of masks, so its element is not cut by a scroll view's viewport.
    static void FlowLightOf(const Material& material, DrawCommand& c) {
        // Only these two shader names get a light; a command with another material passes through
        // unchanged.
        const bool masked = material.shaderName() == "UIMaskFlowLight.shader";
        if (!masked && material.shaderName() != "UIFlowLight.shader") {
            return;
        }
        FlowLight light;
        // A property the material lacks takes a neutral value: no texture, no delay, a duration of
        // 1 and no pause.
        light.texture = material.GetTexture("_LightTex").value_or("");
        light.startDelay = material.GetFloat("_StartDelay").value_or(0);
        light.duration = material.GetFloat("_Duration").value_or(1);
        light.interval = material.GetFloat("_Interval").value_or(0);
        // The time is stamped when the list is built, so the light moves on only as new lists are
        // made.
        light.time = Engine::HasCurrent() ? Time::time() : 0;
        c.light = std::move(light);
        if (!masked) {
            // Undoes the clip that Box put on the command, so this has to run after Box.
            c.clipped = false;
        }
    }

    /// A laid-out glyph label: each visible character where its quad is, turned as its quad is.
    void GlyphCommands(const GlyphLabel& label, const Rect& screen, float alpha) {
        const TextInfo& info = label.textInfo();
        for (const TextCharacterInfo& character : info.characterInfo) {
            if (!character.isVisible || character.materialReferenceIndex < 0 ||
                static_cast<std::size_t>(character.materialReferenceIndex) >= info.meshInfo.size()) {
                continue;
            }
            const auto& v = info.meshInfo[static_cast<std::size_t>(character.materialReferenceIndex)].vertices;
            const auto vi = static_cast<std::size_t>(character.vertexIndex);
            // A character's quad is four consecutive vertices, so the last of them must exist as
            // well.
            if (vi + 3 >= v.size()) {
                continue;
            }
            // The quad's middle is the mean of its corners. Its width is the length from the first
            // corner to the fourth and its height from the first to the second. Lengths do not
            // change when a quad is turned: a bottom edge from (0, 0) to (3, 4) is 5 wide, at
            // about 53 degrees.
            const float cx = (v[vi].x + v[vi + 1].x + v[vi + 2].x + v[vi + 3].x) / 4;
            const float cy = (v[vi].y + v[vi + 1].y + v[vi + 2].y + v[vi + 3].y) / 4;
            const float w = std::hypot(v[vi + 3].x - v[vi].x, v[vi + 3].y - v[vi].y);
            const float h = std::hypot(v[vi + 1].x - v[vi].x, v[vi + 1].y - v[vi].y);
            const MeshVertex centre = ScreenPoint(screen, cx, cy, {});
            DrawCommand c = Box(screen);
            c.kind = DrawCommand::Kind::Text;
            c.x = centre.x - w * scale / 2;
            c.y = centre.y - h * scale / 2;
            c.width = w * scale;
            c.height = h * scale;
            // The bottom edge's angle, counter-clockwise in local space, is clockwise on a y-down screen.
            c.rotation = -std::atan2(v[vi + 3].y - v[vi].y, v[vi + 3].x - v[vi].x) * 57.29578f;
            // One line holding a single run; the outline copies below read this run's text back as
            // lines[0][0].
            c.lines = {RichText::Line{RichText::Run{Utf8(character.character), label.color}}};
            c.fontPixels = static_cast<float>(label.fontSize) * scale;
            c.alignment = TextAnchor::MiddleCenter;
            c.style = StyleOf(label, scale);
            c.color = {1, 1, 1, alpha};
            c.source = label.InstanceId();
            // An outline effect left its distance in uv3 and its colour in the tangent.
            const auto& mesh = info.meshInfo[static_cast<std::size_t>(character.materialReferenceIndex)];
            // A quad without an entry in uvs3 counts as having no outline.
            const Vector4 distance = vi < mesh.uvs3.size() ? mesh.uvs3[vi] : Vector4{};
            if (distance.x != 0 || distance.y != 0) {
                const Vector4 t = mesh.tangents[vi];
                // The tangent's four components are read as red, green, blue and alpha.
                const Color outlineColor{t.x, t.y, t.z, t.w};
                // The outline: the glyph in the outline colour at the eight offsets around it, beneath it.
                for (int dx = -1; dx <= 1; ++dx) {
                    for (int dy = -1; dy <= 1; ++dy) {
                        if (dx == 0 && dy == 0) {
                            continue;
                        }
                        DrawCommand o = c;
                        // The eight offsets are symmetric, so neither the sign of the distance nor
                        // the y-down screen changes the result. A distance of (2, 1) at scale 2
                        // moves the copies by 4 pixels sideways and 2 up or down.
                        o.x += static_cast<float>(dx) * distance.x * scale;
                        o.y += static_cast<float>(dy) * distance.y * scale;
                        o.lines = {RichText::Line{RichText::Run{c.lines[0][0].text, outlineColor}}};
                        o.style.shadowX = o.style.shadowY = 0; // one shadow, under the glyph itself
                        commands->push_back(std::move(o));
                    }
                }
            }
            // Pushed after its outline copies, which puts the glyph on top of them.
            commands->push_back(std::move(c));
        }
    }
    // Encodes one code point in one to four bytes, the first byte's high bits telling how many
    // follow. U+00E9 becomes C3 A9 and U+20AC becomes E2 82 AC.
    static std::string Utf8(char32_t c) {
        std::string out;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        return out;
    }

    /// A scroll view's viewport (or a scroll view without one) clips its children.
    /// `own` is the object's scroll view; those of its parent and grandparent come from the walk.
    bool IsViewport(const SceneObject& object, const ScrollRect* own) const {
        if (own != nullptr && own->enabled() && !own->viewport) {
            return true;
        }
        // A viewport is recognised as a child or grandchild of its scroll view, since the walk
        // remembers just those two levels. A disabled scroll view does not clip.
        for (const ScrollRect* scroll : {upScroll, upUpScroll}) {
            if (scroll != nullptr && scroll->enabled()) {
                const RectTransform* view = scroll->viewport.Get();
                if (view != nullptr && view->gameObject() == &object) {
                    return true;
                }
            }
        }
        return false;
    }
    /// The scroll views of the walked object's parent and grandparent, looked up as the walk passes them.
    const ScrollRect* upScroll = nullptr;
    const ScrollRect* upUpScroll = nullptr;
    // Rectangles that do not meet give a size of zero, never a negative one: 0 to 10 against 20 to
    // 30 yields x 20 and width 0. The result still counts as a clip, so everything under it is
    // hidden.
    static Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.x, b.x);
        const float y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.x + a.width, b.x + b.width);
        const float y1 = std::min(a.y + a.height, b.y + b.height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }

    /// The object's image and raw image, each a picture over the rectangle (a plain one without).
    void Pictures(const SceneObject& object, const Rect& screen, float alpha, bool blocks, bool interactable) {
        if (auto* image = object.GetComponent<Image>(); image != nullptr && image->enabled()) {
            Picture(image, image->activeSprite(), image->color, image->raycastTarget, screen, alpha, blocks,
                    interactable);
            // Picture pushes nothing for a transparent or empty image, and the last command then
            // belongs to another graphic. Comparing the source makes sure the fill amount lands on
            // this image's command.
            if (commands != nullptr && image->type == Image::Type::Filled && !commands->empty() &&
                commands->back().source == image->InstanceId()) {
                commands->back().fillAmount = std::clamp(image->fillAmount, 0.0f, 1.0f);
            }
        }
        if (auto* raw = object.GetComponent<RawImage>(); raw != nullptr && raw->enabled()) {
            Picture(raw, raw->texture, raw->color, raw->raycastTarget, screen, alpha, blocks, interactable);
            // Needs the same check of the last command as the fill amount above. The command
            // becomes a plain rectangle with a spotlight, even when a texture had made it a
            // sprite.
            if (raw->material != nullptr && raw->material->shaderName() == Spotlight::ShaderName &&
                commands != nullptr && !commands->empty() && commands->back().source == raw->InstanceId()) {
                commands->back().kind = DrawCommand::Kind::Rect;
                commands->back().spotlight = SpotlightOf(*raw->material, screen);
            }
        }
    }

    /// The spotlight's circle on the screen: its centre from the image's centre, y up.
    Spotlight SpotlightOf(const Material& material, const Rect& screen) const {
        // Without a centre property the circle sits in the middle of the image.
        const Vector4 center = material.GetVector("_Center").value_or(Vector4{});
        // The radius may be stored as an integer or as a float; the integer is tried first, and
        // with neither it is 0.
        const float radius = material.GetInt("_Radius") ? static_cast<float>(*material.GetInt("_Radius"))
                                                        : material.GetFloat("_Radius").value_or(0);
        const MeshVertex at = ScreenPoint(screen, center.x, center.y, Color::white());
        // The centre comes back from ScreenPoint in y-down pixels. A negative radius is raised to
        // zero.
        return {at.x, at.y, std::max(0.0f, radius) * scale};
    }

    void Picture(Behaviour* graphic, const std::string& sprite, Color color, bool target, const Rect& screen,
                 float alpha, bool blocks, bool interactable) {
        // The hit area is added before visibility is tested, so a fully transparent image can
        // still catch taps.
        Add(graphic, screen, target, blocks, interactable);
        if (commands != nullptr && color.a * alpha > 0 && screen.width != 0 && screen.height != 0) {
            DrawCommand c = Box(screen);
            // An image without a sprite is drawn as a plain rectangle in its colour.
            c.kind = sprite.empty() ? DrawCommand::Kind::Rect : DrawCommand::Kind::Sprite;
            c.sprite = sprite;
            c.color = color;
            c.color.a *= alpha;
            c.source = graphic->InstanceId();
            commands->push_back(std::move(c));
        }
    }

    void Add(Behaviour* graphic, const Rect& screen, bool target, bool blocks, bool interactable) {
        // Entries go in as they are drawn, back to front, and Raycast depends on that order.
        if (graphics != nullptr) {
            SceneDrawer::UiGraphic laid{Handle<Behaviour>(graphic), screen, target, blocks, interactable};
            // The clip is kept next to the rectangle, so a tap on a part scrolled out of view can
            // be refused.
            if (clip) {
                laid.clip = *clip;
            }
            graphics->push_back(laid);
        }
    }

    /// Screen rectangles are y up; draw commands are y down.
    DrawCommand Box(const Rect& screen) const {
        DrawCommand c;
        c.x = screen.x;
        // The bottom edge in y up becomes the top edge in y down: on a 600 pixel screen, y 100 and
        // height 50 give 600 - 100 - 50 = 450.
        c.y = screenHeight - screen.y - screen.height;
        c.width = screen.width;
        c.height = screen.height;
        c.rotation = -turn.degrees; // counter-clockwise with y up is clockwise on a y-down screen
        // The clip in force at this moment is copied into the command, flipped in the same way as
        // the box.
        if (clip) {
            c.clipped = true;
            c.clipX = clip->x;
            c.clipY = screenHeight - clip->y - clip->height;
            c.clipWidth = clip->width;
            c.clipHeight = clip->height;
        }
        return c;
    }
    // Must be set before the walk starts, since the flips from y up to y down subtract from it.
    float screenHeight = 0;
};

// Lays the canvases out one after the other, each with a fresh walker, so no clip or turn passes
// from one to the next. The list is taken by value because it is sorted here.
void LayoutCanvases(int width, int height, std::vector<Canvas*> canvases, std::vector<SceneDrawer::UiGraphic>* graphics,
                    std::vector<DrawCommand>* commands) {
    // The sort is stable, so canvases with an equal layer and order keep the order in which they
    // were found.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        const int la = SceneDrawer::SortingLayerOrder(a->sortingLayerName);
        const int lb = SceneDrawer::SortingLayerOrder(b->sortingLayerName);
        return la != lb ? la < lb : a->sortingOrder < b->sortingOrder;
    });
    for (Canvas* canvas : canvases) {
        const Vector2 reference = canvas->referenceResolution;
        // A canvas without a positive reference resolution is left out entirely, from the picture
        // and from the hit areas.
        if (reference.x <= 0 || reference.y <= 0) {
            continue;
        }
        UiWalker walker;
        walker.scale = SceneDrawer::CanvasScale(*canvas, width, height);
        // The screen's size in canvas units: 1200 pixels at 1.5 pixels per unit are 800 units.
        const float canvasWidth = static_cast<float>(width) / walker.scale;
        const float canvasHeight = static_cast<float>(height) / walker.scale;
        walker.offset = {0, 0};
        walker.graphics = graphics;
        walker.commands = commands;
        walker.screenHeight = static_cast<float>(height);
        const SceneObject& root = *canvas->gameObject();
        // Sets the walker up as if it had already passed the canvas and its parent, so a direct
        // child of the canvas can be recognised as a viewport.
        walker.upScroll = root.GetComponent<ScrollRect>();
        walker.upUpScroll = root.parent() != nullptr ? root.parent()->GetComponent<ScrollRect>() : nullptr;
        // The canvas itself covers the screen; its own rect transform does not move it.
        const Rect screenRect{0, 0, canvasWidth, canvasHeight};
        float alpha = 1;
        bool blocks = true;
        bool interactable = true;
        // The groups above the canvas count, as its own does.
        for (const SceneObject* up = &root; up != nullptr; up = up->parent()) {
            ApplyCanvasGroup(*up, alpha, blocks, interactable);
        }
        // The canvas object is not walked itself, so its own pictures are emitted here, beneath
        // its children and without a clip.
        walker.Pictures(root, walker.ToScreen(screenRect), alpha, blocks, interactable);
        const Vector2 pivot = CanvasPivot(root);
        for (const auto& child : root.children()) {
            walker.Walk(*child, screenRect, pivot, alpha, blocks, interactable);
        }
    }
}

void CollectCanvases(std::vector<Canvas*>& canvases) {
    std::vector<WorldItem> ignored;
    View nothing;
    // A mask of zero culls each object's own drawing, so the shared recursion yields canvases only
    // and `ignored` stays empty. The rest of the view is not used.
    nothing.cullingMask = 0;
    for (Scene* scene : ScenesInDrawOrder()) {
        for (SceneObject* root : scene->GetRootGameObjects()) {
            CollectWorld(*root, nothing, ignored, canvases);
        }
    }
}

/// The enabled canvas above an object and the objects from it up to that canvas (the object first).
std::pair<const Canvas*, std::vector<const SceneObject*>> CanvasChain(const SceneObject& object) {
    std::vector<const SceneObject*> chain;
    const Canvas* canvas = nullptr;
    // Stops at the nearest enabled canvas, which is not part of the chain. If the object carries
    // that canvas itself, the chain is empty; if there is none, the canvas is null.
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        if (auto* c = o->GetComponent<Canvas>(); c != nullptr && c->enabled()) {
            canvas = c;
            break;
        }
        chain.push_back(o);
    }
    return {canvas, std::move(chain)};
}

/// An object as the walk draws it (pixels, y up) without drawing: its rectangle, its pivot, and the
/// scale its parents draw its anchored position at.
struct ChainPlacement {
    // In pixels, y up, after the turns; `pivot` is a point in the same space and not a fraction.
    Rect screen;
    Vector2 pivot{};
    Vector2 parentScale{1, 1};
};

/// `chain` runs from the object up to the canvas's child, as CanvasChain gives it.
ChainPlacement PlaceChain(const Canvas& canvas, const std::vector<const SceneObject*>& chain, int width, int height,
                          bool alignLast = false) {
    const float scale = SceneDrawer::CanvasScale(canvas, width, height);
    Rect own{0, 0, static_cast<float>(width) / scale, static_cast<float>(height) / scale};
    Vector2 pivot = CanvasPivot(*canvas.gameObject());
    Scaling scaling;
    Turn turn;
    ChainPlacement out;
    // Runs from the canvas's child down to the object, as the walk does, since each rectangle
    // depends on its parent's. The output is overwritten at each step, and the last step, the
    // object itself, is what remains.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const SceneObject& object = **it;
        // Taken before this object's own scale is added, because its anchored position is measured
        // in its parent's layout.
        out.parentScale = scaling.scale;
        const Placed placed = Place(object, object.GetComponent<RectTransform>(), own, pivot, scaling,
                                    alignLast && it + 1 == chain.rend());
        const Rect r = placed.drawn;
        out.screen = {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
        out.pivot = {out.screen.x + out.screen.width * placed.pivot.x,
                     out.screen.y + out.screen.height * placed.pivot.y};
        if (object.localRotationZ != 0) {
            // Uses the pivot before the turns, as About expects.
            turn = turn.About(object.localRotationZ, out.pivot);
        }
        own = placed.own;
        pivot = placed.pivot;
        scaling = placed.children;
    }
    // Turned as the walk turns it: its centre moves with the turns above; its pivot with them too.
    if (turn.degrees != 0 || turn.offset.x != 0 || turn.offset.y != 0) {
        // The turns are added up over unturned rectangles and applied once at the end; applying
        // them inside the loop as well would count them twice. The object's own turn leaves its
        // pivot where the parents' turns put it.
        const Vector2 centre = turn.Apply({out.screen.x + out.screen.width / 2, out.screen.y + out.screen.height / 2});
        out.pivot = turn.Apply(out.pivot);
        out.screen.x = centre.x - out.screen.width / 2;
        out.screen.y = centre.y - out.screen.height / 2;
    }
    return out;
}

} // namespace

// "UI" sorts above all other names, which share layer 0 and are told apart by their order alone.
int SceneDrawer::SortingLayerOrder(const std::string& name) { return name == "UI" ? 1 : 0; }

float SceneDrawer::CanvasScale(const Canvas& canvas, int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const SceneObject* object = canvas.gameObject();
    if (const CanvasScaler* scaler = object != nullptr ? object->GetComponent<CanvasScaler>() : nullptr;
        scaler != nullptr && scaler->enabled() && scaler->uiScaleMode == CanvasScaler::ScaleMode::ScaleWithScreenSize &&
        scaler->referenceResolution.x > 0 && scaler->referenceResolution.y > 0 && w > 0 && h > 0) {
        // The two ratios are blended as logarithms, so match 0 follows the width, 1 the height and
        // 0.5 their geometric mean. With a reference of 800x600 on a 1600x600 screen the
        // logarithms are 1 and 0, and a match of 0.5 gives 2^0.5, about 1.41. The positive sizes
        // required above keep the logarithms finite.
        const float logWidth = std::log2(w / scaler->referenceResolution.x);
        const float logHeight = std::log2(h / scaler->referenceResolution.y);
        const float match = std::clamp(scaler->matchWidthOrHeight, 0.0f, 1.0f);
        return std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    // Without a usable scaler the height alone decides: 1080 pixels over a reference of 720 give
    // 1.5. A reference height of zero or less gives 1.
    return canvas.referenceResolution.y > 0 ? h / canvas.referenceResolution.y : 1.0f;
}

// Gives the rectangle in canvas units, y up, or nothing when no enabled canvas is above the
// object.
std::optional<Rect> SceneDrawer::CanvasRect(const SceneObject& object, int width, int height) {
    const auto [canvas, chain] = CanvasChain(object);
    if (canvas == nullptr) {
        return std::nullopt;
    }
    const float scale = CanvasScale(*canvas, width, height);
    // The object is the canvas itself, which covers the whole screen whatever its rect transform
    // says.
    if (chain.empty()) {
        return Rect{0, 0, static_cast<float>(width) / scale, static_cast<float>(height) / scale};
    }
    const ChainPlacement placed = PlaceChain(*canvas, chain, width, height);
    // PlaceChain answers in pixels; dividing by the scale goes back to canvas units.
    return Rect{placed.screen.x / scale, placed.screen.y / scale, placed.screen.width / scale,
                placed.screen.height / scale};
}

std::optional<SceneDrawer::Pivot> SceneDrawer::PivotOnScreen(const SceneObject& object, int width, int height) {
    const auto [canvas, chain] = CanvasChain(object);
    // The canvas itself gets no answer here either, because it has no parent layout to be
    // positioned in.
    if (canvas == nullptr || chain.empty()) {
        return std::nullopt;
    }
    const ChainPlacement placed = PlaceChain(*canvas, chain, width, height);
    return Pivot{placed.pivot, CanvasScale(*canvas, width, height), placed.parentScale};
}

void SceneDrawer::AlignPositions(SceneObject& object, int width, int height) {
    const auto [canvas, chain] = CanvasChain(object);
    if (canvas != nullptr && !chain.empty()) {
        // Called for its side effect alone: the last argument has the object's own positions
        // aligned, and the placement is thrown away.
        PlaceChain(*canvas, chain, width, height, true);
    }
}

Camera* SceneDrawer::MainCamera() {
    // A camera on the object tagged "MainCamera" wins. If that object has no camera, or nothing
    // has the tag, a camera found by type takes its place, and callers must be ready for null.
    if (SceneObject* tagged = SceneObject::FindWithTag("MainCamera")) {
        if (auto* camera = tagged->GetComponent<Camera>()) {
            return camera;
        }
    }
    if (Engine::HasCurrent()) {
        return Engine::Current().FindObjectOfType<Camera>();
    }
    return nullptr;
}

// Takes a screen point with y up, unlike the y-down points of View::ToScreen, and undoes
// WorldToScreen on the plane z = 0. With 800x600, size 5 and the camera at the origin, (460, 360)
// gives (1, 1).
Vector3 SceneDrawer::ScreenToWorld(Vector2 screenPoint, int width, int height) {
    const View view = MakeView(width, height);
    return {(screenPoint.x - static_cast<float>(width) / 2) / view.pixelsPerUnit + view.centre.x,
            (screenPoint.y - static_cast<float>(height) / 2) / view.pixelsPerUnit + view.centre.y, 0};
}

Vector2 SceneDrawer::WorldToScreen(Vector3 world, int width, int height) {
    const View view = MakeView(width, height);
    // Both axes are added, with no flip, so the result can be compared with the y-up rectangles of
    // LayoutUi.
    return {(world.x - view.centre.x) * view.pixelsPerUnit + static_cast<float>(width) / 2,
            (world.y - view.centre.y) * view.pixelsPerUnit + static_cast<float>(height) / 2};
}

DrawList SceneDrawer::Build(int width, int height) {
    DrawList list;
    list.width = width;
    list.height = height;
    // The list's clear colour is replaced only when the camera clears to a solid colour; otherwise
    // its default stays.
    if (Camera* camera = MainCamera(); camera != nullptr && camera->clearFlags == CameraClearFlags::SolidColor) {
        list.clear = camera->backgroundColor;
    }
    const View view = MakeView(width, height);
    std::vector<WorldItem> items;
    std::vector<Canvas*> canvases;
    for (Scene* scene : ScenesInDrawOrder()) {
        for (SceneObject* root : scene->GetRootGameObjects()) {
            CollectWorld(*root, view, items, canvases);
        }
    }
    WorldMeshes(view, items);
    // Has to be stable: parents before children, particles in list order and later scenes on top
    // all rest on equal keys keeping their place.
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    list.commands.reserve(items.size());
    for (auto& item : items) {
        list.commands.push_back(std::move(item.command));
    }
    // Canvases are appended after the sorted world items, so UI covers the world whatever layer or
    // order a sprite has.
    LayoutCanvases(width, height, std::move(canvases), nullptr, &list.commands);
    return list;
}

std::vector<SceneDrawer::UiGraphic> SceneDrawer::LayoutUi(int width, int height) {
    std::vector<Canvas*> canvases;
    CollectCanvases(canvases);
    std::vector<UiGraphic> graphics;
    // No commands are asked for, so nothing is drawn, yet the walk still aligns the transforms it
    // passes.
    LayoutCanvases(width, height, std::move(canvases), &graphics, nullptr);
    return graphics;
}

Behaviour* SceneDrawer::Raycast(Vector2 screenPoint, int width, int height) {
    // Lays out the whole UI for a single point; to test several points on one layout, call
    // LayoutUi once and use the overload below.
    return Raycast(LayoutUi(width, height), screenPoint);
}

Behaviour* SceneDrawer::Raycast(const std::vector<UiGraphic>& graphics, Vector2 screenPoint) {
    // Searches from the last drawn graphic to the first, so the topmost match wins. The point is
    // in pixels, y up, like the rectangles.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        // A graphic that is no raycast target, or whose groups let raycasts through, is passed
        // over and the one beneath gets its turn. `interactable` is not tested, so a
        // non-interactable graphic still stops the tap.
        if (it->raycastTarget && it->blocksRaycasts && it->screenRect.Contains(screenPoint) &&
            it->clip.Contains(screenPoint)) {
            return it->graphic.Get();
        }
    }
    return nullptr;
}

} // namespace engine
