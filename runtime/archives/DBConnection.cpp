/*
 * Opens one SQLite file and runs statements on it under a recursive lock, which lets the header's
 * templates call Execute and TableColumns while already holding it. Each operation gets the
 * connection through Handle, so after Dispose it throws instead of passing SQLite a null pointer.
 * Query reuses prepared statements from a cache, while the other calls prepare their own.
 */
#include "runtime/archives/DBConnection.h"

#include <sqlite3.h>

namespace runtime {

DBConnectionImpl::DBConnectionImpl(const std::string& path) {
    const int rc = sqlite3_open_v2(path.c_str(), &m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still leave a handle that holds the message and must be closed, so the
        // text is copied first.
        std::string message = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw SqliteError(rc, message + ": " + path);
    }
    sqlite3_extended_result_codes(m_db, 1);
}

std::size_t DBConnectionImpl::LongestPath() {
    // The rollback journal's name is the database's path plus "-journal", and the library refuses any
    // path longer than its limit: the first write of a longer database fails, not its opening.
    constexpr std::size_t JournalSuffix = 8;
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const auto limit = static_cast<std::size_t>(vfs != nullptr ? vfs->mxPathname : 0);
    // With a limit of 512 the result is 504; without a default VFS it is 0.
    return limit > JournalSuffix ? limit - JournalSuffix : 0;
}

DBConnectionImpl::~DBConnectionImpl() { Dispose(); }

void DBConnectionImpl::Dispose() {
    std::lock_guard lock(m_mutex);
    m_queries.clear(); // finalized before the connection closes
    if (m_db != nullptr) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

sqlite3* DBConnectionImpl::Handle() {
    if (m_db == nullptr) {
        throw SqliteError(SQLITE_MISUSE, "connection is disposed");
    }
    return m_db;
}

// The caller must hold m_mutex. The reference outlives growth of the vector because each statement
// has its own allocation, but Dispose ends it.
SqliteStatement& DBConnectionImpl::CachedQuery(std::string_view sql) {
    for (auto& [text, statement] : m_queries) {
        if (text == sql) {
            statement->Reset();
            return *statement;
        }
    }
    m_queries.emplace_back(std::string(sql), std::make_unique<SqliteStatement>(Handle(), sql));
    return *m_queries.back().second;
}

// Call under the same lock as the INSERT, or another thread's insert could change the id.
std::int64_t DBConnectionImpl::LastInsertRowId() { return sqlite3_last_insert_rowid(Handle()); }

int DBConnectionImpl::Execute(std::string_view sql, std::initializer_list<SqlValue> parameters) {
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(Handle(), sql);
    int index = 1;
    for (const auto& parameter : parameters) {
        statement.Bind(index++, parameter);
    }
    // Rows are discarded; stepping to the end completes the statement.
    while (statement.Step()) {
    }
    return sqlite3_changes(Handle());
}

std::vector<std::string> DBConnectionImpl::TableColumns(std::string_view table) {
    std::lock_guard lock(m_mutex);
    // pragma_table_info takes the table name as a bound value.
    SqliteStatement statement(Handle(), "SELECT name FROM pragma_table_info(?)");
    statement.BindText(1, table);
    std::vector<std::string> names;
    while (statement.Step()) {
        names.push_back(statement.ColumnText(0));
    }
    return names;
}

std::string DBConnectionImpl::QuickCheck() {
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(Handle(), "PRAGMA quick_check(1)");
    std::string finding = statement.Step() ? statement.ColumnText(0) : std::string("no answer");
    return finding == "ok" ? std::string() : finding;
}

bool IsDamagedDatabase(const SqliteError& error) noexcept {
    // Extended codes keep the primary code in the low byte: 267 & 0xFF = 11, SQLITE_CORRUPT.
    const int primary = error.Code() & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

} // namespace runtime
