// Every layout template opened as a player sees it, at the shipped screen sizes: what is drawn lies on
// the screen, each control can be tapped and none overlaps another, texts fit their boxes, the rows of
// lists and grids lie apart inside them, and pictures keep their shape.
#include "RecipeWindow.h"
#include "ScreenShapes.h"
#include "app/WindowGallery.h"
#include "engine/core/Calendar.h"
#include "engine/io/Layout.h"
#include "engine/scene/Art.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/FontChain.h"
#include "engine/sdl/OffscreenFrames.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGlyphs.h"
#include "engine/ui/Visibility.h"
#include "game/foundation/hub/LogicBase.h"
#include "mediation/formats/AdLoaders.h"
#include "mediation/formats/PluginManager.h"
#include "mediation/formats/SimulatedAdViews.h"
#include "progression/challenge/DailyChallengeManager.h"
#include "progression/challenge/UIDailyChallengeDialogLogic.h"
#include "progression/tasks/TaskBanner.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game::app::test {
namespace {

// Opens the windows of the gallery at the sizes in ScreenShapes and compares their laid-out
// rectangles, draw commands and drawn pixels with what a player must see. LayoutChecker turns one
// opened window into a list of Findings, and the sweep over the gallery fails on a finding that no
// Exception covers and on an Exception that no finding used. The other tests measure named parts
// directly, mostly through SeenOf, or read pixels from an offscreen frame. The layout and draw
// calls take just a screen size and work on the scene as it stands, so gallery.Show has to come
// before any measuring, and results needed after the next Show are kept by value.
enum class Check { Opens, OnScreen, Tappable, ControlsApart, TextFits, RowsApart, Aspect };

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new check without words of its own. The return after it serves a value outside the enum.
const char* NameOf(Check check) {
    switch (check) {
    case Check::Opens: return "not shown";
    case Check::OnScreen: return "off the screen";
    case Check::Tappable: return "cannot be tapped";
    case Check::ControlsApart: return "overlaps another control";
    case Check::TextFits: return "text does not fit";
    case Check::RowsApart: return "rows not apart";
    case Check::Aspect: return "picture out of shape";
    }
    return "";
}

/// A finding the check expects: the template, the check, and the element's path below the
/// template's root (a prefix; "" is every element).
struct Exception {
    // Compared with Finding::templateName, which the sweep fills from Entry::Shown(), so a window
    // with several looks has to be spelled as Shown() spells it. "*" stands for any template.
    const char* templateName;
    Check check;
    // Compared as plain text, not name by name: "Sheet/" covers "Sheet/Price" but not "Sheet"
    // itself, and "Row1" would cover "Row10" too.
    const char* element;
    // For the reader of the tables; no test compares or prints it.
    const char* reason;
};

// Intended: drawn so on purpose.
constexpr Exception Intended[] = {
    {"*", Check::Aspect, "", "frames, buttons and bars are stretched to their boxes"},
    {"DebugStorePanel", Check::Tappable, "Sheet/",
     "the simulated store's sheet shows only while a purchase waits on it"},
    {"GestureGuide", Check::Tappable, "", "the tutorial's touch area over the whole screen is invisible on purpose"},
    {"SeasonNotification", Check::Opens, "", "the season's notice hides itself after its time"},
};

// Not yet whole: still wrong, to be mended. A list (not an array) so that it may be empty.
constexpr std::initializer_list<Exception> NotYetWhole = {};

// Joins both tables into one list, built on the first call. The pointers stay valid because the
// tables have static storage, and the sweep uses these addresses to remember which exceptions were
// needed. The order matters there: the first match takes a finding, so Intended goes before
// NotYetWhole.
const std::vector<const Exception*>& Exceptions() {
    static const std::vector<const Exception*> all = [] {
        std::vector<const Exception*> list;
        for (const Exception& e : Intended) {
            list.push_back(&e);
        }
        for (const Exception& e : NotYetWhole) {
            list.push_back(&e);
        }
        return list;
    }();
    return all;
}

// One failed check, holding its own copies of the texts so that it outlives the window it
// describes. The element is "" both for the root itself and for a window that did not open, so an
// exception for either needs an empty prefix.
struct Finding {
    std::string templateName;
    Check check;
    std::string element;
    std::string detail;
};

// Template, check and prefix must all agree. The exception {"DebugStorePanel", Tappable, "Sheet/"}
// covers a Tappable finding at "Sheet/Close" but not an OnScreen finding there. Wrapping the name
// in a string_view makes the test against "*" compare characters; two bare pointers would compare
// addresses.
bool Matches(const Exception& e, const Finding& f) {
    return (std::string_view(e.templateName) == "*" || f.templateName == e.templateName) && e.check == f.check &&
           std::string_view(f.element).starts_with(e.element);
}

// Climbs from the object and puts each parent's name in front, stopping before the root: Close in
// Frame in the root gives "Frame/Close", and the root gives "". If the root is not above the
// object, the climb runs to the top of the scene and the path holds every name on the way.
std::string PathBelow(const engine::SceneObject& object, const engine::SceneObject& root) {
    std::string path;
    for (const engine::SceneObject* o = &object; o != nullptr && o != &root; o = o->parent()) {
        path = path.empty() ? o->name() : o->name() + "/" + path;
    }
    return path;
}

// An object counts as below itself, which the callers use to take in a window's root or a
// control's own graphic. A null object is below nothing.
bool IsAtOrBelow(const engine::SceneObject* object, const engine::SceneObject* top) {
    for (; object != nullptr; object = object->parent()) {
        if (object == top) {
            return true;
        }
    }
    return false;
}

// Sides that would come out negative are held at 0, so rects that do not meet give an empty one.
// Spans 0 to 10 and 20 to 25 give x 20 and width 0: the position still stands somewhere, so ask
// Empty and not x or y.
engine::Rect Intersect(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
// One side without extent is enough, since a rect with no width or no height shows no pixels.
bool Empty(const engine::Rect& r) { return r.width <= 0 || r.height <= 0; }
/// Inside with a pixel of slack for rounding.
bool Inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 1.5f) {
    // With the usual slack an inner x of -1 passes against an outer x of 0 and -2 does not.
    // Callers that have already taken a rim off the outer rect pass 0 to get the exact comparison.
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}
/// Overlapping by more than a sliver.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    const engine::Rect both = Intersect(a, b);
    // Both sides of the shared part have to exceed 2 pixels. Neighbours that run into each other
    // by one rounded pixel along their whole length therefore still count as apart, and an empty
    // rect overlaps nothing.
    return both.width > 2 && both.height > 2;
}
// Written as position and size, such as "[12,3 40x20]". The casts cut off fractions, so 12.7 reads
// as 12 and two rects that differ by less than a pixel may look the same in a message.
std::string Text(const engine::Rect& r) {
    return "[" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) + " " +
           std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + "]";
}

// The first enabled component with an opinion decides. An enabled Button answers by its
// interactable flag and ends the search, so a button that is switched off is no control even if a
// pointer handler follows it among the components.
bool IsControl(const engine::SceneObject& object) {
    for (const auto& component : object.components()) {
        if (!component->enabled()) {
            continue;
        }
        if (auto* button = dynamic_cast<const engine::Button*>(component.get()); button != nullptr) {
            return button->interactable;
        }
        if (dynamic_cast<const engine::IPointerClickHandler*>(component.get()) != nullptr ||
            dynamic_cast<const engine::IPointerDownHandler*>(component.get()) != nullptr) {
            return true;
        }
    }
    return false;
}

// Starts at the parent, so a scroll view is not under itself, just under another one around it. A
// disabled ScrollRect cannot bring a row into view, so the climb goes on past it.
bool UnderScrollView(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = object.parent(); o != nullptr; o = o->parent()) {
        if (auto* scroll = o->GetComponent<engine::ScrollRect>(); scroll != nullptr && scroll->enabled()) {
            return true;
        }
    }
    return false;
}

/// What one template shows at one screen size, checked.
class LayoutChecker {
public:
    // Takes the laid-out graphics and the draw commands of the present scene here, while the
    // control and row checks ask the live objects later. The window therefore has to stay open and
    // unchanged, at this size, until Run is done. The root and the fonts are held by reference and
    // must outlive the checker.
    LayoutChecker(const std::string& name, const engine::SceneObject& root, ScreenShape size,
                  engine::sdl::FontChain& fonts)
        : m_name(name), m_root(root), m_size(size),
          m_fonts(fonts), m_screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)} {
        for (const auto& graphic : engine::SceneDrawer::LayoutUi(size.width, size.height)) {
            const engine::Behaviour* b = graphic.graphic.Get();
            // LayoutUi covers the whole screen, so graphics outside this window are dropped, as
            // are handles that no longer lead to an object. The checks rely on this and use Get()
            // on the kept graphics without asking again.
            if (b != nullptr && IsAtOrBelow(b->gameObject(), &root)) {
                m_graphics.push_back(graphic);
            }
        }
        // Looping over the member of the returned draw list keeps that temporary alive to the end
        // of the loop. Going through a function that returns a reference into it would not do so
        // under the rules before C++23.
        for (const engine::DrawCommand& c : engine::SceneDrawer::Build(size.width, size.height).commands) {
            m_commands.emplace(c.source, c);
        }
    }

    // The order of the steps is the order of the findings. The list is moved out at the end, so a
    // checker is run once.
    std::vector<Finding> Run() {
        OnScreen();
        Controls();
        Texts();
        Rows(m_root);
        Pictures();
        return std::move(m_findings);
    }

private:
    // The object has to lie at or below the root; otherwise the path would start from the top of
    // the scene and no longer match the prefixes of the exceptions.
    void Add(Check check, const engine::SceneObject& object, std::string detail) {
        m_findings.push_back({m_name, check, PathBelow(object, m_root), std::move(detail)});
    }

    /// The part of a graphic a player sees; empty when it is not drawn or scrolled away.
    engine::Rect Seen(const engine::SceneDrawer::UiGraphic& graphic) const {
        // Answering a faded-out graphic with an empty rect lets callers ask Empty once for both
        // cases, not drawn and clipped away.
        if (engine::Visibility::DrawnAlpha(*graphic.graphic.Get()) <= 0) {
            return {};
        }
        return Intersect(graphic.screenRect, graphic.clip);
    }

    // Judges what is left after clipping, so a list that runs on beyond its viewport is no
    // finding. A graphic whose visible part passes a screen edge by more than the slack of 1.5
    // pixels is one.
    void OnScreen() {
        for (const auto& graphic : m_graphics) {
            const engine::Rect seen = Seen(graphic);
            if (!Empty(seen) && !Inside(seen, m_screen)) {
                Add(Check::OnScreen, *graphic.graphic.Get()->gameObject(), Text(seen));
            }
        }
    }

    // Works in two steps: each control has to be open to a tap, and those that are get compared in
    // pairs. A control that fails the first step is left out of the second, so a hidden one is
    // reported once and not again for every control it lies on.
    void Controls() {
        struct Control {
            const engine::SceneObject* object;
            engine::Rect area;
        };
        std::vector<Control> controls;
        std::vector<const engine::SceneObject*> objects;
        Collect(m_root, objects);
        for (const engine::SceneObject* object : objects) {
            const engine::TapVisibility seen = engine::Visibility::OfControl(*object, m_size.width, m_size.height);
            if (!seen.Visible()) {
                // A row scrolled out of its viewport is reached by scrolling.
                if (!(seen.reason == engine::TapVisibility::Reason::OffScreen && UnderScrollView(*object))) {
                    Add(Check::Tappable, *object, seen.Why());
                }
                continue;
            }
            // The tap area is the control's own first raycast graphic, cut by its clip. Graphics
            // on its children are not looked at, and a control without such a graphic keeps an
            // empty area and stays out of the comparison in pairs.
            engine::Rect area{};
            for (const auto& graphic : m_graphics) {
                if (graphic.graphic.Get()->gameObject() == object && graphic.raycastTarget) {
                    area = Intersect(graphic.screenRect, graphic.clip);
                    break;
                }
            }
            if (!Empty(area)) {
                controls.push_back({object, area});
            }
        }
        // The inner loop starts behind the outer one, so a pair is compared once. The controls
        // stand in tree order, and the finding goes to the later one and names the earlier in its
        // detail.
        for (std::size_t i = 0; i < controls.size(); ++i) {
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const Control& a = controls[i];
                const Control& b = controls[j];
                // A control inside another is meant to share its area, such as a button on a panel
                // that itself takes taps, so pairs where one lies below the other are passed over.
                if (IsAtOrBelow(a.object, b.object) || IsAtOrBelow(b.object, a.object) || !Overlap(a.area, b.area)) {
                    continue;
                }
                Add(Check::ControlsApart, *b.object, "with " + PathBelow(*a.object, m_root));
            }
        }
    }
    // Walks the tree from parent to children in order. An inactive object ends the walk for its
    // whole branch, so controls on a closed tab or a hidden panel are not asked whether they can
    // be tapped.
    static void Collect(const engine::SceneObject& object, std::vector<const engine::SceneObject*>& out) {
        if (!object.activeSelf()) {
            return;
        }
        if (IsControl(object)) {
            out.push_back(&object);
        }
        for (const auto& child : object.children()) {
            Collect(*child, out);
        }
    }

    // Measures a label from its draw command, which carries the font size, the runs and the box it
    // was drawn with. The text is wrapped again with the same fonts, and the widest line and the
    // summed height are held against that box.
    void Texts() {
        for (const auto& graphic : m_graphics) {
            const auto* text = dynamic_cast<const engine::Text*>(graphic.graphic.Get());
            if (text == nullptr || dynamic_cast<const engine::GlyphLabel*>(text) != nullptr ||
                engine::Visibility::DrawnAlpha(*text) <= 0) {
                continue;
            }
            // Scrolled out of its viewport; a label with no box at all is still checked.
            if (!Empty(graphic.screenRect) && Empty(Seen(graphic))) {
                continue;
            }
            // The commands are keyed by the id of the component that drew them. A text without a
            // command has nothing to measure and is passed over.
            auto it = m_commands.find(text->InstanceId());
            if (it == m_commands.end()) {
                continue;
            }
            const engine::DrawCommand& c = it->second;
            // Whole pixels, at least 4: a size of 17.6 is measured at 18 and 2.2 at 4. The task
            // banner's test below rounds in the same way, so a change here belongs there too.
            const int pixels = std::max(4, static_cast<int>(std::lround(c.fontPixels)));
            const int style = (c.style.bold ? TTF_STYLE_BOLD : 0) | (c.style.italic ? TTF_STYLE_ITALIC : 0);
            // An outline widens a line on both sides, so it counts twice, with at least one pixel
            // a side: 0.3 gives 2 and 2.6 gives 6. The same amount is taken off the width offered
            // for wrapping and added back to each measured line.
            const int ring = c.style.HasOutline() ? 2 * std::max(1, static_cast<int>(std::lround(c.style.outline))) : 0;
            int widest = 0;
            // For a box 200.7 wide and an outline of 2 the text gets 200 - 4 = 196 pixels to wrap
            // in. Rounding the box down keeps the measure on the strict side.
            const std::vector<engine::RichText::Line> lines =
                m_fonts.Wrap(c.lines, pixels, style, static_cast<int>(std::floor(c.width)) - ring);
            for (const engine::RichText::Line& line : lines) {
                // A line may hold several runs, so their widths are added up on top of the
                // outline's share.
                int width = ring;
                for (const engine::RichText::Run& run : line) {
                    width += m_fonts.Width(run.text, pixels, style);
                }
                widest = std::max(widest, width);
            }
            // Counts the font size once per line, without outline or extra spacing between lines:
            // three lines at 20 are 60 tall.
            const float tall = static_cast<float>(pixels) * static_cast<float>(lines.size());
            // Two pixels over the box are let pass as rounding: a line of 202 in a box of 200
            // fits, one of 203 does not. A single word too long to wrap shows up in the width, and
            // too many lines show up in the height.
            if (static_cast<float>(widest) > c.width + 2 || tall > c.height + 2) {
                Add(Check::TextFits, *text->gameObject(),
                    "\"" + text->text + "\" is " + std::to_string(widest) + "x" +
                        std::to_string(static_cast<int>(tall)) + " in " + std::to_string(static_cast<int>(c.width)) +
                        "x" + std::to_string(static_cast<int>(c.height)));
            }
        }
    }

    // The layout rect, not cut by a viewport and not dependent on a graphic, so rows that are
    // scrolled out can be compared as well. Without a value the object has no place on the canvas.
    std::optional<engine::Rect> RectOf(const engine::SceneObject& object) const {
        return engine::SceneDrawer::CanvasRect(object, m_size.width, m_size.height);
    }

    // Treats the object as a possible list and then goes down to its children whether it was one
    // or not, so a grid inside a row of another list gets its own check.
    void Rows(const engine::SceneObject& object) {
        if (!object.activeInHierarchy()) {
            return;
        }
        const engine::SceneObject* list = nullptr;
        const engine::SceneObject* within = nullptr;
        // A scroll view lists the children of its content and holds them against its viewport, or
        // against itself if it has none. A grid or horizontal group lists its own children and
        // holds them against its parent. The scroll view is asked first, so an object that carries
        // both is judged as a scroll view.
        if (auto* scroll = object.GetComponent<engine::ScrollRect>(); scroll != nullptr && scroll->enabled()) {
            list = scroll->content ? scroll->content->gameObject() : nullptr;
            within = scroll->viewport ? scroll->viewport->gameObject() : &object;
        } else if (object.GetComponent<engine::GridLayoutGroup>() != nullptr ||
                   object.GetComponent<engine::HorizontalLayoutGroup>() != nullptr) {
            list = &object;
            within = object.parent();
        }
        if (list != nullptr && within != nullptr) {
            const std::optional<engine::Rect> bounds = RectOf(*within);
            // In the scroll branch the list is the content, another object than the one visited;
            // in the group branch it is the object itself. That difference picks the rule for the
            // bounds below.
            const bool scrolls = list != &object;
            std::vector<std::pair<const engine::SceneObject*, engine::Rect>> rows;
            for (const auto& child : list->children()) {
                if (!child->activeSelf()) {
                    continue;
                }
                // A child without a rect on the canvas cannot be compared and is left out.
                if (std::optional<engine::Rect> r = RectOf(*child)) {
                    rows.emplace_back(child.get(), *r);
                }
            }
            for (std::size_t i = 0; i < rows.size(); ++i) {
                // For a scrolled list just left and right are compared: with a viewport from 100
                // to 500, a row from 99 to 501 passes and one starting at 97 is reported, however
                // far down it lies. Other groups must lie inside on all four sides. Where the
                // bounds have no rect, the row counts as inside.
                const engine::Rect& r = rows[i].second;
                // A scrolled list's rows may lie beyond its viewport along the scroll; across it they lie inside.
                const bool inside =
                    !bounds || (scrolls ? r.x >= bounds->x - 1.5f && r.x + r.width <= bounds->x + bounds->width + 1.5f
                                        : Inside(r, *bounds));
                if (!inside) {
                    Add(Check::RowsApart, *rows[i].first, Text(r) + " outside " + PathBelow(*within, m_root));
                }
                // Compared with the rows after it, so a pair is reported once, on the later row.
                // Rows outside the bounds take part too, since they can be scrolled into view.
                for (std::size_t j = i + 1; j < rows.size(); ++j) {
                    if (Overlap(r, rows[j].second)) {
                        Add(Check::RowsApart, *rows[j].first, "on " + PathBelow(*rows[i].first, m_root));
                    }
                }
            }
        }
        for (const auto& child : object.children()) {
            Rows(*child);
        }
    }

    // Compares the shape a picture is drawn in with the shape of its sprite. The Intended entry
    // for any template and Check::Aspect matches every finding made here, so as the tables stand
    // these findings keep that entry in use and do not fail a test.
    void Pictures() {
        for (const auto& graphic : m_graphics) {
            const auto* image = dynamic_cast<const engine::Image*>(graphic.graphic.Get());
            // Image types other than Simple are left out, as are images without a sprite, which
            // have no shape of their own to keep.
            if (image == nullptr || image->type != engine::Image::Type::Simple || image->activeSprite().empty() ||
                Empty(Seen(graphic))) {
                continue;
            }
            const std::optional<engine::Art::Size> size = engine::Art::SizeOf(image->activeSprite());
            // Guards the divisions and the logarithm below, which need sides above zero. The drawn
            // width needs no test, because a visible part that is not empty already means a
            // positive width.
            if (!size || size->width <= 0 || size->height <= 0 || graphic.screenRect.height <= 0) {
                continue;
            }
            const float drawn = graphic.screenRect.width / graphic.screenRect.height;
            const float own = static_cast<float>(size->width) / static_cast<float>(size->height);
            // The logarithm makes too wide and too narrow count alike. A square sprite drawn
            // 120x100 has the ratio 1.2 and one drawn 100x120 has 1/1.2, and both lie beyond 1.15;
            // drawn 110x100 it passes.
            if (std::abs(std::log(drawn / own)) > std::log(1.15f)) {
                Add(Check::Aspect, *image->gameObject(),
                    image->activeSprite() + " " + std::to_string(size->width) + "x" + std::to_string(size->height) +
                        " drawn " + Text(graphic.screenRect));
            }
        }
    }

    std::string m_name;
    const engine::SceneObject& m_root;
    ScreenShape m_size;
    engine::sdl::FontChain& m_fonts;
    engine::Rect m_screen;
    // Just the graphics at or below m_root, with handles that led to an object when the checker
    // was made, in the order LayoutUi gave them.
    std::vector<engine::SceneDrawer::UiGraphic> m_graphics;
    // Commands of the whole screen, not of this window alone, keyed by the id of their source. One
    // source may have several, hence the multimap.
    std::multimap<std::uint64_t, engine::DrawCommand> m_commands;
    std::vector<Finding> m_findings;
};

/// Where a player sees a named part of a window, in pixels: its graphic's rect cut by any viewport,
/// else its layout rect. Empty when it is not drawn.
struct PartView {
    engine::Rect rect{};
    engine::Rect whole{}; ///< before the viewport's cut
    // Stays 0 for a part without a graphic of its own, even if its children are drawn.
    float alpha = 0;
    // Needs a graphic on the part itself with an alpha above 0, and for a text at least one
    // character. The rects may be filled in while this is false.
    bool drawn = false;
};
// Looks for the first graphic that sits on the object itself; children do not count. An object
// that merely groups others falls through to its layout rect and is reported as not drawn, which
// matters for tests that assert drawn.
PartView SeenOf(const engine::SceneObject& object, ScreenShape size) {
    PartView seen;
    for (const auto& graphic : engine::SceneDrawer::LayoutUi(size.width, size.height)) {
        const engine::Behaviour* b = graphic.graphic.Get();
        if (b != nullptr && b->gameObject() == &object) {
            seen.alpha = engine::Visibility::DrawnAlpha(*b);
            seen.drawn = seen.alpha > 0;
            seen.whole = graphic.screenRect;
            seen.rect = Intersect(graphic.screenRect, graphic.clip);
            // A label with no characters puts nothing on the screen although it has a box and an
            // alpha. The rects stay filled in, so its place can still be compared.
            if (const auto* text = dynamic_cast<const engine::Text*>(b); text != nullptr && text->text.empty()) {
                seen.drawn = false;
            }
            return seen;
        }
    }
    // No viewport is applied here, so whole and rect are the same and a Whole check on such a part
    // holds.
    if (std::optional<engine::Rect> r = engine::SceneDrawer::CanvasRect(object, size.width, size.height)) {
        seen.rect = seen.whole = *r;
    }
    return seen;
}

// What a row of the table below claims about its first part. Apart and Inside read the second part
// as well; the other three rows leave it "".
enum class Relation {
    Apart,  ///< the two parts do not overlap
    Inside, ///< the first lies inside the second
    Whole,  ///< the first is drawn uncut by its viewport
    Round,  ///< the first is drawn as wide as it is tall
    Hidden, ///< the first is not drawn, or not there at all
};

// Parts of windows that a player must be able to read apart, at every screen size.
TEST(LayoutCheck, NamedPartsLieWhereAPlayerReadsThem) {
    // Windows are named as WindowGallery::Find knows them, and both paths count from the window's
    // root. For Inside the order matters: the first part is the inner one.
    const struct {
        const char* window;
        const char* first;
        Relation relation;
        const char* second;
    } cases[] = {
        {"UI-FailedDialog", "Panel/closeBtn", Relation::Apart, "Panel/TitleBg"},
        {"UI_SevenDayLogin", "Frame/Days/Day1/Tag", Relation::Inside, "Frame/Days/Day1"},
        {"UI_SevenDayLogin", "Frame/Days/Day1/Gold", Relation::Apart, "Frame/Days/Day1/Tag"},
        {"UI-Shop", "Frame/Tax", Relation::Whole, ""},
        {"UI-Shop", "Frame/Tax", Relation::Inside, "Frame"},
        {"UI-Shop", "Frame/Coins/Count", Relation::Apart, "Frame/Coins/Icon"},
        {"UI-BackupDialog", "Frame/LevelCaption", Relation::Apart, "Frame/CloudLevel"},
        {"UI-BackupDialog", "Frame/LevelCaption", Relation::Apart, "Frame/MobileLevel"},
        {"UI-BackupDialog", "Frame/CoinsCaption", Relation::Apart, "Frame/CloudCoins"},
        {"UI-BackupDialog", "Frame/CoinsCaption", Relation::Apart, "Frame/MobileCoins"},
        {"UI-CoinVictoryDialog", "Panel/Balance", Relation::Inside, "Panel/BalanceBg"},
        {"UI-CoinVictoryDialog", "Panel/BalanceIcon", Relation::Inside, "Panel/BalanceBg"},
        {"UI_BigTurnTable", "UI_BigTurnTableAni/Mid/Gold/Text", Relation::Hidden, ""},
        {"UI_BigTurnTable", "UI_BigTurnTableAni/Title", Relation::Inside, "UI_BigTurnTableAni/TitleBg"},
        // The hard offers show no decoration that means nothing.
        {"UI-SpecialOfferWindow", "Frame/Badge0", Relation::Hidden, ""},
        {"UI_OutBubblesBuy", "Frame/Badge0", Relation::Hidden, ""},
        // The simulated store's sheet: the product's texts clear of its X and of each other.
        {"DebugStorePanel", "Sheet/Price", Relation::Apart, "Sheet/Close"},
        {"DebugStorePanel", "Sheet/Title", Relation::Apart, "Sheet/Close"},
        {"DebugStorePanel", "Sheet/Title", Relation::Apart, "Sheet/Price"},
        {"DebugStorePanel", "Sheet/Description", Relation::Apart, "Sheet/Price"},
        {"UI-Splash", "BubbleBlue", Relation::Round, ""},
        {"UI-Splash", "BubblePink", Relation::Round, ""},
        // The offers' comparison amount is struck through.
        {"UI-SpecialOfferWindow", "Frame/Contents/HardTextDazhe/Strike", Relation::Inside,
         "Frame/Contents/HardTextDazhe"},
        {"UI_OutBubblesBuy", "Frame/Contents/HardTextDazhe/Strike", Relation::Inside, "Frame/Contents/HardTextDazhe"},
        {"UI-NewStarterPackWindow", "Frame/Contents/Origin/Strike", Relation::Inside, "Frame/Contents/Origin"},
        {"UI-WeekendSaleWindow", "Frame/Contents/Origin/Strike", Relation::Inside, "Frame/Contents/Origin"},
        {"UI-LevelClearWindow", "Frame/Contents/Origin/Strike", Relation::Inside, "Frame/Contents/Origin"},
    };
    WindowGallery gallery;
    ASSERT_TRUE(gallery.Ready());
    for (const auto& c : cases) {
        const WindowGallery::Entry* entry = WindowGallery::Find(c.window);
        // A misspelt window name ends the test here, so a row cannot drop out unnoticed.
        ASSERT_NE(entry, nullptr) << c.window;
        for (const ScreenShape size : ScreenShapes) {
            SCOPED_TRACE(std::string(c.window) + " " + c.first + " at " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            std::string error;
            const engine::SceneObject* root = gallery.Show(*entry, size.width, size.height, error);
            ASSERT_NE(root, nullptr) << error;
            const engine::SceneObject* first = At(*root, c.first);
            // Asked before the existence check below, because Hidden is the one relation that a
            // missing part fulfils. An inactive part, or one at alpha 0, fulfils it too.
            if (c.relation == Relation::Hidden) {
                EXPECT_FALSE(first != nullptr && first->activeInHierarchy() && SeenOf(*first, size).drawn)
                    << c.first << " is drawn";
                continue;
            }
            ASSERT_NE(first, nullptr) << "no " << c.first;
            const PartView a = SeenOf(*first, size);
            ASSERT_TRUE(first->activeInHierarchy()) << c.first << " is not shown";
            switch (c.relation) {
            case Relation::Whole:
                // The cut rect is never larger than the whole, so the whole fits inside it just
                // when the viewport took no more than the slack: a label 40 tall that is cut to 30
                // fails.
                EXPECT_TRUE(Inside(a.whole, a.rect)) << Text(a.whole) << " cut to " << Text(a.rect);
                // Inside the switch, continue goes on to the next screen size. The second path,
                // empty for these relations, is therefore not looked up.
                continue;
            case Relation::Round: EXPECT_NEAR(a.rect.width, a.rect.height, 1.5f) << Text(a.rect); continue;
            default: break;
            }
            const engine::SceneObject* second = At(*root, c.second);
            ASSERT_NE(second, nullptr) << "no " << c.second;
            const PartView b = SeenOf(*second, size);
            // Both rects are cut by their viewports, so the comparison is about the parts as they
            // are seen, not about what is scrolled away.
            if (c.relation == Relation::Apart) {
                EXPECT_FALSE(Overlap(a.rect, b.rect)) << Text(a.rect) << " on " << c.second << " " << Text(b.rect);
            } else {
                EXPECT_TRUE(Inside(a.rect, b.rect)) << Text(a.rect) << " outside " << c.second << " " << Text(b.rect);
            }
        }
    }
    gallery.CloseAll();
}

// A hard level's start window keeps the normal one's shape and is as opaque: nothing behind it shows
// through its frame, and its panel is a frame picture like the normal one's.
TEST(LayoutCheck, TheHardStartWindowIsAsOpaqueAsTheNormalOne) {
    WindowGallery gallery;
    ASSERT_TRUE(gallery.Ready());
    const WindowGallery::Entry* normal = nullptr;
    const WindowGallery::Entry* hard = nullptr;
    for (const WindowGallery::Entry& entry : WindowGallery::Entries()) {
        // One template has an entry for each look. The empty look is the normal window, and looks
        // other than "hard", such as "superhard", are passed over here.
        if (entry.name == "UI_Start" && (entry.look.empty() || entry.look == "hard")) {
            (entry.look == "hard" ? hard : normal) = &entry;
        }
    }
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(hard, nullptr) << "the hard start window is not in the gallery";
    for (const ScreenShape size : ScreenShapes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        std::string error;
        const engine::SceneObject* root = gallery.Show(*normal, size.width, size.height, error);
        ASSERT_NE(root, nullptr) << error;
        const engine::SceneObject* panel = At(*root, "Root/Panel");
        ASSERT_NE(panel, nullptr);
        // The measurements and the sprite's name are copied out now, because the next Show puts
        // another window up and the panel is looked up afresh in it.
        const PartView normalPanel = SeenOf(*panel, size);
        const std::string normalSprite = panel->GetComponent<engine::Image>()->activeSprite();

        root = gallery.Show(*hard, size.width, size.height, error);
        ASSERT_NE(root, nullptr) << error;
        panel = At(*root, "Root/Panel");
        ASSERT_NE(panel, nullptr);
        const PartView hardPanel = SeenOf(*panel, size);
        EXPECT_EQ(hardPanel.alpha, normalPanel.alpha);
        const std::string hardSprite = panel->GetComponent<engine::Image>()->activeSprite();
        // Shows that the hard look was really applied. Without this the checks around it could
        // compare the normal window with itself and pass.
        EXPECT_NE(hardSprite, normalSprite) << "the hard look is not shown";
        EXPECT_EQ(engine::Art::SizeOf(hardSprite).value_or(engine::Art::Size{}).width,
                  engine::Art::SizeOf(normalSprite).value_or(engine::Art::Size{}).width);
        EXPECT_EQ(engine::Art::SizeOf(hardSprite).value_or(engine::Art::Size{}).height,
                  engine::Art::SizeOf(normalSprite).value_or(engine::Art::Size{}).height)
            << hardSprite << " is not a frame of " << normalSprite << "'s shape";
        // Every graphic drawn around or over the panel is as opaque as the panel.
        for (const auto& graphic : engine::SceneDrawer::LayoutUi(size.width, size.height)) {
            const engine::Behaviour* b = graphic.graphic.Get();
            // Takes just the images of this window whose box holds the whole panel, as those are
            // the ones that lie around it or cover it. Root/Dim is left out by its place in the
            // tree, so its own alpha is not held against the panel's.
            if (b == nullptr || !IsAtOrBelow(b->gameObject(), root) ||
                dynamic_cast<const engine::Image*>(b) == nullptr || !Inside(hardPanel.rect, graphic.screenRect) ||
                b->gameObject() == At(*root, "Root/Dim")) {
                continue;
            }
            const float alpha = engine::Visibility::DrawnAlpha(*b);
            // Either not visible at all or at least as opaque as the normal panel; a value between
            // the two would let what lies behind shine through.
            EXPECT_TRUE(alpha <= 0 || alpha >= normalPanel.alpha)
                << PathBelow(*b->gameObject(), *root) << " is drawn at alpha " << alpha;
        }
    }
    gallery.CloseAll();
}

// Around the hard looks' start panel lies a decoration in the panel's rim colour. Drawn, each corner's
// rim is one band of that colour from the decoration's edge in to the panel's fill, with nothing of
// another colour showing between the two (as the decoration's own fill once did, in four arcs).
TEST(LayoutCheck, TheHardStartWindowsCornersAreTheRimsColour) {
    WindowGallery gallery;
    ASSERT_TRUE(gallery.Ready());
    engine::sdl::FontChain fonts;
    // The largest difference in one channel decides, and alpha is not compared. Grey 0.5 and a
    // colour of 0.55, 0.5, 0.45 differ by 0.05 at most and count as the same; a single channel off
    // by 0.1 makes them different.
    const auto near = [](engine::Color a, engine::Color b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) < 0.08f;
    };
    for (const auto& [look, decoration] :
         {std::pair{"hard", "Root/HardTarget"}, std::pair{"superhard", "Root/SuperHardTarget"}}) {
        const auto entry =
            std::find_if(WindowGallery::Entries().begin(), WindowGallery::Entries().end(),
                         [&](const WindowGallery::Entry& e) { return e.name == "UI_Start" && e.look == look; });
        ASSERT_NE(entry, WindowGallery::Entries().end()) << look;
        for (const ScreenShape size : ScreenShapes) {
            SCOPED_TRACE(std::string(look) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height));
            std::string error;
            engine::SceneObject* root = gallery.Show(*entry, size.width, size.height, error);
            ASSERT_NE(root, nullptr) << error;
            // The close button stands on the rim at one corner by design; the rim alone is looked at.
            root->FindChild("Root")->FindChild("Panel")->FindChild("CloseButton")->SetActive(false);
            const PartView outer = SeenOf(*At(*root, decoration), size);
            const PartView panel = SeenOf(*At(*root, "Root/Panel"), size);
            ASSERT_TRUE(outer.drawn) << decoration << " is not shown";
            // The decoration has to enclose the panel, since the sampling below takes the space
            // between their edges to be the rim.
            ASSERT_TRUE(Inside(panel.rect, outer.rect));
            engine::sdl::OffscreenFrames frames(size.width, size.height, fonts);
            // Draws the scene as it is now, so the close button must already be switched off at
            // this point.
            frames.Draw(engine::SceneDrawer::Build(size.width, size.height));
            // Pixels run from the top; the rects from the bottom.
            const float top = static_cast<float>(size.height) - (outer.rect.y + outer.rect.height);
            // The rim's thickness at the top edge. On a screen 1000 tall, a decoration from y 100
            // with height 700 has its top at 200; a panel from y 120 with height 660 has its top
            // at 220, which leaves an inset of 20.
            const float inset = static_cast<float>(size.height) - (panel.rect.y + panel.rect.height) - top;
            // Sampled at the middle of the window's width, far from the rounded corners, and
            // halfway down the inset: row 210 in the example above.
            const engine::Color rim = frames.PixelAt(static_cast<int>(outer.rect.x + outer.rect.width / 2),
                                                     static_cast<int>(top + inset / 2)); // between the two tops
            // From each corner inwards, at three slants, until the panel's fill.
            const float reach = std::min(outer.rect.width, outer.rect.height) / 4;
            // The first number picks left or right and the second top or bottom, counted in pixel
            // rows from the top: 1,0 is the top right corner.
            for (const auto& [sx, sy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
                const float cx = outer.rect.x + static_cast<float>(sx) * outer.rect.width;
                const float cy = top + static_cast<float>(sy) * outer.rect.height;
                // The panel's fill at this corner's height (it shades from top to bottom), inside its rim.
                const engine::Color fill = frames.PixelAt(static_cast<int>(panel.rect.x + panel.rect.width / 5),
                                                          static_cast<int>(cy + (sy == 0 ? 3 : -3) * inset));
                // The rays tell rim from fill by colour alone, so with two similar colours the
                // loop below would stop on the rim itself.
                ASSERT_FALSE(near(fill, rim));
                // Angles from the horizontal in radians, about 20, 45 and 70 degrees, so the curve
                // is crossed near both its ends and in its middle.
                for (const float slant : {0.35f, 0.785f, 1.22f}) {
                    // The signs turn the ray towards the window's middle: to the right from a left
                    // corner, and downwards from a top one.
                    const float dx = (sx == 0 ? 1.0f : -1.0f) * std::cos(slant);
                    const float dy = (sy == 0 ? 1.0f : -1.0f) * std::sin(slant);
                    std::vector<engine::Color> ray; // what lies outside the window may be of any colour
                    bool onRim = false;
                    // Steps one pixel at a time and stops at the fill, but not before the rim was
                    // met, because the scene outside the corner may happen to have the fill's
                    // colour. The test of onRim also comes first for another reason: ray.back()
                    // may not be read while the ray is empty.
                    for (float t = 0; t < reach && !(onRim && near(ray.back(), fill)); t += 1) {
                        ray.push_back(frames.PixelAt(static_cast<int>(cx + dx * t), static_cast<int>(cy + dy * t)));
                        onRim = onRim || near(ray.back(), rim);
                    }
                    // The loop also ends when the reach is used up, and then the last pixel is not
                    // the fill. The later search for the rim's end is of use only if the fill was
                    // reached.
                    ASSERT_TRUE(near(ray.back(), fill)) << "corner " << sx << "," << sy << " never reaches the fill";
                    const auto first =
                        std::find_if(ray.begin(), ray.end(), [&](engine::Color c) { return near(c, rim); });
                    const auto last =
                        std::find_if(ray.rbegin(), ray.rend(), [&](engine::Color c) { return near(c, rim); });
                    // Has to stand before the next search. Without a rim pixel, first would be the
                    // end of the ray and last.base() its beginning, which is no valid range.
                    ASSERT_NE(first, ray.end()) << "no rim at corner " << sx << "," << sy;
                    // base() of the reverse iterator points just behind the last rim pixel, so the
                    // search runs from the first rim pixel to the last. The blended pixels before
                    // the rim and between rim and fill lie outside that range and are not judged.
                    const auto stray = std::find_if(first, last.base(), [&](engine::Color c) { return !near(c, rim); });
                    // The message reads the stray pixel only when the check fails, and then it
                    // points to a pixel inside the rim.
                    EXPECT_TRUE(stray == last.base())
                        << "corner " << sx << "," << sy << " at slant " << slant << ": " << stray->r << " " << stray->g
                        << " " << stray->b << " inside the rim " << rim.r << " " << rim.g << " " << rim.b << ", "
                        << (stray - ray.begin()) << " px in";
                }
            }
        }
    }
    gallery.CloseAll();
}

// The calendar's bar, drawn: one colour that stands out from its track fills it from the left as far as
// the month's played days reach, and each box stands where the fill stands at the count that earns it
// (the last at the bar's end, where a month of 31 days fills it).
TEST(LayoutCheck, TheCalendarsBarFillsAsFarAsTheDaysPlayed) {
    using M = progression::DailyChallengeManager;
    using Logic = progression::UIDailyChallengeDialogLogic;
    WindowGallery gallery;
    ASSERT_TRUE(gallery.Ready());
    engine::sdl::FontChain fonts;
    const engine::LocalDate today = M::Today();
    const int days = engine::Calendar::DaysInMonth(today.year, static_cast<int>(today.month));
    // Tighter than the corner test's tolerance: 0.05 in the worst channel, with alpha left out.
    const auto near = [](engine::Color a, engine::Color b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) < 0.05f;
    };
    // Weighs the channels roughly as the eye does. The weights add up to 1, so black gives 0 and
    // white gives 1.
    const auto light = [](engine::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    for (const ScreenShape size : ScreenShapes) {
        engine::sdl::OffscreenFrames frames(size.width, size.height, fonts);
        // Covers an empty month, the counts around the boxes and the whole of the present month,
        // whose length depends on the day the test runs.
        for (const int played : {0, 1, 4, 7, 14, 20, days}) {
            SCOPED_TRACE(std::to_string(played) + " played at " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            // Static data, shared with the rest of the program, so it is set before Show to have
            // the window open on these numbers.
            M::dailyChallengeCompleteData.currentMonth = static_cast<std::int32_t>(today.month);
            M::dailyChallengeCompleteData.completeMonthCount = played;
            M::dailyChallengeCompleteData.openBoxCount = M::GetBoxCount(); // no box opens over the window
            std::string error;
            engine::SceneObject* root =
                gallery.Show(*WindowGallery::Find("UI-DailyChallengeDialog"), size.width, size.height, error);
            ASSERT_NE(root, nullptr) << error;
            const engine::SceneObject* bar = At(*root, "Frame/Progress");
            const engine::SceneObject* track = At(*root, "Frame/ProgressTrack");
            ASSERT_TRUE(bar != nullptr && track != nullptr);
            const engine::Rect slot = SeenOf(*track, size).rect;
            // The expected position comes from the same FillAmount that the window's logic offers:
            // a track from 100 with width 400 and an amount of 0.5 gives 300. What is tested is
            // that boxes and pixels follow it.
            const auto mark = [&](int count) { return slot.x + slot.width * Logic::FillAmount(count); };
            // The boxes are checked once per size, in the empty month; the other counts are there
            // for the fill.
            if (played == 0) {
                // Pairs the box's number with the days that earn it. The last one uses 31 whatever
                // the present month's length, as the bar's end stands for 31 days.
                for (const auto& [box, count] :
                     {std::pair{0, 1}, std::pair{1, 7}, std::pair{2, 14}, std::pair{3, 31}}) {
                    const engine::Rect at =
                        SeenOf(*At(*root, "Frame/Boxes/box" + std::to_string(box) + "/B2"), size).rect;
                    EXPECT_NEAR(at.x + at.width / 2, mark(count), 2.0f) << "box " << box << " is not at " << count;
                }
            }
            frames.Draw(engine::SceneDrawer::Build(size.width, size.height));
            // The pixel row through the middle of the track, turned from counting upwards to
            // counting downwards: y 100 and height 20 on a screen 1000 tall give row 890.
            const int y = size.height - static_cast<int>(slot.y + slot.height / 2);
            // Both ends are moved inwards so that blended edge pixels are not read: a track from
            // 10.4 to 410.4 is scanned from 12 to 408.
            const int left = static_cast<int>(std::ceil(slot.x)) + 1;
            const int right = static_cast<int>(slot.x + slot.width) - 2;
            const engine::Color fill = bar->GetComponent<engine::Image>()->color;
            const engine::Color empty = track->GetComponent<engine::Image>()->color;
            // Besides being readable for the player, this distance keeps the scan honest: colours
            // this far apart in lightness cannot both pass for one another within the tolerance of
            // 0.05.
            ASSERT_GT(std::abs(light(fill) - light(empty)), 0.4f) << "the fill does not stand out from its track";
            int end = left; // the first pixel past the fill
            // Stops at the first pixel that is not the fill, or at right + 1 when the bar is full.
            while (end <= right && near(frames.PixelAt(end, y), fill)) {
                ++end;
            }
            // Everything behind the fill has to be bare track, so a gap in the fill or a second
            // patch of it fails at the first pixel that is off.
            for (int x = end; x <= right; ++x) {
                const engine::Color seen = frames.PixelAt(x, y);
                ASSERT_TRUE(near(seen, empty))
                    << "at " << x << " past the fill's end " << end << ": " << seen.r << " " << seen.g << " " << seen.b;
            }
            if (played == 0) {
                EXPECT_EQ(end, left) << "an empty month shows no fill";
            } else {
                // The scan cannot go beyond right + 1, so the expected end is capped there: with
                // the track above, a full bar has its mark at 410.4 but is measured at 409.
                EXPECT_NEAR(static_cast<float>(end), std::min(mark(played), static_cast<float>(right + 1)), 2.0f);
            }
        }
    }
    gallery.CloseAll();
}

// A window's close button near the level map's settings gear, which the map shows beside it under the
// window's veil: the two lie apart at every screen size, so the X reads as the window's own.
TEST(LayoutCheck, TheWindowsClosesLieApartFromTheMapsGear) {
    WindowGallery gallery;
    ASSERT_TRUE(gallery.Ready());
    const struct {
        const char* window;
        const char* close;
    } cases[] = {{"UI-Shop", "Frame/Close"}, {"UI_BigTurnTable", "Close"}};
    for (const ScreenShape size : ScreenShapes) {
        std::string error;
        const engine::SceneObject* map = gallery.Show(*WindowGallery::Find("LevelMap"), size.width, size.height, error);
        ASSERT_NE(map, nullptr) << error;
        // Measured while the map is the window shown and kept as a plain rect, so it can be held
        // against the windows opened after it at the same size.
        const engine::Rect gear = SeenOf(*At(*map, "RightColumn/SettingsButton"), size).rect;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.window) + " at " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            const engine::SceneObject* root =
                gallery.Show(*WindowGallery::Find(c.window), size.width, size.height, error);
            ASSERT_NE(root, nullptr) << error;
            const PartView close = SeenOf(*At(*root, c.close), size);
            ASSERT_TRUE(close.drawn);
            // Apart by a tenth of the X's own width at least: not edge to edge.
            const float gap = close.rect.width / 10;
            // Grown on all four sides, so it does not matter on which side the gear lies. An X 80
            // wide gets a gap of 8 and becomes 96 wide, and Overlap still lets 2 pixels pass.
            const engine::Rect grown{close.rect.x - gap, close.rect.y - gap, close.rect.width + 2 * gap,
                                     close.rect.height + 2 * gap};
            EXPECT_FALSE(Overlap(grown, gear)) << "the X " << Text(close.rect) << " by the gear " << Text(gear);
        }
    }
    gallery.CloseAll();
}

// The shop's pack rows: each booster's "xN" under its picture lies inside its row, clear of the row's
// rim, and in the shop's first view every row with boosters is drawn whole, labels too.
TEST(LayoutCheck, EveryShopBoosterCountLiesInsideItsRow) {
    WindowGallery gallery;
    ASSERT_TRUE(gallery.Ready());
    for (const ScreenShape size : ScreenShapes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        std::string error;
        const engine::SceneObject* shop = gallery.Show(*WindowGallery::Find("UI-Shop"), size.width, size.height, error);
        ASSERT_NE(shop, nullptr) << error;
        const engine::SceneObject* grid = At(*shop, "Frame/Scroll/Viewport/Grid");
        ASSERT_NE(grid, nullptr);
        // Counts the labels really measured. Without it the test would pass on a shop whose rows
        // were all skipped.
        int labels = 0;
        for (const auto& row : grid->children()) {
            const engine::SceneObject* bg = nullptr;
            for (const char* name : {"Bg1", "Bg2"}) {
                const engine::SceneObject* b = row->FindChild(name);
                // Takes the background that is active; if the second one is missing or inactive,
                // the first one's result is kept.
                bg = b != nullptr && b->activeInHierarchy() ? b : bg;
            }
            if (!row->activeInHierarchy() || bg == nullptr) {
                continue; // a row without boosters, or the list's footer
            }
            // The uncut rect, because the rim is that of the whole row even where the viewport
            // cuts the row off.
            const engine::Rect frame = SeenOf(*bg, size).whole;
            // The rim scales with the row: 6 pixels on a row 500 wide.
            const float rim = 12 * frame.width / 1000; // the frame's rim on a row 1000 wide
            const engine::Rect inside{frame.x + rim, frame.y + rim, frame.width - 2 * rim, frame.height - 2 * rim};
            for (const char* booster : {"Bomb", "Nectar", "Laser", "Rocket"}) {
                const engine::SceneObject* picture = row->FindChild(booster);
                if (picture == nullptr || !picture->activeInHierarchy()) {
                    continue;
                }
                const engine::SceneObject* count = picture->FindChild("Count");
                ASSERT_NE(count, nullptr) << booster;
                const PartView label = SeenOf(*count, size);
                ASSERT_TRUE(label.drawn) << booster;
                ++labels;
                // Slack is 0 because the rim has already been taken off on every side.
                EXPECT_TRUE(Inside(label.whole, inside, 0))
                    << booster << " " << Text(label.whole) << " on the rim of its row " << Text(frame);
                // Fails when the viewport cuts the label, so each row with active boosters has to
                // lie in view as the shop opens, without scrolling.
                EXPECT_TRUE(Inside(label.whole, label.rect)) << booster << " cut to " << Text(label.rect);
            }
        }
        EXPECT_GT(labels, 0) << "no pack row shows its boosters";
    }
    gallery.CloseAll();
}

TEST(LayoutCheck, EveryTemplateIsInTheGallery) {
    std::set<std::string> files;
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(BUBBLE_DATA_DIR) / "Layouts")) {
        // The file's name without its ending is the template's name. Other files in the folder are
        // ignored.
        if (file.path().extension() == ".json") {
            files.insert(file.path().stem().string());
        }
    }
    std::set<std::string> shown;
    for (const WindowGallery::Entry& entry : WindowGallery::Entries()) {
        // A set, so several looks of one template fold into the one name its file has.
        shown.insert(entry.name);
        // A part is not opened by itself in the sweep, so it has to name an entry of the gallery
        // that shows it, or the Playground, which is accepted without an entry.
        if (entry.kind == WindowGallery::Kind::Part) {
            const WindowGallery::Entry* host = WindowGallery::Find(entry.shownIn);
            EXPECT_TRUE(entry.shownIn == "Playground" || host != nullptr)
                << entry.name << " is seen in " << entry.shownIn;
        }
    }
    // Works both ways: a layout file without an entry fails, and so does an entry without a file.
    EXPECT_EQ(files, shown);
}

// The contributing guide's last window step: a window's row in the gallery is all the check needs to
// open it at every shipped size. Done with the recipe's window of the tests, which is not shipped.
TEST(LayoutCheck, AWindowMadeByTheRecipeIsWholeAtEveryScreenSize) {
    WindowGallery gallery;
    ASSERT_TRUE(gallery.Ready());
    UIRecipeDialogLogic::Install();
    engine::sdl::FontChain fonts;
    // Built by hand and not added to the gallery's entries, so the comparison with the layout
    // files and the sweep over the gallery do not meet it.
    const WindowGallery::Entry entry{UI_RecipeDialog, WindowGallery::Kind::Window, {}, {}};
    for (const ScreenShape size : ScreenShapes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        std::string error;
        const engine::SceneObject* root = gallery.Show(entry, size.width, size.height, error);
        ASSERT_NE(root, nullptr) << error;
        // The checker is a temporary and is gone once Run has returned, but the loop keeps the
        // returned list alive, and the findings own their texts.
        for (const Finding& f : LayoutChecker(entry.name, *root, size, fonts).Run()) {
            // Just the exceptions for any template are accepted. One that names a single window
            // says nothing about this one.
            if (!std::any_of(Exceptions().begin(), Exceptions().end(), [&f](const Exception* e) {
                    return std::string_view(e->templateName) == "*" && Matches(*e, f);
                })) {
                ADD_FAILURE() << f.element << ": " << NameOf(f.check) << " (" << f.detail << ")";
            }
        }
    }
    gallery.CloseAll();
}

TEST(LayoutCheck, EveryWindowIsWholeAtEveryScreenSize) {
    WindowGallery gallery;
    ASSERT_TRUE(gallery.Ready());
    engine::sdl::FontChain fonts;
    std::vector<Finding> findings;
    for (const WindowGallery::Entry& entry : WindowGallery::Entries()) {
        // Parts are judged within the windows that show them, and entries of the kind NoPicture
        // are not opened here.
        if (entry.kind == WindowGallery::Kind::Part || entry.kind == WindowGallery::Kind::NoPicture) {
            continue;
        }
        for (const ScreenShape size : ScreenShapes) {
            std::string error;
            const engine::SceneObject* root = gallery.Show(entry, size.width, size.height, error);
            if (root == nullptr) {
                // Recorded as a finding and not failed on the spot, so that an exception for
                // Check::Opens can excuse it, as it does for SeasonNotification.
                findings.push_back({entry.Shown(), Check::Opens, "", error});
                continue;
            }
            for (Finding& f : LayoutChecker(entry.Shown(), *root, size, fonts).Run()) {
                // The size goes into the detail, which Matches does not read, so an exception
                // holds for all sizes alike. It also keeps the reports of different sizes apart
                // below.
                f.detail += " at " + std::to_string(size.width) + "x" + std::to_string(size.height);
                findings.push_back(std::move(f));
            }
        }
    }
    gallery.CloseAll();

    // Holds the exceptions that excused something, known by their address in the tables.
    std::set<const Exception*> used;
    std::set<std::string> reported;
    for (const Finding& f : findings) {
        const Exception* excused = nullptr;
        for (const Exception* e : Exceptions()) {
            // The first match takes the finding. A second exception covering the same findings
            // would therefore stay unused and fail at the end of the test, for example a window's
            // own Aspect entry placed after the one for "*".
            if (excused == nullptr && Matches(*e, f)) {
                excused = e;
            }
        }
        if (excused != nullptr) {
            used.insert(excused);
            continue;
        }
        const std::string line = f.templateName + " " + f.element + ": " + NameOf(f.check) + " (" + f.detail + ")";
        // Reports a line once. Siblings with the same name share a path, so the same sentence can
        // come up more than once.
        if (reported.insert(line).second) {
            ADD_FAILURE() << line;
        }
    }
    // One finding at one size is enough to keep an exception. Once its cause is gone the test
    // fails here, so the tables cannot fill up with entries that would hide a later mistake.
    for (const Exception* e : Exceptions()) {
        EXPECT_TRUE(used.contains(e)) << "the exception for " << e->templateName << " " << e->element << " ("
                                      << NameOf(e->check) << ") is no longer needed";
    }
}

// The scripted player, who pays nothing, ends its run on a window that names no answer: every window
// the gallery opens names one, and one that taps (a decline or a free reward) names a control on it.
TEST(WindowGallery, EveryWindowNamesTheAnswerOfAPlayerWhoPaysNothing) {
    using Kind = LogicBase::AnswerKind;
    WindowGallery gallery;
    ASSERT_TRUE(gallery.Ready());
    // Guards against a run in which every entry was passed over and nothing was asked.
    int asked = 0;
    for (const WindowGallery::Entry& entry : WindowGallery::Entries()) {
        // A window that goes by itself before it can be asked is waited for.
        if (entry.kind != WindowGallery::Kind::Window || !entry.closesItself.empty() || !entry.noAnswer.empty()) {
            continue;
        }
        SCOPED_TRACE(entry.Shown());
        std::string error;
        // One size is enough, since the answer is asked of the logic and no positions are
        // measured.
        engine::SceneObject* root = gallery.Show(entry, ScreenShapes[0].width, ScreenShapes[0].height, error);
        if (root == nullptr) {
            // Reported without ending the test, so the remaining windows are still asked.
            ADD_FAILURE() << error;
            continue;
        }
        LogicBase* logic = root->GetComponent<LogicBase>();
        if (logic == nullptr) {
            ADD_FAILURE() << "the window has no logic to ask";
            continue;
        }
        const LogicBase::Answer answer = logic->PayingNothingAnswer();
        EXPECT_NE(answer.kind, Kind::None)
            << "its logic overrides no PayingNothingAnswer: the scripted player would end its run here";
        // Just these two kinds are carried out by a tap and need a control. It has to belong to
        // this window, because a tap on something outside it would not close the matter.
        if (answer.kind == Kind::Decline || answer.kind == Kind::TakeReward) {
            EXPECT_TRUE(answer.control != nullptr && IsAtOrBelow(answer.control, root))
                << "its answer taps no control of the window";
        }
        ++asked;
    }
    gallery.CloseAll();
    EXPECT_GT(asked, 0);
}

/// The simulated banner as the ad library shows it at the bottom of the present screen, in the size it
/// loads there (a leaderboard on a pad); the caller destroys it.
engine::SceneObject* ShowBanner() {
    using namespace OrvanMediation;
    // Comes before the layout is instantiated, which then carries the BannerComponent fetched
    // below.
    SimulatedAdTemplates::RegisterComponents();
    engine::SceneObject* root =
        engine::Layout::Instantiate(SimulatedAdTemplates::PathOf(SimulatedAdTemplates::BannerView), nullptr);
    // The loader picks the size for the screen as it is at this moment, so the window under test
    // has to be shown at its size before the banner is made.
    const ADSize size = std::make_shared<BannerLoader>("banner", ADPosition::Bottom)->ProvideAdSize();
    auto* view = root->FindChild("BannerView")->GetComponent<BannerComponent>();
    // Size and position are set while the banner is being prepared, and it is activated last.
    view->SetADSize(size);
    view->SetAdPosition(size, ADPosition::Bottom);
    root->SetActive(true);
    return root;
}

TEST(LayoutCheck, TheBannerLiesApartFromTheMapsAndTheShopsButtonsAtEveryScreenSize) {
    WindowGallery gallery;
    ASSERT_TRUE(gallery.Ready());
    // The ad library's half of a build without the phone's, as the simulated ads run on.
    OrvanMediation::PluginManagerHelper::UsePluginManager(std::make_unique<OrvanMediation::Orvan::PluginManager>());
    for (const char* name : {"LevelMap", "UI-Shop"}) {
        for (const ScreenShape size : ScreenShapes) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(size.width) + "x" + std::to_string(size.height));
            std::string error;
            const engine::SceneObject* root = gallery.Show(*WindowGallery::Find(name), size.width, size.height, error);
            ASSERT_NE(root, nullptr) << error;
            // Made after Show, which sets the screen the banner is sized for. It is no part of the
            // window, so LayoutUi returns the graphics of both.
            engine::SceneObject* banner = ShowBanner();
            std::optional<engine::Rect> pill;
            std::vector<std::pair<std::string, engine::Rect>> buttons;
            for (const auto& graphic : engine::SceneDrawer::LayoutUi(size.width, size.height)) {
                const engine::SceneObject* object = graphic.graphic.Get()->gameObject();
                // The name alone could belong to another object, so it also has to lie in the
                // banner just made. Of the window's graphics just active controls that take taps
                // are kept; those in a scroll view are left out, because the player can scroll
                // them clear of the banner.
                if (object->name() == "BannerView" && IsAtOrBelow(object, banner)) {
                    pill = graphic.screenRect;
                } else if (graphic.raycastTarget && IsControl(*object) && IsAtOrBelow(object, root) &&
                           !UnderScrollView(*object) && object->activeInHierarchy()) {
                    buttons.emplace_back(PathBelow(*object, *root), graphic.screenRect);
                }
            }
            ASSERT_TRUE(pill);
            // Makes sure that there was something to compare with the banner.
            EXPECT_FALSE(buttons.empty());
            for (const auto& [path, rect] : buttons) {
                EXPECT_FALSE(Overlap(rect, *pill)) << path << " " << Text(rect) << " under the banner " << Text(*pill);
            }
            // Removed at once and not at some later moment, so the next pass does not lay out two
            // banners together.
            engine::Object::DestroyImmediate(banner);
        }
    }
    gallery.CloseAll();
    // The plugin manager is shared state, so it is taken away again to keep it from the tests that
    // follow.
    OrvanMediation::PluginManagerHelper::UsePluginManager(nullptr);
}

/// Where `object` lies on a screen of `size`, or an empty rect when it is not on the canvas.
engine::Rect CanvasRectAt(const engine::SceneObject& object, ScreenShape size) {
    return engine::SceneDrawer::CanvasRect(object, size.width, size.height).value_or(engine::Rect{});
}

/// A banner of the level map lies apart from the coin pill in its top-left corner.
void ExpectClearOfTheCoins(const engine::SceneObject& map, const engine::Rect& banner, ScreenShape size) {
    // Uses layout rects, so neither the pill nor the banner has to be drawn at this moment. The
    // pill is found by its place in the tree, LeftColumn/GoldPanel.
    const engine::Rect coins = CanvasRectAt(*map.FindChild("LeftColumn")->FindChild("GoldPanel"), size);
    EXPECT_FALSE(Overlap(banner, coins)) << "the banner " << Text(banner) << " over the coins " << Text(coins);
}

// The season's banner takes the task banner's slot when the daily tasks are off: below the coins too.
TEST(LayoutCheck, TheSeasonBannerIsClearOfTheCoins) {
    WindowGallery gallery;
    ASSERT_TRUE(gallery.Ready());
    for (const ScreenShape size : ScreenShapes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        std::string error;
        engine::SceneObject* map = gallery.Show(*WindowGallery::Find("LevelMap"), size.width, size.height, error);
        ASSERT_NE(map, nullptr) << error;
        engine::SceneObject* banner = map->FindChild("SeasonBanner");
        ASSERT_NE(banner, nullptr);
        // Switched on by hand, so the test does not depend on a season running for the gallery's
        // player.
        banner->SetActive(true);
        const auto rect = [&](const engine::SceneObject& o) { return CanvasRectAt(o, size); };
        const engine::Rect frame = rect(*banner);
        ExpectClearOfTheCoins(*map, frame, size);
    }
    gallery.CloseAll();
}

/// Every task title the shipped data can give: each language's sentence for each kind of task with
/// the largest target the settings ask of that kind.
std::vector<std::string> TaskTitles() {
    // A file that is missing or malformed makes the parse throw, and that fails the test which
    // asked for the titles.
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    };
    std::map<int, int> largest; // by the task's kind
    const nlohmann::json settings = read(std::filesystem::path(BUBBLE_DATA_DIR) / "asset_GameSettings.json");
    for (const auto& task : settings.at("taskConfigSettings").at("tasks")) {
        // A kind seen for the first time starts at 0, so targets of 20, 50 and 30 leave 50. The
        // largest number is taken because more digits make a longer title.
        int& most = largest[task.at("category").get<int>()];
        most = std::max(most, task.at("number").get<int>());
    }
    // The sentence of each kind (EnumTaskType), as TaskSystemManager::GetTaskTitle picks it.
    const std::map<int, const char*> sentences{
        {1, "TaskEliminate"}, {2, "TaskDrop"}, {3, "TaskBounce"}, {4, "TaskCompleted"}, {5, "TaskStarts"}};
    std::vector<std::string> titles;
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(BUBBLE_DATA_DIR) / "Localisation")) {
        // Every file in the folder is read as a language, and one that lacks any of the sentences
        // throws at the lookup.
        const nlohmann::json language = read(file.path());
        for (const auto& [kind, key] : sentences) {
            std::string title = language.at("patterns").at(key).get<std::string>();
            // Puts the number in place of the three characters "{0}": "Pop {0}" with 50 becomes
            // "Pop 50". A sentence without the mark makes replace throw, since its position is
            // then past the end.
            title.replace(title.find("{0}"), 3, std::to_string(largest[kind]));
            titles.push_back(title);
        }
    }
    return titles;
}

TEST(LayoutCheck, TheTaskBannerHoldsEveryTaskTitleOnOneLineInsideItsFrameClearOfTheCoins) {
    WindowGallery gallery;
    ASSERT_TRUE(gallery.Ready());
    engine::sdl::FontChain fonts;
    const std::vector<std::string> titles = TaskTitles();
    ASSERT_FALSE(titles.empty());
    for (const ScreenShape size : ScreenShapes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        std::string error;
        engine::SceneObject* map = gallery.Show(*WindowGallery::Find("LevelMap"), size.width, size.height, error);
        ASSERT_NE(map, nullptr) << error;
        engine::SceneObject* root = map->FindChild("TaskBannerRoot");
        ASSERT_NE(root, nullptr);
        root->SetActive(true);
        root->GetComponent<engine::CanvasGroup>()->alpha = 1; // as its opening clip leaves it
        progression::TaskBanner* banner = root->GetComponentInChildren<progression::TaskBanner>();
        ASSERT_NE(banner, nullptr);
        // The running task's look, whatever the gallery's player has today.
        banner->gameObject()->SetActive(true);
        // These three are set together so that exactly one look is on. Otherwise the parts of
        // another state could lie over the ones measured here.
        banner->TaskNormal->SetActive(true);
        banner->TaskLock->SetActive(false);
        banner->TaskComplete->SetActive(false);
        const auto rect = [&](const engine::SceneObject& o) { return CanvasRectAt(o, size); };
        const engine::Rect frame = rect(*banner->gameObject());
        ExpectClearOfTheCoins(*map, frame, size);
        // The frame's rim: what stands inside lies clear of it.
        const float rim = 16;
        // The rim comes off on both sides, hence twice from width and height: a frame 300 wide
        // leaves 268.
        const engine::Rect inside{frame.x + rim, frame.y + rim, frame.width - 2 * rim, frame.height - 2 * rim};
        std::vector<const engine::SceneObject*> parts{banner->box.Get(), banner->ImgRewardIcon->gameObject(),
                                                      banner->ImgTaskIcon->gameObject()};
        // The slots are added to the fixed parts, so the loop below holds them all against the
        // same inner rect.
        for (const auto& slot : banner->taskIndexs) {
            parts.push_back(slot.Get());
        }
        for (const engine::SceneObject* part : parts) {
            EXPECT_TRUE(Inside(rect(*part), inside, 0)) << part->name() << " " << Text(rect(*part)) << " on the rim";
        }
        engine::Text* name = banner->TxtTaskName.Get();
        const engine::Rect box = rect(*name->gameObject());
        EXPECT_TRUE(Inside(box, inside, 0)) << "the title's box " << Text(box);
        // The title's box may touch the progress bar but not run into it by more than the 2 pixels
        // Overlap allows.
        EXPECT_FALSE(Overlap(box, rect(*banner->ImgProgress->gameObject()))) << "the title stands over its bar";
        for (const std::string& title : titles) {
            name->text = title;
            // Built again for each title, since the font size and the box in the command belong to
            // the text just set. The list is kept in a variable because the iterator found below
            // points into it.
            const engine::DrawList frameDrawn = engine::SceneDrawer::Build(size.width, size.height);
            const auto drawn =
                std::find_if(frameDrawn.commands.begin(), frameDrawn.commands.end(),
                             [&](const engine::DrawCommand& c) { return c.source == name->InstanceId(); });
            ASSERT_NE(drawn, frameDrawn.commands.end()) << title;
            // Rounded as in LayoutChecker::Texts, so both measure a label at the same size.
            const int pixels = std::max(4, static_cast<int>(std::lround(drawn->fontPixels)));
            // Wrapped with style 0 and without an outline's share, within the box's width rounded
            // down. A title that needs more breaks into a second line, which the next check
            // counts.
            const auto lines = fonts.Wrap(drawn->lines, pixels, 0, static_cast<int>(std::floor(drawn->width)));
            EXPECT_EQ(lines.size(), 1u) << "\"" << title << "\" is " << fonts.Width(title, pixels) << " wide in "
                                        << drawn->width;
        }
    }
    gallery.CloseAll();
}

} // namespace
} // namespace game::app::test
