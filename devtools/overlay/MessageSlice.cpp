/*
 * Builds a message from its type, text and buttons; the constructor adds the first button and
 * AddMenu appends more in call order.
 */
#include "devtools/overlay/MessageSlice.h"

namespace devtools {

std::string_view MessageTypeName(MessageType type) {
    switch (type) {
    case MessageType::Info: return "Info";
    case MessageType::Warning: return "Warning";
    case MessageType::Error: return "Error";
    case MessageType::None: break;
    }
    return "None";
}

MessageSlice::MessageSlice(MessageType type, std::string message, std::optional<std::string> menu,
                           std::function<void()> action)
    : Type(type), Message(std::move(message)) {
    // Only a missing caption gets the default; an empty one is kept.
    _actions.emplace_back(menu.value_or("确定"), std::move(action));
}

MessageSlice& MessageSlice::AddMenu(std::string menuText, std::function<void()> action) {
    _actions.emplace_back(std::move(menuText), std::move(action));
    return *this;
}

} // namespace devtools
