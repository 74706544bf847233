/*
 * Sends the game's generic events and user properties to the framework's analytics service and
 * hooks the catalogue into the foundation layer. Public operations turn their arguments into text
 * or parameters and pass them to Send or Property, which look the service up again for each call
 * and drop the data when there is none. Level events go through SendLevel, which has AppendEvent
 * add the level block first. Install puts an instance behind the Analytics facade and ties the
 * commit and start-up hooks to PutonManager.
 */
#include "analytics/game/GameAnalytics.h"

#include "analytics/game/PutonManager.h"
#include "engine/core/Console.h"
#include "engine/formats/CultureInfo.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AndroidPlayerStandIn.h"
#include "engine/platform/SystemInfo.h"
#include "game/foundation/FoundationServices.h"
#include "game/foundation/hub/Analytics.h"
#include "game/foundation/hub/GameManager.h"
#include "game/foundation/hub/RoleComponent.h"
#include "runtime/core/K.h"

#include <memory>
#include <utility>

namespace game {

namespace {

// Level ids from this value upwards are daily levels, smaller ones are classic. AppendEvent both
// tests against it and subtracts it, so ids made elsewhere must use the same base.
constexpr int DailyLevelBase = 1000000;

std::string FloatText(float value) { return engine::CultureInfo::CurrentCulture().FormatSingle(value); }

} // namespace

void GameAnalytics::Install() {
    // Ownership moves to the facade; nothing here keeps a pointer to the instance.
    Analytics::Install(std::make_unique<GameAnalytics>());
    auto& foundation = FoundationServices::Get();
    // Pause, resume and quit save the counts now: the per-event throttle would lose the last ones.
    foundation.CommitDerivedEvents = [] { PutonManager::Instance().CommitNow(); };
    // The lambdas fetch PutonManager when they run, so installing the hooks does not touch it yet.
    foundation.StartConversionEvents = [] { PutonManager::Instance().Init(); };
}

Kelvra::IAnalysis* GameAnalytics::Analysis() { return Kelvra::K::Resolve<Kelvra::IAnalysis>(); }

void GameAnalytics::Send(std::string_view name, std::vector<Kelvra::EventParameter> parameters) {
    // Without a resolved service the event is dropped silently; it is not queued for later.
    if (Kelvra::IAnalysis* analysis = Analysis()) {
        analysis->SendEvent(std::string(name), false, std::move(parameters));
    }
}

void GameAnalytics::SendLevel(std::string_view name, std::vector<Kelvra::EventParameter> parameters, int level) {
    Send(name, AppendEvent(level, std::move(parameters)));
}

void GameAnalytics::Property(std::string_view key, std::string value) {
    if (Kelvra::IAnalysis* analysis = Analysis()) {
        analysis->SetUserProperty(std::string(key), std::move(value));
    }
}

// Generic sends and user properties

Kelvra::IAnalysis* GameAnalytics::GetAnalysis() { return Analysis(); }

std::vector<Kelvra::EventParameter> GameAnalytics::AppendEvent(int levelId,
                                                               std::vector<Kelvra::EventParameter> events) {
    // The same as levelId >= DailyLevelBase: 999999 is classic, while 1000000 is daily and goes
    // out as levelid 0.
    const bool daily = levelId > DailyLevelBase - 1;
    const RoleComponent* role = GameManager::Role();
    events.reserve(events.size() + 4);
    events.emplace_back("activity_name", std::string(daily ? "daily" : "classic"));
    events.emplace_back("activity_id", std::string(daily ? "1" : "0"));
    events.emplace_back("levelid", static_cast<std::int64_t>(daily ? levelId - DailyLevelBase : levelId));
    // rank_lid is one above the stored value, and a missing player profile counts as 0, so it is
    // sent as 1.
    events.emplace_back("rank_lid", static_cast<std::int64_t>(role != nullptr ? role->CurrentLevelRankLib : 0) + 1);
    return events;
}

void GameAnalytics::SetUserProperty(std::string_view key, std::string_view value) { Property(key, std::string(value)); }

void GameAnalytics::SendEvent(std::string_view eventName, std::string_view key, std::string_view value) {
    Send(eventName, {{std::string(key), std::string(value)}});
}

void GameAnalytics::SendEvent(std::string_view eventName) {
    engine::Console::LogError("SendEvent  " + std::string(eventName));
    Send(eventName, {});
}

void GameAnalytics::PutonEvent(std::string_view name) { Send(name, {}); }

void GameAnalytics::AbilityScoreProperty(int score) { Property("userSkill", std::to_string(score)); }
void GameAnalytics::AbilityScoreChanged(int score) { Property("u_power_score", std::to_string(score)); }
void GameAnalytics::UserGetCoin(int coin) { Property("u_coin", std::to_string(coin)); }
void GameAnalytics::UserGetTool(int all) { Property("u_tool_all", std::to_string(all)); }
void GameAnalytics::UserGetBomb(int bomb) { Property("u_tool_bomb", std::to_string(bomb)); }
void GameAnalytics::UserGetRocket(int rocket) { Property("u_tool_rocket", std::to_string(rocket)); }
void GameAnalytics::UserGetLighting(int lighting) { Property("u_tool_lighting", std::to_string(lighting)); }
void GameAnalytics::UserGetRainbow(int rainbow) { Property("u_tool_rainbow", std::to_string(rainbow)); }
void GameAnalytics::SetUserPurchaseTimes(int frequency) { Property("u_p_times", std::to_string(frequency)); }
void GameAnalytics::SetAppTrackingStatus(int status) { Property("app_tracking_status", std::to_string(status)); }
// Float texts follow the device's culture (a decimal comma can appear): the backends have them so.
void GameAnalytics::SetUserPurchaseVol(float vol) { Property("u_p_vol", FloatText(vol)); }
void GameAnalytics::SetUserPurchaseAvgVol(float avgVol) { Property("u_p_avgv", FloatText(avgVol)); }

void GameAnalytics::SetUserBehavior(float v) {
    std::string text = FloatText(v);
    // The log line has to come first, because the move below leaves text without a dependable
    // value.
    engine::Console::Log("UserActionAnalytics  u_behav_s:" + text);
    Property("u_behav_s", std::move(text));
}

void GameAnalytics::SendOpenGLType() {
    // Stays "0" unless the whole chain of Java calls succeeds, so the property is sent in either
    // case.
    std::string version = "0";
    try {
        const engine::AndroidJavaClass player(engine::AndroidPlayerStandIn::kClass);
        const auto activity = player.GetStatic<engine::AndroidJavaObject>("currentActivity");
        const auto application = activity.Call<engine::AndroidJavaObject>("getApplication");
        const auto manager = application.Call<engine::AndroidJavaObject>("getSystemService", std::string("activity"));
        const auto info = manager.Call<engine::AndroidJavaObject>("getDeviceConfigurationInfo");
        const int required = info.Get<int>("reqGlEsVersion");
        // Android packs the major version into the upper 16 bits and the minor into the lower 16,
        // and the text is that number in base 16: OpenGL ES 3.2 is 0x00030002, 196610 as an int,
        // and goes out as "30002".
        version = engine::AndroidJavaClass("java.lang.Integer").CallStatic<std::string>("toString", required, 16);
    } catch (const std::exception& error) {
        engine::Console::LogError(std::string("GetOpenGL Exception: ") + error.what());
        version = "0";
    }
    Property("OpenGLType", std::move(version));
    // ASTC counts as supported only if all six block sizes are; the first unsupported one settles
    // the answer and ends the loop.
    bool astc = true;
    for (auto format :
         {engine::TextureFormat::ASTC_4x4, engine::TextureFormat::ASTC_5x5, engine::TextureFormat::ASTC_6x6,
          engine::TextureFormat::ASTC_8x8, engine::TextureFormat::ASTC_10x10, engine::TextureFormat::ASTC_12x12}) {
        if (!engine::SystemInfo::SupportsTextureFormat(format)) {
            astc = false;
            break;
        }
    }
    Property("SupportASTC", astc ? "True" : "False");
}

} // namespace game
