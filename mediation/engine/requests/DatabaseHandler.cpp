#include "mediation/engine/requests/DatabaseHandler.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/ResetRegistry.h"
#include "engine/core/ThreadPool.h"
#include "engine/io/Files.h"
#include "engine/io/SaveFailures.h"
#include "mediation/engine/FormatServices.h"
#include "mediation/engine/core/NumberText.h"
#include "mediation/engine/core/TextUtil.h"
#include "runtime/async/CallbackOperation.h"
#include "runtime/async/OrvanSyncContext.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace OrvanMediation {

std::string AdFillRecord::ToString() const {
    return "Id: " + std::to_string(Id) + ", Key: " + Key +
           ", AdStyle: " + OrvanMediation::ToString(static_cast<ADStyle>(AdStyle)) + ", PlacementId: " + PlacementId +
           ", Platform: " + std::to_string(Platform) + ", UnitId: " + UnitId + ", Value: " + FormatNumber(Value) +
           ", Timestamp: " + std::to_string(Timestamp);
}

struct DatabaseHandler::State {
    std::filesystem::path path;
    std::shared_ptr<runtime::CallbackOperation<>> ready = std::make_shared<runtime::CallbackOperation<>>(true);
    std::shared_ptr<runtime::DBConnectionImpl> db; ///< opened on the database thread by Init
    bool isInit = false;
    std::atomic<bool> isException{false};
    engine::ThreadPool worker{1}; ///< last: joined first, while the rest still exists
};

namespace {

std::mutex g_instanceLock;
std::unique_ptr<DatabaseHandler> g_instance;

/// Waits for the table creation; true when the database is usable.
engine::Task<bool> Ready(std::shared_ptr<DatabaseHandler::State> state) {
    co_await *state->ready;
    co_return !state->isException.load(std::memory_order_acquire);
}

/// Runs a write on the database thread; a failure stays among the failed saves for the rest of the
/// run: a later insert that lands does not bring back the row that was lost.
template <class Write>
void Recorded(DatabaseHandler::State& state, Write&& write) {
    try {
        write();
    } catch (const std::exception& failure) {
        engine::SaveFailures::Failed(state.path, failure.what());
        throw;
    }
}

/// Opens the database and brings its table up to date; the reason when the file is not a sound
/// database (garbage, a cut file, another kind of file), nothing when it is. Other failures throw.
std::optional<std::string> OpenDatabase(DatabaseHandler::State& state) {
    try {
        state.db = std::make_shared<runtime::DBConnectionImpl>(state.path.string());
        if (std::string finding = state.db->QuickCheck(); !finding.empty()) {
            return finding;
        }
        state.db->CreateTable<AdFillRecord>();
        return std::nullopt;
    } catch (const runtime::SqliteError& failure) {
        if (!runtime::IsDamagedDatabase(failure)) {
            throw;
        }
        return std::string(failure.what());
    }
}

/// Moves a damaged database (and the journal that belongs to it) aside and says so in one line, so
/// the next open starts a new one and the damaged file is kept. False when it could not be moved.
bool SetAsideDamaged(DatabaseHandler::State& state, const std::string& why) {
    state.db.reset();
    // SQLite reads and writes the real disk, whatever file layer the rest of the game is given.
    engine::FileSystem& files = engine::FileSystem::Posix();
    const auto moved = engine::MoveAside(state.path, files);
    engine::Console::LogError(state.path.string() + " is damaged (" + why + "); a new database starts; " +
                              (moved.result ? "the damaged file is kept as " + moved.aside.string()
                                            : "it could not be set aside: " + moved.result.error));
    if (!moved.result) {
        return false;
    }
    // A journal left beside the damaged file would be played into the new one.
    std::filesystem::path journal = state.path;
    journal += "-journal";
    if (files.Exists(journal)) {
        std::filesystem::path journalAside = moved.aside;
        journalAside += "-journal";
        if (const engine::FileResult renamed = files.Rename(journal, journalAside); !renamed) {
            engine::Console::LogError(journal.string() + " could not be set aside: " + renamed.error);
            return false;
        }
    }
    return true;
}

engine::Task<void> CreateTable(std::shared_ptr<DatabaseHandler::State> state) {
    std::string error;
    try {
        auto work = [state] {
            if (auto damage = OpenDatabase(*state)) {
                if (!SetAsideDamaged(*state, *damage)) {
                    throw std::runtime_error(*damage);
                }
                if (auto again = OpenDatabase(*state)) {
                    throw std::runtime_error(*again);
                }
            }
        };
        co_await engine::RunOnPool(std::move(work), state->worker);
    } catch (const std::exception& failure) {
        error = failure.what();
        if (error.empty()) {
            error = "table creation failed";
        }
    }
    co_await runtime::OrvanSyncContext::WaitForOrvanThread();
    if (!error.empty()) {
        state->isException.store(true, std::memory_order_release);
        // No fill of this run is kept: the run's end says so.
        engine::SaveFailures::Failed(state->path, error);
        if (const auto& send = FormatServices::Get().SendEvent) {
            hooks::Call(send, "odb_err",
                        std::vector<Kelvra::EventParameter>{Kelvra::EventParameter("err", FirstChars(error, 99))});
        }
    }
    state->ready->Callback();
}

} // namespace

DatabaseHandler::DatabaseHandler(std::shared_ptr<State> state) : m_state(std::move(state)) {}

DatabaseHandler::~DatabaseHandler() = default;

std::size_t DatabaseHandler::LongestFolderPath() {
    const std::size_t file = runtime::DBConnectionImpl::LongestPath();
    const std::size_t name = 1 + DatabaseName.size(); // the separator and the file's name
    return file > name ? file - name : 0;
}

DatabaseHandler& DatabaseHandler::GetInstance() {
    std::lock_guard lock(g_instanceLock);
    if (!g_instance) {
        auto state = std::make_shared<State>();
        state->path = engine::Application::persistentDataPath() / std::string(DatabaseName);
        g_instance = std::make_unique<DatabaseHandler>(std::move(state));
    }
    return *g_instance;
}

void DatabaseHandler::ResetForTests() {
    std::unique_ptr<DatabaseHandler> old;
    {
        std::lock_guard lock(g_instanceLock);
        old = std::move(g_instance);
    }
}

void DatabaseHandler::Init() {
    if (m_state->isInit) {
        return;
    }
    m_state->isInit = true;
    std::filesystem::create_directories(m_state->path.parent_path());
    engine::Forget(CreateTable(m_state));
}

bool DatabaseHandler::WaitForIdle(std::chrono::steady_clock::duration timeout) {
    std::shared_ptr<State> state;
    {
        std::lock_guard lock(g_instanceLock);
        if (!g_instance) {
            return true;
        }
        state = g_instance->m_state;
    }
    return state->worker.Idle() || state->worker.WaitForProgress(timeout);
}

bool DatabaseHandler::IsException() const noexcept { return m_state->isException.load(std::memory_order_acquire); }

engine::Task<int> DatabaseHandler::InsertAsync(AdFillRecord record) {
    auto state = m_state;
    if (!co_await Ready(state)) {
        co_return -1;
    }
    auto work = [state, record = std::move(record)] {
        Recorded(*state, [&] { state->db->Insert(record); });
        return 1;
    };
    int inserted = co_await engine::RunOnPool(std::move(work), state->worker);
    co_return inserted;
}

engine::Task<int> DatabaseHandler::InsertAsync(std::vector<AdFillRecord> records) {
    auto state = m_state;
    if (!co_await Ready(state)) {
        co_return -1;
    }
    auto work = [state, records = std::move(records)] {
        runtime::DBConnectionImpl& db = *state->db;
        Recorded(*state, [&] {
            db.Execute("BEGIN");
            try {
                for (const auto& record : records) {
                    db.Insert(record);
                }
                db.Execute("COMMIT");
            } catch (...) {
                db.Execute("ROLLBACK");
                throw;
            }
        });
        return static_cast<int>(records.size());
    };
    int inserted = co_await engine::RunOnPool(std::move(work), state->worker);
    co_return inserted;
}

engine::Task<double> DatabaseHandler::FindHighestValueAdFillRecordFromRecentNAsync(ADStyle adStyle, int n) {
    auto state = m_state;
    if (!co_await Ready(state)) {
        co_return -1.0;
    }
    auto work = [state, style = static_cast<std::int64_t>(adStyle), n] {
        auto rows = state->db->Query<AdFillRecord>(RecentOfStyleQuery, {style, static_cast<std::int64_t>(n)});
        return rows.empty() ? 0.0 : rows.front().Value;
    };
    double highest = co_await engine::RunOnPool(std::move(work), state->worker);
    co_return highest;
}

engine::Task<std::vector<AdFillRecord>>
DatabaseHandler::QueryLatestNFillRecordWithPlatformDescAsync(ADStyle adStyle, int n, int platform) {
    auto state = m_state;
    if (!co_await Ready(state)) {
        co_return std::vector<AdFillRecord>{};
    }
    auto work = [state, style = static_cast<std::int64_t>(adStyle), n, platform] {
        return state->db->Query<AdFillRecord>(
            RecentOfStyleAndPlatformQuery, {style, static_cast<std::int64_t>(platform), static_cast<std::int64_t>(n)});
    };
    std::vector<AdFillRecord> rows = co_await engine::RunOnPool(std::move(work), state->worker);
    co_return rows;
}

namespace {
// The fill history connection closes between tests.
const engine::ResetOnce resetDatabaseHandler{"OrvanMediation::DatabaseHandler",
                                             [] { DatabaseHandler::ResetForTests(); }};
} // namespace

} // namespace OrvanMediation
