/*
 * Turns the raw JSON of the attack weights into a struct of whole numbers. GameSettings keeps that
 * JSON unread, so format errors surface here and not when the asset loads.
 */
#include "game/foundation/settings/EffectSettings.h"

#include "engine/core/Console.h"
#include "game/foundation/settings/SettingsJson.h"

#include <string>

namespace game {

using namespace detail;

std::optional<AttackWeightSettings> AttackWeightSettings::FromJson(const nlohmann::json& piece) {
    // KeepRaw in GameSettings.cpp stores null for an absent key, so absence ends here without a
    // log line.
    if (piece.is_null()) {
        return std::nullopt;
    }
    // The first field that fails to read ends the whole piece: with a bad snowAttach the fourteen
    // weights already read are discarded too, so a caller gets all sixteen or none.
    try {
        AttackWeightSettings w;
        w.bulletAttackCount = ReadInt(piece, "bulletAttackCount");
        w.firePower = ReadInt(piece, "firePower");
        w.threeShootBubble = ReadInt(piece, "threeShootBubble");
        w.burningMeteorAttach = ReadInt(piece, "burningMeteorAttach");
        w.siloBubble = ReadInt(piece, "siloBubble");
        w.lightningBubble = ReadInt(piece, "lightningBubble");
        w.boomBubble = ReadInt(piece, "boomBubble");
        w.timeBubble = ReadInt(piece, "timeBubble");
        w.jumpBubble = ReadInt(piece, "jumpBubble");
        w.hLaserBubble = ReadInt(piece, "hLaserBubble");
        w.switchArrowBubble = ReadInt(piece, "switchArrowBubble");
        w.rippleBubble = ReadInt(piece, "rippleBubble");
        w.cloudBubble = ReadInt(piece, "cloudBubble");
        w.hurricaneBubble = ReadInt(piece, "hurricaneBubble");
        w.snowAttach = ReadInt(piece, "snowAttach");
        w.iceAttach = ReadInt(piece, "iceAttach");
        return w;
    } catch (const SettingsFormatError& error) {
        engine::Console::LogError(std::string("asset_GameSettings: attackWeightSettings rejected (") + error.what() +
                                  ")");
        return std::nullopt;
    }
}

} // namespace game
