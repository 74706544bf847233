#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/io/Files.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A GET whose routine can wait on it: done with `bytes`, or with `error` set.
class WebRequestOperation final : public AsyncOperation {
public:
    std::string url;
    Bytes bytes;
    std::string error; ///< empty on success
};

/// Downloads by address. There is no network here: "file://" addresses read the local file, and
/// anything else is answered by the handler tests install (none: "cannot resolve host"). The answer
/// arrives on the next drain of the main queue, as a real download finishes in a later frame.
class WebRequest {
public:
    /// The content for an address, or nothing when it does not exist.
    using Handler = std::function<std::optional<Bytes>(std::string_view url)>;

    static std::shared_ptr<WebRequestOperation> Get(std::string url);
    static void SetHandler(Handler handler);
};

} // namespace engine
