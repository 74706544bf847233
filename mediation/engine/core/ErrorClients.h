#pragma once

#include "mediation/engine/core/MediationError.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace OrvanMediation {

/// A failure: a code and a message.
class IAdErrorClient {
public:
    virtual ~IAdErrorClient() = default;
    virtual std::int32_t GetCode() const = 0;
    virtual std::string GetMessage() const = 0;
    /// The error's text form, for logs.
    virtual std::string ToString() const = 0;
};

using ErrorPtr = std::shared_ptr<const IAdErrorClient>;

/// An error of the library: a code and its message ("{code}:<{message}>").
class SimpleErrorClient final : public IAdErrorClient {
public:
    SimpleErrorClient(std::int32_t code, std::string message) : _errorCode(code), _errorMsg(std::move(message)) {}
    /// The message is the member's name, or the code in decimal.
    explicit SimpleErrorClient(MediationError code)
        : _errorCode(static_cast<std::int32_t>(code)), _errorMsg(OrvanMediation::ToString(code)) {}

    std::int32_t GetCode() const override { return _errorCode; }
    std::string GetMessage() const override { return _errorMsg; }
    std::string ToString() const override { return std::to_string(_errorCode) + ":<" + _errorMsg + ">"; }

    static ErrorPtr Make(MediationError code) { return std::make_shared<SimpleErrorClient>(code); }

private:
    std::int32_t _errorCode;
    std::string _errorMsg;
};

/// The error a network client reported: an error value, a JSON text {"code":..,"message":..}, or
/// anything else (code -1 with the object's text, so the load goes on).
class AdErrorClient final : public IAdErrorClient {
public:
    explicit AdErrorClient(const IAdErrorClient& error) : code(error.GetCode()), message(error.GetMessage()) {}
    /// A member missing from the JSON gives code 0 or no message; a text that is not JSON gives -1
    /// with the text as the message.
    explicit AdErrorClient(std::string_view text);
    /// Any reported object: an IAdErrorClient (by pointer or shared pointer), a text, or something else.
    static std::shared_ptr<AdErrorClient> From(const std::any& error);

    std::int32_t GetCode() const override { return code; }
    std::string GetMessage() const override { return message; }
    std::string ToString() const override { return "code: " + std::to_string(code) + ", message: " + message; }

    std::int32_t code = 0;
    std::string message;

private:
    AdErrorClient(std::int32_t c, std::string m) : code(c), message(std::move(m)) {}
};

} // namespace OrvanMediation
