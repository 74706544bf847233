/*
 * Provides the pieces of a load whose outcome the test decides by hand. `LoadTest` configures a
 * placement, builds a request for it and hands that to `FakeLogic`, which passes it on to
 * `ScriptedTransformer`. Each `ToRequest` call yields a `ScriptedRequest` that is kept in `made`,
 * and the test ends it with `Load` or `Fail`, which enter the real `BaseRequest` handling. Fills
 * are saved through a database that works in the background, so the fixture waits for it before
 * its folder goes.
 */
#pragma once

// Scripted unit requests, ads, a transformer and a logic: one load's core without any ad client.

#include "MediationFixture.h"
#include "engine/core/Application.h"
#include "mediation/engine/config/RequestParameter.h"
#include "mediation/engine/facade/IPlatformClient.h"
#include "mediation/engine/facade/MediationApiImpl.h"
#include "mediation/engine/requests/BaseRequest.h"
#include "mediation/engine/requests/DatabaseHandler.h"
#include "mediation/engine/requests/GroupRequests.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace loadtest {

using namespace OrvanMediation;

// An ad with fixed answers; only its readiness can change after construction, through `SetReady`.
class FakeAd final : public IMediationAd {
public:
    FakeAd(double value, std::shared_ptr<AdParameter> unit, std::shared_ptr<RequestParameter> request,
           std::int64_t created = 0, bool ready = true)
        : m_value(value), m_unit(std::move(unit)), m_request(std::move(request)), m_created(created), m_ready(ready) {}
    double GetValue() const override { return m_value; }
    const std::shared_ptr<AdParameter>& AdParam() const override { return m_unit; }
    const std::shared_ptr<RequestParameter>& ReqParam() const override { return m_request; }
    std::int64_t GetCreatedTime() const override { return m_created; }
    bool IsReady() const override { return m_ready; }
    void SetReady(bool ready) { m_ready = ready; }

private:
    double m_value;
    std::shared_ptr<AdParameter> m_unit;
    std::shared_ptr<RequestParameter> m_request;
    std::int64_t m_created;
    bool m_ready;
};

/// A unit request whose network the test plays.
class ScriptedRequest final : public BaseRequest {
public:
    using BaseRequest::BaseRequest;
    // Counts the calls of `RequestImpl`, which does nothing else, so a started request stays open
    // until the test ends it.
    int started = 0;
    AdPtr readyAd; ///< handed out when the token fires first

    // A set `readyAd` wins over the base class and is not cleared, so repeated calls hand out the
    // same ad.
    std::pair<bool, AdPtr> TryGenerateAd() override {
        if (readyAd) {
            return {true, readyAd};
        }
        return BaseRequest::TryGenerateAd();
    }
    // The ad carries this request's own unit and request parameters, as one delivered by its
    // network would. Making it does not deliver it; `Load` does both.
    AdPtr MakeAd(double value, std::int64_t created = 0) {
        return std::make_shared<FakeAd>(value, AdParam(), ReqParam(), created);
    }
    void Load(double value) { OnSuccess(MakeAd(value)); }
    void Fail(std::int32_t code = 3) { OnFailed(std::make_shared<SimpleErrorClient>(code, "no fill")); }

protected:
    void RequestImpl() override { ++started; }
};

/// A network client that records its extra parameters.
class RecordingClient final : public IAccessProtocol, public IProxyClient {
public:
    std::vector<std::string> extras;
    void SetExtraParameter(const std::string& unitId, const std::string& key, const std::string& value) override {
        // Joined into one string for easy comparison: unit "a", key "k" and value "v" are stored
        // as "a|k|v".
        extras.push_back(unitId + "|" + key + "|" + value);
    }
    std::string ToString() const override { return "RecordingClient"; }
    std::shared_ptr<IAccessProtocol> GetProxyClient() override { return nullptr; }
};

class ScriptedTransformer final : public IRequestTransformer {
public:
    // Holds the requests in the order they were made and shares their ownership, so a test can
    // still inspect one after the code under test has let go of it.
    std::vector<std::shared_ptr<ScriptedRequest>> made;
    bool refuse = false; ///< refuses every unit, as a transformer does a network it cannot serve
    std::shared_ptr<BaseRequest> ToRequest(const std::shared_ptr<AdParameter>& unit,
                                           const std::shared_ptr<CancelToken>& parent) override {
        if (refuse) {
            (void)unit;
            // Thrown before anything is recorded, so a refused unit leaves no entry in `made`.
            throw std::invalid_argument("Do not support this unit");
        }
        auto request = std::make_shared<ScriptedRequest>(nullptr, reqParam, unit, parent);
        made.push_back(request);
        return request;
    }
    // Null until a `FakeLogic` is built around this transformer. Requests made earlier would get
    // no request parameters.
    std::shared_ptr<RequestParameter> reqParam;
};

class FakeLogic final : public IControllerLogic {
public:
    FakeLogic(std::shared_ptr<RequestParameter> request, std::shared_ptr<ScriptedTransformer> transformer)
        : m_request(std::move(request)), m_transformer(std::move(transformer)), m_cancel(CancelToken::Create()) {
        // Goes through the members, because both constructor parameters have been moved from by
        // now.
        scripted()->reqParam = m_request;
    }
    const std::shared_ptr<RequestParameter>& ReqParam() const override { return m_request; }
    const std::shared_ptr<IRequestTransformer>& ReqTransformer() const override { return m_transformer; }
    const std::shared_ptr<CancelToken>& Cancellation() const override { return m_cancel; }
    // The handlers are dropped and no event is ever raised, so 0 serves as the id for all of them
    // and removal has nothing to do.
    int AddOnSingleLoadedEvent(std::function<void(const AdPtr&)>) override { return 0; }
    void RemoveOnSingleLoadedEvent(int) override {}
    int AddOnResultEvent(std::function<void(const SessionResult&)>) override { return 0; }
    void RemoveOnResultEvent(int) override {}
    void Start() override {}
    // Cancels the token that `Cancellation()` hands out, which is the one effect of stopping;
    // `Start` begins no load.
    void Stop() override { m_cancel->Cancel(); }
    // The cast holds because the constructor accepts nothing but a `ScriptedTransformer`.
    ScriptedTransformer* scripted() const { return static_cast<ScriptedTransformer*>(m_transformer.get()); }

private:
    std::shared_ptr<RequestParameter> m_request;
    // Stored as the interface pointer because `ReqTransformer` returns a reference to exactly this
    // type. A derived pointer would have to be converted to a temporary, and the reference would
    // dangle.
    std::shared_ptr<IRequestTransformer> m_transformer;
    std::shared_ptr<CancelToken> m_cancel;
};

class FakePlatformClient final : public IPlatformClient {
public:
    explicit FakePlatformClient(Core::Platform platform) : m_platform(platform) {}
    Core::Platform Platform() const override { return m_platform; }
    // The completion callback is never called, so nothing may wait for it.
    void Initialize(const PlatformInfo&, std::function<void(bool)>) override {}
    std::string GetTestUnitId(ADStyle, std::string_view) const override { return "test-unit"; }
    std::string RetrieveAdClientClassName(ADStyle) const override { return "FakeClient"; }
    std::string ToString() const override { return "FakePlatformClient"; }

private:
    Core::Platform m_platform;
};

inline PlatformMedium Unit(std::int32_t platform, std::string id, float ecpm, std::int32_t index = 0) {
    PlatformMedium unit;
    unit.platform_id = platform;
    // Has to read `id` before the next line moves it away. `Unit(50002, "a", 1.0f)` gives the app
    // id "app-a" and the placement id "a".
    unit.placement_app_id = "app-" + id;
    unit.placement_id = std::move(id);
    unit.extra_data.ecpm = ecpm;
    unit.Index = index;
    return unit;
}

/// The engine, the behaviour host, a fill history in a temporary folder and a request for placement
/// "27245" over a configured controller.
struct LoadTest : MediationTest {
    // Declared before the other members, so the folder exists when the constructor body opens the
    // database and is removed after they are gone.
    engine::ScopedTempDataDir dataDir;
    // Stands before `request`, which is built with it, and so outlives the fixture's own hold on
    // that request.
    MediationApiImpl api{nullptr};
    std::shared_ptr<RequestParameter> request;
    std::shared_ptr<ScriptedTransformer> transformer = std::make_shared<ScriptedTransformer>();
    std::shared_ptr<FakeLogic> logic;

    LoadTest() {
        MediationBehavior::Instance();
        DatabaseHandler::GetInstance().Init();
        FormatServices& services = FormatServices::Get();
        services.CreatePlatformClient = [](Core::Platform p) { return std::make_unique<FakePlatformClient>(p); };
        MediationController controller;
        // Must equal the placement id given to `RequestParameter` below, or the request would not
        // match this controller.
        controller.app_placement_id = "27245";
        controller.concurrent = 1024;
        // Three units on different platforms with rising ecpm; all keep the default index 0.
        controller.ad = {Unit(50002, "a", 1.0f), Unit(50001, "b", 2.0f), Unit(50027, "c", 3.0f)};
        api.SetSessionData(std::vector<MediationController>{controller}, {});
        request = std::make_shared<RequestParameter>(ADStyle::Interstitial, "victory", "27245", api);
        logic = std::make_shared<FakeLogic>(request, transformer);
    }
    // Runs while the members are still alive, so pending writes finish before the temporary folder
    // is removed.
    ~LoadTest() override { SettleDatabase(); }
    /// Every fill saved so far has reached the database and come back.
    void SettleDatabase() {
        // The query serves as a barrier behind the earlier saves. Its result is ignored, so the
        // style and the count do not matter; `Drain` then runs what was posted back.
        auto task = DatabaseHandler::GetInstance().FindHighestValueAdFillRecordFromRecentNAsync(ADStyle::Banner, 1);
        Await(task);
        Drain();
    }
    std::shared_ptr<AdParameter> Param(const PlatformMedium& unit) {
        return std::make_shared<AdParameter>(nullptr, unit.placement_id, unit);
    }
    // Bypasses the transformer, so the request does not appear in `made`. Without `outer` it has
    // no parent token.
    std::shared_ptr<ScriptedRequest> MakeRequest(const PlatformMedium& unit,
                                                 std::shared_ptr<CancelToken> outer = nullptr) {
        return std::make_shared<ScriptedRequest>(nullptr, request, Param(unit), std::move(outer));
    }
    // `step` sets both the unit's id and its index, while the ad's value is independent of the
    // unit's ecpm: `Ad(2.5, 3)` is worth 2.5 on unit "u3" with index 3 and ecpm 1.
    std::shared_ptr<FakeAd> Ad(double value, int step, std::int64_t created = 0) {
        PlatformMedium unit = Unit(50002, "u" + std::to_string(step), 1.0f, step);
        return std::make_shared<FakeAd>(value, Param(unit), request, created);
    }
};

} // namespace loadtest
