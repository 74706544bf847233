#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Kelvra::Extensions {

/// Remote declarations longer than this, or nested deeper, are refused before they are mapped.
inline constexpr std::size_t MaxRemoteJsonLength = 256 * 1024;
inline constexpr int MaxRemoteJsonDepth = 64;

/// Parses remote text under the length and depth bounds. Throws std::runtime_error beyond them and
/// nlohmann::json::exception on text that is not JSON.
nlohmann::json ParseRemoteJson(std::string_view text);

/// A uniform draw from 0 to 1, both ends included. The reporters hold one each; tests replace it.
using Draw = std::function<double()>;
Draw DefaultDraw();

/// The sends of one completion: floor(rate), plus one more when the draw falls below rate mod 1
/// (the remainder keeps the rate's sign, so a negative rate adds nothing).
int ShotCount(double rate, const Draw& draw);

/// The invariant general date-and-time text of a UTC instant: "MM/dd/yyyy HH:mm:ss".
std::string FormatStartTime(std::int64_t utcMs);
/// The instant of such a text (whole seconds); none for anything else.
std::optional<std::int64_t> ParseStartTime(std::string_view text);
/// Fractional hours from `startUtcMs` to now (the engine's wall clock).
double HoursSince(std::int64_t startUtcMs);
/// Now, on the engine's wall clock, as UTC milliseconds.
std::int64_t NowUtcMs();

/// Member readers for declarations: an absent key or a null keeps the default; another type throws.
void ReadMember(const nlohmann::json& object, const char* key, std::string& field);
void ReadMember(const nlohmann::json& object, const char* key, double& field);
void ReadMember(const nlohmann::json& object, const char* key, float& field);
void ReadMember(const nlohmann::json& object, const char* key, std::int32_t& field);
void ReadMember(const nlohmann::json& object, const char* key, bool& field);

/// Whether a text is empty or only white space.
bool IsNullOrWhiteSpace(std::string_view text);

} // namespace Kelvra::Extensions
