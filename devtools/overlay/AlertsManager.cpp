/*
 * Keeps pending alerts and draws the top one with its buttons. ShowAlert adds a message and raises
 * `_show`; DrawAlertMessage then draws the window, whose content callback pops the message on a
 * click and lowers `_show` once none are left. The following draw closes the overlay window.
 */
#include "devtools/overlay/AlertsManager.h"

#include "devtools/overlay/AlertWindow.h"
#include "devtools/overlay/DebugBox.h"
#include "engine/core/Console.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace devtools {

namespace {

double Now() { return static_cast<double>(engine::Time::realtimeSinceStartup()); }

// True for empty text as well, so ShowAlert drops it.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

/// Every message shown is also a console line, so a scripted run can print it.
void Announce(const MessageSlice& slice) {
    engine::Console::Log("[ODB] alert " + std::string(MessageTypeName(slice.Type)) + " " + slice.Message);
}

} // namespace

engine::Color AlertsManager::ColorOf(MessageType type) {
    switch (type) {
    case MessageType::Error: return {1, 0, 0, 1};
    case MessageType::Warning: return {1, 0.92156863f, 0.015686275f, 1};
    case MessageType::Info:
    case MessageType::None: break;
    }
    return {1, 1, 1, 1};
}

void AlertsManager::ShowAlert(std::string_view message, MessageType type) {
    if (IsBlank(message)) {
        return;
    }
    m_messages.emplace(type, std::string(message));
    Announce(m_messages.top());
    _show = true;
}

// Only an absent slice is skipped; unlike the text overload, blank messages are accepted.
void AlertsManager::ShowAlert(const std::optional<MessageSlice>& message) {
    if (!message) {
        return;
    }
    m_messages.push(*message);
    Announce(*message);
    _show = true;
}

void AlertsManager::DrawAlertMessage() {
    if (!_show) {
        DebugBox::CloseWindow<AlertWindow>();
        return;
    }
    // Leaves a short gap after a click: dismissed at 10.0 s, the next message appears from 10.2 s.
    if (Now() - _lastClosedTime < 0.2) {
        return;
    }
    m_dismissed = false;
    _alertRect = engine::Gui::Window(
        667, _alertRect, [this](int) { AlertContent(); }, std::string("提示"), engine::GuiStyle{});
    // Done after Gui::Window returns, since its result would overwrite a rectangle reset inside
    // the callback.
    if (m_dismissed) {
        _alertRect = DefaultRect; // the next message comes back at the default place
    }
}

void AlertsManager::AlertContent() {
    using engine::Gui;
    Gui::BringWindowToFront(667);
    if (!_style) {
        _style.emplace();
        _style->textColor = {1, 1, 1, 1};
        _style->centred = true;
        _style->fontSize = 14;
        // Taken from the rectangle at the first draw and not updated later.
        _style->fixedWidth = _alertRect.width;
    }
    if (!m_messages.empty()) {
        // A copy: a button pops the message while its row is still drawn.
        const MessageSlice top = m_messages.top();
        _style->textColor = ColorOf(top.Type);
        Gui::Space(5);
        Gui::Label(top.Message, &*_style);
        Gui::FlexibleSpace();
        Gui::BeginHorizontal();
        for (const MenuAction& menu : top.Menus()) {
            if (Gui::Button(menu.Title)) {
                // Popped before the action runs, so an alert raised by the action is not the one
                // removed.
                m_messages.pop();
                m_dismissed = true;
                if (menu.Action) {
                    menu.Action();
                }
                _lastClosedTime = Now();
            }
        }
        Gui::EndHorizontal();
    }
    // Recomputed after the actions, so a message they added keeps the window showing.
    _show = !m_messages.empty();
    Gui::DragWindow();
}

} // namespace devtools
