#pragma once

#include <memory>
#include <string_view>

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
};

} // namespace game
