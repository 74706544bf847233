#include "engine/media/SkeletonAnimation.h"

#include "engine/core/Time.h"

#include <vector>

namespace engine {

void SkeletonAnimation::Update() {
    std::vector<int> ended;
    for (auto& [track, entry] : m_tracks) {
        if (entry.loop || entry.completed) {
            continue;
        }
        entry.time += Time::deltaTime();
        if (entry.time >= Duration(entry.name)) {
            entry.completed = true;
            ended.push_back(track);
        }
    }
    // Handlers may set new entries: each one is looked up again and called on a copy.
    for (int track : ended) {
        auto found = m_tracks.find(track);
        if (found == m_tracks.end() || !found->second.completed || !found->second.Complete) {
            continue;
        }
        auto handler = found->second.Complete;
        handler(found->second);
    }
}

} // namespace engine
