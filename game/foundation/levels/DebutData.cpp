/*
 * Turns the built-in debut text into maps from bubble kind to debut level. ReadDebutData loads and
 * logs the text, FromText decodes it into parallel number lists, and Fill joins each pair of lists
 * by position.
 */
#include "game/foundation/levels/DebutData.h"

#include "engine/core/Console.h"
#include "engine/io/Resources.h"
#include "game/foundation/common/JsonSerializer.h"
#include "game/foundation/common/QuenmarkLog.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace game {

namespace _IO_Assets {

// Must sit in the struct's namespace for the JSON library to find it. A key absent from the text
// leaves its list empty instead of failing the decode.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(__DebutData, colorValue, colorLevel, attachValue, attachLevel,
                                                decoratorValue, decoratorLevel, flagValue, flagLevel)

} // namespace _IO_Assets

namespace Playground {

namespace {

// Five values with three levels log two left out and add three pairs. Surplus levels are ignored
// without a message.
template <typename Kind>
void Fill(std::map<Kind, int>& map, const std::vector<int>& values, const std::vector<int>& levels,
          std::string_view what) {
    if (levels.size() < values.size()) {
        engine::Console::LogError(
            fmt::format("Debut: {} {} without a level left out", values.size() - levels.size(), what));
    }
    const std::size_t count = std::min(values.size(), levels.size());
    for (std::size_t i = 0; i < count; ++i) {
        // emplace does not overwrite, which is what keeps the first level of a repeated kind.
        if (!map.emplace(static_cast<Kind>(values[i]), levels[i]).second) {
            engine::Console::LogError(
                fmt::format("Debut: {} {} given again at position {}, its first level kept", what, values[i], i));
        }
    }
}

} // namespace

std::shared_ptr<DebutData> DebutData::ReadDebutData() {
    auto text = engine::Resources::LoadText(fileName);
    // Logged before the null test, so a missing text shows up as an empty entry.
    Quenmark::Log::I_WithVersion(text ? *text : std::string(), "Debut Load");
    if (!text) {
        return nullptr;
    }
    return FromText(*text);
}

std::shared_ptr<DebutData> DebutData::FromText(std::string_view text) {
    if (text.empty()) {
        return nullptr;
    }
    auto raw = JsonSerializer::Decode<_IO_Assets::__DebutData>(text);
    if (!raw) {
        engine::Console::LogError("Debut: the debut text is not a debut table");
        return nullptr;
    }
    auto data = std::make_shared<DebutData>();
    Fill(data->Colors, raw->colorValue, raw->colorLevel, "colour");
    Fill(data->Attachments, raw->attachValue, raw->attachLevel, "attachment");
    return data;
}

} // namespace Playground

} // namespace game
