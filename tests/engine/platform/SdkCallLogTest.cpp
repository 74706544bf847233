#include "engine/platform/SdkCallLog.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/SaveFailures.h"
#include "engine/platform/SdkStandIns.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Reads in binary mode so the text is exactly the bytes on disk, torn or unreadable ones included.
// A missing file gives an empty string.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(SdkCallLog, LinesKeepTheOrderedPairsAndTheirKinds) {
    engine::ScopedTempDataDir dir;
    // The key "n" appears twice with different types. Parameters are written as an array of pairs
    // because a JSON object would not dependably keep both entries or their order.
    engine::AnalyticsSdk::LogEvent("level_pv", {{"n", std::int64_t{3}}, {"rate", 0.1}, {"n", std::string("dup")}});
    // The price is passed as a float. It must be written as 1.99; widening it to a double first
    // would print digits such as 1.9900000095.
    engine::SocialSdk::LogAppEvent("buy", 1.99f, {{"value", 1.99}});
    engine::SdkCallLog::WaitIdle();
    const std::string text = ReadText(engine::SdkCallLog::CurrentFile());
    EXPECT_NE(
        text.find(
            R"("sdk":"analytics","call":"logEvent","name":"level_pv","params":[["n",3],["rate",0.1],["n","dup"]]})"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("call":"logAppEvent","name":"buy","valueToSum":1.99,"params":[["value",1.99]]})"),
              std::string::npos)
        << text;
    auto lines = engine::SdkCallLog::ReadLines(engine::SdkCallLog::CurrentFile());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["seq"], 1);
    EXPECT_EQ(lines[1]["seq"], 2);
}

TEST(SdkCallLog, TokensAppearOnlyAsDigests) {
    engine::ScopedTempDataDir dir;
    engine::AttributionSdk::SetDeviceToken("secret-push-token");
    // A second kind of token, the purchase token inside an event, must be hidden just like the
    // device token.
    engine::AttributionSdk::TrackEvent({"tok", 0.99, "USD", std::string("purchase-token-abc")});
    engine::SdkCallLog::WaitIdle();
    const std::string text = ReadText(engine::SdkCallLog::CurrentFile());
    EXPECT_EQ(text.find("secret-push-token"), std::string::npos);
    EXPECT_EQ(text.find("purchase-token-abc"), std::string::npos);
    EXPECT_NE(text.find("\"token\":\"" + engine::SdkCallLog::TokenDigest("secret-push-token") + "\""),
              std::string::npos);
    // A digest is the first 16 hex digits of the SHA-256, so equal tokens can still be matched
    // across lines without being readable.
    EXPECT_EQ(engine::SdkCallLog::TokenDigest("abc"), "sha256:ba7816bf8f01cfea");
    EXPECT_EQ(engine::SdkCallLog::TokenPreview("abcdefghij"), "abcdef…");
    // The ellipsis is added even when the text is shorter than the six characters a preview shows.
    EXPECT_EQ(engine::SdkCallLog::TokenPreview("abc"), "abc…");
}

TEST(SdkCallLog, AWriterStoppedAtAnyByteLeavesEveryWholeLineAndTheNextSeq) {
    std::string full;
    {
        engine::ScopedTempDataDir dir;
        engine::AnalyticsSdk::SetCrashUserId("a");
        engine::AnalyticsSdk::SetCrashUserId("b");
        engine::SdkCallLog::WaitIdle();
        full = ReadText(engine::SdkCallLog::CurrentFile());
    }
    ASSERT_FALSE(full.empty());
    engine::ConsoleCapture console;
    // Tries each length from an empty file to the full two lines, as if the writer had died after
    // that many bytes.
    for (std::size_t cut = 0; cut <= full.size(); ++cut) {
        SCOPED_TRACE(cut);
        engine::ScopedTempDataDir dir;
        // Written before the first record in this folder, so the log finds it as an existing file.
        // The temporary stream closes, and so flushes, at the end of the statement.
        std::ofstream(engine::SdkCallLog::CurrentFile(), std::ios::binary) << full.substr(0, cut);
        std::size_t whole = 0;
        for (std::size_t i = 0; i < cut; ++i) {
            // Only a newline completes a line. With the cut just before the final newline, the
            // second line's JSON is whole but still counts as torn: whole is 1, and the new line
            // takes seq 2.
            whole += full[i] == '\n';
        }
        engine::AnalyticsSdk::SetCrashUserId("after");
        engine::SdkCallLog::WaitIdle();
        auto lines = engine::SdkCallLog::ReadLines(engine::SdkCallLog::CurrentFile());
        ASSERT_EQ(lines.size(), whole + 1);
        EXPECT_EQ(lines.back()["seq"], whole + 1);
        EXPECT_EQ(lines.back()["id"], "after");
        const std::string text = ReadText(engine::SdkCallLog::CurrentFile());
        // Counts newlines in the raw bytes too, so a torn remainder left behind as an extra line
        // would show even if the reader skipped it.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(whole + 1));
    }
    EXPECT_TRUE(console.Contains(engine::LogType::Warning, "a torn last line"));
}

TEST(SdkCallLog, AFailedSyncIsAFailedSave) {
    engine::ScopedTempDataDir dir;
    engine::ConsoleCapture console;
    engine::AnalyticsSdk::SetCrashUserId("a");
    engine::SdkCallLog::WaitIdle();
    engine::SaveFailures::Clear();
    // Behaves as a failing fsync does, returning -1 with errno set. The first record was written
    // with the real sync, so only the second meets the failure.
    engine::SdkCallLog::SetSyncForTests([](int) {
        errno = EIO;
        return -1;
    });
    engine::AnalyticsSdk::SetCrashUserId("b");
    engine::SdkCallLog::WaitIdle();
    // Put back after the log is idle, so the failing sync has been used, and before the ASSERT,
    // which could leave the test early with it still in place.
    engine::SdkCallLog::SetSyncForTests(nullptr);
    const auto unsaved = engine::SaveFailures::Outstanding();
    ASSERT_EQ(unsaved.size(), 1u) << "the run must not say its calls were saved";
    EXPECT_EQ(unsaved[0].first, engine::SdkCallLog::CurrentFile().lexically_normal());
    EXPECT_EQ(unsaved[0].second, std::string("a sync failed: ") + std::strerror(EIO));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "sdk_calls.jsonl: a sync failed"));
    engine::SaveFailures::Clear();
}

TEST(SdkCallLog, PastItsSizeTheLogRotatesKeepingOneOlderFileAndItsSeq) {
    engine::ScopedTempDataDir dir;
    engine::SdkCallLog::SetRotateBytesForTests(400);
    for (int i = 0; i < 40; ++i) {
        engine::AnalyticsSdk::SetCrashUserId("user-" + std::to_string(i));
    }
    engine::SdkCallLog::WaitIdle();
    const auto current = engine::SdkCallLog::CurrentFile();
    const auto older = engine::SdkCallLog::OlderFile(current);
    EXPECT_EQ(older.filename(), "sdk_calls.jsonl.1");
    EXPECT_LE(std::filesystem::file_size(current), 400u);
    EXPECT_LE(std::filesystem::file_size(older), 400u);
    // Forty lines at 400 bytes a file need more than one rotation, so this shows that the older
    // file is replaced and not numbered up.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2) << "one older file only";
    // The two files hold the latest lines, whole and numbered on.
    auto lines = engine::SdkCallLog::ReadLinesWithOlder(current);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_GT(engine::SdkCallLog::ReadLines(older).size(), 0u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The surviving lines must be the last ones without a gap. If 8 were left, the first would
        // be 40 - 8 + 1 = 33 and the last 40.
        EXPECT_EQ(lines[i]["seq"], 40 - lines.size() + 1 + i);
    }
    EXPECT_EQ(lines.back()["id"], "user-39");

    // A start after a rotation (the new file still empty) goes on from the older file's seq.
    std::filesystem::resize_file(current, 0);
    {
        // Recording in another folder makes the log leave this one. On return it has to work out
        // the next number from the files here instead of continuing from memory.
        engine::ScopedTempDataDir elsewhere;
        engine::AnalyticsSdk::SetCrashUserId("elsewhere");
        engine::SdkCallLog::WaitIdle();
    }
    engine::AnalyticsSdk::SetCrashUserId("after");
    engine::SdkCallLog::WaitIdle();
    const auto after = engine::SdkCallLog::ReadLines(current);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]["seq"], engine::SdkCallLog::ReadLines(older).back()["seq"].get<int>() + 1);
    engine::SdkCallLog::SetRotateBytesForTests(0);
}

TEST(SdkCallLog, NumbersGoOnFromTheLastLineThatReadsHoweverFarBackItIs) {
    // More damage than one read of the tail takes: the file's own readable lines are further back.
    std::string garbage;
    while (garbage.size() <= 70 * 1024) {
        // Each piece ends in a newline, so these are whole lines that do not parse, as opposed to
        // one long torn line.
        garbage += "\x01\x02 not a line of the log \xff\n";
    }
    struct Case {
        const char* name;
        std::string text;
        int next;     ///< the seq of the first new line
        bool damaged; ///< whole lines that do not read are said once
    };
    // The older file ends at 136, so 137 is expected when the current file has no readable number.
    // In the last two cases the current file decides: 201 is followed by 202, and 200 by 201.
    // Damage is expected to be reported for complete lines that do not read, not for a torn last
    // line.
    const Case cases[] = {
        {"garbage lines", "garbage\n\x01\x02 more garbage\n", 137, true},
        {"lines without a seq", "{\"no\":\"seq\"}\n[1,2]\n", 137, true},
        {"a torn line only", "torn {\"seq\":", 137, false},
        {"readable lines, then more garbage than one read",
         "{\"seq\":200,\"call\":\"c\"}\n{\"seq\":201,\"call\":\"d\"}\n" + garbage, 202, true},
        {"readable lines, then a torn line longer than one read",
         "{\"seq\":200,\"call\":\"c\"}\n" + std::string(70 * 1024, 'x'), 201, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ScopedTempDataDir dir;
        engine::ConsoleCapture console(true);
        const auto current = engine::SdkCallLog::CurrentFile();
        std::ofstream(engine::SdkCallLog::OlderFile(current), std::ios::binary)
            << "{\"seq\":135,\"call\":\"a\"}\n{\"seq\":136,\"call\":\"b\"}\n";
        std::ofstream(current, std::ios::binary) << c.text;
        engine::AnalyticsSdk::SetCrashUserId("after");
        // A second record shows that numbering goes on by one and that the damage is not reported
        // again.
        engine::AnalyticsSdk::SetCrashUserId("again");
        engine::SdkCallLog::WaitIdle();
        const auto lines = engine::SdkCallLog::ReadLines(current);
        ASSERT_GE(lines.size(), 2u);
        // Indexed from the end, since the prepared file may contribute readable lines of its own
        // before the two new ones.
        EXPECT_EQ(lines[lines.size() - 2]["seq"], c.next) << "no number given again";
        EXPECT_EQ(lines[lines.size() - 2]["id"], "after") << "the new line is whole";
        EXPECT_EQ(lines.back()["seq"], c.next + 1);
        const auto said = console.Lines();
        EXPECT_EQ(std::count_if(said.begin(), said.end(),
                                [](const engine::ConsoleLine& line) {
                                    return line.text.find("damaged line") != std::string::npos;
                                }),
                  c.damaged ? 1 : 0);
    }
}

TEST(SdkCallLog, AFailedFolderSyncAtRotationIsAFailedSave) {
    engine::ScopedTempDataDir dir;
    engine::ConsoleCapture console;
    engine::SaveFailures::Clear();
    engine::SdkCallLog::SetRotateBytesForTests(400);
    // Fails only for folders and really syncs files, so the one error that can arise is from the
    // folder sync that follows a rotation.
    engine::SdkCallLog::SetSyncForTests([](int fd) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    });
    for (int i = 0; i < 10; ++i) {
        engine::AnalyticsSdk::SetCrashUserId("user-" + std::to_string(i));
    }
    engine::SdkCallLog::WaitIdle();
    engine::SdkCallLog::SetSyncForTests(nullptr);
    engine::SdkCallLog::SetRotateBytesForTests(0);
    // Makes sure a rotation took place; without one there would be no folder sync to judge.
    ASSERT_TRUE(std::filesystem::exists(engine::SdkCallLog::OlderFile(engine::SdkCallLog::CurrentFile())));
    const auto unsaved = engine::SaveFailures::Outstanding();
    // However many rotations the ten lines cause, the log file is listed once.
    ASSERT_EQ(unsaved.size(), 1u) << "the run must not say its calls were saved";
    EXPECT_EQ(unsaved[0].first, engine::SdkCallLog::CurrentFile().lexically_normal());
    EXPECT_EQ(unsaved[0].second, std::string("a sync of its folder failed: ") + std::strerror(EIO));
    EXPECT_TRUE(console.Contains(engine::LogType::Error, "sdk_calls.jsonl: a sync of its folder failed"));
    engine::SaveFailures::Clear();
}

// Pool workers still record while the process exits (the pool is torn down after the log): the log
// must neither be destroyed under them nor lose what was queued before the exit.
TEST(SdkCallLogDeathTest, WorkersRecordingAtExitLeaveWholeLinesInOrder) {
    // In this style the child starts the program afresh instead of continuing from a plain fork,
    // so it does not inherit a process whose other threads have vanished.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child is this test run again in a new process: it finds the folder by its parent's id.
    auto folder = [](pid_t parent) {
        return std::filesystem::path(testing::TempDir()) / ("sdk_call_log_exit_" + std::to_string(parent));
    };
    // Parent and child must arrive at the same folder: the parent uses its own id, and the child's
    // statement asks for its parent's.
    const std::filesystem::path dir = folder(::getpid());
    // The child touches the pool before the log, then leaves through std::exit, which runs the
    // destructors of static objects while workers may still be recording.
    EXPECT_EXIT(
        {
            engine::Application::SetPersistentDataPath(folder(::getppid()));
            engine::ThreadPool& pool = engine::ThreadPool::Shared();
            engine::SdkCallLog::Record("test", "first");
            for (int i = 0; i < 2000; ++i) {
                pool.Enqueue([] { engine::SdkCallLog::Record("test", "worker"); });
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    auto lines = engine::SdkCallLog::ReadLines(dir / engine::SdkCallLog::FileName);
    // How many worker lines were written depends on timing, so their number is not checked. What
    // must hold is that "first", queued before the workers, leads and that seq runs 1, 2, 3
    // without a gap.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0]["call"], "first");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["seq"], i + 1);
    }
    std::filesystem::remove_all(dir);
}
