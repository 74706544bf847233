#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devtools {

enum class MessageType { Info = 0, Warning = 1, Error = 2, None = 3 };

/// "Info", "Warning", "Error" or "None".
std::string_view MessageTypeName(MessageType type);

/// One button of a message.
struct MenuAction {
    MenuAction(std::string title, std::function<void()> action) : Title(std::move(title)), Action(std::move(action)) {}
    std::string Title;
    std::function<void()> Action; ///< may be empty
};

/// A message for the tester: a text with buttons, each with an optional action.
class MessageSlice {
public:
    /// One first button captioned `menu` ("确定" when none) running `action`.
    MessageSlice(MessageType type, std::string message, std::optional<std::string> menu = std::nullopt,
                 std::function<void()> action = {});
    MessageSlice& AddMenu(std::string menuText, std::function<void()> action);
    const std::vector<MenuAction>& Menus() const noexcept { return _actions; }

    MessageType Type;
    std::string Message;

private:
    std::vector<MenuAction> _actions;
};

} // namespace devtools
