/*
 * Carries text commands between the library and the native library "mediation". Init takes effect
 * once per process: it first has the debugger remember its default configuration, then registers
 * NativeCommandHandler. An incoming command goes from that handler to OnExecuteCmdFromAndroid,
 * which parses it, picks a branch by path and either answers at once or posts the effect to the
 * main thread. Outgoing commands are logged, then sent by whichever subclass Create chose. Replies
 * cross the native border as malloc memory that the receiving side frees.
 */
#include "mediation/engine/facade/CommandBridge.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Task.h"
#include "engine/platform/AndroidBridge.h"
#include "mediation/engine/FormatServices.h"
#include "mediation/engine/config/MediationDebugger.h"
#include "mediation/engine/core/L.h"
#include "mediation/engine/facade/SorvelMediation.h"
#include "runtime/async/OrvanSyncContext.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <stdexcept>

namespace OrvanMediation {

namespace {

constexpr const char* NativeLibrary = "mediation";
using NativeHandler = char* (*)(const char*);

// Shared by every bridge object, so Init on a second bridge does nothing, even if that bridge is
// of another kind.
engine::ProcessState<std::atomic<bool>> g_isInit{"OrvanMediation::BaseCommandBridge::IsInit"};

struct Command {
    std::string path;
    std::map<std::string, std::string> query;
};

// Returns 0 to 15, or -1 for any other character; Decode relies on the negative value to recognise
// a broken escape.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// URL query decoding: "+" is a space, "%XX" a byte; a broken escape stays as written.
std::string Decode(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            // For "%2F" the digits give 2 and 15, so the byte is 2 * 16 + 15 = 47, a slash. The
            // loop's own step passes the percent sign and the extra 2 passes the digits.
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

/// "om://cmd" + path + optional query; nothing for another scheme or authority, or no path.
std::optional<Command> Parse(std::string_view text) {
    constexpr std::string_view prefix = "om://";
    if (text.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    std::string_view rest = text.substr(prefix.size());
    const std::size_t end = rest.find_first_of("/?#");
    if (rest.substr(0, end) != "cmd") {
        return std::nullopt;
    }
    // substr throws when its start lies past the end, so npos needs its own case; the path is then
    // empty and the command is refused below.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    // The fragment goes before the query is looked for, so a question mark behind the hash never
    // starts a query.
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        rest = rest.substr(0, hash);
    }
    Command command;
    const std::size_t mark = rest.find('?');
    // The raw text is split first and decoded afterwards. An escaped "%3F" or "%26" therefore
    // stays inside its path, key or value and doesn't act as a separator.
    command.path = Decode(rest.substr(0, mark));
    if (command.path.empty() || command.path == "/") {
        return std::nullopt;
    }
    if (mark != std::string_view::npos) {
        std::string_view query = rest.substr(mark + 1);
        while (!query.empty()) {
            const std::size_t amp = query.find('&');
            std::string_view pair = query.substr(0, amp);
            const std::size_t eq = pair.find('=');
            std::string key = Decode(pair.substr(0, eq));
            // The first of several equal keys wins: "state=0&state=1" keeps "0". Keys are compared
            // after decoding, and pairs with an empty key are dropped.
            if (!key.empty() && command.query.count(key) == 0) {
                // A key without an equals sign gets an empty value. Without this test npos + 1
                // would wrap to 0 and the key would become its own value.
                command.query[key] = eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
            }
            // The last pair has no ampersand, so the query has to be emptied here; npos + 1 would
            // wrap to 0 and repeat the same pair forever.
            query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        }
    }
    return command;
}

// Gives the mode for a "type" of 0, 1 or 2, and nothing when the key is missing or its value is
// anything else.
std::optional<AdMonitorMode> ParseMode(const std::map<std::string, std::string>& query) {
    auto found = query.find("type");
    if (found == query.end()) {
        return std::nullopt;
    }
    int value = -1;
    const std::string& text = found->second;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "1x" stops at the x and is refused, as are an empty
    // value and one too large for an int. The range test keeps the cast to those three values.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > 2) {
        return std::nullopt;
    }
    return static_cast<AdMonitorMode>(value);
}

/// The native library's handler: copies the reply out with malloc, as the native side frees it.
char* NativeCommandHandler(const char* command) {
    try {
        auto reply = Android::CommandBridge::ExecuteCmdFromAndroidImpl(command != nullptr ? command : "");
        if (!reply) {
            return nullptr;
        }
        // The extra byte holds the terminator. An empty reply thus becomes a valid one-byte
        // string, which the native side can tell from the null that means no reply.
        char* copy = static_cast<char*>(std::malloc(reply->size() + 1));
        if (copy != nullptr) {
            std::memcpy(copy, reply->c_str(), reply->size() + 1);
        }
        return copy;
    } catch (const std::exception& error) {
        // The native side sees only replies: a refused command is logged and answered with none.
        L::E(std::string("CommandBridge -> ") + error.what());
        return nullptr;
    }
}

} // namespace

void BaseCommandBridge::Init() {
    // exchange sets the flag and reads its old value in one step, so of several threads calling at
    // once only one goes on.
    if (g_isInit->exchange(true)) {
        return;
    }
    // Comes before OnInit because commands can arrive as soon as the handler is registered.
    MediationDebugger::RememberDefaultConfig();
    OnInit();
}

std::optional<std::string> BaseCommandBridge::SendCmdToAndroid(const std::string& command) {
    L::D("CommandBridge -> Orvan send message to android, command = [" + command + "]");
    return OnSendCmdToAndroid(command);
}

std::optional<std::string> BaseCommandBridge::ExecuteCmdFromAndroid(const std::string& command) {
    return OnExecuteCmdFromAndroid(command);
}

std::optional<std::string> BaseCommandBridge::OnExecuteCmdFromAndroid(const std::string& command) {
    L::D("CommandBridge -> Orvan receive message from android, command = [" + command + "]");
    if (command.empty()) {
        // An empty command is echoed as an empty reply, so it differs from a refused one, which
        // has no reply.
        return command;
    }
    auto parsed = Parse(command);
    if (!parsed) {
        return std::nullopt;
    }
    const std::string& path = parsed->path;
    // The handler runs on the native library's thread: effects go to the main thread, where the
    // log switch, the pause map, the stored mode and the session data live.
    if (path == "/show_log") {
        runtime::OrvanSyncContext::Post([] { MediationDebugger::ForceShowLog(); });
    } else if (path == "/read_mediation_config") {
        // The one command that answers with data; it is read directly on the calling thread, not
        // posted.
        return MediationDebugger::ReadMediationConfig();
    } else if (path == "/change_ad_monitor_mode") {
        auto mode = ParseMode(parsed->query);
        if (!mode) {
            // NativeCommandHandler catches this and answers null, while a direct caller of
            // ExecuteCmdFromAndroid gets the exception itself.
            throw std::invalid_argument("Please check " + command + " for type.");
        }
        runtime::OrvanSyncContext::Post([mode = *mode] { MediationDebugger::ChangeAdMonitorMode(mode); });
    } else if (path == "/change_placement_request_state") {
        auto placement = parsed->query.find("placement_id");
        auto state = parsed->query.find("state");
        if (placement == parsed->query.end() || state == parsed->query.end()) {
            return std::nullopt;
        }
        using Control = MediationDebugger::PlacementRequestStateControl;
        // The lambdas below capture their own copy of the id, since the parsed command is gone
        // once this method returns and the posted action may run later.
        const std::string id = placement->second;
        // "0" pauses the placement; "1" and "2" both resume it and differ only in the flag passed
        // on. Any other state posts nothing.
        if (state->second == "0") {
            runtime::OrvanSyncContext::Post([id] { Control::ChangeToPauseState(id); });
        } else if (state->second == "1") {
            runtime::OrvanSyncContext::Post([id] { Control::ChangeToResumeState(id, true); });
        } else if (state->second == "2") {
            runtime::OrvanSyncContext::Post([id] { Control::ChangeToResumeState(id, false); });
        }
    } else if (path == "/reload_mediation_config") {
        runtime::OrvanSyncContext::Post([] { engine::Forget(SorvelMediation::Instance().LoadMonitorConfig()); });
    }
    // Posted commands and unknown paths both end here, so having no reply doesn't tell the caller
    // whether a command was recognised.
    return std::nullopt;
}

std::optional<std::string> Android::CommandBridge::ExecuteCmdFromAndroidImpl(const std::string& command) {
    return OnExecuteCmdFromAndroid(command);
}

void Android::CommandBridge::OnInit() {
    engine::NativeLibraries::Call<void(NativeHandler)>(NativeLibrary, "setCommandHandler",
                                                       static_cast<NativeHandler>(&NativeCommandHandler));
}

std::optional<std::string> Android::CommandBridge::OnSendCmdToAndroid(const std::string& command) {
    char* reply = engine::NativeLibraries::Call<char*(const char*)>(NativeLibrary, "sendCmd2Android", command.c_str());
    if (reply == nullptr) {
        return std::nullopt;
    }
    // The text must be copied before the buffer is released; the string handed back owns its own
    // memory.
    std::string copy(reply);
    std::free(reply);
    return copy;
}

std::unique_ptr<ICommandBridge> CommandBridgeImpl::Create() {
    // Both kinds share the parsing and the once-only Init; the choice decides just whether a
    // handler is registered and whether sending can bring a reply.
    if (hooks::Ask(FormatServices::Get().WithoutAndroidHalf)) {
        return std::make_unique<Orvan::CommandBridge>();
    }
    return std::make_unique<CommandBridgeImpl>();
}

} // namespace OrvanMediation
