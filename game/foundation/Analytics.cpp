/*
 * Forwards the game's analytics calls to one installed sink and drops them while there is none.
 * The senders reach the sink held by Sink() directly, through SetProperty for user properties, or
 * through Log for events that may carry parameters. Nothing is queued, so an event sent before
 * SetSink is lost, not delivered later.
 */
#include "game/foundation/Analytics.h"

#include <string>

namespace game {

namespace {

// Built on first use, so a call made during another file's static initialisation still finds a
// valid, empty holder. It is returned by reference because SetSink replaces the pointer itself.
std::unique_ptr<IAnalyticsSink>& Sink() {
    static std::unique_ptr<IAnalyticsSink> sink;
    return sink;
}

// A count of 12 goes out as the text "12". That text is a temporary that ends with the call, so a
// sink that keeps the value must copy it.
void SetProperty(std::string_view name, int count) {
    if (auto& sink = Sink()) {
        sink->SetUserProperty(name, std::to_string(count));
    }
}

} // namespace

// The assignment destroys the previous sink at once, so this must not be called from inside one of
// that sink's own methods.
void Analytics::SetSink(std::unique_ptr<IAnalyticsSink> sink) { Sink() = std::move(sink); }

void Analytics::SendEvent(std::string_view name) {
    if (auto& sink = Sink()) {
        sink->SendEvent(name);
    }
}

void Analytics::SendToolUse(std::string_view tool, int amount, int current) {
    if (auto& sink = Sink()) {
        sink->SendToolUse(tool, amount, current);
    }
}

void Analytics::SendGameNewStartEvent(std::string_view scene, int level) {
    if (auto& sink = Sink()) {
        sink->SendGameNewStartEvent(scene, level);
    }
}

void Analytics::SendToolGet(std::string_view from, int type, int count, int allcount) {
    if (auto& sink = Sink()) {
        sink->SendToolGet(from, type, count, allcount);
    }
}

void Analytics::UserGetCoin(int count) { SetProperty("u_coin", count); }
void Analytics::UserGetBomb(int count) { SetProperty("u_tool_bomb", count); }
void Analytics::UserGetRocket(int count) { SetProperty("u_tool_rocket", count); }
void Analytics::UserGetRainbow(int count) { SetProperty("u_tool_rainbow", count); }
void Analytics::UserGetLighting(int count) { SetProperty("u_tool_lighting", count); }
void Analytics::UserGetTool(int count) { SetProperty("u_tool_all", count); }

namespace {

// An empty list takes this path too; a sink that does not override LogEvent then sends the bare
// event through SendEvent.
void Log(std::string_view name, std::vector<Kelvra::EventParameter> parameters) {
    if (auto& sink = Sink()) {
        sink->LogEvent(name, parameters);
    }
}

} // namespace

void Analytics::OnSavePv() { Log("save_pv", {}); }

void Analytics::OnSaveDone(int which, int cloudLevel, int cloudCoins, int mobileLevel, int mobileCoins, int button) {
    Log("save_done", {{"which", which},
                      {"cloud_level_id", cloudLevel},
                      {"cloud_coin", cloudCoins},
                      {"mobile_level_id", mobileLevel},
                      {"mobile_coin", mobileCoins},
                      {"button", button}});
}

void Analytics::OnSaveSuccess(int mobileLevel, int mobileCoins) {
    Log("save_success", {{"mobile_level_id", mobileLevel}, {"mobile_coin", mobileCoins}});
}

void Analytics::OnFetchSuccess(bool success) { Log("fetch_core_backup", {{"result", success ? 1 : 0}}); }
void Analytics::OnSaveDemand() { Log("save_demand", {}); }
void Analytics::OnLoginSuccess() { Log("service_login", {}); }

} // namespace game
