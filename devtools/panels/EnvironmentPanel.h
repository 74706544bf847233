#pragma once

#include "devtools/overlay/IDebugPanel.h"

#include <memory>
#include <string>
#include <vector>

namespace devtools {

/// The overlay's page of device and build facts, in five tabs; the one page whose touch
/// interception the tester can switch.
class EnvironmentPanel : public IDebugPanel {
public:
    EnvironmentPanel();
    ~EnvironmentPanel() override;

    std::string Title() const override { return "开发环境"; }
    int Priority() const override { return 10; }
    int Height() const override { return 320; }
    bool InterceptTouchEvent() const override { return m_interceptTouchEvent; }
    void SetInterceptTouchEvent(bool intercept) noexcept { m_interceptTouchEvent = intercept; }
    void OnInitialized() override;
    void OnEnable() override {}
    void OnDraw() override;
    void OnDisable() override {}
    void OnDestroy() override {}

    int Selected() const noexcept { return _selected; }

private:
    bool m_interceptTouchEvent = false;
    std::vector<std::unique_ptr<ISubPanel>> _subPanels;
    std::vector<std::string> _titles;
    int _selected = 0;
};

} // namespace devtools
