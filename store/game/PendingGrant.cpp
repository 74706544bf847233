/*
 * Stores a single grant record as a JSON file, reads it back and removes it. The three operations
 * share one path, so a Write replaces the record before it and at most one grant is pending at a
 * time. File errors do not throw: Write and Read report them through their result, and Clear only
 * logs them.
 */
#include "store/game/PendingGrant.h"

#include "engine/core/Application.h"
#include "engine/io/Files.h"
#include "game/foundation/common/QuenmarkLog.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace game {

namespace {
std::filesystem::path Path() { return engine::Application::persistentDataPath() / PendingGrant::FileName; }
} // namespace

bool PendingGrant::Write() const {
    nlohmann::ordered_json record;
    record["version"] = Version;
    record["goodsId"] = goodsId;
    record["orderId"] = orderId;
    record["grantId"] = grantId;
    const engine::FileResult result = engine::WriteFileAtomic(Path(), record.dump());
    if (!result) {
        Quenmark::Log::E(fmt::format("PendingGrant write failed : {0}", result.error));
    }
    return result.ok;
}

std::optional<PendingGrant> PendingGrant::Read() {
    auto bytes = engine::FileSystem::Default().ReadAll(Path());
    if (!bytes) {
        return std::nullopt;
    }
    try {
        const auto record = nlohmann::json::parse(bytes->begin(), bytes->end());
        // Members are looked up, never indexed: a const record's [] of a missing key reads past it.
        const auto text = [&record](const char* key) -> const nlohmann::json* {
            const auto found = record.find(key);
            return found != record.end() && found->is_string() ? &*found : nullptr;
        };
        // The object test comes first because value() throws on any other JSON type. A version
        // above 1 is accepted as long as both ids are text, while a missing version counts as 0
        // and is refused.
        if (!record.is_object() || record.value("version", 0) < 1 || text("goodsId") == nullptr ||
            text("grantId") == nullptr) {
            throw std::runtime_error("not a pending grant");
        }
        PendingGrant grant;
        grant.goodsId = text("goodsId")->get<std::string>();
        grant.grantId = text("grantId")->get<std::string>();
        // The order id is optional: when it is absent or not text the field stays empty and the
        // record still counts.
        if (const nlohmann::json* order = text("orderId")) {
            grant.orderId = order->get<std::string>();
        }
        return grant;
    } catch (const std::exception& e) {
        Quenmark::Log::E(fmt::format("PendingGrant unreadable, kept : {0}", e.what()));
        return std::nullopt;
    }
}

void PendingGrant::Clear() {
    const engine::FileResult result = engine::FileSystem::Default().Remove(Path());
    if (!result) {
        Quenmark::Log::E(fmt::format("PendingGrant clear failed : {0}", result.error));
    }
}

} // namespace game
