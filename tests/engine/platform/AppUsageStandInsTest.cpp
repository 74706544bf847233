#include "engine/platform/AppUsageStandIns.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/io/Files.h"
#include "engine/io/SaveFailures.h"
#include "engine/platform/AndroidBridge.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PackageRecordTest : ::testing::Test {
    engine::ScopedTempDataDir dir;
    engine::ConsoleCapture console;
    engine::FaultyFileSystem files;
    // Declared after the file system it refers to, so it is also destroyed first and the override
    // never outlives its target.
    engine::ScopedFileSystemOverride disk{files};
    std::filesystem::path record = dir.Path() / engine::AppUsageStandIns::PackageFileName;

    PackageRecordTest() {
        EXPECT_TRUE(files.Inner().CreateDirectories(dir.Path()));
        engine::SaveFailures::Clear();
    }
    // The list of failures is shared beyond this fixture, so it is emptied on both sides to keep
    // one test's entries out of another.
    ~PackageRecordTest() override { engine::SaveFailures::Clear(); }

    // Goes to the inner file system, past the fault injection, so that the test's own writes and
    // reads neither fail nor use up a scripted failure.
    void Put(const std::string& text) { ASSERT_TRUE(files.Inner().WriteAll(record, AsBytes(text))); }
    std::string Read(const std::filesystem::path& file) {
        const auto bytes = files.Inner().ReadAll(file);
        // The marker keeps a missing file distinct from an empty one, which matters because one of
        // the damaged records is empty.
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
    }
    static std::span<const std::uint8_t> AsBytes(const std::string& text) {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }
    static std::int64_t FirstInstallTime() {
        // Registered anew on each call, so the answer comes from the record that is on disk now;
        // the loop over damaged records depends on this.
        engine::AppUsageStandIns::Register();
        return engine::JavaRuntime::CallStatic(engine::AppUsageStandIns::AppPackageHelperClass, "getFirstInstallTime",
                                               {})
            .AsLong();
    }
};

TEST_F(PackageRecordTest, TheStoredInstallTimeIsKept) {
    Put(R"({"firstInstallTime":1000,"lastUpdateTime":2000})");
    EXPECT_EQ(FirstInstallTime(), 1000);
    EXPECT_EQ(console.Count(engine::LogType::Error), 0u);
}

TEST_F(PackageRecordTest, ADamagedRecordIsSetAsideWithOneLineAndANewOneStarts) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"emptied", ""},
        {"cut", R"({"firstInstallTime":1000,"lastUp)"},
        {"garbage", "\x01\x02 not json"},
        {"of the wrong root", "[1000,2000]"},
        {"without its times", R"({"firstInstallTime":"1000"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.text);
        console.Clear();
        const std::int64_t first = FirstInstallTime();
        // Several of the damaged texts still contain 1000. A larger value shows that nothing is
        // salvaged from them and that the time starts afresh.
        EXPECT_GT(first, 1000);
        auto aside = record;
        aside += ".corrupt";
        EXPECT_EQ(Read(aside), c.text) << "kept whole";
        EXPECT_EQ(console.Count(engine::LogType::Error), 1u);
        EXPECT_TRUE(console.Contains(engine::LogType::Error, record.string() + " is damaged ("));
        EXPECT_TRUE(console.Contains(engine::LogType::Error, "the damaged file is kept as " + aside.string()));
        EXPECT_EQ(Read(record), "{\"firstInstallTime\":" + std::to_string(first) +
                                    ",\"lastUpdateTime\":" + std::to_string(first) + "}");
        EXPECT_TRUE(engine::SaveFailures::Outstanding().empty());
        // Clears the kept copy so that the next case's check cannot be met by a leftover from this
        // one.
        EXPECT_TRUE(files.Inner().Remove(aside));
    }
}

TEST_F(PackageRecordTest, AnUnreadableRecordIsNotOverwrittenAndTheRunSaysSo) {
    const std::string stored = R"({"firstInstallTime":1000,"lastUpdateTime":2000})";
    Put(stored);
    files.FailNext(engine::FaultyFileSystem::Op::Read, 1, "android_package");
    EXPECT_GT(FirstInstallTime(), 1000) << "this run goes on from now";
    // Unlike a damaged record, one that fails to read may be intact, so replacing it could destroy
    // a good install time. The bytes must be unchanged.
    EXPECT_EQ(Read(record), stored);
    const auto unsaved = engine::SaveFailures::Outstanding();
    ASSERT_EQ(unsaved.size(), 1u);
    EXPECT_EQ(unsaved[0].first, record.lexically_normal());
}

} // namespace
