#pragma once

#include <memory>
#include <optional>
#include <string>

namespace OrvanMediation {

/// The debug command channel between the library and its Android half.
class ICommandBridge {
public:
    virtual ~ICommandBridge() = default;
    virtual void Init() = 0;
    virtual std::optional<std::string> SendCmdToAndroid(const std::string& command) = 0;
    virtual std::optional<std::string> ExecuteCmdFromAndroid(const std::string& command) = 0;
};

/// Init once per process, and the command handler: commands read "om://cmd" + path + query. The
/// handler may run on any thread; the reply is built there, every effect is posted to the main thread.
class BaseCommandBridge : public ICommandBridge {
public:
    void Init() override;
    std::optional<std::string> SendCmdToAndroid(const std::string& command) override;
    std::optional<std::string> ExecuteCmdFromAndroid(const std::string& command) override;

    /// Throws std::invalid_argument("Please check " + command + " for type.") for a mode command
    /// without a valid "type"; an empty command comes back as it is; other refusals reply nothing.
    static std::optional<std::string> OnExecuteCmdFromAndroid(const std::string& command);

protected:
    virtual void OnInit() = 0;
    virtual std::optional<std::string> OnSendCmdToAndroid(const std::string& command) = 0;
};

namespace Android {
/// Over the native library "mediation": the handler goes to "setCommandHandler", commands out through
/// "sendCmd2Android" (whose reply the bridge copies and frees). The channel is in process only.
class CommandBridge : public BaseCommandBridge {
public:
    static std::optional<std::string> ExecuteCmdFromAndroidImpl(const std::string& command);

protected:
    void OnInit() override;
    std::optional<std::string> OnSendCmdToAndroid(const std::string& command) override;
};
} // namespace Android

namespace Orvan {
/// A build without the native library: nothing to register, no replies.
class CommandBridge final : public BaseCommandBridge {
protected:
    void OnInit() override {}
    std::optional<std::string> OnSendCmdToAndroid(const std::string&) override { return std::nullopt; }
};
} // namespace Orvan

class CommandBridgeImpl final : public Android::CommandBridge {
public:
    /// The Android bridge; in a build without the library's Android half, the engine-side one.
    static std::unique_ptr<ICommandBridge> Create();
};

} // namespace OrvanMediation
