/*
 * Builds a tree of scene objects with their components from a JSON layout file.
 * Layout::Instantiate takes the parsed file from a cache, makes the objects in a first pass with
 * the topmost one inactive, then attaches components in a second pass: it looks each type name up
 * in the registry and hands that reader a LayoutFields over the component's JSON. LayoutFields
 * returns typed values or fallbacks and notes which names were asked for, so that RejectUnread can
 * refuse the others once the reader is done. A wrong field ends in a LayoutError carrying the file
 * name and the field's path, and Instantiate destroys the half-made tree before passing it on.
 */
#include "engine/io/Layout.h"

#include "engine/core/Application.h"
#include "engine/media/Animation.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/PlayableDirector.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGlyphs.h"
#include "engine/ui/TextStyles.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

namespace engine {

namespace {

struct Entry {
    std::type_index type;
    ComponentRegistry::Reader reader;
};

// Two lookups written together by Add and ComponentRegistry::Register: from a layout's type name
// to its reader, and from a C++ type back to its name. A type registered under a second name is
// found by both names, while NameOf gives the later one.
struct Registry {
    std::map<std::string, Entry, std::less<>> byName;
    std::map<std::type_index, std::string> names;
};

// Declared ahead because R() calls it, while its body needs the readers defined further down.
void RegisterEngineKinds(Registry& r);

// Built on first use, so the engine's own kinds are present before Register can add or replace
// any. RegisterEngineKinds takes the registry as a parameter because calling R() from inside this
// initialiser would enter it again.
Registry& R() {
    static Registry registry = [] {
        Registry made;
        RegisterEngineKinds(made);
        return made;
    }();
    return registry;
}

template <typename T>
void Add(Registry& r, std::string name, std::function<void(T&, LayoutFields&)> read) {
    r.names.insert_or_assign(std::type_index(typeid(T)), name);
    // Wraps the typed reader in the untyped form the registry stores: the wrapper adds the
    // component to the object, then lets `read` fill it. T has to convert to Behaviour for the
    // return.
    r.byName.insert_or_assign(name, Entry{typeid(T), [read](SceneObject& object, LayoutFields& fields) -> Behaviour* {
                                              T* component = object.AddComponent<T>();
                                              read(*component, fields);
                                              return component;
                                          }});
}

/// A field naming one of `names`; `fallback` when absent.
template <typename T>
T NamedField(LayoutFields& f, const char* field, const char* fallback,
             const std::map<std::string, T, std::less<>>& names, const char* what) {
    // The fallback goes through the same lookup as a name from the file, so it must itself be a
    // key of `names`, or an absent field would fail.
    const std::string name = f.String(field, fallback);
    const auto it = names.find(name);
    if (it == names.end()) {
        // Fail throws, so the return below is reached only with an entry found.
        f.Fail(field, std::string("is not ") + what + ": " + name);
    }
    return it->second;
}

// Only the names listed here are accepted: "UpperRight", for one, fails with "is not a text
// anchor: UpperRight".
TextAnchor Anchor(LayoutFields& f) {
    static const std::map<std::string, TextAnchor, std::less<>> anchors{
        {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
        {"MiddleLeft", TextAnchor::MiddleLeft},   {"MiddleCenter", TextAnchor::MiddleCenter},
        {"LowerCenter", TextAnchor::LowerCenter},
    };
    return NamedField(f, "alignment", "MiddleCenter", anchors, "a text anchor");
}

FontStyle StyleField(LayoutFields& f) {
    static const std::map<std::string, FontStyle, std::less<>> styles{
        {"Normal", FontStyle::Normal},
        {"Bold", FontStyle::Bold},
        {"Italic", FontStyle::Italic},
        {"BoldAndItalic", FontStyle::BoldAndItalic},
    };
    return NamedField(f, "fontStyle", "Normal", styles, "a font style");
}

} // namespace

// Reads the fields for both Text and GlyphLabel. Most fields pass the component's current value as
// the fallback, so a layout has to list only what differs from it. It sits outside the unnamed
// namespace, so it can be called from other source files.
void ReadTextFields(Text& t, LayoutFields& f) {
    t.text = f.String("text", t.text);
    t.color = f.Colour("color", t.color);
    t.fontSize = f.Int("fontSize", t.fontSize);
    // Unlike the fields around it, an absent alignment becomes MiddleCenter whatever the component
    // held before; an absent fontStyle below likewise becomes Normal.
    t.alignment = Anchor(f);
    t.richText = f.Bool("richText", t.richText);
    t.raycastTarget = f.Bool("raycastTarget", t.raycastTarget);
    t.fontStyle = StyleField(f);
}

namespace {

// One body for Outline and Shadow: any type with these three members fits.
template <typename Effect>
void ReadTextEffect(Effect& e, LayoutFields& f) {
    e.effectColor = f.Colour("effectColor", e.effectColor);
    e.effectDistance = f.Vec2("effectDistance", e.effectDistance);
    e.useGraphicAlpha = f.Bool("useGraphicAlpha", e.useGraphicAlpha);
}

void ReadRawImage(RawImage& i, LayoutFields& f) {
    i.texture = f.String("texture", i.texture);
    i.color = f.Colour("color", i.color);
    i.raycastTarget = f.Bool("raycastTarget", i.raycastTarget);
    // A material of its own, made with the shader of that name.
    if (const std::string shader = f.String("shader", ""); !shader.empty()) {
        i.material = std::make_shared<Material>(shader);
    }
    // Integer properties the material is authored with ("_Radius" of a spotlight).
    if (const nlohmann::json& ints = f.Raw("materialInts"); !ints.is_null()) {
        // The integers are set on the material made just above, so they are refused when no shader
        // was named. An absent field and an explicit JSON null both skip this block.
        if (!ints.is_object() || i.material == nullptr) {
            f.Fail("materialInts", "wants an object of integers beside a shader");
        }
        for (const auto& [name, value] : ints.items()) {
            if (!value.is_number_integer()) {
                f.Fail("materialInts", "wants an integer for " + name);
            }
            i.material->SetInt(name, value.get<int>());
        }
    }
}

void ReadScrollRect(ScrollRect& s, LayoutFields& f) {
    // The content and the viewport are named by their paths from the layout's top object.
    auto rectAt = [&f](std::string_view field) -> Handle<RectTransform> {
        const std::string path = f.String(field, "");
        if (path.empty()) {
            // An absent or empty path leaves the handle empty. It has to be caught here, since
            // ObjectAt would answer an empty path with the layout's top object.
            return {};
        }
        // Sees only components attached so far. Instantiate works from the last object back to the
        // first, so a rect on an object below this one is already there, but one on this same
        // object must stand earlier in its "components" list.
        auto* rect = f.ObjectAt(path, field).GetComponent<RectTransform>();
        if (rect == nullptr) {
            f.Fail(field, "names an object without a rect transform: " + path);
        }
        return rect;
    };
    s.content = rectAt("content");
    s.viewport = rectAt("viewport");
    s.horizontal = f.Bool("horizontal", s.horizontal);
    s.vertical = f.Bool("vertical", s.vertical);
    s.inertia = f.Bool("inertia", s.inertia);
}

/// One clip of an Animation's "clips", named `name`.
AnimationClip ReadClip(const nlohmann::json& clip, const std::string& name, LayoutFields& f) {
    // Reads straight from the clip's JSON, not through LayoutFields, so its messages name the
    // whole "clips" field and add the key and the clip's name.
    auto number = [&](const char* key, float fallback) {
        const auto it = clip.find(key);
        if (it == clip.end()) {
            return fallback;
        }
        if (!it->is_number()) {
            f.Fail("clips", std::string("has a non-number ") + key + " in " + name);
        }
        return it->get<float>();
    };
    AnimationClip made;
    // The defaults describe a clip with no visible change: {"length": 0.3, "scaleFrom": 0.8}
    // scales from 0.8 to 1 and keeps alpha at 1 throughout.
    made.length = number("length", 0);
    made.scaleFrom = number("scaleFrom", 1);
    made.scaleTo = number("scaleTo", 1);
    made.alphaFrom = number("alphaFrom", 1);
    made.alphaTo = number("alphaTo", 1);
    if (const auto path = clip.find("path"); path != clip.end()) {
        if (!path->is_array()) {
            f.Fail("clips", "has a path that is not a list of points in " + name);
        }
        for (const auto& point : *path) {
            // The size is checked before the two elements are touched, because indexing a const
            // JSON array past its end is undefined.
            if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number()) {
                f.Fail("clips", "has a path point that is not two numbers in " + name);
            }
            made.path.push_back({point[0].get<float>(), point[1].get<float>()});
        }
    }
    if (const auto loop = clip.find("loop"); loop != clip.end()) {
        if (!loop->is_boolean()) {
            f.Fail("clips", "has a loop that is not true or false in " + name);
        }
        made.loop = loop->get<bool>();
    }
    return made;
}

// "clips": {"Default": {"length": 0.3, "scaleFrom": 0.8, ...}, ...}, or a list of clips each with its "name"
void ReadAnimation(Animation& a, LayoutFields& f) {
    a.playAutomatically = f.Bool("playAutomatically", a.playAutomatically);
    const nlohmann::json& clips = f.Raw("clips");
    if (clips.is_null()) {
        return;
    }
    if (!clips.is_object() && !clips.is_array()) {
        f.Fail("clips", "is neither an object nor a list of clips");
    }
    // nlohmann::json keeps object keys sorted, so this form adds clips in order of name, whatever
    // their order in the file. The list form below adds them in file order.
    if (clips.is_object()) {
        for (const auto& [name, clip] : clips.items()) {
            if (!clip.is_object()) {
                f.Fail("clips", "has a clip that is not an object: " + name);
            }
            a.AddClip(ReadClip(clip, name, f), name);
        }
        return;
    }
    for (const auto& clip : clips) {
        // The tests must stay in this order: operator[] on a const JSON object requires the key to
        // exist, so contains comes first.
        if (!clip.is_object() || !clip.contains("name") || !clip["name"].is_string()) {
            f.Fail("clips", "holds a clip without a name");
        }
        const std::string name = clip["name"].get<std::string>();
        a.AddClip(ReadClip(clip, name, f), name);
    }
}

// "padding": [left, bottom, right, top]
void ReadRectMask2D(RectMask2D& m, LayoutFields& f) {
    const nlohmann::json& padding = f.Raw("padding");
    if (padding.is_null()) {
        return;
    }
    // All four values are checked before any is converted, so a bad list leaves the mask's padding
    // unchanged.
    if (!padding.is_array() || padding.size() != 4 ||
        !std::all_of(padding.begin(), padding.end(), [](const nlohmann::json& v) { return v.is_number(); })) {
        f.Fail("padding", "is not four numbers");
    }
    m.padding = {padding[0].get<float>(), padding[1].get<float>(), padding[2].get<float>(), padding[3].get<float>()};
}

// Adds the engine's own component kinds to a registry that R() is still building. Each reader must
// ask for every field its component accepts, since RejectUnread refuses whatever was not asked
// for.
void RegisterEngineKinds(Registry& r) {
    Add<RectTransform>(r, "engine::RectTransform", [](RectTransform& t, LayoutFields& f) {
        // Applied first, so the fields below take the stretched values as their fallbacks and can
        // override them singly: "stretch" with an "anchorMax" changes only that anchor afterwards.
        if (f.Bool("stretch", false)) {
            t.StretchToParent();
        }
        t.anchorMin = f.Vec2("anchorMin", t.anchorMin);
        t.anchorMax = f.Vec2("anchorMax", t.anchorMax);
        t.pivot = f.Vec2("pivot", t.pivot);
        t.anchoredPosition = f.Vec2("anchoredPosition", t.anchoredPosition);
        t.sizeDelta = f.Vec2("sizeDelta", t.sizeDelta);
    });
    Add<Canvas>(r, "engine::Canvas", [](Canvas& c, LayoutFields& f) {
        c.sortingLayerName = f.String("sortingLayerName", c.sortingLayerName);
        c.sortingOrder = f.Int("sortingOrder", c.sortingOrder);
        c.overrideSorting = f.Bool("overrideSorting", c.overrideSorting);
        c.referenceResolution = f.Vec2("referenceResolution", c.referenceResolution);
    });
    Add<PlayableDirector>(r, "engine::PlayableDirector", [](PlayableDirector& d, LayoutFields& f) {
        // Float works in single precision, so the duration passes through a float whether or not
        // the field is given.
        d.duration = f.Float("duration", static_cast<float>(d.duration));
    });
    Add<CanvasGroup>(r, "engine::CanvasGroup", [](CanvasGroup& g, LayoutFields& f) {
        g.alpha = f.Float("alpha", g.alpha);
        g.interactable = f.Bool("interactable", g.interactable);
        g.blocksRaycasts = f.Bool("blocksRaycasts", g.blocksRaycasts);
    });
    Add<Image>(r, "engine::Image", [](Image& i, LayoutFields& f) {
        i.sprite = f.String("sprite", i.sprite);
        i.color = f.Colour("color", i.color);
        i.raycastTarget = f.Bool("raycastTarget", i.raycastTarget);
        // An absent imageType sets Simple, whatever the component held; fillAmount is read for
        // both types.
        const std::string type = f.String("imageType", "Simple");
        if (type != "Simple" && type != "Filled") {
            f.Fail("imageType", "is neither Simple nor Filled: " + type);
        }
        i.type = type == "Filled" ? Image::Type::Filled : Image::Type::Simple;
        i.fillAmount = f.Float("fillAmount", i.fillAmount);
    });
    Add<RawImage>(r, "engine::RawImage", ReadRawImage);
    Add<Text>(r, "engine::Text", ReadTextFields);
    Add<Outline>(r, "engine::Outline", ReadTextEffect<Outline>);
    Add<Shadow>(r, "engine::Shadow", ReadTextEffect<Shadow>);
    Add<GlyphLabel>(r, "engine::GlyphLabel", [](GlyphLabel& t, LayoutFields& f) { ReadTextFields(t, f); });
    Add<Button>(r, "engine::Button",
                [](Button& b, LayoutFields& f) { b.interactable = f.Bool("interactable", b.interactable); });
    Add<HorizontalLayoutGroup>(r, "engine::HorizontalLayoutGroup", [](HorizontalLayoutGroup& g, LayoutFields& f) {
        g.spacing = f.Float("spacing", g.spacing);
        g.paddingLeft = f.Float("paddingLeft", g.paddingLeft);
        g.centre = f.Bool("centre", g.centre);
    });
    Add<VerticalLayoutGroup>(r, "engine::VerticalLayoutGroup", [](VerticalLayoutGroup& g, LayoutFields& f) {
        g.spacing = f.Float("spacing", g.spacing);
        g.paddingTop = f.Float("paddingTop", g.paddingTop);
    });
    Add<ScrollRect>(r, "engine::ScrollRect", ReadScrollRect);
    Add<Toggle>(r, "engine::Toggle", [](Toggle& t, LayoutFields& f) {
        t.interactable = f.Bool("interactable", t.interactable);
        if (const std::string path = f.String("graphic", ""); !path.empty()) {
            // Every object of the layout exists before the first component is read, so the path
            // may name one anywhere in the tree, not only below the toggle.
            t.graphic = &f.ObjectAt(path, "graphic");
        }
        t.SetIsOnWithoutNotify(f.Bool("isOn", t.isOn()));
    });
    Add<SpriteRenderer>(r, "engine::SpriteRenderer", [](SpriteRenderer& s, LayoutFields& f) {
        s.sprite = f.String("sprite", s.sprite);
        s.color = f.Colour("color", s.color);
        s.sortingLayerName = f.String("sortingLayerName", s.sortingLayerName);
        s.sortingOrder = f.Int("sortingOrder", s.sortingOrder);
    });
    // Takes no fields of its own: anything beside "type" is refused by RejectUnread. The same
    // holds for Animator below.
    Add<AudioListener>(r, "engine::AudioListener", [](AudioListener&, LayoutFields&) {});
    Add<AudioSource>(r, "engine::AudioSource", [](AudioSource& a, LayoutFields& f) {
        a.loop = f.Bool("loop", a.loop);
        a.playOnAwake = f.Bool("playOnAwake", a.playOnAwake);
        a.spatialBlend = f.Float("spatialBlend", a.spatialBlend);
        a.priority = f.Int("priority", a.priority);
        a.SetVolume(f.Float("volume", a.volume()));
    });
    Add<Animator>(r, "engine::Animator", [](Animator&, LayoutFields&) {});
    Add<Animation>(r, "engine::Animation", ReadAnimation);
    Add<RectMask2D>(r, "engine::RectMask2D", ReadRectMask2D);
}

// Builds the field paths used in messages: "children[0]" and "components[1]" give
// "children[0].components[1]", and an empty base, as at the top object, gives the part alone.
std::string JoinPath(const std::string& base, const std::string& part) {
    return base.empty() ? part : base + "." + part;
}

/// The objects of the file, made in a first pass, so components can name any of them.
struct Node {
    // Points into the parsed document, which Instantiate holds for as long as the nodes are in
    // use.
    const nlohmann::json* spec;
    // Not owned: the object belongs to the tree under the top object, which is what gets destroyed
    // after a failure.
    SceneObject* object;
    std::string path; ///< field path in the file, for messages
};

// Makes one object and then, by recursion, its children, adding each parent to `nodes` before its
// descendants. `top` is set as soon as the first object exists, so the caller can destroy a
// partial tree when a later field throws. Components are left to the second pass.
void MakeObjects(const nlohmann::json& spec, SceneObject* parent, const std::string& path, const std::string& file,
                 std::vector<Node>& nodes, SceneObject*& top) {
    // Throws, so the checks below rely on it not returning.
    auto fail = [&](const std::string& field, const std::string& what) {
        throw LayoutError(file + ": " + JoinPath(path, field) + " " + what);
    };
    if (!spec.is_object()) {
        fail("", "is not an object");
    }
    // Any other key is an error, so a misspelling such as "childs" is reported and not silently
    // ignored. "components" is listed although it is read later, by Instantiate.
    static const std::set<std::string, std::less<>> known{"name",       "tag",      "layer",    "active",
                                                          "components", "children", "position", "scale"};
    for (const auto& [key, value] : spec.items()) {
        if (!known.contains(key)) {
            fail(key, "is not a field of an object");
        }
    }
    // An absent name comes back as JSON null, so one test refuses both a missing name and one of
    // the wrong kind, before any object is made.
    const auto name = spec.value("name", nlohmann::json());
    if (!name.is_string()) {
        fail("name", "wants a text");
    }
    SceneObject* object = SceneObject::Create(name.get<std::string>());
    // True only for the first object. It is made inactive before it gets its parent, so joining an
    // active parent wakes nothing.
    if (top == nullptr) {
        top = object;
        object->SetActive(false); // nothing wakes before the whole tree is there
    }
    if (parent != nullptr) {
        object->SetParent(parent);
    }
    nodes.push_back({&spec, object, path});
    if (auto it = spec.find("tag"); it != spec.end()) {
        if (!it->is_string()) {
            fail("tag", "wants a text");
        }
        object->SetTag(it->get<std::string>());
    }
    if (auto it = spec.find("layer"); it != spec.end()) {
        if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 31) {
            fail("layer", "wants a layer number from 0 to 31");
        }
        object->SetLayer(it->get<int>());
    }
    auto vec3 = [&](const char* field, Vector3& out) {
        if (auto it = spec.find(field); it != spec.end()) {
            if (!it->is_array() || it->size() < 2 || it->size() > 3) {
                fail(field, "wants [x, y] or [x, y, z]");
            }
            // Starts from the current values, so a two-number list keeps z: with (1, 1, 1) in
            // place, [2, 3] gives (2, 3, 1).
            float v[3] = {out.x, out.y, out.z};
            for (std::size_t i = 0; i < it->size(); ++i) {
                if (!(*it)[i].is_number()) {
                    fail(field, "wants numbers");
                }
                v[i] = (*it)[i].get<float>();
            }
            out = {v[0], v[1], v[2]};
        }
    };
    if (auto it = spec.find("active"); it != spec.end()) {
        if (!it->is_boolean()) {
            fail("active", "wants true or false");
        }
        // The top object's activity is the caller's to choose.
        if (object != top) {
            object->SetActive(it->get<bool>());
        }
    }
    vec3("position", object->localPosition);
    vec3("scale", object->localScale);
    if (auto it = spec.find("children"); it != spec.end()) {
        if (!it->is_array()) {
            fail("children", "wants a list");
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            MakeObjects((*it)[i], object, JoinPath(path, "children[" + std::to_string(i) + "]"), file, nodes, top);
        }
    }
}

} // namespace

LayoutFields::LayoutFields(const nlohmann::json& fields, std::string file, std::string path, SceneObject& root)
    : m_fields(fields), m_file(std::move(file)), m_path(std::move(path)), m_root(root) {
    // Instantiate has already used "type" to choose the reader; without this mark RejectUnread
    // would refuse every component.
    m_read.insert("type");
}

// Always throws. A message reads like "shop.json: children[0].components[1].color wants [r, g, b,
// a]", so `what` has to continue a sentence that begins with the field.
void LayoutFields::Fail(std::string_view field, std::string_view what) const {
    throw LayoutError(m_file + ": " + JoinPath(m_path, std::string(field)) + " " + std::string(what));
}

bool LayoutFields::Has(std::string_view name) const { return m_fields.contains(name); }

// Finds a field, marks it as read and checks its kind. An absent field gives a shared null. An
// explicit JSON null fails the kind check for the kinds asked for here, so the typed getters can
// take a null result to mean absent.
const nlohmann::json& LayoutFields::Get(std::string_view name, nlohmann::json::value_t kind, const char* wanted) {
    static const nlohmann::json null;
    auto it = m_fields.find(name);
    if (it == m_fields.end()) {
        return null;
    }
    m_read.emplace(name);
    // Whole numbers also pass where a float is wanted: Float accepts both 2 and 2.5.
    const bool numberOk = kind == nlohmann::json::value_t::number_float && it->is_number();
    // The parser stores non-negative whole numbers as unsigned, a different kind from
    // number_integer, so comparing kinds alone would refuse 5. A value written as 2.0 is a float
    // to the parser and is refused for Int.
    const bool intOk = kind == nlohmann::json::value_t::number_integer && it->is_number_integer();
    if (!numberOk && !intOk && it->type() != kind) {
        Fail(name, std::string("wants ") + wanted);
    }
    return *it;
}

float LayoutFields::Float(std::string_view name, float fallback) {
    const auto& v = Get(name, nlohmann::json::value_t::number_float, "a number");
    return v.is_null() ? fallback : v.get<float>();
}
int LayoutFields::Int(std::string_view name, int fallback) {
    const auto& v = Get(name, nlohmann::json::value_t::number_integer, "a whole number");
    return v.is_null() ? fallback : v.get<int>();
}
bool LayoutFields::Bool(std::string_view name, bool fallback) {
    const auto& v = Get(name, nlohmann::json::value_t::boolean, "true or false");
    return v.is_null() ? fallback : v.get<bool>();
}
std::string LayoutFields::String(std::string_view name, std::string fallback) {
    const auto& v = Get(name, nlohmann::json::value_t::string, "a text");
    return v.is_null() ? fallback : v.get<std::string>();
}
Vector2 LayoutFields::Vec2(std::string_view name, Vector2 fallback) {
    const auto& v = Get(name, nlohmann::json::value_t::array, "[x, y]");
    if (v.is_null()) {
        return fallback;
    }
    if (v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        Fail(name, "wants [x, y]");
    }
    return {v[0].get<float>(), v[1].get<float>()};
}
Color LayoutFields::Colour(std::string_view name, Color fallback) {
    const auto& v = Get(name, nlohmann::json::value_t::array, "[r, g, b, a]");
    if (v.is_null()) {
        return fallback;
    }
    // Exactly four numbers: alpha cannot be left out.
    if (v.size() != 4) {
        Fail(name, "wants [r, g, b, a]");
    }
    float c[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!v[i].is_number()) {
            Fail(name, "wants [r, g, b, a]");
        }
        c[i] = v[i].get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}
// Lenient, unlike the other getters: a missing field or one that is not a list gives an empty
// result, and an item that is not a text becomes an empty string so later items keep their
// positions. ["a", 3, "b"] gives "a", "", "b".
std::vector<std::string> LayoutFields::Strings(std::string_view name) {
    std::vector<std::string> list;
    if (const nlohmann::json& raw = Raw(name); raw.is_array()) {
        for (const auto& item : raw) {
            list.push_back(item.is_string() ? item.get<std::string>() : std::string());
        }
    }
    return list;
}

// Hands out a field of any kind, marked as read, and leaves the checks to the reader. Here an
// explicit null cannot be told from an absent field.
const nlohmann::json& LayoutFields::Raw(std::string_view name) {
    static const nlohmann::json null;
    auto it = m_fields.find(name);
    if (it == m_fields.end()) {
        return null;
    }
    m_read.emplace(name);
    return *it;
}

// Walks down from the layout's top object one name at a time: "Panel/Title" takes the top's child
// Panel, then its child Title. The top object's own name is not part of the path, and an empty
// path gives the top object itself.
SceneObject& LayoutFields::ObjectAt(const std::string& path, std::string_view field) const {
    SceneObject* at = &m_root;
    std::stringstream parts(path);
    std::string part;
    while (!path.empty() && std::getline(parts, part, '/')) {
        at = at->FindChild(part);
        if (at == nullptr) {
            Fail(field, "names no object of the layout: \"" + path + "\"");
        }
    }
    return *at;
}

// Has to run after the component's reader, which marks the fields it asks for. A name left
// unmarked is a misspelling or belongs to another kind of component.
void LayoutFields::RejectUnread() const {
    for (const auto& [key, value] : m_fields.items()) {
        if (!m_read.contains(key)) {
            Fail(key, "is not a field of this component");
        }
    }
}

void ComponentRegistry::Register(std::string name, std::type_index type, Reader reader) {
    // Copies the name here before the next statement moves it away, so the two must stay in this
    // order.
    R().names.insert_or_assign(type, name);
    R().byName.insert_or_assign(std::move(name), Entry{type, std::move(reader)});
}

// Null for an unknown name. The pointer leads into the map, whose entries stay in place when
// others are added; registering the same name again changes the reader it points to.
const ComponentRegistry::Reader* ComponentRegistry::Find(std::string_view name) {
    auto it = R().byName.find(name);
    return it == R().byName.end() ? nullptr : &it->second.reader;
}

// An empty string when the type was never registered.
std::string ComponentRegistry::NameOf(std::type_index type) {
    auto it = R().names.find(type);
    return it == R().names.end() ? std::string() : it->second;
}

namespace {

/// A layout file as last read, kept while the file stays as it was: a list instantiates the same
/// cell layout many times.
struct ParsedLayout {
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    // Shared, so a caller still building from this document keeps it alive when a newer reading
    // replaces the cache entry.
    std::shared_ptr<const nlohmann::json> spec;
};

// Returns the parsed file, reading it again only when its write time or size has changed. The lock
// is held through reading and parsing, so threads asking for the same layout together parse it
// once. Entries are keyed by the path as given, so two spellings of one path are cached
// separately.
std::shared_ptr<const nlohmann::json> ParsedLayoutOf(const std::filesystem::path& file, const std::string& fileName) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, ParsedLayout> parsed;
    const std::lock_guard lock(mutex);
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    // Not asked when the write time already failed, because a successful file_size would clear the
    // error tested next.
    const auto size = error ? 0 : std::filesystem::file_size(file, error);
    if (error) {
        parsed.erase(file);
        throw LayoutError(fileName + ": no such layout file");
    }
    if (auto it = parsed.find(file); it != parsed.end() && it->second.written == written && it->second.size == size) {
        return it->second.spec;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw LayoutError(fileName + ": no such layout file");
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::shared_ptr<const nlohmann::json> spec;
    try {
        spec = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception& failure) {
        // Nothing stays cached for a file that does not parse, so the next call reads it afresh.
        parsed.erase(file);
        throw LayoutError(fileName + ": does not parse: " + failure.what());
    }
    // Stored with the time and size taken before the reading. If the file changed in between, the
    // older stamp no longer matches and the next call reads it again.
    parsed[file] = ParsedLayout{written, size, spec};
    return spec;
}

} // namespace

// Returns the top object still inactive, under `parent` when one is given, for the caller to
// activate. On any exception the objects made so far are destroyed and the exception goes on to
// the caller.
SceneObject* Layout::Instantiate(const std::filesystem::path& file, SceneObject* parent) {
    const std::string fileName = file.filename().string();
    // Held until the end because `spec` and the nodes point into this document, which another call
    // may drop from the cache meanwhile.
    const std::shared_ptr<const nlohmann::json> parsed = ParsedLayoutOf(file, fileName);
    const nlohmann::json& spec = *parsed;
    std::vector<Node> nodes;
    SceneObject* top = nullptr;
    try {
        MakeObjects(spec, parent, "", fileName, nodes, top);
        // Deepest objects first, so a component may refer to the components below its object.
        for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
            const Node& node = *n;
            auto it = node.spec->find("components");
            if (it == node.spec->end()) {
                continue;
            }
            if (!it->is_array()) {
                throw LayoutError(fileName + ": " + JoinPath(node.path, "components") + " wants a list");
            }
            for (std::size_t i = 0; i < it->size(); ++i) {
                const nlohmann::json& component = (*it)[i];
                const std::string path = JoinPath(node.path, "components[" + std::to_string(i) + "]");
                if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) {
                    throw LayoutError(fileName + ": " + path + ".type wants a component type name");
                }
                const std::string type = component["type"].get<std::string>();
                const ComponentRegistry::Reader* reader = ComponentRegistry::Find(type);
                if (reader == nullptr) {
                    throw LayoutError(fileName + ": " + path + ".type names an unknown component: " + type);
                }
                // Paths inside a component start at this layout's top object, not at `parent`, so
                // a layout works the same wherever it is placed.
                LayoutFields fields(component, fileName, path, *top);
                (*reader)(*node.object, fields);
                fields.RejectUnread();
            }
        }
    } catch (...) {
        // Still null when the first object was refused before it was made; then there is nothing
        // to destroy.
        if (top != nullptr) {
            Object::DestroyImmediate(top);
        }
        throw;
    }
    // Authored by anchored positions: each local position reads where its object is from the start.
    for (const Node& node : nodes) {
        // Runs once all components are attached, and from the front of the list, so a parent is
        // aligned before its children. Objects without a RectTransform keep the position the file
        // gave them.
        if (node.object->GetComponent<RectTransform>() != nullptr) {
            SceneDrawer::AlignPositions(*node.object, Application::screenWidth(), Application::screenHeight());
        }
    }
    return top;
}

} // namespace engine
