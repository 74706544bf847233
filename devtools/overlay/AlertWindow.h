/*
 * Adapts an alerts manager to the overlay's window interface, forwarding both drawing and new
 * alerts to the one it owns, so pending messages live as long as this object.
 */
#pragma once

#include "devtools/overlay/AlertsManager.h"
#include "devtools/overlay/WindowDelegate.h"

namespace devtools {

/// The overlay window of the alerts (id 667); it draws itself through its manager.
class AlertWindow : public WindowDelegate {
public:
    // Must equal the id AlertsManager passes to Gui::Window and BringWindowToFront.
    int WindowId() const override { return 667; }
    std::optional<std::string> WindowTitle() const override { return std::string("注意"); }
    engine::GuiStyle WindowStyle() const override { return {}; }
    void LayoutWindow() override { _alertsManager.DrawAlertMessage(); }

    void ShowAlert(std::string_view message, MessageType type) { _alertsManager.ShowAlert(message, type); }
    void ShowAlert(const std::optional<MessageSlice>& slice) { _alertsManager.ShowAlert(slice); }
    AlertsManager& Manager() noexcept { return _alertsManager; }

private:
    AlertsManager _alertsManager;
};

} // namespace devtools
