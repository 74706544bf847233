#pragma once

#include <optional>
#include <string>

namespace game {

/// The record of a paid good not yet granted, kept in the data folder from the store's answer until the
/// grant is saved, so a purchase survives a crash in between. It never holds the purchase token.
///
/// File "store_pending_grant.json", UTF-8 JSON, written via scratch, flush and rename:
///   version 1: {"version": 1, "goodsId": text, "orderId": text, "grantId": text}
/// `grantId` is "order:" and the store's order id when there is one, else made for the grant; the grant
/// stores it among the preferences it saves, so a record (or a purchase the store hands back) whose id is
/// already there was granted and is only cleared (or confirmed).
struct PendingGrant {
    static constexpr int Version = 1;
    static constexpr const char* FileName = "store_pending_grant.json";
    /// The stored preference holding the id of the last grant saved.
    static constexpr const char* KeyLastGrant = "store_last_grant";

    std::string goodsId;
    std::string orderId;
    std::string grantId;

    /// False (logged) when the record could not be written.
    bool Write() const;
    /// The stored record; nothing when there is none or it cannot be read (logged, the file kept).
    static std::optional<PendingGrant> Read();
    static void Clear();
};

} // namespace game
