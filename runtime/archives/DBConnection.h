#pragma once

#include "engine/core/Task.h"
#include "engine/core/ThreadPool.h"
#include "runtime/archives/ArchiveErrors.h"
#include "runtime/archives/SqliteStatement.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace runtime {

// The record-to-table mapping. A record type is stored in the table its TableMapping names, one
// column per mapped member. Table and column names come from code and are checked as identifiers;
// values are always bound as statement parameters.

enum ColumnFlag : unsigned { None = 0, PrimaryKey = 1, AutoIncrement = 2, NotNull = 4, Unique = 8 };

template <class Record, class Field>
struct ColumnMapping {
    std::string_view Name;
    Field Record::*Member;
    unsigned Flags = ColumnFlag::None;
};

template <class Record, class Field>
constexpr ColumnMapping<Record, Field> MapColumn(std::string_view name, Field Record::*member,
                                                 unsigned flags = ColumnFlag::None) {
    return {name, member, flags};
}

/// Specialise for every record kept in a table:
///   template <> struct runtime::TableMapping<FillRecord> {
///       static constexpr std::string_view Name = "FillRecord";
///       static constexpr auto Columns = std::make_tuple(
///           runtime::MapColumn("Id", &FillRecord::Id, runtime::PrimaryKey | runtime::AutoIncrement),
///           runtime::MapColumn("Unit", &FillRecord::Unit));
///   };
template <class Record>
struct TableMapping;

namespace detail {

template <class F>
struct SqlField;

template <class F>
requires std::is_integral_v<F>
struct SqlField<F> {
    static constexpr std::string_view Type = "INTEGER";
    static constexpr bool Nullable = false;
    static void Bind(SqliteStatement& s, int i, const F& v) { s.BindInt64(i, static_cast<std::int64_t>(v)); }
    static F Read(const SqliteStatement& s, int i) { return static_cast<F>(s.ColumnInt64(i)); }
};

template <class F>
requires std::is_floating_point_v<F>
struct SqlField<F> {
    static constexpr std::string_view Type = "REAL";
    static constexpr bool Nullable = false;
    static void Bind(SqliteStatement& s, int i, const F& v) { s.BindDouble(i, static_cast<double>(v)); }
    static F Read(const SqliteStatement& s, int i) { return static_cast<F>(s.ColumnDouble(i)); }
};

template <>
struct SqlField<std::string> {
    static constexpr std::string_view Type = "TEXT";
    static constexpr bool Nullable = false;
    static void Bind(SqliteStatement& s, int i, const std::string& v) { s.BindText(i, v); }
    static std::string Read(const SqliteStatement& s, int i) { return s.ColumnText(i); }
};

template <>
struct SqlField<Bytes> {
    static constexpr std::string_view Type = "BLOB";
    static constexpr bool Nullable = false;
    static void Bind(SqliteStatement& s, int i, const Bytes& v) { s.BindBlob(i, v); }
    static Bytes Read(const SqliteStatement& s, int i) { return s.ColumnBlob(i); }
};

template <class F>
struct SqlField<std::optional<F>> {
    static constexpr std::string_view Type = SqlField<F>::Type;
    static constexpr bool Nullable = true;
    static void Bind(SqliteStatement& s, int i, const std::optional<F>& v) {
        if (v) {
            SqlField<F>::Bind(s, i, *v);
        } else {
            s.BindNull(i);
        }
    }
    static std::optional<F> Read(const SqliteStatement& s, int i) {
        if (s.ColumnIsNull(i)) {
            return std::nullopt;
        }
        return SqlField<F>::Read(s, i);
    }
};

template <class Record, class Fn>
void ForEachColumn(Fn&& fn) {
    std::apply([&](const auto&... column) { (fn(column), ...); }, TableMapping<Record>::Columns);
}

/// A column written by INSERT: every column but an auto-increment key, which SQLite assigns.
template <class Column>
bool IsInserted(const Column& column) {
    return (column.Flags & ColumnFlag::AutoIncrement) == 0;
}

} // namespace detail

/// True for the errors of a file that is not, or no longer, a database (garbage, a cut file).
bool IsDamagedDatabase(const SqliteError& error) noexcept;

/// What CreateTable did.
enum class CreateTableResult { Created, Migrated };

/// A synchronous database connection.
class IDBConnection {
public:
    /// A typed query over one record table.
    template <class T>
    class ITableQuery {
    public:
        virtual ~ITableQuery() = default;
        virtual std::vector<T> ToList() = 0;
        virtual std::int64_t Count() = 0;
    };

    virtual ~IDBConnection() = default;
    virtual void Dispose() = 0;
    /// Runs one statement with bound parameters; returns the rows changed.
    virtual int Execute(std::string_view sql, std::initializer_list<SqlValue> parameters = {}) = 0;
};

/// A connection to one database file. Calls are serialised by a lock, so a connection may be used
/// from a worker task while another worker holds it.
class DBConnectionImpl final : public IDBConnection {
public:
    template <class T>
    class TableQueryImpl;

    /// Opens (and creates when missing) the database at path. Throws SqliteError.
    explicit DBConnectionImpl(const std::string& path);
    /// The longest absolute path a database file can take: the library's limit, less its journal's suffix.
    static std::size_t LongestPath();
    ~DBConnectionImpl() override;
    DBConnectionImpl(const DBConnectionImpl&) = delete;
    DBConnectionImpl& operator=(const DBConnectionImpl&) = delete;

    void Dispose() override;
    int Execute(std::string_view sql, std::initializer_list<SqlValue> parameters = {}) override;

    /// Creates T's table when missing, or adds the columns it lacks.
    template <class T>
    CreateTableResult CreateTable();

    /// Inserts one record; returns its row id.
    template <class T>
    std::int64_t Insert(const T& record);

    template <class T>
    TableQueryImpl<T> Table();

    /// Rows of T whose mapped column equals value (the column must be one of T's mapped columns).
    template <class T>
    std::vector<T> FindWhere(std::string_view column, const SqlValue& value);

    /// Column names of a table, in their order (empty when the table does not exist).
    std::vector<std::string> TableColumns(std::string_view table);

    /// SQLite's quick integrity check: empty when the file reads as a sound database, else its first
    /// finding. Throws SqliteError when the file cannot be read as a database at all.
    std::string QuickCheck();

    /// Runs a query with bound parameters; each row becomes a T, its mapped members read from the
    /// result columns of the same name (compared without case); other columns are ignored.
    template <class T>
    std::vector<T> Query(std::string_view sql, std::initializer_list<SqlValue> parameters = {});

private:
    template <class T>
    std::vector<T> ReadRows(SqliteStatement& statement);
    sqlite3* Handle();
    std::int64_t LastInsertRowId();
    /// The prepared statement of a query text, kept for the connection's life (queries repeat).
    SqliteStatement& CachedQuery(std::string_view sql);

    std::recursive_mutex m_mutex;
    sqlite3* m_db = nullptr;
    std::vector<std::pair<std::string, std::unique_ptr<SqliteStatement>>> m_queries;
};

template <class T>
class DBConnectionImpl::TableQueryImpl final : public IDBConnection::ITableQuery<T> {
public:
    explicit TableQueryImpl(DBConnectionImpl& connection) : m_connection(connection) {}
    std::vector<T> ToList() override;
    std::int64_t Count() override;

private:
    DBConnectionImpl& m_connection;
};

template <class T>
CreateTableResult DBConnectionImpl::CreateTable() {
    std::lock_guard lock(m_mutex);
    const std::string table = QuoteIdentifier(TableMapping<T>::Name);
    auto existing = TableColumns(TableMapping<T>::Name);
    if (existing.empty()) {
        std::string sql = "CREATE TABLE IF NOT EXISTS " + table + " (";
        bool first = true;
        detail::ForEachColumn<T>([&](const auto& column) {
            using F = std::remove_cvref_t<decltype(std::declval<T>().*(column.Member))>;
            sql += first ? "" : ", ";
            first = false;
            sql += QuoteIdentifier(column.Name) + " " + std::string(detail::SqlField<F>::Type);
            if (column.Flags & ColumnFlag::PrimaryKey) {
                sql += " PRIMARY KEY";
                if (column.Flags & ColumnFlag::AutoIncrement) {
                    sql += " AUTOINCREMENT";
                }
            }
            if ((column.Flags & ColumnFlag::NotNull) ||
                (!detail::SqlField<F>::Nullable && !(column.Flags & ColumnFlag::PrimaryKey))) {
                sql += " NOT NULL";
            }
            if (column.Flags & ColumnFlag::Unique) {
                sql += " UNIQUE";
            }
        });
        sql += ")";
        Execute(sql);
        return CreateTableResult::Created;
    }
    // Columns added to the record later are added to the table; existing rows read them as NULL or
    // the type's zero, so they must be nullable here.
    detail::ForEachColumn<T>([&](const auto& column) {
        using F = std::remove_cvref_t<decltype(std::declval<T>().*(column.Member))>;
        bool present = false;
        for (const auto& name : existing) {
            present = present || name == column.Name;
        }
        if (!present) {
            Execute("ALTER TABLE " + table + " ADD COLUMN " + QuoteIdentifier(column.Name) + " " +
                    std::string(detail::SqlField<F>::Type));
        }
    });
    return CreateTableResult::Migrated;
}

template <class T>
std::int64_t DBConnectionImpl::Insert(const T& record) {
    std::lock_guard lock(m_mutex);
    std::string names;
    std::string marks;
    detail::ForEachColumn<T>([&](const auto& column) {
        if (detail::IsInserted(column)) {
            names += (names.empty() ? "" : ", ") + QuoteIdentifier(column.Name);
            marks += marks.empty() ? "?" : ", ?";
        }
    });
    SqliteStatement statement(Handle(), "INSERT INTO " + QuoteIdentifier(TableMapping<T>::Name) + " (" + names +
                                            ") VALUES (" + marks + ")");
    int index = 1;
    detail::ForEachColumn<T>([&](const auto& column) {
        using F = std::remove_cvref_t<decltype(record.*(column.Member))>;
        if (detail::IsInserted(column)) {
            detail::SqlField<F>::Bind(statement, index++, record.*(column.Member));
        }
    });
    statement.Step();
    return LastInsertRowId();
}

template <class T>
std::vector<T> DBConnectionImpl::ReadRows(SqliteStatement& statement) {
    std::vector<T> rows;
    while (statement.Step()) {
        T record{};
        int index = 0;
        detail::ForEachColumn<T>([&](const auto& column) {
            using F = std::remove_cvref_t<decltype(record.*(column.Member))>;
            record.*(column.Member) = detail::SqlField<F>::Read(statement, index++);
        });
        rows.push_back(std::move(record));
    }
    return rows;
}

namespace detail {
template <class T>
std::string SelectColumns() {
    std::string names;
    ForEachColumn<T>([&](const auto& column) { names += (names.empty() ? "" : ", ") + QuoteIdentifier(column.Name); });
    return "SELECT " + names + " FROM " + QuoteIdentifier(TableMapping<T>::Name);
}
} // namespace detail

template <class T>
std::vector<T> DBConnectionImpl::FindWhere(std::string_view column, const SqlValue& value) {
    bool mapped = false;
    detail::ForEachColumn<T>([&](const auto& c) { mapped = mapped || c.Name == column; });
    if (!mapped) {
        throw ArgumentError("Column " + std::string(column) + " is not mapped.");
    }
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(Handle(), detail::SelectColumns<T>() + " WHERE " + QuoteIdentifier(column) + " = ?");
    statement.Bind(1, value);
    return ReadRows<T>(statement);
}

template <class T>
std::vector<T> DBConnectionImpl::Query(std::string_view sql, std::initializer_list<SqlValue> parameters) {
    std::lock_guard lock(m_mutex);
    SqliteStatement& statement = CachedQuery(sql);
    // Leaves the statement reset however the reading ends, so it holds no read lock between calls.
    struct ResetAfter {
        SqliteStatement& s;
        ~ResetAfter() { s.Reset(); }
    } resetAfter{statement};
    int index = 1;
    for (const SqlValue& parameter : parameters) {
        statement.Bind(index++, parameter);
    }
    auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
            if (lower(a[i]) != lower(b[i])) {
                return false;
            }
        }
        return true;
    };
    std::vector<T> rows;
    std::vector<int> columnOf; ///< per mapped member, its result column or -1; found on the first row
    while (statement.Step()) {
        if (columnOf.empty()) {
            std::vector<std::string> names;
            for (int i = 0; i < statement.ColumnCount(); ++i) {
                names.push_back(statement.ColumnName(i));
            }
            detail::ForEachColumn<T>([&](const auto& column) {
                int found = -1;
                for (int i = 0; i < static_cast<int>(names.size()) && found < 0; ++i) {
                    found = same(names[static_cast<std::size_t>(i)], column.Name) ? i : -1;
                }
                columnOf.push_back(found);
            });
        }
        T record{};
        std::size_t member = 0;
        detail::ForEachColumn<T>([&](const auto& column) {
            using F = std::remove_cvref_t<decltype(record.*(column.Member))>;
            int index = columnOf[member++];
            if (index >= 0) {
                record.*(column.Member) = detail::SqlField<F>::Read(statement, index);
            }
        });
        rows.push_back(std::move(record));
    }
    return rows;
}

template <class T>
DBConnectionImpl::TableQueryImpl<T> DBConnectionImpl::Table() {
    return TableQueryImpl<T>(*this);
}

template <class T>
std::vector<T> DBConnectionImpl::TableQueryImpl<T>::ToList() {
    std::lock_guard lock(m_connection.m_mutex);
    SqliteStatement statement(m_connection.Handle(), detail::SelectColumns<T>());
    return m_connection.ReadRows<T>(statement);
}

template <class T>
std::int64_t DBConnectionImpl::TableQueryImpl<T>::Count() {
    std::lock_guard lock(m_connection.m_mutex);
    SqliteStatement statement(m_connection.Handle(), "SELECT COUNT(*) FROM " + QuoteIdentifier(TableMapping<T>::Name));
    statement.Step();
    return statement.ColumnInt64(0);
}

/// An asynchronous database connection: each operation runs on a worker and resumes the awaiting
/// code on its own context.
class IAsyncDBConnection {
public:
    template <class T>
    class IAsyncTableQuery {
    public:
        virtual ~IAsyncTableQuery() = default;
        virtual engine::Task<std::vector<T>> ToListAsync() = 0;
        virtual engine::Task<std::int64_t> CountAsync() = 0;
    };

    virtual ~IAsyncDBConnection() = default;
};

class AsyncDBConnectionImpl final : public IAsyncDBConnection {
public:
    template <class T>
    class AsyncTableQueryImpl;

    /// Opens (and creates when missing) the database at path. Throws SqliteError.
    explicit AsyncDBConnectionImpl(const std::string& path) : _connection(std::make_shared<DBConnectionImpl>(path)) {}

    /// Creates T's table when missing (or adds the columns it lacks); a database error fails the task.
    template <class T>
    engine::Task<CreateTableResult> CreateTableAsync() {
        // Named before it is awaited: gcc 12 destroys the captures of an inline lambda twice.
        auto work = [connection = _connection] { return connection->template CreateTable<T>(); };
        CreateTableResult result = co_await engine::RunOnPool(std::move(work));
        co_return result;
    }

    template <class T>
    engine::Task<std::int64_t> InsertAsync(T record) {
        auto work = [connection = _connection, record = std::move(record)] { return connection->Insert(record); };
        std::int64_t rowId = co_await engine::RunOnPool(std::move(work));
        co_return rowId;
    }

    template <class T>
    AsyncTableQueryImpl<T> Table() {
        return AsyncTableQueryImpl<T>(_connection);
    }

    DBConnectionImpl& Connection() noexcept { return *_connection; }

private:
    std::shared_ptr<DBConnectionImpl> _connection;
};

template <class T>
class AsyncDBConnectionImpl::AsyncTableQueryImpl final : public IAsyncDBConnection::IAsyncTableQuery<T> {
public:
    explicit AsyncTableQueryImpl(std::shared_ptr<DBConnectionImpl> connection) : m_connection(std::move(connection)) {}

    engine::Task<std::vector<T>> ToListAsync() override {
        auto work = [connection = m_connection] { return connection->template Table<T>().ToList(); };
        std::vector<T> rows = co_await engine::RunOnPool(std::move(work));
        co_return rows;
    }
    engine::Task<std::int64_t> CountAsync() override {
        auto work = [connection = m_connection] { return connection->template Table<T>().Count(); };
        std::int64_t count = co_await engine::RunOnPool(std::move(work));
        co_return count;
    }

private:
    std::shared_ptr<DBConnectionImpl> m_connection;
};

} // namespace runtime
