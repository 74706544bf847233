/*
 * Runs runtime::SaveFailure over a table of save outcomes and compares the optional text it yields
 * with the expected reason. ScriptedArchive supplies the outcomes: its public fields decide
 * whether Save yields true, yields false or throws, and what LastSaveError reports. The fields are
 * set before the call, since Save reads them while it runs.
 */
#include "runtime/archives/SaveFailure.h"

#include "runtime/archives/ArchiveTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

/// An archive whose save answers as told.
class ScriptedArchive final : public runtime::IObjectArchive<int> {
public:
    bool saves = true;
    bool throws = false;
    std::optional<std::string> error;

    engine::Task<bool> Save() override {
        // The co_return below makes Save a coroutine, so this exception goes to the task's promise
        // instead of straight out of the call.
        if (throws) {
            throw std::runtime_error("disk gone");
        }
        co_return saves;
    }
    std::optional<std::string> LastSaveError() const override { return error; }

    void Dispose() override {}
    std::string FilePath() const override { return {}; }
    std::string ArchiveName() const override { return {}; }
    engine::Task<void> WriteAllAsync(runtime::Bytes) override { co_return; }
    engine::Task<runtime::Bytes> ReadAllAsync() override { co_return runtime::Bytes{}; }
    void Clear() override {}
    std::optional<int> Value() const override { return std::nullopt; }
    void SetValue(std::optional<int>) override {}
    int* MemoryValue() override { return nullptr; }
    bool IsTempFileExist() const override { return false; }
};

} // namespace

TEST(SaveFailure, SaysWhyASaveFailedOrNothingOnceSaved) {
    struct Row {
        const char* name;
        bool saves;
        bool throws;
        std::optional<std::string> error;
        std::optional<std::string> why;
    };
    // A failure with no recorded error expects the fallback text, and the throwing row must match
    // the message in ScriptedArchive::Save.
    const Row rows[] = {
        {"saved", true, false, std::nullopt, std::nullopt},
        {"write failed", false, false, std::string("no space"), std::string("no space")},
        {"failed without a reason", false, false, std::nullopt, std::string("unknown error")},
        {"threw", false, true, std::nullopt, std::string("disk gone")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto archive = std::make_shared<ScriptedArchive>();
        archive->saves = row.saves;
        archive->throws = row.throws;
        archive->error = row.error;
        auto task = runtime::SaveFailure(archive);
        // Nothing here drains a queue, so the task has to finish within the call.
        ASSERT_TRUE(task.IsDone());
        EXPECT_EQ(task.Result(), row.why);
    }
}
