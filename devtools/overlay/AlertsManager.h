#pragma once

#include "devtools/overlay/MessageSlice.h"
#include "engine/scene/Color.h"
#include "engine/ui/Gui.h"

#include <array>
#include <optional>
#include <stack>
#include <string_view>

namespace devtools {

/// The alert window's messages: a stack shown newest first, one at a time, with a pause of 0.2 s
/// of real time after each dismissal.
class AlertsManager {
public:
    static constexpr engine::GuiRect DefaultRect{100, 400, 280, 160};

    /// Ignores a text that is empty or only white space.
    void ShowAlert(std::string_view message, MessageType type);
    void ShowAlert(const std::optional<MessageSlice>& message);
    /// Draws the window (id 667, "提示"), or closes it through the host when nothing is left.
    void DrawAlertMessage();

    std::stack<MessageSlice>& Messages() noexcept { return m_messages; }
    engine::GuiRect AlertRect() const noexcept { return _alertRect; }
    /// The text colour of a message type.
    static engine::Color ColorOf(MessageType type);

private:
    void AlertContent();

    engine::GuiRect _alertRect = DefaultRect;
    std::stack<MessageSlice> m_messages;
    std::optional<engine::GuiStyle> _style;
    double _lastClosedTime = 0;
    bool _show = false;
    bool m_dismissed = false;
};

} // namespace devtools
