/*
 * Drives the overlay's log console, first through its static text helpers and then as a live page.
 * Log lines go into LogCache, stepped frames let the panel rebuild its entry list, and the tests
 * read that list, the drawn captions or the clipboard. Tests that need the real page go through
 * Open(), which waits for the panel scan before it taps the console's tab. The level setting and
 * the log store are static, so the fixture resets the first and some tests clear the second before
 * they rely on row indexes.
 */
#include "devtools/overlay/ConsolePanel.h"

#include "devtools/DevtoolsFixture.h"
#include "engine/core/Clipboard.h"

namespace devtools::test {

using runtime::devtools::LogCache;
using runtime::devtools::LogEntry;
using runtime::devtools::LogLevel;

TEST(ConsolePanelTexts, CaptionsRowsAndColourCodes) {
    EXPECT_EQ(ConsolePanel::LevelCaption(LogLevel::Verbose, true, 3), "✔Verbose[3]");
    // A level switched off gets two spaces where the tick stood. Taps look controls up by caption,
    // so later tests must spell those spaces out, as in "  Debug[1]".
    EXPECT_EQ(ConsolePanel::LevelCaption(LogLevel::Assert, false, 0), "  Assert[0]");
    const std::pair<LogLevel, const char*> codes[] = {
        {LogLevel::Verbose, "808080ff"}, {LogLevel::Debug, "ffffffff"}, {LogLevel::Info, "00ff00ff"},
        {LogLevel::Warning, "ffeb04ff"}, {LogLevel::Error, "ff0000ff"}, {LogLevel::Assert, "ff00ffff"},
    };
    for (const auto& [level, code] : codes) {
        LogEntry entry;
        entry.level = level;
        entry.message = "m";
        entry.stacktrace = "s";
        EXPECT_EQ(ConsolePanel::DetailCaption(entry), std::string("<color=#") + code + "><b>m</b></color>\n\ns");
    }
    LogEntry entry;
    entry.level = LogLevel::Warning;
    entry.datetime = "09:05:03.007";
    entry.tag = "Net";
    entry.message = "slow";
    EXPECT_EQ(ConsolePanel::RowText(entry), "[09:05:03.007]【警告】 Net:slow");
    // No stack trace was set, yet the blank-line separator stays: the copied text is the message
    // plus two line breaks.
    EXPECT_EQ(ConsolePanel::DetailCopy(entry), "slow\n\n");
}

struct ConsolePanelTest : DevtoolsTest {
    // The value is static and outlives a panel. Without the reset, a level switched off in one
    // test would still hide lines in the next.
    void SetUp() override { ConsolePanel::_logLevel = 63; }
    void TearDown() override { ConsolePanel::_logLevel = 63; }
    ConsolePanel& Open() {
        DebugBox::Run();
        DebugWindow& window = Scanned();
        // Tap works on captions already on screen, so frames are stepped before the first tap and
        // between taps.
        Step(2);
        Tap("FPS");
        Step();
        // The game's pages rank above the console.
        Tap("系统日志");
        Step();
        return *dynamic_cast<ConsolePanel*>(window.Selected());
    }
};

TEST_F(ConsolePanelTest, OpeningCapturesAndTheLevelSwitchesFilter) {
    ConsolePanel& panel = Open();
    EXPECT_TRUE(LogCache::IsEnable());
    // Zero means no rebuild is pending: the frames drawn since opening have already built the
    // list.
    EXPECT_EQ(panel._modifyCount.load(), 0);
    EXPECT_TRUE(Drawn("✔Debug[0]"));

    // A plain engine log line is counted under Debug, not Info, as the captions below show.
    engine::Console::Log("plain line");
    engine::Console::LogWarning("warned");
    Step(2);
    EXPECT_EQ(panel._listEntries.size(), 2u);
    EXPECT_TRUE(Drawn("✔Debug[1]"));
    EXPECT_TRUE(Drawn("✔Warning[1]"));

    Tap("✔Debug[1]");
    Step();
    ASSERT_EQ(panel._listEntries.size(), 1u);
    EXPECT_EQ(panel._listEntries[0].message, "warned");
    // The caption is now the switched-off form. The count still reads 1, because it tells what is
    // stored and not what is listed.
    Tap("  Debug[1]");
    Step();
    ASSERT_EQ(panel._listEntries.size(), 2u);
    EXPECT_EQ(panel._listEntries[0].message, "plain line");

    Tap("☑监听中");
    // Listening is off by now, so this line must not reach the store; the list stays at the two
    // earlier entries.
    engine::Console::Log("not captured");
    Step(2);
    EXPECT_FALSE(LogCache::IsEnable());
    EXPECT_EQ(panel._listEntries.size(), 2u);

    Tap("清除");
    Step();
    EXPECT_TRUE(panel._listEntries.empty());
    EXPECT_TRUE(Drawn("✔Warning[0]"));
}

TEST_F(ConsolePanelTest, ClickingARowShowsItsDetailAndTheDetailCopies) {
    ConsolePanel& panel = Open();
    // The 4 given here comes out in the Error colour ff0000ff, while PushLog takes 3 for debug and
    // 5 for warning. The two calls number their levels differently.
    LogCache::LogCallback("boom", "at Demo", 4);
    Step(2);
    auto row = engine::Gui::FindControl(ConsolePanel::RowText(panel._listEntries.at(0)));
    ASSERT_TRUE(row.has_value());
    ASSERT_TRUE(engine::Gui::TapControl(row->caption));
    Step(3);
    ASSERT_TRUE(panel._selectedEntry.has_value());
    const std::string caption = ConsolePanel::DetailCaption(panel._listEntries[0]);
    EXPECT_EQ(caption, "<color=#ff0000ff><b>boom</b></color>\n\nat Demo");
    EXPECT_FALSE(engine::Gui::FindControl(caption).has_value()) << "no markup on screen";
    ASSERT_TRUE(engine::Gui::FindControl("boom\n\nat Demo").has_value());
    Tap("boom\n\nat Demo");
    EXPECT_EQ(engine::Clipboard::GetText(), "boom\n\nat Demo");
}

TEST_F(ConsolePanelTest, TheSelectedLineStaysItselfWhenTheListChanges) {
    ConsolePanel& panel = Open();
    Tap("清除");
    LogCache::PushLog(3, "t", "first", std::string("s1"));  // debug
    LogCache::PushLog(5, "t", "picked", std::string("s2")); // warning
    LogCache::PushLog(5, "t", "third", std::string("s3"));
    Step(2);
    ASSERT_EQ(panel._listEntries.size(), 3u);
    // A copy, not a reference: the list is rebuilt several times below, and element 1 will then be
    // another line or none.
    const LogEntry picked = panel._listEntries[1];
    Tap(ConsolePanel::RowText(picked));
    Step();
    const std::string caption = ConsolePanel::DetailCopy(picked); // the detail shows the plain text
    ASSERT_TRUE(Drawn(caption));
    auto showsPicked = [&](const char* after) {
        SCOPED_TRACE(after);
        Step(2);
        EXPECT_TRUE(Drawn(caption));
        // Resets the clipboard so that a pass comes from this tap and not from the text copied in
        // the round before.
        engine::Clipboard::SetText("");
        Tap(caption);
        EXPECT_EQ(engine::Clipboard::GetText(), "picked\n\ns2");
    };

    // Each change moves the picked line to another place in the list, or out of it.
    Tap("✔Debug[1]");
    showsPicked("a level switched off");
    Tap("  Debug[1]");
    Step();
    // The picked line does not contain "third", so it leaves the list altogether while its detail
    // must stay. The field is set directly, hence the explicit GetLogEntries() to apply it.
    panel.SearchFilter = "third";
    panel.GetLogEntries();
    showsPicked("a filter");
    panel.SearchFilter.reset();
    panel.GetLogEntries();
    // Counting from the list's size works because the filter is gone and the levels are on again,
    // so the list shows the whole store. The loop stops exactly at kMaxEntries, and the next push
    // then meets a full store.
    for (std::size_t i = panel._listEntries.size(); i < LogCache::kMaxEntries; ++i) {
        LogCache::PushLog(3, "t", "filler", std::string());
    }
    Step(2);
    LogCache::PushLog(3, "t", "one more", std::string());
    showsPicked("a line pushed into the full store");
}

TEST_F(ConsolePanelTest, KeysMoveTheRowOnceTheListWasClicked) {
    ConsolePanel& panel = Open();
    Tap("清除");
    for (const char* line : {"a", "b", "c"}) {
        engine::Console::Log(line);
    }
    Step(2);
    ASSERT_EQ(panel._listEntries.size(), 3u);
    engine::Gui::PressKey(engine::GuiKey::DownArrow);
    Step(2);
    // Row -1 means that no row is current.
    EXPECT_EQ(panel._listViewState.row, -1) << "the list has not the keyboard yet";
    Tap(ConsolePanel::RowText(panel._listEntries[0]));
    Step();
    ASSERT_EQ(panel._listViewState.row, 0);
    // Each press starts from the row the one before left. From row 0 the path is 1, 2, then 2
    // again because the list ends there, Home to 0, End to 2, up to 1, and PageUp stops at 0.
    const std::pair<engine::GuiKey, int> presses[] = {
        {engine::GuiKey::DownArrow, 1}, {engine::GuiKey::DownArrow, 2}, {engine::GuiKey::DownArrow, 2},
        {engine::GuiKey::Home, 0},      {engine::GuiKey::End, 2},       {engine::GuiKey::UpArrow, 1},
        {engine::GuiKey::PageUp, 0},
    };
    for (const auto& [key, row] : presses) {
        engine::Gui::PressKey(key);
        Step(2);
        EXPECT_EQ(panel._listViewState.row, row) << "key " << static_cast<int>(key);
    }
}

TEST_F(ConsolePanelTest, ALineCapturedWhileFilteringLeavesARebuildPending) {
    // A panel outside any window: no frame draws it, so the counter changes only through the calls
    // made here.
    ConsolePanel panel;
    panel.OnInitialized();
    EXPECT_EQ(panel._modifyCount.load(), 1);
    LogCache::PushLog(4, "t", "first", std::string());
    // The rebuild takes the counter back to zero; a line pushed after that must raise it again, or
    // it would not show until some later change.
    panel.GetLogEntries();
    EXPECT_EQ(panel._modifyCount.load(), 0);
    LogCache::PushLog(4, "t", "second", std::string());
    EXPECT_EQ(panel._modifyCount.load(), 1);
    panel.OnDestroy();
    // After OnDestroy the panel no longer hears of new lines, so the counter keeps its 1.
    LogCache::PushLog(4, "t", "third", std::string());
    EXPECT_EQ(panel._modifyCount.load(), 1);
}

} // namespace devtools::test
