/*
 * Draws the environment page's tabs: device, screen, memory, project and quality facts, mostly as
 * label and value lines. Values are read from the engine again on each draw, so nothing is cached
 * here except one scroll position. Buttons act at once within the draw that reports the click, and
 * values already read in that draw stay as they were until the next one.
 */
#include "devtools/panels/EnvironmentTabs.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/io/Resources.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/Gui.h"

#include <fmt/format.h>

namespace devtools {

namespace {

using engine::Gui;

void Line(const std::string& label, const std::string& value) { Gui::Label(label + value); }

} // namespace

// The divisor is decimal, so 1,048,576 bytes also print as "1MB", and anything under 1,000,000
// bytes prints as "0MB".
std::string Megabytes(std::uint64_t bytes) { return std::to_string(bytes / 1000000) + "MB"; }

// Levels count from zero, so with six levels 0 gets the lowest mark, 5 the highest and 2 none.
std::string QualityMark(int level, int levelCount) {
    if (level == 0) {
        return " [最低]";
    }
    if (level == levelCount - 1) {
        return " [最高]";
    }
    return "";
}

void SystemDump::DrawGUI() {
    using engine::SystemInfo;
    Gui::Label("System Information");
    // The returned position must be stored and passed back on the next draw, or the view would not
    // keep its scroll. The matching EndScrollView has to be reached on every path.
    _systemScrollPosition = Gui::BeginScrollView(_systemScrollPosition, 220, false, true);
    Line("操作系统：", SystemInfo::operatingSystem());
    // The size is printed as it comes with the unit added; unlike the byte counts of the memory
    // tab it does not go through Megabytes.
    Line("系统内存：", std::to_string(SystemInfo::systemMemorySize()) + "MB");
    Line("处理器：", engine::Application::processorType());
    Line("处理器数量：", std::to_string(SystemInfo::processorCount()));
    Line("显卡：", SystemInfo::graphicsDeviceName());
    Line("显卡类型：", SystemInfo::graphicsDeviceType());
    Line("显存：", std::to_string(SystemInfo::graphicsMemorySize()) + "MB");
    Line("显卡标识：", std::to_string(SystemInfo::graphicsDeviceID()));
    Line("显卡供应商：", SystemInfo::graphicsDeviceVendor());
    Line("显卡供应商标识码：", std::to_string(SystemInfo::graphicsDeviceVendorID()));
    Line("设备模式：", SystemInfo::deviceModel());
    Line("设备名称：", SystemInfo::deviceName());
    Line("设备类型：", SystemInfo::deviceType());
    Line("设备标识：", SystemInfo::deviceUniqueIdentifier());
    Gui::EndScrollView();
}

void ScreenDump::DrawGUI() {
    using engine::Application;
    Gui::Label("Screen Information");
    const float dpi = Application::screenDpi();
    Line("DPI：", fmt::format("{}", dpi));
    // Density is relative to 160 dots per inch, as on Android: 320 dpi is a density of 2.
    Gui::Label(fmt::format("Density:{}", dpi / 160));
    Line("解析度：", Application::currentResolution());
    Gui::Label(fmt::format("分辨率：{}x{}", Application::screenWidth(), Application::screenHeight()));
    if (Gui::Button("全屏")) {
        // Width and height are passed back unchanged, so a click flips only the full-screen flag.
        Application::SetResolution(Application::screenWidth(), Application::screenHeight(), !Application::fullScreen());
    }
}

void MemoryDump::DrawGUI() {
    const auto memory = engine::SystemInfo::MemoryUse();
    Gui::Label("Memory Information");
    Line("总内存：", Megabytes(memory.reserved));
    Line("已占用内存：", Megabytes(memory.allocated));
    Line("空闲中内存：", Megabytes(memory.unused));
    Line("常驻内存：", Megabytes(memory.resident));
    Line("峰值内存：", Megabytes(memory.peak));
    if (Gui::Button("卸载未使用的资源")) {
        engine::Resources::UnloadUnusedAssets();
    }
    if (Gui::Button("使用GC垃圾回收")) {
        engine::SystemInfo::CollectGarbage();
    }
}

void EnvironmentDump::DrawGUI() {
    using engine::Application;
    Gui::Label("Project Information");
    Line("项目名称：", Application::productName());
    Line("项目ID：", Application::identifier());
    Line("项目版本：", Application::version());
    Gui::Label("测试数据：False");
    Line("开发构建：", Application::isDebugBuild() ? "True" : "False");
    Line("Orvan版本：", Application::engineVersion());
    Line("公司名称：", Application::companyName());
    // The button stands first in the condition so that it is drawn even without a current engine;
    // a click then does nothing.
    if (Gui::Button("退出程序") && engine::Engine::HasCurrent()) {
        engine::Engine::Current().Quit();
    }
}

void QualityOperator::DrawGUI() {
    using engine::Application;
    Gui::Label("Quality Information");
    const auto names = Application::qualityNames();
    const int level = Application::qualityLevel();
    const int count = static_cast<int>(names.size());
    // A level outside the list of names gives an empty name instead of an out-of-range read.
    const std::string name = level >= 0 && level < count ? names[static_cast<std::size_t>(level)] : std::string();
    Gui::Label("图形质量：" + name + QualityMark(level, count));
    if (Gui::Button("降低一级图形质量")) {
        Application::SetQualityLevel(level - 1);
    }
    if (Gui::Button("提升一级图形质量")) {
        Application::SetQualityLevel(level + 1);
    }
}

} // namespace devtools
