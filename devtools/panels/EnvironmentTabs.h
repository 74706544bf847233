#pragma once

#include "devtools/overlay/IDebugPanel.h"
#include "engine/scene/Vector.h"

#include <cstdint>
#include <string>

namespace devtools {

/// Bytes as whole decimal megabytes (truncated) followed by "MB": 1,999,999 bytes are "1MB".
std::string Megabytes(std::uint64_t bytes);
/// The mark after a quality level's name: " [最低]" at level 0 (even when it is also the last),
/// " [最高]" at the last level, nothing between.
std::string QualityMark(int level, int levelCount);

class SystemDump : public ISubPanel {
public:
    std::string Title() const override { return "设备信息"; }
    void DrawGUI() override;

private:
    engine::Vector2 _systemScrollPosition;
};

class ScreenDump : public ISubPanel {
public:
    std::string Title() const override { return "屏幕信息"; }
    void DrawGUI() override;
};

class MemoryDump : public ISubPanel {
public:
    std::string Title() const override { return "内存信息"; }
    void DrawGUI() override;
};

class EnvironmentDump : public ISubPanel {
public:
    std::string Title() const override { return "项目信息"; }
    void DrawGUI() override;
};

class QualityOperator : public ISubPanel {
public:
    std::string Title() const override { return "美术品质"; }
    void DrawGUI() override;
};

} // namespace devtools
