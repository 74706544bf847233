/*
 * Feeds console messages and platform log calls to the log watcher, then reads back the text files
 * it wrote. The fixture gives each test its own data directory and a fixed identifier and version,
 * which together form the file names. Writing happens on a separate writer, so a test calls Reset,
 * which joins it, before reading a file. Other tests switch capture off and on, also while a
 * second thread logs, and check that no line is doubled and that the byte-order mark appears once.
 * Bad filters and the warning for a test build are covered at the end.
 */
#include "devtools/logwatch/LoggerWatcher.h"

#include "devtools/DevtoolsFixture.h"
#include "engine/platform/LogCaptureState.h"
#include "runtime/log/LogCat.h"

#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace devtools::test {

namespace {

struct LoggerWatcherTest : DevtoolsTest {
    // The random seed and the test name make the directory distinct per test, and clearing it
    // first drops files left by an earlier run with the same seed.
    LoggerWatcherTest() {
        dir = std::filesystem::temp_directory_path() /
              ("watcher-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir);
        engine::Application::SetIdentifier("com.bubble.shooter");
        engine::Application::SetVersion("1.0.0");
    }
    // Reset comes first so that the writer has finished with its files before their directory is
    // removed.
    ~LoggerWatcherTest() override {
        LoggerWatcher::Reset();
        std::filesystem::remove_all(dir);
    }
    std::string Read(const std::string& name) const {
        // Binary mode keeps the bytes as written, so the byte-order mark and the line ends are
        // compared unchanged.
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// The file's lines without their time stamps (23 characters and a blank).
    std::vector<std::string> Lines(const std::string& name) const {
        std::string text = Read(name);
        EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u) << name << " starts with the byte-order mark";
        if (text.size() >= 3)
            text.erase(0, 3);
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            // A dash at index 4 marks a stamp such as "2023-11-15 06:13:20.123"; stripping 24
            // characters leaves the text. Lines without one, such as a bare stack line, stay
            // whole.
            lines.push_back(line.size() > 24 && line[4] == '-' ? line.substr(24) : line);
        }
        return lines;
    }
    std::filesystem::path dir;
};

} // namespace

TEST(LoggerWatcherTexts, NamesTimesAndPackages) {
    EXPECT_EQ(LoggerWatcher::LineTime(0, 0), "1970-01-01 00:00:00.000");
    // The second argument is an offset in minutes: the instant is 22:13:20.123 UTC on 14 November
    // 2023, and 480 minutes (8 hours) move it to 06:13:20.123 the next day.
    EXPECT_EQ(LoggerWatcher::LineTime(1'700'000'000'123, 480), "2023-11-15 06:13:20.123");
    for (const char* bad : {"", "a/b", "a\\b", "..", "x..y", "a\nb"}) {
        EXPECT_FALSE(LoggerWatcher::IsSafeFileName(bad)) << bad;
    }
    // The explicit length keeps the embedded NUL in the view; a plain literal would end at "a" and
    // test nothing new.
    EXPECT_FALSE(LoggerWatcher::IsSafeFileName(std::string_view("a\0b", 3)));
    EXPECT_TRUE(LoggerWatcher::IsSafeFileName("ads.sdk"));
    for (const char* id : {"", "com.x.inner", "com.x.test", "com.sample.x", "com.DefaultCompany.x"}) {
        EXPECT_TRUE(LoggerWatcher::IsDebugPackage(id)) << id;
    }
    EXPECT_FALSE(LoggerWatcher::IsDebugPackage("com.bubble.shooter"));
}

TEST_F(LoggerWatcherTest, WritesMatchingLinesToTheirFiles) {
    // The top-level pattern selects lines for the main file, and each library entry has a file of
    // its own. Of the four entries just "ads" is usable: the others lack patterns, climb out of
    // the directory, or give a number as name. They are skipped without failing Initialize.
    const std::string filter = R"({"patterns": ["^W/Net"],
        "libraryWatchers": [{"fileName": "ads", "patterns": ["Ads|Net"]}, {"fileName": "none"},
                            {"fileName": "../up", "patterns": ["x"]}, {"fileName": 5, "patterns": ["x"]}]})";
    ASSERT_TRUE(LoggerWatcher::Initialize(filter, true));
    EXPECT_TRUE(LoggerWatcher::Started());
    // The stack text is split at its line break, so this one message gives three lines in the main
    // file. It gets there although "^W/Net" does not match it, while "ordinary" is left out.
    LoggerWatcher::LogConsoleMessage("NullReferenceException: oops", "at A.B()\nat C.D()", 4);
    LoggerWatcher::LogConsoleMessage("ordinary", "", 3);
    runtime::IO::LogHandler::Call(7, "Ads", "wtf line");
    // This line matches both filters and so lands in both files; the "Ads" line above matches the
    // library filter alone.
    runtime::IO::LogHandler::Call(5, "Net", "slow");
    // The tag would match "Ads|Net", yet the line appears in neither file at this low priority.
    runtime::IO::LogHandler::Call(1, "Net", "dropped");
    LoggerWatcher::StopWatch();
    LoggerWatcher::Reset(); // joins the writer

    EXPECT_EQ(Lines("com.bubble.shooter_1.0.0.txt"), (std::vector<std::string>{"E/Orvan: NullReferenceException: oops",
                                                                               "at A.B()", "at C.D()", "W/Net: slow"}));
    EXPECT_EQ(Lines("com.bubble.shooter_1.0.0_ads.txt"),
              (std::vector<std::string>{"Wtf/Ads :wtf line", "W/Net: slow"}));
    EXPECT_FALSE(std::filesystem::exists(dir / "com.bubble.shooter_1.0.0_none.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "up.txt"));
}

TEST_F(LoggerWatcherTest, OffThenOnAppendsToTheSameFileThroughOneWriter) {
    ASSERT_TRUE(LoggerWatcher::Initialize(std::nullopt, true));
    // Through the engine's console: only a subscribed watcher sees it.
    engine::Console::LogError("first Exception: a");
    LoggerWatcher::OnStateChanged(false);
    engine::Console::LogError("lost Exception: b");
    LoggerWatcher::OnStateChanged(true);
    // Switching on twice must not subscribe twice, or each later message would be written double.
    LoggerWatcher::OnStateChanged(true);
    for (int i = 0; i < 50; ++i) {
        engine::Console::LogError("again Exception: " + std::to_string(i));
    }
    LoggerWatcher::Reset();
    auto lines = Lines("com.bubble.shooter_1.0.0.txt");
    // One line from before the pause plus 50 after it; the line logged while off is missing.
    ASSERT_EQ(lines.size(), 51u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "E/Orvan: first Exception: a");
    EXPECT_EQ(lines[50], "E/Orvan: again Exception: 49");
    // The search starts at index 1 to step over the mark at the start, so a hit would mean that
    // reopening the file wrote another.
    EXPECT_EQ(Read("com.bubble.shooter_1.0.0.txt").find("\xEF\xBB\xBF", 1), std::string::npos) << "one mark only";
}

TEST_F(LoggerWatcherTest, TheDeviceSwitchFlippingOffThreadWhileAnotherThreadLogsKeepsOneWriter) {
    engine::LogCaptureState::SetTurnOn(true);
    LoggerWatcher::Initialize(); // armed through the device's switch, as before the first scene
    ASSERT_TRUE(LoggerWatcher::Started());
    std::atomic<bool> stop{false};
    std::thread logging([&] {
        for (int i = 0; !stop.load(); ++i) {
            engine::Console::LogError("busy Exception: " + std::to_string(i));
        }
    });
    // The first pass switches off and the last, i = 19, switches on, so capture is on again for
    // the closing message.
    for (int i = 0; i < 20; ++i) {
        engine::LogCaptureState::SetTurnOn(i % 2 == 1); // the listener runs on the switch's own thread
    }
    stop.store(true);
    // Joining before the final message guarantees that no busy line can follow it in the file.
    logging.join();
    engine::Console::LogError("last Exception: end");
    LoggerWatcher::Reset();
    engine::LogCaptureState::SetTurnOn(false);

    const auto lines = Lines("com.bubble.shooter_1.0.0.txt");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "E/Orvan: last Exception: end");
    // Every message carries its own number, so a set smaller than the list means a duplicate. Gaps
    // are allowed, since lines logged while off are lost.
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size()) << "a line written twice";
    for (const std::string& line : lines) {
        EXPECT_TRUE(line.starts_with("E/Orvan: busy Exception: ") || line == lines.back()) << line;
    }
    EXPECT_EQ(Read("com.bubble.shooter_1.0.0.txt").find("\xEF\xBB\xBF", 1), std::string::npos) << "one mark only";
}

TEST_F(LoggerWatcherTest, InvalidFiltersLeaveTheWatcherUnarmed) {
    // Three kinds of failure: text that does not parse as JSON, a pattern with an unclosed group,
    // and a filter one byte over the size limit.
    for (std::string bad : {std::string("{not json"), std::string(R"({"patterns": ["a("]})"),
                            std::string(LoggerWatcher::kMaxFilterBytes + 1, ' ')}) {
        EXPECT_FALSE(LoggerWatcher::Initialize(bad, true));
        EXPECT_FALSE(LoggerWatcher::Armed());
        EXPECT_FALSE(LoggerWatcher::Started());
    }
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "LoggerFilter"));
}

TEST_F(LoggerWatcherTest, ATestBuildWarnsWhenCaptureIsOff) {
    engine::Application::SetIdentifier("com.bubble.shooter.test");
    ASSERT_TRUE(LoggerWatcher::Initialize(std::nullopt, false));
    EXPECT_TRUE(console.Contains("Is Start watch = False"));
    // A quarter second passes the 0.2 s alerts wait at the start; the next passes draw the
    // warning.
    Step(1, 0.25);
    Step(2);
    EXPECT_TRUE(Drawn("你必须先开启运行时助手，再运行程序才能正常监听日志！"));
}

} // namespace devtools::test
