#pragma once

#include "mediation/engine/config/MediationConfig.h"
#include "mediation/engine/core/ADSize.h"
#include "mediation/engine/core/MediationTypes.h"

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace OrvanMediation {

class ExtraLocalParams; ///< formats: the game's extra facts of a shown ad
class IPlatformClient;
class MediationApiImpl;

/// Names each load request.
class IRequestKeyGenerator {
public:
    virtual ~IRequestKeyGenerator() = default;
    virtual std::string GenerateRequestKey() = 0;
};

/// The MD5 of the text as 32 upper-case hex digits (request keys, stored CS-level keys).
std::string Md5UpperHex(std::string_view text);

/// MD5 of now-in-ms, the package identifier and a random 0..99, as 32 upper-case hex digits.
class DefaultRequestKeyGenerator final : public IRequestKeyGenerator {
public:
    std::string GenerateRequestKey() override;
    static std::string KeyOf(std::int64_t nowMs, std::string_view package, int random);
};

class IDeviceRecognizer {
public:
    virtual ~IDeviceRecognizer() = default;
    virtual bool IsPadDevice() = 0;
};

/// A tablet when the smaller screen side is at least 600 density-independent pixels.
class DefaultDeviceRecognizer final : public IDeviceRecognizer {
public:
    bool IsPadDevice() override;
    static bool IsPad(int widthPx, int heightPx, float dpi) noexcept;
};

/// One load request for a placement, shared by every object of the load. Main thread.
class RequestParameter {
public:
    static constexpr std::string_view KeyCallByUser = "CallByUser";

    /// Copies the placement's controller and the global configuration in force from `api`.
    RequestParameter(ADStyle style, std::string scene, std::string placementId, const MediationApiImpl& api);
    virtual ~RequestParameter() = default;

    std::string RequestKey;
    std::string Scene;
    std::string PlacementId;
    ADStyle Style;
    MediationController Controller;
    OrvanMediation::AdsGlobalConfig AdsGlobalConfig;
    double FloorPrice = 0; ///< set by the controller logic from the fill history
    /// None at load; attached when the ad is triggered.
    std::shared_ptr<OrvanMediation::ExtraLocalParams> ExtraLocalParams;

    /// "CallByUser" as a bool decides whether the user asked; no map changes nothing.
    void MergeExtraParams(const std::map<std::string, std::any>* extraParams);
    /// "cache" unless called by the user; then the scene.
    std::string GetScene() const;
    std::string ToString() const;

    static IRequestKeyGenerator& Generator();

private:
    bool _callByUser = false;
};

class BannerRequestParameter final : public RequestParameter {
public:
    BannerRequestParameter(ADStyle style, std::string scene, std::string placementId, const MediationApiImpl& api,
                           ADPosition position = ADPosition::Top, std::optional<ADSize> size = std::nullopt)
        : RequestParameter(style, std::move(scene), std::move(placementId), api), Position(position), Size(size) {}

    ADPosition Position;
    std::optional<ADSize> Size;
};

/// One configured unit inside a request.
class AdParameter {
public:
    /// `platformClient` lives for the process (the network registry owns it); may be null in tests.
    AdParameter(IPlatformClient* platformClient, std::string reqSdkUnitId, PlatformMedium medium)
        : PlatformClient(platformClient), _medium(std::move(medium)), AdStep(_medium.Index),
          ReqSdkUnitId(std::move(reqSdkUnitId)) {}

    IPlatformClient* PlatformClient;
    const PlatformMedium& Medium() const noexcept { return _medium; }

private:
    PlatformMedium _medium;

public:
    std::int32_t AdStep;
    std::string ReqSdkUnitId;
    std::optional<std::string> RequestType;
    std::int32_t DownwardTimes = 0;

    Core::Platform Platform() const noexcept { return _medium.Platform(); }
    const std::string& SdkUnitId() const noexcept { return _medium.placement_id; }
    const std::string& SdkAppID() const noexcept { return _medium.placement_app_id; }
    float ECpm() const noexcept { return _medium.extra_data.ecpm; }

    /// The other unit's ECpm compared with this one's (the highest first in ascending sorts); 1
    /// against no unit.
    int CompareTo(const AdParameter* other) const noexcept;
    std::string ToString() const;
    std::string ToSimpleString() const;
};

} // namespace OrvanMediation
