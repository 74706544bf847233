/*
 * Collects, in one shared set, keys for the special elements on the board, so that guides can ask
 * whether an element is present. Both AttachFlags overloads reduce their input to four integers
 * and pass them to Attach, which adds and does not remove; ClearFlags empties the set.
 * InstallSeams hands these functions to the play and foundation services, so code there can call
 * them without naming this type.
 */
#include "tutorials/scheduler/LevelGuideData.h"

#include "engine/core/ResetRegistry.h"
#include "game/field/bubbles/BubbleComponent.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/guides/GuideManager.h"
#include "game/foundation/levels/Level.h"
#include "game/play/PlayServices.h"

namespace game::tutorials {

namespace {

std::set<FlagKey>& Keys() {
    static std::set<FlagKey> keys;
    // Constructed on the first call, right after the set that its hook clears.
    static const engine::ResetOnce reset{"tutorials::LevelGuideData", [] { keys.clear(); }};
    return keys;
}

constexpr bool IsSimple(int color) noexcept { return color >= 1 && color <= 7; }

// Acts as a filter: a bit without an entry here leaves no key, so a guide for a new attachment
// needs its flag listed.
constexpr BubbleAttachment kAttachments[] = {
    BubbleAttachment::ICE,    BubbleAttachment::MESH,          BubbleAttachment::EARTH_DRAGON,
    BubbleAttachment::SNOW,   BubbleAttachment::NEST,          BubbleAttachment::BURNING_METEOR,
    BubbleAttachment::MUD,    BubbleAttachment::ICE_BUTTERFLY, BubbleAttachment::TREE_HOLE,
    BubbleAttachment::CANARY, BubbleAttachment::METAL,         BubbleAttachment::FLUTTER_CLOUD,
    BubbleAttachment::VINE,   BubbleAttachment::MEMBRANE,
};
constexpr BubbleDecorator kDecorators[] = {
    BubbleDecorator::Treasure, BubbleDecorator::FirePower, BubbleDecorator::Electricity,
    BubbleDecorator::Effect,   BubbleDecorator::Energy,
};

// None is no element: a plain bubble carries no key for it.
void Attach(int color, int second, int attachments, int decorators) {
    std::set<FlagKey>& keys = Keys();
    // Colours 1 to 7 are simple and get no key of their own; two simple ones together give
    // KeyTaiJi. With a special first colour the second is not looked at.
    if (!IsSimple(color)) {
        keys.insert(static_cast<BubbleColor>(color));
    } else if (IsSimple(second)) {
        keys.insert(GuideComponent::KeyTaiJi);
    }
    for (BubbleAttachment attachment : kAttachments) {
        if ((attachments & static_cast<int>(attachment)) != 0) {
            keys.insert(attachment);
        }
    }
    for (BubbleDecorator decorator : kDecorators) {
        if ((decorators & static_cast<int>(decorator)) != 0) {
            keys.insert(decorator);
        }
    }
}

} // namespace

const std::set<FlagKey>& LevelGuideData::GuideKeys() { return Keys(); }

void LevelGuideData::ClearFlags() { Keys().clear(); }

bool LevelGuideData::HasFlag(const FlagKey& key) { return Keys().count(key) != 0; }

void LevelGuideData::AttachFlags(const BubbleComponent& bubble) {
    Attach(static_cast<int>(bubble.ColorType), static_cast<int>(bubble.ComposeColor),
           static_cast<int>(bubble.Attachment), static_cast<int>(bubble.Decorators));
}

bool LevelGuideData::AttachFlags(const Level& level) {
    for (const BubbleData& cell : level.bubbles) {
        if (cell.Empty()) {
            continue; // no bubble there, so no element of the board
        }
        // The low byte is the first colour and the three bits above it the second: 0x0203 gives 3
        // and 2, both simple, hence KeyTaiJi.
        Attach(cell.colors & 0xFF, (cell.colors >> 8) & 7, cell.attachments, cell.decorators);
    }
    // Asked after the loop, because guides that look for a flag need the whole board's keys in the
    // set.
    return GuideManager::Instance().ShouldGuide(GuideTrigger::PLAY_LEVEL, {});
}

void LevelGuideData::InstallSeams() {
    auto& play = play::PlayServices::Get();
    // AttachFlags is overloaded, so the lambda's parameter type does the choosing.
    play.AttachFlags = [](const BubbleComponent& bubble) { AttachFlags(bubble); };
    play.LevelGuideAttachFlags = [](const Level& level) { return AttachFlags(level); };
    FoundationServices::Get().ClearLevelGuideFlags = [] { ClearFlags(); };
}

} // namespace game::tutorials
