#pragma once

#include "runtime/archives/DataCoder.h"

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace runtime {

/// A database error, with SQLite's result code.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), m_code(code) {}
    int Code() const noexcept { return m_code; }

private:
    int m_code;
};

/// A value bound to a statement parameter or read from a column. monostate is SQL NULL.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string, Bytes>;

/// One prepared statement. Values only ever reach SQLite through the Bind calls, never the SQL text.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    /// Parameters are numbered from 1, as SQLite numbers them.
    void Bind(int index, const SqlValue& value);
    void BindInt64(int index, std::int64_t value);
    void BindDouble(int index, double value);
    void BindText(int index, std::string_view value);
    void BindBlob(int index, std::span<const std::uint8_t> value);
    void BindNull(int index);

    /// Runs to the next row: true with a row, false when done. Throws SqliteError on failure.
    bool Step();
    void Reset();

    int ColumnCount() const;
    /// The result column's name as the query gives it.
    std::string ColumnName(int index) const;
    bool ColumnIsNull(int index) const;
    std::int64_t ColumnInt64(int index) const;
    double ColumnDouble(int index) const;
    std::string ColumnText(int index) const;
    Bytes ColumnBlob(int index) const;
    SqlValue Column(int index) const;

private:
    void Check(int rc) const;

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

/// Quotes a table or column name after checking it is a plain identifier (letters, digits, '_').
/// Names come from record mappings in code; anything else is refused rather than escaped.
std::string QuoteIdentifier(std::string_view name);

} // namespace runtime
