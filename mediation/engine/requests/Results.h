/*
 * Carries the outcome of a load in two value types, one for a group and one for a whole session
 * together with its request. Both constructors are private, so results come from the static
 * factories, which keep the parts in step: success stores the ad and no error, failure stores a
 * null ad and an error built from the code.
 */
#pragma once

#include "mediation/engine/core/ErrorClients.h"
#include "mediation/engine/requests/LoadInterfaces.h"

#include <memory>
#include <optional>

namespace OrvanMediation {

class RequestParameter;

/// What one group reports: its best ad, or an error code.
class GroupResult {
public:
    static GroupResult WithSuccess(AdPtr ad) { return GroupResult(true, std::move(ad), std::nullopt); }
    // The raw code is kept as given and only the text comes from the cast, so a number outside the
    // enum still goes through ToString.
    static GroupResult WithFailed(std::int32_t code) {
        return GroupResult(false, nullptr, SimpleErrorClient(code, ToString(static_cast<MediationError>(code))));
    }
    static GroupResult WithFailed(MediationError code) { return WithFailed(static_cast<std::int32_t>(code)); }

    // The getters read the stored ad and error, not this flag, so changing it later alters
    // neither.
    bool Ok;
    const AdPtr& GetResult() const noexcept { return m_ad; }
    /// Null when Ok.
    const SimpleErrorClient* GetError() const noexcept { return m_error ? &*m_error : nullptr; }

private:
    GroupResult(bool ok, AdPtr ad, std::optional<SimpleErrorClient> error)
        : Ok(ok), m_ad(std::move(ad)), m_error(std::move(error)) {}
    AdPtr m_ad;
    std::optional<SimpleErrorClient> m_error;
};

/// What the session and the game receive at the end of a load.
class SessionResult {
public:
    static SessionResult WithSuccess(AdPtr ad, std::shared_ptr<RequestParameter> request) {
        return SessionResult(true, std::move(ad), std::nullopt, std::move(request));
    }
    static SessionResult WithFailed(std::int32_t code, std::shared_ptr<RequestParameter> request) {
        return SessionResult(false, nullptr, SimpleErrorClient(code, ToString(static_cast<MediationError>(code))),
                             std::move(request));
    }
    static SessionResult WithFailed(MediationError code, std::shared_ptr<RequestParameter> request) {
        return WithFailed(static_cast<std::int32_t>(code), std::move(request));
    }

    bool Success;
    // Shared ownership keeps the request alive for as long as any copy of the result holds it.
    std::shared_ptr<RequestParameter> ReqParam;
    const AdPtr& GetResult() const noexcept { return m_ad; }
    const SimpleErrorClient* GetError() const noexcept { return m_error ? &*m_error : nullptr; }

private:
    SessionResult(bool success, AdPtr ad, std::optional<SimpleErrorClient> error,
                  std::shared_ptr<RequestParameter> request)
        : Success(success), ReqParam(std::move(request)), m_ad(std::move(ad)), m_error(std::move(error)) {}
    AdPtr m_ad;
    std::optional<SimpleErrorClient> m_error;
};

} // namespace OrvanMediation
