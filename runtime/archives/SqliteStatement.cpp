/*
 * Wraps one prepared SQLite statement: the constructor compiles the text, the Bind calls fill its
 * parameters, Step moves from row to row and the Column calls read the current row. Parameter
 * indexes start at 1 and column indexes at 0, as in SQLite. A failed prepare, bind or step becomes
 * a SqliteError carrying the connection's message. QuoteIdentifier stands apart and serves names,
 * which SQLite can't take as bound parameters.
 */
#include "runtime/archives/SqliteStatement.h"

#include "runtime/archives/ArchiveErrors.h"

#include <sqlite3.h>

namespace runtime {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : m_db(db) {
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        throw SqliteError(rc, std::string(sqlite3_errmsg(db)) + " in: " + std::string(sql));
    }
    // SQLite reports success but yields no statement when the text holds only blanks or comments.
    if (m_stmt == nullptr) {
        throw SqliteError(SQLITE_MISUSE, "empty statement: " + std::string(sql));
    }
    // A second statement in the text would be silently ignored; refuse it instead.
    if (tail != nullptr && std::string_view(tail).find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        // A constructor that throws gets no destructor call, so the statement is finalized here.
        // "SELECT 1; " passes, while "SELECT 1; SELECT 2" is refused.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw SqliteError(SQLITE_MISUSE, "more than one statement: " + std::string(sql));
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_stmt); }

void SqliteStatement::Check(int rc) const {
    if (rc != SQLITE_OK) {
        // The message describes the connection's latest call, so it is read before another call
        // can replace it.
        throw SqliteError(rc, sqlite3_errmsg(m_db));
    }
}

void SqliteStatement::Bind(int index, const SqlValue& value) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                BindNull(index);
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                BindInt64(index, v);
            } else if constexpr (std::is_same_v<V, double>) {
                BindDouble(index, v);
            } else if constexpr (std::is_same_v<V, std::string>) {
                BindText(index, v);
            } else {
                BindBlob(index, v);
            }
        },
        value);
}

void SqliteStatement::BindInt64(int index, std::int64_t value) { Check(sqlite3_bind_int64(m_stmt, index, value)); }

void SqliteStatement::BindDouble(int index, double value) { Check(sqlite3_bind_double(m_stmt, index, value)); }

void SqliteStatement::BindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller's buffer may go
    // away before Step.
    Check(sqlite3_bind_text64(m_stmt, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void SqliteStatement::BindBlob(int index, std::span<const std::uint8_t> value) {
    // A zero-length blob is still a blob, not NULL.
    if (value.empty()) {
        // An empty span may hold a null pointer, which sqlite3_bind_blob64 would bind as NULL.
        Check(sqlite3_bind_zeroblob(m_stmt, index, 0));
    } else {
        Check(sqlite3_bind_blob64(m_stmt, index, value.data(), value.size(), SQLITE_TRANSIENT));
    }
}

void SqliteStatement::BindNull(int index) { Check(sqlite3_bind_null(m_stmt, index)); }

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    throw SqliteError(rc, sqlite3_errmsg(m_db));
}

void SqliteStatement::Reset() {
    // The result is ignored because sqlite3_reset only repeats the error of the last step, which
    // Step has already thrown.
    sqlite3_reset(m_stmt);
    // A reset alone keeps the old values; after clearing, a parameter not bound again reads as
    // NULL.
    sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::ColumnCount() const { return sqlite3_column_count(m_stmt); }

std::string SqliteStatement::ColumnName(int index) const {
    const char* name = sqlite3_column_name(m_stmt, index);
    return name != nullptr ? std::string(name) : std::string();
}

bool SqliteStatement::ColumnIsNull(int index) const { return sqlite3_column_type(m_stmt, index) == SQLITE_NULL; }

std::int64_t SqliteStatement::ColumnInt64(int index) const { return sqlite3_column_int64(m_stmt, index); }

double SqliteStatement::ColumnDouble(int index) const { return sqlite3_column_double(m_stmt, index); }

std::string SqliteStatement::ColumnText(int index) const {
    const auto* text = sqlite3_column_text(m_stmt, index);
    // The size is asked for after the text, since sqlite3_column_text may convert the value: an
    // integer 42 becomes "42", 2 bytes.
    const int size = sqlite3_column_bytes(m_stmt, index);
    return text == nullptr ? std::string()
                           : std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

Bytes SqliteStatement::ColumnBlob(int index) const {
    const auto* blob = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_stmt, index));
    const int size = sqlite3_column_bytes(m_stmt, index);
    // SQLite returns a null pointer for a zero-length blob too, so only ColumnIsNull tells it from
    // NULL.
    return blob == nullptr ? Bytes() : Bytes(blob, blob + size);
}

SqlValue SqliteStatement::Column(int index) const {
    // The type is that of this row's value, not the column's declared one, and is read before a
    // getter can convert the value.
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER: return ColumnInt64(index);
    case SQLITE_FLOAT: return ColumnDouble(index);
    case SQLITE_TEXT: return ColumnText(index);
    case SQLITE_BLOB: return ColumnBlob(index);
    default: return std::monostate{};
    }
}

std::string QuoteIdentifier(std::string_view name) {
    auto isStart = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    auto isPart = [&](char c) { return isStart(c) || (c >= '0' && c <= '9'); };
    if (name.empty() || !isStart(name.front())) {
        throw ArgumentError("Invalid SQL identifier: " + std::string(name));
    }
    for (char c : name) {
        if (!isPart(c)) {
            throw ArgumentError("Invalid SQL identifier: " + std::string(name));
        }
    }
    // No quote character gets past the checks, so nothing needs escaping; quoting lets a keyword
    // such as order serve as a name.
    return "\"" + std::string(name) + "\"";
}

} // namespace runtime
