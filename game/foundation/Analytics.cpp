#include "game/foundation/Analytics.h"

#include <string>

namespace game {

namespace {

std::unique_ptr<IAnalyticsSink>& Sink() {
    static std::unique_ptr<IAnalyticsSink> sink;
    return sink;
}

void SetProperty(std::string_view name, int count) {
    if (auto& sink = Sink()) {
        sink->SetUserProperty(name, std::to_string(count));
    }
}

} // namespace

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

void Analytics::UserGetCoin(int count) { SetProperty("u_coin", count); }
void Analytics::UserGetBomb(int count) { SetProperty("u_tool_bomb", count); }
void Analytics::UserGetRocket(int count) { SetProperty("u_tool_rocket", count); }
void Analytics::UserGetRainbow(int count) { SetProperty("u_tool_rainbow", count); }
void Analytics::UserGetLighting(int count) { SetProperty("u_tool_lighting", count); }
void Analytics::UserGetTool(int count) { SetProperty("u_tool_all", count); }

} // namespace game
