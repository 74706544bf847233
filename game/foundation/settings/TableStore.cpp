/*
 * Wraps an immediate text load in a request that is already complete.
 */
#include "game/foundation/settings/TableStore.h"

#include "engine/io/Resources.h"

namespace game::Table::detail {

std::shared_ptr<engine::ResourceRequest> LoadTextAsync(std::string_view path) {
    auto request = std::make_shared<engine::ResourceRequest>();
    if (auto text = engine::Resources::LoadText(path)) {
        request->Complete(std::move(*text));
    } else {
        // An empty asset fails InitTable's cast to std::string, which is how a missing resource
        // raises its error there.
        request->Complete({});
    }
    return request;
}

} // namespace game::Table::detail
