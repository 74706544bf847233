#include "devtools/overlay/OverlayTexts.h"

namespace devtools {

std::vector<std::string_view> OverlayTexts() {
    return {
        // The host, its windows and the alerts.
        "ODB[FPS:0123456789]", "FPS", "返回", "关闭", "请等待...", "扫描面板出错了，请检查.", "提示", "注意", "确定",
        "继续", "取消",
        // The environment panel.
        "开发环境", "当前页卡拦截事件", "设备信息", "屏幕信息", "内存信息", "项目信息", "美术品质", "System Information",
        "操作系统：", "系统内存：", "处理器：", "处理器数量：", "显卡：", "显卡类型：", "显存：", "显卡标识：", "显卡供应商：",
        "显卡供应商标识码：", "设备模式：", "设备名称：", "设备类型：", "设备标识：", "Screen Information", "DPI：",
        "Density:", "解析度：", "分辨率：", "全屏", "Memory Information", "总内存：", "已占用内存：", "空闲中内存：",
        "常驻内存：", "峰值内存：", "卸载未使用的资源", "使用GC垃圾回收", "Project Information", "项目名称：", "项目ID：",
        "项目版本：", "测试数据：False", "开发构建：", "Orvan版本：", "公司名称：", "退出程序", "Quality Information",
        "图形质量：", " [最低]", " [最高]", "降低一级图形质量", "提升一级图形质量",
        // The log console.
        "系统日志", "✔", "清除", "☑☐", "正则匹配", "锁定滚动", "监听中", "【叮嘱】【调试】【信息】【警告】【错误】【断言】",
    };
}

} // namespace devtools
