#include "app/Options.h"

#include "engine/platform/SystemLanguage.h"
#include "localisation/LanguageExtension.h"
#include "localisation/LocalisationErrors.h"

#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <utility>

namespace game::app {

namespace {

using Check = std::function<std::string(const std::string&)>;

/// Refuses an empty value: an option given without one is a mistake, not a request for the default.
Check NonEmpty(std::string wants) {
    return [wants = std::move(wants)](const std::string& value) {
        return value.empty() ? "wants " + wants + ", not an empty text" : std::string();
    };
}

/// Decimal digits only: the number converter would take "0x10" as sixteen.
std::string DecimalDigits(const std::string& value) {
    const bool digits =
        !value.empty() && std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    return digits ? std::string() : "wants a number in decimal digits, not '" + value + "'";
}

/// A range check lets NaN through (every comparison with it is false).
std::string NotNan(const std::string& value) {
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    return end != value.c_str() && std::isnan(number) ? "wants a number, not '" + value + "'" : std::string();
}

/// Why no file can be written at `path`, or empty; the probe leaves nothing behind.
std::string CannotWrite(const std::string& path) {
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) {
        return std::strerror(EISDIR);
    }
    if (exists && !S_ISREG(info.st_mode)) {
        // A device or a pipe is written into, opened without truncating it.
        if (const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC); fd >= 0) {
            ::close(fd);
            return {};
        }
        return std::strerror(errno);
    }
    // A file is written under a new name beside it and renamed over the old one at the run's end:
    // its folder must take a new file.
    const std::string probe = path + ".probe-" + std::to_string(::getpid());
    if (const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        return {};
    }
    return std::strerror(errno);
}

/// Why the folder at `path` cannot be made, or empty once it is there.
std::string CannotMake(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (std::filesystem::is_directory(path)) {
        return {};
    }
    return error ? error.message() : std::string("it is not a folder");
}

/// Whether the game takes a language from the locale text, as the device's language or its code.
bool KnownLocale(const std::string& locale) {
    if (engine::SystemLanguageOfLocale(locale) != engine::SystemLanguage::Unknown) {
        return true;
    }
    try {
        Languages::LanguageExtension::LanguageCode2Enum(std::string(engine::LanguagePartOfLocale(locale)));
        return true;
    } catch (const Languages::NotSupportedError&) {
        return false;
    }
}

/// The language codes the game knows, for the messages that refuse one.
std::string LanguageCodes() {
    std::string codes;
    for (int value = 0; value <= static_cast<int>(Languages::LocalLanguage::Hindi); ++value) {
        codes += (codes.empty() ? "" : " ") +
                 Languages::LanguageExtension::ToCode(static_cast<Languages::LocalLanguage>(value));
    }
    return codes;
}

/// The options of the game (and the store's purchase, which takes its place), in the help's order.
void AddGameOptions(CLI::App& cli, Options& options, const std::string& codes) {
    // Each text fits a row of the README's option table, which a test holds to this help.
    cli.add_option("--data-dir", options.dataDir,
                   "the data folder; default $BUBBLE_DATA_DIR, else $XDG_DATA_HOME/bubble, else ~/.local/share/bubble")
        ->group("Game")
        ->option_text("DIR")
        ->check([](const std::string& value) {
            return value.empty() ? std::string("wants a folder, not an empty text") : std::string();
        });
    cli.add_option("--levels", options.levels, "pass N levels in a row (default 1); a lost level is played again")
        ->group("Game")
        ->option_text("N")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()));
    cli.add_option("--seed", options.seed,
                   "the seed of the player's and the game's draws: one seed plays one game (default 1)")
        ->group("Game")
        ->option_text("S")
        ->check([](const std::string& value) {
            return value.empty() ? std::string("wants a number, not an empty text") : std::string();
        });
    cli.add_flag("--accept-privacy", options.acceptPrivacy, "accept the privacy dialog without asking")->group("Game");
    cli.add_flag("--show", options.show, "print the board in colour after every shot")->group("Game");
    cli.add_option("--language", options.language,
                   "the device language, such as de, ja, zh-HK or ms (default: $BUBBLE_LANGUAGE, else the locale)")
        ->group("Game")
        ->option_text("CODE")
        ->check([codes](const std::string& value) {
            try {
                Languages::LanguageExtension::LanguageCode2Enum(value);
                return std::string();
            } catch (const Languages::NotSupportedError&) {
                return "wants one of " + codes + "; not '" + value + "'";
            }
        });
    cli.add_option("--remote-config", options.remoteConfig,
                   "fetch the remote values from URL (https, or http to 127.0.0.1); default: no fetch")
        ->group("Game")
        ->option_text("URL")
        ->check([](const std::string& value) {
            return value.starts_with("https://") || value.starts_with("http://127.0.0.1:") ||
                           value.starts_with("http://127.0.0.1/")
                       ? std::string()
                       : "wants an https:// address (or http://127.0.0.1), not '" + value + "'";
        });

    cli.add_flag("--challenge", options.challenge,
                 "play today's daily challenge from the level map's home bar (from top level 13)")
        ->group("Game");

    cli.add_option("--buy", options.buy,
                   "buy the good GOODS_ID with the simulated store's test card instead of playing")
        ->group("Store")
        ->option_text("GOODS_ID");
    cli.add_flag("--spin", options.spin,
                 "spin the lucky wheel from the level map's home bar instead of playing (from top level 20)")
        ->group("Game");
    cli.add_option("--ads", options.ads,
                   "where ads load: simulated (default) or network (the Android path over stand-ins)")
        ->group("Game")
        ->option_text("MODE")
        ->check(CLI::IsMember({"simulated", "network"}));
    cli.add_option("--ad-consent", options.adConsent,
                   "the player's answer to the ads' consent form: obtained, denied or not-required (default)")
        ->group("Game")
        ->option_text("ANSWER")
        ->check(CLI::IsMember({"obtained", "denied", "not-required"}));
}

void AddDisplayOptions(CLI::App& cli, Options& options) {
    cli.add_flag("--window", options.window, "show the game in a window; the mouse is the finger, Escape the back key")
        ->group("Display");
    cli.add_flag("--autoplay", options.autoplay, "with --window, let the scripted player play")->group("Display");
    cli.add_option("--window-scale", options.windowScale,
                   "the window's size against the 1080 x 1920 screen (default 0.5), made smaller to fit the display")
        ->group("Display")
        ->option_text("F")
        ->check(CLI::Range(0.1f, 2.0f));
    cli.add_option("--frames", options.framesDir, "write every --frame-every'th frame as a PNG into DIR")
        ->group("Display")
        ->option_text("DIR");
    cli.add_option("--frame-every", options.frameEvery, "with --frames, the frames between two pictures (default 10)")
        ->group("Display")
        ->option_text("N")
        ->check(CLI::Range(1, 100000));
    cli.add_option("--screenshot", options.screenshot,
                   "write the first settled board (12+ bubbles for 90 frames) as a PNG, its bubbles in FILE.json")
        ->group("Display")
        ->option_text("FILE");
}

#if BUBBLE_DEVELOPER_TOOLS
void AddDeveloperOptions(CLI::App& cli, Options& options) {
    cli.add_option("--replay", options.replay, "replay the recorded level UUID of \"data.json\" in the data folder")
        ->group("Developer")
        ->option_text("UUID")
        ->check([](const std::string& value) {
            return value.empty() ? std::string("wants a level's uuid") : std::string();
        });
    cli.add_flag("--export-replay", options.exportReplay,
                 "write the recorded shots of sdk_calls.jsonl as \"data.json\" in the data folder and stop")
        ->group("Developer");
    cli.add_flag("--devtools", options.devtools, "open the developer overlay at the first scene (F12 in a window)")
        ->group("Developer");
    cli.add_option("--devtools-tap", options.devtoolsTaps,
                   "open the overlay and tap its control CAPTION (repeatable, in order), then play")
        ->group("Developer")
        ->option_text("CAPTION")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    cli.add_flag("--log-capture", options.logCapture,
                 "switch the device's log capture on: chosen log lines go to a file in the data folder")
        ->group("Developer");
}
#endif

/// The checks every value is held to on top of its own.
void AddValueChecks(CLI::App& cli) {
    // An empty text the run would ignore, or a number the converters would read another way, is
    // refused as any other bad value.
    const std::pair<const char*, const char*> nonEmpty[] = {
        {"--frames", "a folder"}, {"--screenshot", "a file"}, {"--buy", "a goods id"}, {"--devtools-tap", "a caption"}};
    for (const auto& [name, wants] : nonEmpty) {
        if (CLI::Option* option = cli.get_option_no_throw(name); option != nullptr) {
            option->check(NonEmpty(wants));
        }
    }
    for (const char* name : {"--levels", "--seed", "--frame-every"}) {
        cli.get_option(name)->check(DecimalDigits);
    }
    cli.get_option("--window-scale")->check(NotNan);
}

/// Options that do not go together, a screenshot that could not be written or a frames folder that
/// cannot be made; the exit status 2 after saying why, else -1.
int RefuseCombinations(const Options& options) {
    if (!options.replay.empty() && (options.window || options.exportReplay || options.levels != 1)) {
        std::fprintf(stderr, "bubble_game: --replay plays one level headless, without --window, --export-replay or "
                             "--levels (see --help)\n");
        return 2;
    }
    if (options.spin && !options.buy.empty()) {
        std::fprintf(stderr, "bubble_game: --spin and --buy do not go together (see --help)\n");
        return 2;
    }
    if (options.autoplay && !options.window) {
        std::fprintf(stderr, "bubble_game: --autoplay goes with --window (see --help)\n");
        return 2;
    }
    // Checked before the play, which would otherwise end with nothing written.
    if (!options.screenshot.empty()) {
        if (const std::string why = CannotWrite(options.screenshot); !why.empty()) {
            std::fprintf(stderr, "bubble_game: --screenshot: %s cannot be written: %s (see --help)\n",
                         options.screenshot.c_str(), why.c_str());
            return 2;
        }
    }
    if (!options.framesDir.empty()) {
        if (const std::string why = CannotMake(options.framesDir); !why.empty()) {
            std::fprintf(stderr, "bubble_game: --frames: the folder %s cannot be made: %s (see --help)\n",
                         options.framesDir.c_str(), why.c_str());
            return 2;
        }
    }
    return -1;
}

/// The language variable, said once when the game does not know it, and English played instead.
void CheckLanguageVariable(Options& options, const std::string& codes) {
    // A variable is not refused as an option is, but said once instead of the language lookup's error.
    if (const char* variable = std::getenv("BUBBLE_LANGUAGE");
        options.language.empty() && variable != nullptr && *variable != '\0' && !KnownLocale(variable)) {
        std::fprintf(stderr,
                     "bubble_game: warning: BUBBLE_LANGUAGE wants one of %s, not '%s'; the game plays in "
                     "English\n",
                     codes.c_str(), variable);
        options.language = "en";
    }
}

} // namespace

int ParseOptions(int argc, char** argv, Options& options) {
    CLI::App cli("Boots the game and plays the player's current level to its end with a scripted player, then\n"
                 "prints the result. Progress is saved in the data folder, so the next run plays on from there.\n"
                 "With --window the game shows in a window and the mouse is the finger.",
                 "bubble_game");
    cli.get_formatter()->column_width(26);
    const std::string codes = LanguageCodes();
    AddGameOptions(cli, options, codes);
    AddDisplayOptions(cli, options);
#if BUBBLE_DEVELOPER_TOOLS
    AddDeveloperOptions(cli, options);
#endif
    AddValueChecks(cli);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(cli.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "bubble_game: %s (see --help)\n", error.what());
        return 2;
    }
    if (const int rc = RefuseCombinations(options); rc >= 0) {
        return rc;
    }
    CheckLanguageVariable(options, codes);
    return -1;
}

} // namespace game::app
