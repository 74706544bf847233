#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/Console.h"
#include "engine/core/Routine.h"
#include "game/foundation/common/JsonSerializer.h"

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game::Table::detail {

/// A built-in text resource requested for a table; the resources answer at once, so the request
/// is done when handed out and the routine goes on at its next resume point.
std::shared_ptr<engine::ResourceRequest> LoadTextAsync(std::string_view path);

/// The rows of one table by id, in the order their ids first appeared. Main thread only.
template <typename Row>
class TableStore {
public:
    /// Replaces the content with the rows of a JSON array of objects; a later row replaces an
    /// earlier one with the same id. Throws std::runtime_error, leaving the content as it was,
    /// when the text is not such an array.
    void Fill(std::string_view text, std::string_view name) {
        auto rows = JsonSerializer::Decode<std::vector<Row>>(text);
        if (!rows) {
            throw std::runtime_error(std::string(name) + ": the table text is not a list of rows");
        }
        m_rows.clear();
        m_index.clear();
        for (Row& row : *rows) {
            auto [it, added] = m_index.emplace(row.id, m_rows.size());
            if (added) {
                m_rows.push_back(std::move(row));
            } else {
                m_rows[it->second] = std::move(row);
            }
        }
    }

    /// The row, or nothing after the engine error line "<name> id:" + id + "  不存在".
    const Row* Get(std::string_view id, std::string_view name) const {
        auto it = m_index.find(std::string(id));
        if (it == m_index.end()) {
            engine::Console::LogError(std::string(name) + " id:" + std::string(id) + "  不存在");
            return nullptr;
        }
        return &m_rows[it->second];
    }

    std::vector<Row> GetAll() const { return m_rows; }
    void Clear() {
        m_rows.clear();
        m_index.clear();
    }

private:
    std::vector<Row> m_rows;
    std::unordered_map<std::string, std::size_t> m_index;
};

/// The loading routine of a table: request its resource, wait for it, then fill the table.
/// Throws when the resource is missing or is not a list of rows.
template <typename Row>
engine::Routine InitTable(TableStore<Row>& store, std::string resource, std::string name) {
    std::shared_ptr<engine::ResourceRequest> request = LoadTextAsync(resource);
    co_yield request;
    const auto* text = std::any_cast<std::string>(&request->asset);
    if (text == nullptr) {
        throw std::runtime_error(name + ": no text resource " + resource);
    }
    store.Fill(*text, name);
}

} // namespace game::Table::detail
