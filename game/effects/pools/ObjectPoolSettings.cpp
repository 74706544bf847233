/*
 * Answers lookups into the settings maps and makes new bubbles from the templates stored there. A
 * zero key, or for colours a negative one too, stands for no kind, whatever the maps hold. For
 * keys the settings do not list, the attachment and bubble record lookups and the coloured
 * InstantiateBubble throw, while the others fall back to null, false, or a default or empty
 * template.
 */
#include "game/effects/pools/ObjectPoolSettings.h"

#include <stdexcept>
#include <string>

namespace game {

namespace {

// Gives exception texts a readable colour even when it has no kind info, by falling back to its
// number.
std::string ColourName(BubbleColor colour) {
    const BubbleKindInfo* info = BubbleColorExtension::Find(colour);
    return info != nullptr ? std::string(info->name) : std::to_string(BubbleColorExtension::Value(colour));
}

} // namespace

const AttachmentConfig* ObjectPoolSettings::AttachmentConfigOf(BubbleAttachment kind) const {
    if (kind == BubbleAttachment::None) {
        return nullptr;
    }
    auto it = attachments.find(kind);
    if (it == attachments.end()) {
        throw std::out_of_range("attachment " + std::to_string(BubbleAttachExtension::Value(kind)) +
                                " is not in the attachment settings");
    }
    // Points into the map node, so it survives insertions of other kinds but not the erasure of
    // this one or the end of the settings object.
    return &it->second;
}

const BubbleConfig* ObjectPoolSettings::BubbleConfigOf(BubbleColor colour) const {
    if (BubbleColorExtension::Value(colour) <= 0) {
        return nullptr;
    }
    auto it = bubbles.find(colour);
    if (it == bubbles.end()) {
        throw std::out_of_range("bubble " + ColourName(colour) + " is not in the bubble settings");
    }
    return &it->second;
}

bool ObjectPoolSettings::IsDynamic(BubbleColor colour) const {
    if (BubbleColorExtension::Value(colour) <= 0) {
        return false;
    }
    auto it = bubbles.find(colour);
    return it != bubbles.end() && it->second.style == BubbleStyle::Dynamic;
}

SceneObjectTemplate ObjectPoolSettings::ExplosionPrefab(BubbleColor colour) const {
    if (BubbleColorExtension::Value(colour) <= 0) {
        return {};
    }
    // An unlisted colour and a listed one with an empty explosion end the same way, at the
    // default.
    if (auto it = bubbles.find(colour); it != bubbles.end() && it->second.explosion) {
        return it->second.explosion;
    }
    return defaultExplosion;
}

engine::SceneObject* ObjectPoolSettings::InstantiateBubble() const { return defaultBubble ? defaultBubble() : nullptr; }

engine::SceneObject* ObjectPoolSettings::InstantiateBubble(BubbleColor colour) const {
    if (BubbleColorExtension::Value(colour) <= 0) {
        throw std::invalid_argument("no bubble template for colour " + ColourName(colour));
    }
    auto it = bubbles.find(colour);
    if (it == bubbles.end()) {
        throw std::invalid_argument("bubble " + ColourName(colour) + " is not in the bubble settings");
    }
    // A static record's own bubble template is ignored here; the plain one is used, and that
    // result may be null.
    if (it->second.style != BubbleStyle::Dynamic) {
        return InstantiateBubble();
    }
    if (!it->second.bubble) {
        throw std::invalid_argument("special bubble " + ColourName(colour) + " has no template");
    }
    return it->second.bubble();
}

const DecoratorConfig* ObjectPoolSettings::DecoratorConfigOf(BubbleDecorator decorator) const {
    auto it = decorators.find(decorator);
    // None yields null even if the map has an entry for it, and the end test guards the
    // dereference.
    return decorator == BubbleDecorator::None || it == decorators.end() ? nullptr : &it->second;
}

SceneObjectTemplate ObjectPoolSettings::EliminateConfig(ExplosionEffect kind) const {
    auto it = eliminations.find(kind);
    return kind == ExplosionEffect::None || it == eliminations.end() ? SceneObjectTemplate{} : it->second;
}

} // namespace game
