/*
 * Copies the attachment records from the settings into one process-wide map keyed by kind, which
 * Config then searches. SaveSettings must run before a non-zero kind is looked up, or the lookup
 * throws.
 */
#include "game/foundation/settings/AttachmentsManager.h"

#include "engine/core/ResetRegistry.h"
#include "game/foundation/common/KeyNotFoundError.h"
#include "game/foundation/settings/SettingsCheck.h"

#include <string>

namespace game {

namespace {

std::map<BubbleAttachment, AttachObject>& Map() {
    static std::map<BubbleAttachment, AttachObject> attachments;
    return attachments;
}

} // namespace

void AttachmentsManager::SaveSettings(const GameSettings* settings) {
    using namespace detail;
    const GameSettings& gs = RequireSettings(settings);
    const auto& piece = Require(gs.attachments, "AttachmentSettings");
    const auto& list = Require(piece.attachments, "attachments");
    auto& map = Map();
    // Clearing waits until both pieces are known to be present, so a missing one leaves the
    // earlier records in place. If a kind is listed twice, the last record wins.
    map.clear();
    for (const AttachObject& record : list) {
        map[record.attachment] = record;
    }
}

const AttachObject* AttachmentsManager::Config(int attach) {
    if (attach == 0) {
        return nullptr;
    }
    auto& map = Map();
    auto it = map.find(static_cast<BubbleAttachment>(attach));
    if (it == map.end()) {
        throw KeyNotFoundError(std::to_string(attach));
    }
    // Points into the map, so the pointer must not be kept across SaveSettings or ResetForTests,
    // which destroy the entries.
    return &it->second;
}

const std::map<BubbleAttachment, AttachObject>& AttachmentsManager::Attachments() noexcept { return Map(); }

void AttachmentsManager::ResetForTests() { Map().clear(); }

namespace {
const engine::ResetOnce resetAttachmentsManager{"game::AttachmentsManager",
                                                [] { AttachmentsManager::ResetForTests(); }};
} // namespace

} // namespace game
