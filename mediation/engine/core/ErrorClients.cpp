/*
 * Turns whatever a network client reported into an AdErrorClient with a code and a message. From
 * finds the stored type by trying one cast after another, and passes texts to the JSON
 * constructor. Each path returns an object, never null, so callers can read the result without a
 * check.
 */
#include "mediation/engine/core/ErrorClients.h"

#include <nlohmann/json.hpp>

namespace OrvanMediation {

AdErrorClient::AdErrorClient(std::string_view text) {
    // With exceptions switched off, bad input yields a discarded value. Valid JSON that is not an
    // object, such as 42, is treated the same way: code -1 and the whole text as message.
    auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        code = -1;
        message = std::string(text);
        return;
    }
    // A code of another type, such as "7" or 3.5, is ignored and leaves 0.
    if (auto found = json.find("code"); found != json.end() && found->is_number_integer()) {
        code = found->get<std::int32_t>();
    }
    if (auto found = json.find("message"); found != json.end() && found->is_string()) {
        message = found->get<std::string>();
    }
}

std::shared_ptr<AdErrorClient> AdErrorClient::From(const std::any& error) {
    if (!error.has_value()) {
        return std::shared_ptr<AdErrorClient>(new AdErrorClient(-1, "null"));
    }
    // any_cast matches the exact stored type, so pointers to const and to non-const errors need
    // separate branches.
    if (const auto* value = std::any_cast<ErrorPtr>(&error)) {
        if (*value) {
            return std::make_shared<AdErrorClient>(**value);
        }
        return std::shared_ptr<AdErrorClient>(new AdErrorClient(-1, "null"));
    }
    if (const auto* value = std::any_cast<std::shared_ptr<IAdErrorClient>>(&error)) {
        if (*value) {
            return std::make_shared<AdErrorClient>(**value);
        }
        return std::shared_ptr<AdErrorClient>(new AdErrorClient(-1, "null"));
    }
    if (const auto* value = std::any_cast<const IAdErrorClient*>(&error)) {
        if (*value != nullptr) {
            return std::make_shared<AdErrorClient>(**value);
        }
        return std::shared_ptr<AdErrorClient>(new AdErrorClient(-1, "null"));
    }
    if (const auto* value = std::any_cast<std::string>(&error)) {
        return std::make_shared<AdErrorClient>(std::string_view(*value));
    }
    if (const auto* value = std::any_cast<const char*>(&error)) {
        return std::make_shared<AdErrorClient>(std::string_view(*value != nullptr ? *value : "null"));
    }
    // Neither an error value nor a text: still a code and a text, so the load ends normally.
    return std::shared_ptr<AdErrorClient>(
        new AdErrorClient(-1, std::string("unknown error of type ") + error.type().name()));
}

} // namespace OrvanMediation
