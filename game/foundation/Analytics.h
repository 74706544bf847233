#pragma once

#include "runtime/IAnalysis.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

/// Where the game's analytics go. The analytics layer installs its sender; tests install a recorder.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    /// An event without parameters.
    virtual void SendEvent(std::string_view name) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    /// "level_tool_use": a booster spent, the amount and the count left.
    virtual void SendToolUse(std::string_view tool, int amount, int current) = 0;
    /// An event with parameters, in order. A sink that keeps no parameters sends the bare event.
    virtual void LogEvent(std::string_view name, const std::vector<Kelvra::EventParameter>& parameters) {
        static_cast<void>(parameters);
        SendEvent(name);
    }
    /// "game_new_start": a play of a level begins ("start" or "retry"), the level 1-based. The
    /// analytics layer adds the parameters; a sink without it drops the event.
    virtual void SendGameNewStartEvent(std::string_view /*scene*/, int /*level*/) {}
    /// "tool_get": boosters gained; `type` is the LevelProps value, `allcount` the new count.
    virtual void SendToolGet(std::string_view /*from*/, int /*type*/, int /*count*/, int /*allcount*/) {}
};

/// The game's analytics facade. Sends nothing until a sink is installed. Main thread only.
class Analytics {
public:
    /// Replaces the sink; nullptr drops it.
    static void SetSink(std::unique_ptr<IAnalyticsSink> sink);

    static void SendEvent(std::string_view name);
    static void SendToolUse(std::string_view tool, int amount, int current);
    static void SendGameNewStartEvent(std::string_view scene, int level);
    static void SendToolGet(std::string_view from, int type, int count, int allcount);

    /// User properties, the number as decimal text.
    static void UserGetCoin(int count);     ///< "u_coin"
    static void UserGetBomb(int count);     ///< "u_tool_bomb"
    static void UserGetRocket(int count);   ///< "u_tool_rocket"
    static void UserGetRainbow(int count);  ///< "u_tool_rainbow"
    static void UserGetLighting(int count); ///< "u_tool_lighting"
    static void UserGetTool(int count);     ///< "u_tool_all"

    // The cloud copy of the core progress.
    /// "save_pv": the restore window was shown.
    static void OnSavePv();
    /// "save_done": the player's answer in the restore window (which 1 cloud, 0 device; button 1
    /// confirm, 0 cancel), with the level counts and coins of both copies.
    static void OnSaveDone(int which, int cloudLevel, int cloudCoins, int mobileLevel, int mobileCoins, int button);
    /// "save_success": the device's progress was uploaded.
    static void OnSaveSuccess(int mobileLevel, int mobileCoins);
    /// "fetch_core_backup": whether listing the cloud copies succeeded ("result" 1 or 0).
    static void OnFetchSuccess(bool success);
    /// "save_demand": a newer cloud copy is being downloaded.
    static void OnSaveDemand();
    /// "service_login": the player is signed in to the games services.
    static void OnLoginSuccess();
};

} // namespace game
