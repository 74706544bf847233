/*
 * Keeps unique ids in insertion order and adds a lookup index once there are more than
 * IndexThreshold of them; at or below that size the index stays empty.
 */
#include "game/field/CellList.h"

#include <algorithm>

namespace game {

bool CellSet::Contains(int id) const {
    if (m_ids.size() > IndexThreshold) {
        return m_index.contains(id);
    }
    return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
}

bool CellSet::Add(int id) {
    if (Contains(id)) {
        return false;
    }
    m_ids.push_back(id);
    if (m_ids.size() > IndexThreshold) {
        // An empty index means the threshold was crossed just now, so the earlier ids go in too.
        if (m_index.empty()) {
            m_index.insert(m_ids.begin(), m_ids.end());
        } else {
            m_index.insert(id);
        }
    }
    return true;
}

bool CellSet::Remove(int id) {
    if (m_ids.size() > IndexThreshold && !m_index.contains(id)) {
        return false;
    }
    auto it = std::find(m_ids.begin(), m_ids.end(), id);
    if (it == m_ids.end()) {
        return false;
    }
    m_ids.erase(it);
    if (m_ids.size() > IndexThreshold) {
        m_index.erase(id);
    } else {
        // Leftover ids would make the next crossing skip the full rebuild.
        m_index.clear();
    }
    return true;
}

void CellSet::Clear() noexcept {
    m_ids.clear();
    m_index.clear();
}

} // namespace game
