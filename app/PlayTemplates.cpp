#include "app/PlayTemplates.h"

#include "engine/io/Resources.h"
#include "engine/media/Animation.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/SkeletonAnimation.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SortingGroup.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TrailRenderer.h"
#include "game/effects/attachments/BurningMeteor.h"
#include "game/effects/attachments/MudEffect.h"
#include "game/effects/attachments/RoundAttachments.h"
#include "game/effects/decorators/BubbleDecorators.h"
#include "game/effects/decorators/TreasureComponent.h"
#include "game/effects/follow/BigCoinBubbles.h"
#include "game/effects/follow/DolphinBubble.h"
#include "game/effects/follow/FirePowerFollowOperator.h"
#include "game/effects/follow/FurnaceBubble.h"
#include "game/effects/follow/IceBallShooterEffect.h"
#include "game/effects/follow/QuickSandBubble.h"
#include "game/effects/follow/RoundWindFollowOperator.h"
#include "game/effects/follow/SwitchArrowComponent.h"
#include "game/effects/pools/AttachExploseComponent.h"
#include "game/effects/pools/BubbleExploseComponent.h"
#include "game/effects/pools/BuyPropFlyComponent.h"
#include "game/effects/pools/CollectComponent.h"
#include "game/effects/pools/Magma.h"
#include "game/effects/pools/ObjectPoolManager.h"
#include "game/effects/pools/PlaygroundComponents.h"
#include "game/field/board/BubbleScreen.h"
#include "game/field/bubbles/DynamicBubbleComponent.h"
#include "game/field/bubbles/StaticBubbleComponent.h"
#include "game/field/kinds/AirBubble.h"
#include "game/field/kinds/CloudBubble.h"
#include "game/field/kinds/DelayedBurstBubble.h"
#include "game/field/kinds/HurricaneBubble.h"
#include "game/field/kinds/NumberBubbles.h"
#include "game/field/kinds/RoundWindBubble.h"
#include "game/field/kinds/SpecialKinds.h"
#include "game/field/kinds/TornadoBubble.h"
#include "game/foundation/board/BubbleAttachment.h"
#include "game/foundation/board/BubbleColor.h"
#include "game/foundation/common/AutomicParticleSystemOwner.h"
#include "game/foundation/settings/BubblesManager.h"
#include "game/foundation/settings/ElementSettings.h"
#include "game/foundation/settings/PropsManager.h"
#include "game/play/boosters/HLaserController.h"
#include "game/play/boosters/SkillController.h"
#include "game/play/shooter/BattleReviveComponent.h"
#include "game/play/shooter/BubbleShooter.h"
#include "game/play/shooter/BulletComponent.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game::app {

namespace {

/// One-shot effects stop after this long (game time), then go back to their pools.
constexpr float EffectSeconds = 0.4f;

/// The emitter settings of the effects' templates, authored with the art.
constexpr std::string_view EmitterSettingsPath = "Prefabs/EffectParticles";

engine::ParticleRange Range(const nlohmann::json& value, engine::ParticleRange fallback) {
    if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number()) {
        return {value[0].get<float>(), value[1].get<float>()};
    }
    return value.is_number() ? engine::ParticleRange{value.get<float>(), value.get<float>()} : fallback;
}

/// The colour of the bubble kind whose name starts the template's name ("REDExplosion": red).
std::optional<engine::Color> KindColour(std::string_view name) {
    for (const BubbleKindInfo& kind : BubbleColorExtension::Kinds()) {
        if (!kind.name.empty() && name.starts_with(kind.name) && BubbleColorExtension::SimpleColorBubble(kind.color)) {
            return BubblesManager::GetRenderColor(static_cast<int>(kind.color));
        }
    }
    return std::nullopt;
}

/// The settings of the template named `name` (a child's system: "template/child"): its own entry,
/// else the longest entry its name ends with ("Explosion" for "REDExplosion"); none without either.
const nlohmann::json* FindEmitter(std::string_view name) {
    static const std::shared_ptr<const nlohmann::json> settings = engine::Resources::LoadJson(EmitterSettingsPath);
    if (settings == nullptr || !settings->is_object()) {
        return nullptr;
    }
    const nlohmann::json* found = nullptr;
    std::size_t matched = 0;
    for (const auto& [key, value] : settings->items()) {
        if (value.is_object() && key.size() > matched && (key == name || name.ends_with(key))) {
            found = &value;
            matched = key == name ? std::string::npos : key.size();
        }
    }
    return found;
}

/// A system without settings emits nothing. Bad values keep the defaults.
void ApplyEmitter(engine::ParticleSystem& system, std::string_view name) {
    const nlohmann::json* found = FindEmitter(name);
    if (found == nullptr) {
        return;
    }
    const nlohmann::json& e = *found;
    system.burstCount = std::clamp(e.value("burst", 0), 0, system.maxParticles);
    system.rateOverTime = std::max(e.value("rate", 0.0f), 0.0f);
    system.startLifetime = Range(e.value("lifetime", nlohmann::json()), system.startLifetime);
    system.startSpeed = Range(e.value("speed", nlohmann::json()), system.startSpeed);
    system.startSize = Range(e.value("size", nlohmann::json()), system.startSize);
    system.gravityModifier = e.value("gravity", 0.0f);
    system.sizeOverLifetimeEnd = e.value("sizeAtEnd", 1.0f);
    system.sortingOrder = e.value("order", PlayTemplates::TrackSortingOrder);
    system.simulationSpace = e.value("space", std::string()) == "World" ? engine::ParticleSimulationSpace::World
                                                                        : engine::ParticleSimulationSpace::Local;
    system.blend =
        e.value("blend", std::string()) == "Alpha" ? engine::ParticleBlend::Alpha : engine::ParticleBlend::Additive;
    if (const auto colour = e.find("color"); colour != e.end() && colour->is_array() && colour->size() == 4) {
        system.startColor = {(*colour)[0].get<float>(), (*colour)[1].get<float>(), (*colour)[2].get<float>(),
                             (*colour)[3].get<float>()};
    }
    if (e.value("tint", std::string()) == "kind") {
        if (const auto colour = KindColour(name)) {
            system.startColor = {colour->r, colour->g, colour->b, system.startColor.a};
        }
    }
    system.startColorMin = system.startColorMax = system.startColor;
    if (e.value("fade", false)) {
        system.colorOverLifetime.SetKeys({}, {{1, 0}, {1, 0.5f}, {0, 1}});
    }
}

/// A trail drawn as the particles a moving object leaves behind: a looping system on `object` with
/// the settings of `key` (authored in world space, so the particles stay where they were left).
engine::ParticleSystem* AddTrailEmitter(engine::SceneObject* object, std::string_view key) {
    auto* system = object->AddComponent<engine::ParticleSystem>();
    system->loop = true;
    ApplyEmitter(*system, key);
    return system;
}

/// A one-shot effect's seconds when its template has emitter settings, else none.
float EffectSecondsIfAuthored(std::string_view name) { return FindEmitter(name) != nullptr ? EffectSeconds : 0; }

/// Objects named `name` with the components, in order; `particleSeconds` > 0 adds a particle system
/// that stops after that long, which sends a one-shot effect back to its pool.
template <typename... Components>
SceneObjectTemplate Make(std::string name, float particleSeconds = 0) {
    return [name = std::move(name), particleSeconds] {
        engine::SceneObject* object = engine::SceneObject::Create(name);
        (object->AddComponent<Components>(), ...);
        if (particleSeconds > 0) {
            auto* system = object->AddComponent<engine::ParticleSystem>();
            system->duration = particleSeconds;
            ApplyEmitter(*system, name);
        }
        return object;
    };
}

/// Named children of a bubble template, made before the bubble wakes (it finds them by name).
using Children = void (*)(engine::SceneObject* bubble);

engine::SceneObject* AddChild(engine::SceneObject* parent, const char* name, bool active = true) {
    engine::SceneObject* child = engine::SceneObject::Create(name);
    child->SetParent(parent);
    child->SetActive(active);
    return child;
}

/// A bubble: its picture and children first (the bubble reads them when it wakes), then the
/// bubble, then the collider the aim's casts hit.
template <typename Bubble>
SceneObjectTemplate BubbleTemplate(std::string name, std::string sprite = {}, Children children = nullptr) {
    return [name = std::move(name), sprite = std::move(sprite), children] {
        engine::SceneObject* object = engine::SceneObject::Create(name);
        object->SetTag(BubbleShooter::BubbleTag);
        object->SetLayer(BubbleScreen::LayerDefault());
        object->AddComponent<engine::SpriteRenderer>()->sprite = sprite;
        if (children != nullptr) {
            children(object);
        }
        object->AddComponent<Bubble>();
        object->AddComponent<engine::CircleCollider2D>()->radius = PlayTemplates::BubbleColliderRadius;
        return object;
    };
}

/// A dynamic kind's picture from the art generator: "bubble_" and the kind's name in lower case.
std::string DynamicSprite(const std::string& kind) {
    std::string sprite = "bubble_";
    for (char c : kind) {
        sprite += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return sprite;
}

/// The air bubble sits on the air layer, where the bullet passes through its trigger.
SceneObjectTemplate AirTemplate(std::string sprite) {
    return [sprite = std::move(sprite)] {
        engine::SceneObject* object = engine::SceneObject::Create("BubbleAir");
        object->SetTag(BubbleShooter::BubbleTag);
        object->SetLayer(BubbleScreen::LayerAir());
        object->AddComponent<engine::SpriteRenderer>()->sprite = sprite;
        object->AddComponent<AirBubble>();
        auto* collider = object->AddComponent<engine::CircleCollider2D>();
        collider->radius = PlayTemplates::BubbleColliderRadius;
        collider->isTrigger = true;
        return object;
    };
}

void ArrowChildren(engine::SceneObject* bubble) {
    AddChild(bubble, DirectionArrowComponent::ArrowName)->AddComponent<engine::SpriteRenderer>();
}

void SwitchArrowChildren(engine::SceneObject* bubble) {
    ArrowChildren(bubble);
    AddChild(bubble, SwitchArrowComponent::ClockwiseName);
    AddChild(bubble, SwitchArrowComponent::CounterClockwiseName);
}

void JumpBombChildren(engine::SceneObject* bubble) {
    AddChild(bubble, JumpBombBubble::ArrowName, false);
    AddTrailEmitter(AddChild(bubble, JumpBombBubble::TrailName, false), "JUMPBOMB/trail");
    // Drawn as one group above the field while it hops.
    bubble->AddComponent<engine::SortingGroup>()->SetEnabled(false);
}

void TimeBombChildren(engine::SceneObject* bubble) {
    AddChild(bubble, TimeBombBubble::FireName, false)->AddComponent<engine::Animator>();
}

void SoilBlockChildren(engine::SceneObject* bubble) {
    // The cracked block keeps the block's picture, darker.
    auto* broken = AddChild(bubble, SoilBlockBubble::BrokenName, false)->AddComponent<engine::SpriteRenderer>();
    broken->sprite = bubble->GetComponent<engine::SpriteRenderer>()->sprite;
    broken->color = {0.6f, 0.5f, 0.4f, 1};
    AddChild(bubble, SoilBlockBubble::BoomEffectName, false);
}

void RoundWindChildren(engine::SceneObject* bubble) {
    AddChild(bubble, RoundWindBubble::RoundName)->AddComponent<engine::SpriteRenderer>();
    AddChild(bubble, RoundWindBubble::RoundEffectName);
    AddChild(bubble, RoundWindFollowOperator::EffectName, false); // shown while the ring turns
    bubble->AddComponent<engine::AudioSource>();
}

void TornadoChildren(engine::SceneObject* bubble) {
    for (const char* wind : {TornadoBubble::LeftWindName, TornadoBubble::RightWindName}) {
        auto* particles = AddChild(bubble, wind)->AddComponent<engine::ParticleSystem>();
        particles->playOnAwake = false;
        particles->duration = 0.65f;
    }
}

/// The cloud's clips: the change clip shrinks the cloud away (played backwards it grows back).
void CloudChildren(engine::SceneObject* bubble) {
    auto* cloud = AddChild(bubble, CloudBubble::CloudName)->AddComponent<engine::Animation>();
    cloud->gameObject()->AddComponent<engine::SpriteRenderer>();
    cloud->AddClip({1.0f, 1, 1, 1, 1}, CloudBubble::CloudStandby);
    cloud->AddClip({0.5f, 1, 0, 1, 1}, CloudBubble::CloudChange);
    auto* bird = AddChild(bubble, CloudBubble::BirdName)->AddComponent<engine::Animation>();
    bird->AddClip({1.0f, 1, 1, 1, 1}, CloudBubble::SquareStandby);
    bird->AddClip({0.4f, 1, 1.2f, 1, 1}, CloudBubble::SquareChange);
    bird->AddClip({0.5f, 1, 0, 1, 1}, CloudBubble::SquareDie);
}

void NumberChildren(engine::SceneObject* bubble) {
    AddChild(bubble, NumberBubble::AddName)->AddComponent<engine::SpriteRenderer>();
    AddChild(bubble, NumberBubble::SubName)->AddComponent<engine::SpriteRenderer>();
}

/// The big coin's highlight and burst wait hidden; its "Default" clip plays as it bursts.
void BigCoinChildren(engine::SceneObject* bubble) {
    AddChild(bubble, BigCoinMainBubble::SelectionName, false);
    auto* boom = AddChild(bubble, BigCoinMainBubble::BoomName, false)->AddComponent<engine::ParticleSystem>();
    boom->playOnAwake = false;
    boom->duration = BigCoinMainBubble::BurstSeconds;
    auto* square = AddChild(bubble, BigCoinMainBubble::SquareName)->AddComponent<engine::Animation>();
    square->AddClip({BigCoinMainBubble::BurstSeconds, 1, 1.3f, 1, 0}, BigCoinMainBubble::DefaultClip);
}

void QuickSandChildren(engine::SceneObject* bubble) {
    AddChild(bubble, QuickSandBubble::RootName)->AddComponent<engine::Animator>();
}

/// The metal shell's two looks and the tree hole's colour particle.
void RoundAttachmentTemplates(ObjectPoolSettings& s) {
    s.attachments[BubbleAttachment::METAL].prefab = [] {
        engine::SceneObject* object = engine::SceneObject::Create("Attachment1024");
        AddChild(object, MetalAttachment::ClosedName);
        AddChild(object, MetalAttachment::OpenName);
        return object;
    };
    s.attachments[BubbleAttachment::TREE_HOLE].prefab = [] {
        engine::SceneObject* object = engine::SceneObject::Create("Attachment256");
        auto* particle =
            AddChild(object, TreeHoleAttachment::ParticleName, false)->AddComponent<engine::ParticleSystem>();
        particle->playOnAwake = false;
        particle->duration = EffectSeconds;
        return object;
    };
    // The burning meteor: its trail shows while it flies (in its bubble's colour), its strike bursts.
    s.attachments[BubbleAttachment::BURNING_METEOR].prefab = [] {
        engine::SceneObject* object = engine::SceneObject::Create("Attachment32");
        engine::SceneObject* trail = engine::SceneObject::Create("TrailFX");
        trail->SetParent(object);
        auto* particles = AddTrailEmitter(trail, "Attachment32/TrailFX");
        trail->SetActive(false);
        object->AddComponent<BurningMeteorComponent>()->particleSystems.emplace_back(particles);
        return object;
    };
    // The nest's recolouring effect, taken from its pool for each recolouring.
    s.attachments[BubbleAttachment::NEST].skill = Make<>("Attachment16Skill", EffectSeconds);
}

/// The furnace's lava drop: a kinematic body with a trigger, on the layer the casts pass through
/// (its own box cast must not find the drop itself), and the glow that fades with it.
SceneObjectTemplate MagmaTemplate() {
    return [] {
        engine::SceneObject* object = engine::SceneObject::Create("FURNACESkill");
        object->SetLayer(2); // the engine's ignore-raycast layer
        object->AddComponent<engine::SpriteRenderer>();
        object->AddComponent<engine::Rigidbody2D>()->SetIsKinematic(true);
        auto* collider = object->AddComponent<engine::CircleCollider2D>();
        collider->radius = 0.1f;
        collider->isTrigger = true;
        engine::SceneObject* glow = engine::SceneObject::Create("Lava");
        auto* particles = glow->AddComponent<engine::ParticleSystem>();
        ApplyEmitter(*particles, "FURNACESkillLava");
        particles->loop = true;
        glow->SetParent(object);
        auto* magma = object->AddComponent<Magma>();
        magma->Effects.emplace_back(particles);
        return object;
    };
}

/// The mud splash's skeleton: it shows and disappears in these times.
SceneObjectTemplate MudSplashTemplate(const std::string& name) {
    return [name] {
        engine::SceneObject* object = engine::SceneObject::Create(name);
        object->AddComponent<engine::SpriteRenderer>();
        auto* skeleton = object->AddComponent<engine::SkeletonAnimation>();
        skeleton->durations[MudEffect::ShowAnimation] = 0.3f;
        skeleton->durations[MudEffect::HideAnimation] = 0.3f;
        auto* splash = object->AddComponent<engine::ParticleSystem>();
        splash->duration = EffectSeconds;
        ApplyEmitter(*splash, "MudSplash");
        object->AddComponent<MudEffect>();
        return object;
    };
}

/// The behaviour class of a special kind, with the children it reads.
SceneObjectTemplate SpecialBubble(BubbleColor colour, const std::string& name, std::string sprite) {
    switch (colour) {
    case BubbleColor::BOOM: return BubbleTemplate<BombComponent>(name, sprite);
    case BubbleColor::HLASER: return BubbleTemplate<HLaserBubble>(name, sprite);
    case BubbleColor::DirectionArrow: return BubbleTemplate<DirectionArrowComponent>(name, sprite, &ArrowChildren);
    case BubbleColor::SWITCH_ARROW: return BubbleTemplate<SwitchArrowComponent>(name, sprite, &SwitchArrowChildren);
    case BubbleColor::THREE_SHOOTS: return BubbleTemplate<ThreeShootBubble>(name, sprite);
    case BubbleColor::JUMPBOMB: return BubbleTemplate<JumpBombBubble>(name, sprite, &JumpBombChildren);
    case BubbleColor::TIMEBOMB: return BubbleTemplate<TimeBombBubble>(name, sprite, &TimeBombChildren);
    case BubbleColor::SOIL_BLOCK: return BubbleTemplate<SoilBlockBubble>(name, sprite, &SoilBlockChildren);
    case BubbleColor::Air: return AirTemplate(sprite);
    case BubbleColor::SILO: return BubbleTemplate<SiloBubble>(name, sprite);
    case BubbleColor::RIPPLE: return BubbleTemplate<RippleComponent>(name, sprite);
    case BubbleColor::LIGHTING_CHAIN: return BubbleTemplate<LightChainBubble>(name, sprite);
    case BubbleColor::HURRICANE: return BubbleTemplate<HurricaneBubble>(name, sprite);
    case BubbleColor::ROUND_WIND: return BubbleTemplate<RoundWindBubble>(name, sprite, &RoundWindChildren);
    case BubbleColor::TORNADO: return BubbleTemplate<TornadoBubble>(name, sprite, &TornadoChildren);
    case BubbleColor::CLOUD: return BubbleTemplate<CloudBubble>(name, sprite, &CloudChildren);
    case BubbleColor::DOLPHIN: return BubbleTemplate<DolphinBubble>(name, sprite);
    case BubbleColor::FURNACE: return BubbleTemplate<FurnaceBubble>(name, sprite);
    case BubbleColor::BULLET_NUM: return BubbleTemplate<BulletNumBubble>(name, sprite, &NumberChildren);
    case BubbleColor::GOLD_NUM: return BubbleTemplate<GoldNumBubble>(name, sprite, &NumberChildren);
    case BubbleColor::BIG_COIN_MAIN: return BubbleTemplate<BigCoinMainBubble>(name, sprite, &BigCoinChildren);
    case BubbleColor::BIG_COIN_EDGE: return BubbleTemplate<BigCoinEdgeBubble>(name, sprite);
    case BubbleColor::QUICK_SAND: return BubbleTemplate<QuickSandBubble>(name, sprite, &QuickSandChildren);
    default: return BubbleTemplate<DynamicBubbleComponent>(name, sprite);
    }
}

SceneObjectTemplate BulletTemplate() {
    return [] {
        engine::SceneObject* object = engine::SceneObject::Create("Bullet");
        object->AddComponent<engine::SpriteRenderer>();
        object->AddComponent<engine::TrailRenderer>();
        object->AddComponent<BulletComponent>();
        return object;
    };
}

/// The particles of a booster's explosion: as long as the explosion object stays shown.
constexpr float PropExplosionSeconds = 0.8f;

/// The booster bought in play flies to its button.
SceneObjectTemplate BuyPropFlyTemplate() {
    return [] {
        // Its first child carries the show animation; the sprite that flies and the arrival follow.
        engine::SceneObject* object = engine::SceneObject::Create("BuyPropFly");
        engine::SceneObject* show = engine::SceneObject::Create("Show");
        show->AddComponent<engine::Animator>();
        show->SetParent(object);
        engine::SceneObject* sprite = engine::SceneObject::Create("SkillSprite");
        sprite->AddComponent<engine::SpriteRenderer>();
        AddTrailEmitter(sprite, "BuyPropFly/SkillSprite");
        sprite->SetParent(object);
        engine::SceneObject* arrival = engine::SceneObject::Create(BuyPropFlyComponent::ArrivalName);
        arrival->SetActive(false); // its particles wait for the arrival
        auto* particles = arrival->AddComponent<engine::ParticleSystem>();
        particles->playOnAwake = false;
        particles->duration = EffectSeconds;
        ApplyEmitter(*particles, std::string("BuyPropFly/") + BuyPropFlyComponent::ArrivalName);
        arrival->SetParent(object);
        arrival->SetActive(true);
        auto* flight = object->AddComponent<BuyPropFlyComponent>();
        flight->_Sprites = {PlayTemplates::PropSprite(BubbleProp::Bomb), PlayTemplates::PropSprite(BubbleProp::Nectar),
                            PlayTemplates::PropSprite(BubbleProp::Laser),
                            PlayTemplates::PropSprite(BubbleProp::Rocket)};
        flight->_SkillSprite = sprite;
        return object;
    };
}

/// The trail a dropped bubble leaves as it falls.
SceneObjectTemplate FallingTrailTemplate() {
    return [] {
        engine::SceneObject* object = engine::SceneObject::Create("FallingTrail");
        object->AddComponent<engine::TrailRenderer>();
        AddTrailEmitter(object, "FallingTrail");
        return object;
    };
}

SceneObjectTemplate SelectionTemplate() {
    return [] {
        // A booster's preview ring over a cell it would hit, above the bubbles.
        engine::SceneObject* marker = engine::SceneObject::Create("Selection");
        auto* ring = marker->AddComponent<engine::SpriteRenderer>();
        ring->sprite = "cell_selection";
        ring->sortingOrder = PlayTemplates::TrackSortingOrder;
        return marker;
    };
}

/// The two-colour bubble's erase.
SceneObjectTemplate TaijiEraseTemplate() {
    return [] {
        // The ring on its own object, three sparks on its children.
        engine::SceneObject* object = engine::SceneObject::Create("TaijiErase");
        object->AddComponent<engine::ParticleSystem>()->duration = EffectSeconds;
        ApplyEmitter(*object->GetComponent<engine::ParticleSystem>(), "TaijiErase");
        for (const char* spark : {"Spark1", "Spark2", "Spark3"}) {
            engine::SceneObject* child = engine::SceneObject::Create(spark);
            auto* sparks = child->AddComponent<engine::ParticleSystem>();
            sparks->duration = EffectSeconds;
            ApplyEmitter(*sparks, "TaijiEraseSpark");
            child->SetParent(object);
        }
        object->AddComponent<TaijiExplosionComponent>();
        return object;
    };
}

/// Each attachment's object, burst and strike; the mud's splash and the round attachments' own.
void AttachmentTemplates(ObjectPoolSettings& s) {
    for (int bit = 1; bit <= BubbleAttachExtension::Value(BubbleAttachment::MEMBRANE); bit <<= 1) {
        const std::string name = "Attachment" + std::to_string(bit);
        s.attachments[BubbleAttachExtension::ToAttachment(bit)] = {
            Make<>(name), Make<AttachExploseComponent>(name + "Explosion", EffectSeconds),
            Make<>(name + "Skill", EffectSecondsIfAuthored(name + "Skill"))};
    }
    s.attachments[BubbleAttachment::MUD].explosion = MudSplashTemplate("Attachment64Explosion");
    RoundAttachmentTemplates(s);
}

/// Each bubble kind's templates: the dynamic kinds' bubble, strike and killed effects, the plain
/// colours' burst, and the kinds with effects of their own.
void BubbleKindTemplates(ObjectPoolSettings& s) {
    for (const BubbleKindInfo& kind : BubbleColorExtension::Kinds()) {
        const std::string name(kind.name);
        BubbleConfig& config = s.bubbles[kind.color];
        config.style = kind.style;
        if (kind.style == BubbleStyle::Dynamic) {
            config.bubble = SpecialBubble(kind.color, "Bubble" + name, DynamicSprite(name));
            // A kind's strike and hit show particles where the art authored them (the lightning's).
            config.skill = Make<>(name + "Skill", EffectSecondsIfAuthored(name + "Skill"));
            config.killed = Make<>(name + "Killed", EffectSecondsIfAuthored(name + "Killed"));
        }
        if (BubbleColorExtension::SimpleColorBubble(kind.color)) {
            config.explosion = Make<BubbleExploseComponent>(name + "Explosion", EffectSeconds);
        }
    }
    // The lines the ice ball and the bound charge draw to the shooter, and the ice ball's hit there.
    for (BubbleColor line : {BubbleColor::ICE_BALL, BubbleColor::BOUND_CHARGE}) {
        s.bubbles[line].skill =
            Make<engine::LineRenderer>(std::string(BubbleColorExtension::Find(line)->name) + "Skill");
    }
    s.bubbles[BubbleColor::ICE_BALL].killed = Make<IceBallShooterEffect>("ICE_BALLKilled", EffectSeconds);
    // The beam kinds and the silo show burst effects of their own.
    for (BubbleColor beam : {BubbleColor::HLASER, BubbleColor::SWITCH_ARROW, BubbleColor::DirectionArrow,
                             BubbleColor::SILO, BubbleColor::HORIZONTAL_WIND}) {
        const std::string name(BubbleColorExtension::Find(beam)->name);
        s.bubbles[beam].explosion = Make<BubbleExploseComponent>(name + "Explosion", EffectSeconds);
    }
    s.bubbles[BubbleColor::FURNACE].skill = MagmaTemplate();
    // The furnace's killed effect holds its lava splashes, one per splash colour.
    for (const char* splash : ObjectPoolManager::MagmaNames) {
        s.bubbles[BubbleColor::FURNACE].killedChildren.push_back(
            {splash, Make<AutomicParticleSystemOwner>(splash, EffectSeconds)});
    }
}

/// Each decorator's object, active state and strike.
void DecoratorTemplates(ObjectPoolSettings& s) {
    for (BubbleDecorator decorator : {BubbleDecorator::Treasure, BubbleDecorator::FirePower,
                                      BubbleDecorator::Electricity, BubbleDecorator::Effect, BubbleDecorator::Energy}) {
        const std::string name = "Decorator" + std::to_string(static_cast<int>(decorator));
        s.decorators[decorator] = {Make<>(name), Make<>(name + "Active"), Make<>(name + "Skill")};
    }
    // The fire power's flame leaves its trail while it flies to its target.
    s.decorators[BubbleDecorator::FirePower].skill = [] {
        engine::SceneObject* flame = engine::SceneObject::Create("Decorator2Skill");
        engine::SceneObject* trail = engine::SceneObject::Create(FirePowerFollowOperator::TrailName);
        trail->SetParent(flame);
        AddTrailEmitter(trail, std::string("Decorator2Skill/") + FirePowerFollowOperator::TrailName);
        return flame;
    };
    // A charged bubble's static electricity counts itself down.
    s.decorators[BubbleDecorator::Electricity].active = Make<StaticElectricity>("Decorator4Active");
}

/// The elimination bursts, one per explosion effect.
void EliminationTemplates(ObjectPoolSettings& s) {
    for (ExplosionEffect kind :
         {ExplosionEffect::Nectar, ExplosionEffect::Lightning, ExplosionEffect::Mesh, ExplosionEffect::FirePower}) {
        SceneObjectTemplate make =
            Make<EliminateExplosion>("Eliminate" + std::to_string(static_cast<int>(kind)), EffectSeconds);
        s.eliminations[kind] = [make, kind] {
            engine::SceneObject* object = make();
            object->GetComponent<EliminateExplosion>()->eliminate = kind;
            return object;
        };
    }
}

} // namespace

const char* PlayTemplates::PropSprite(BubbleProp prop) noexcept {
    switch (prop) {
    case BubbleProp::Bomb: return "bubble_boom";
    case BubbleProp::Nectar: return "bubble_paint";
    case BubbleProp::Laser: return "bubble_hlaser";
    case BubbleProp::Rocket: return "bubble_directionarrow";
    }
    return "";
}

engine::SceneObject* PlayTemplates::PropPrefab(const PrefabRef& prefab) {
    for (const auto& [kind, config] : PropsManager::Configs()) {
        engine::SceneObject* object = nullptr;
        if (prefab == config.Loop()) {
            object = engine::SceneObject::Create(prefab);
            // Armed, it sits in the gun over the bullet; fired, it flies over the bubbles.
            auto* picture = object->AddComponent<engine::SpriteRenderer>();
            picture->sprite = PropSprite(kind);
            picture->sortingOrder = TrackSortingOrder;
            auto* sound = object->AddComponent<engine::AudioSource>();
            sound->loop = true;
            engine::SceneObject* trail = engine::SceneObject::Create(SkillController::TrailName);
            trail->AddComponent<engine::TrailRenderer>();
            AddTrailEmitter(trail, std::string(prefab) + "/" + SkillController::TrailName);
            trail->SetParent(object);
            trail->SetActive(false); // shown while the booster flies
            engine::SceneObject* second = engine::SceneObject::Create(SkillController::SecondTrailName);
            AddTrailEmitter(second, std::string(prefab) + "/" + SkillController::SecondTrailName);
            second->SetParent(object);
            second->SetActive(false);
        } else if (prefab == config.Explosion()) {
            object = engine::SceneObject::Create(prefab);
            auto* boom = object->AddComponent<engine::ParticleSystem>();
            boom->duration = PropExplosionSeconds;
            ApplyEmitter(*boom, prefab);
            engine::SceneObject* circle = engine::SceneObject::Create(HLaserController::CircleName);
            auto* ring = circle->AddComponent<engine::ParticleSystem>();
            ring->duration = PropExplosionSeconds;
            ApplyEmitter(*ring, std::string(prefab) + "/" + HLaserController::CircleName);
            circle->SetParent(object);
        } else if (prefab == config.Ready() || std::find(config.entryAnimations.begin(), config.entryAnimations.end(),
                                                         prefab) != config.entryAnimations.end()) {
            object = engine::SceneObject::Create(prefab);
            object->AddComponent<engine::Animator>();
        }
        if (object != nullptr) {
            return object;
        }
    }
    return nullptr;
}

ObjectPoolSettings PlayTemplates::PoolSettings(engine::SceneObject* playLayer) {
    ObjectPoolSettings s;
    s.playLayer = playLayer;
    s.scorePrefab = Make<ScoreUI>("Score");
    s.bulletPrefab = BulletTemplate();
    s.conRainbowPrefab = Make<BulletExposeComponent>("ConRainbow", EffectSeconds);
    s.battleRevive = Make<BattleReviveComponent>("BattleRevive");
    s.buyPropFly = BuyPropFlyTemplate();
    s.specialGuide = Make<SpecialGuideAnimationComponent>("SpecialGuide");
    s.guideCircle = Make<>("GuideCircle");
    s.animateStarPrefab = {Make<AnimateStarComponent>("Star0"), Make<AnimateStarComponent>("Star1"),
                           Make<AnimateStarComponent>("Star2")};
    s.missile = Make<Missile>("Missile");
    s.siloExplosion = Make<SiloExplosion>("SiloExplosion");
    s.missileExplosion = Make<MissileExplosionComponent>("MissileExplosion", EffectSeconds);
    s.dragonEgg = Make<>("DragonEgg");
    s.dragonBoss = Make<>("DragonBoss");
    s.bossGhost = Make<AutomicParticleSystemOwner>("BossGhost", EffectSeconds);
    s.fallingTrail = FallingTrailTemplate();
    s.fallingCollected = Make<CollectComponent>("FallingCollected", EffectSeconds);
    s.treasure = Make<TreasureComponent>("Treasure");
    s.selection = SelectionTemplate();
    s.taijiErase = TaijiEraseTemplate();
    s.defaultBubble = BubbleTemplate<StaticBubbleComponent>("Bubble");
    s.defaultExplosion = Make<BubbleExploseComponent>("Explosion", EffectSeconds);

    AttachmentTemplates(s);
    BubbleKindTemplates(s);
    DecoratorTemplates(s);
    EliminationTemplates(s);
    return s;
}

} // namespace game::app
