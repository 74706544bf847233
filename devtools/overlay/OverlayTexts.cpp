/*
 * Keeps the overlay's fixed texts in one table per page and joins them into a single list on
 * request. Some entries are pools of characters instead of captions: the digits in the first one
 * cover whatever frame rate is shown, and the alphabet in the experiment table covers group
 * letters. A text changed in a panel needs its new characters here too.
 */
#include "devtools/overlay/OverlayTexts.h"

#include <span>

namespace devtools {

namespace {

// The host, its windows and the alerts.
constexpr std::string_view Host[] = {
    "ODB[FPS:0123456789]",
    "FPS",
    "返回",
    "关闭",
    "请等待...",
    "扫描面板出错了，请检查.",
    "提示",
    "注意",
    "确定",
    "继续",
    "取消",
};

// The environment panel.
constexpr std::string_view Environment[] = {
    "开发环境",
    "当前页卡拦截事件",
    "设备信息",
    "屏幕信息",
    "内存信息",
    "项目信息",
    "美术品质",
    "System Information",
    "操作系统：",
    "系统内存：",
    "处理器：",
    "处理器数量：",
    "显卡：",
    "显卡类型：",
    "显存：",
    "显卡标识：",
    "显卡供应商：",
    "显卡供应商标识码：",
    "设备模式：",
    "设备名称：",
    "设备类型：",
    "设备标识：",
    "Screen Information",
    "DPI：",
    "Density:",
    "解析度：",
    "分辨率：",
    "全屏",
    "Memory Information",
    "总内存：",
    "已占用内存：",
    "空闲中内存：",
    "常驻内存：",
    "峰值内存：",
    "卸载未使用的资源",
    "使用GC垃圾回收",
    "Project Information",
    "项目名称：",
    "项目ID：",
    "项目版本：",
    "测试数据：False",
    "开发构建：",
    "Orvan版本：",
    "公司名称：",
    "退出程序",
    "Quality Information",
    "图形质量：",
    " [最低]",
    " [最高]",
    "降低一级图形质量",
    "提升一级图形质量",
};

// The game's cheat page.
constexpr std::string_view Cheats[] = {
    "调试面板",  "金币+100",       "炸弹 +1",      "彩虹 +1",  "闪电 +1",    "火箭 +1",      "子弹+5",
    "子弹-1",    "积分+200",       "获取赛季经验", "完成任务", "显示Banner", "隐藏Banner",   "获取DeviceId",
    "DeviceId:", "☑☐开启子弹算法", "-+",           "进入游戏", "内购分组",   "补足关卡记录", "关卡不存在:",
};

// The board page.
constexpr std::string_view Board[] = {
    "泡泡树", "当前不在战斗场景...", "检查", "~", "Id = =>", "空泡泡:",
};

// The experiment page.
constexpr std::string_view Experiments[] = {
    "分组实验",
    "分组实验还未初始化成功...",
    "分组实验为空...",
    "实验名:",
    "远程",
    "本地",
    "实验Id:",
    "当前分组:-【分组数：】【来源:OriginGroupForceGroupDistributeGroup】",
    "配置详情",
    "配置详情为:",
    "取消强制分组",
    "操作成功！",
    "强制切换分组为:ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "切换分组已成功，但当前分组来源为更高优先级的远程下发，目前将无法生效。",
    "清除实验存档",
    "清除实验存档成功!",
    "请注意:执行此操作将会清除该游戏实验分组存档数据.并且不会真正移除实验，实验将在下次游戏启动时重新创建分组信息("
    "如需移除实验，请前往ODB/实验/设置)。是否继续",
};

// The log console.
constexpr std::string_view Console[] = {
    "系统日志", "✔", "清除", "☑☐", "正则匹配", "锁定滚动", "监听中", "【叮嘱】【调试】【信息】【警告】【错误】【断言】",
};

} // namespace

// Builds a new vector on each call, with the tables in the order listed below and a text that
// occurs twice kept twice.
std::vector<std::string_view> OverlayTexts() {
    std::vector<std::string_view> texts;
    // The arrays differ in length and therefore in type; as spans they fit one loop. A new table
    // must be added to this list, or its texts are left out.
    for (const auto& section :
         {std::span<const std::string_view>(Host), std::span<const std::string_view>(Environment),
          std::span<const std::string_view>(Cheats), std::span<const std::string_view>(Board),
          std::span<const std::string_view>(Experiments), std::span<const std::string_view>(Console)}) {
        // Copies views, not characters; they point at string literals and stay valid for the life
        // of the program.
        texts.insert(texts.end(), section.begin(), section.end());
    }
    return texts;
}

} // namespace devtools
