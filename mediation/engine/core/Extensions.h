#pragma once

#include <any>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace OrvanMediation::Extensions {

template <typename T, typename Action>
T& Apply(T& item, Action&& action) {
    action(item);
    return item;
}

/// The element with the smallest key; the first of equal keys wins; an empty list gives nothing.
template <typename T, typename KeySelector>
const T* MinBy(const std::vector<T>& list, KeySelector&& keySelector) {
    const T* best = nullptr;
    for (const T& item : list) {
        if (best == nullptr || keySelector(item) < keySelector(*best)) {
            best = &item;
        }
    }
    return best;
}

/// Takes the element at index out of the list while holding the list's lock (recursive, so a
/// caller already holding it may nest).
template <typename T>
T RemoveAndGet(std::vector<T>& list, std::recursive_mutex& listLock, std::size_t index) {
    std::lock_guard lock(listLock);
    T item = std::move(list.at(index));
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return item;
}

/// The value under key when it is present and of type T.
template <typename T>
std::optional<T> TryGetValue(const std::map<std::string, std::any>& map, const std::string& key) {
    auto found = map.find(key);
    if (found == map.end()) {
        return std::nullopt;
    }
    if (const T* value = std::any_cast<T>(&found->second)) {
        return *value;
    }
    return std::nullopt;
}

} // namespace OrvanMediation::Extensions
