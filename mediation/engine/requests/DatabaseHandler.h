#pragma once

#include "engine/core/Task.h"
#include "mediation/engine/core/MediationTypes.h"
#include "mediation/engine/requests/AdFillRecord.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace OrvanMediation {

/// The fill history database "lib_ad_mediation_v2.db" in the data folder. All work runs on one
/// database thread; every operation first waits for Init's table creation and resumes on the calling
/// (main) thread. After a failed creation every operation gives its failure value. Main thread.
class DatabaseHandler {
public:
    static constexpr std::string_view DatabaseName = "lib_ad_mediation_v2.db";
    static constexpr std::string_view TABLE_NAME_AD_FILL_RECORD = "AdFillRecord";
    /// The queries of the two reads, with their parameters in order: (style, n) and (style, platform, n).
    static constexpr std::string_view RecentOfStyleQuery =
        "SELECT * FROM (SELECT * FROM AdFillRecord WHERE style = ? ORDER BY Id DESC LIMIT ?) ORDER BY value DESC";
    static constexpr std::string_view RecentOfStyleAndPlatformQuery =
        "SELECT * FROM (SELECT * FROM AdFillRecord WHERE style = ? AND platform = "
        "?  ORDER BY Id DESC LIMIT ?) ORDER BY value DESC";

    /// Made on first use, which must be on the main thread.
    static DatabaseHandler& GetInstance();
    /// The longest data-folder path under which the database can be written.
    static std::size_t LongestFolderPath();

    /// Opens the database and creates (or brings up to date) the table, once. A failure sends "odb_err".
    void Init();

    /// Rows inserted, or -1 after a failed creation.
    engine::Task<int> InsertAsync(AdFillRecord record);
    /// All in one transaction.
    engine::Task<int> InsertAsync(std::vector<AdFillRecord> records);
    /// The highest value of the last n fills of the format; 0 without fills; -1 after a failed creation.
    engine::Task<double> FindHighestValueAdFillRecordFromRecentNAsync(ADStyle adStyle, int n);
    /// The last n fills of the format and network, highest value first.
    engine::Task<std::vector<AdFillRecord>> QueryLatestNFillRecordWithPlatformDescAsync(ADStyle adStyle, int n,
                                                                                        int platform);

    bool IsException() const noexcept;

    /// True when no database work is queued or running (none was ever made counts as idle); waits up
    /// to `timeout` for the database thread to get on first. The run's end waits for it, so that the
    /// database's own lines and saves belong to the run. Main thread.
    static bool WaitForIdle(std::chrono::steady_clock::duration timeout);

    /// Drops the instance after its database thread finished (tests; drain the main queue first).
    static void ResetForTests();

    struct State;
    explicit DatabaseHandler(std::shared_ptr<State> state);
    ~DatabaseHandler();

private:
    std::shared_ptr<State> m_state;
};

} // namespace OrvanMediation
