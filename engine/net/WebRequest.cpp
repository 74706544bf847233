#include "engine/net/WebRequest.h"

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"

#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
WebRequest::Handler& TheHandler() {
    static ProcessState<WebRequest::Handler> handler{"engine::WebRequest::handler"};
    return *handler;
}

void Answer(WebRequestOperation& operation) {
    std::optional<Bytes> content;
    WebRequest::Handler handler;
    {
        std::lock_guard lock(g_mutex);
        // Copied under the lock and called outside it, so a handler may call SetHandler without
        // deadlock.
        handler = TheHandler();
    }
    if (handler) {
        content = handler(operation.url);
    }
    if (!content && operation.url.starts_with("file://")) {
        content = FileSystem::Default().ReadAll(operation.url.substr(7));
    }
    if (content) {
        operation.bytes = std::move(*content);
    } else {
        operation.error = handler || operation.url.starts_with("file://") ? "HTTP/1.1 404 Not Found"
                                                                          : "Cannot resolve destination host";
    }
    operation.SetDone();
}
} // namespace

std::shared_ptr<WebRequestOperation> WebRequest::Get(std::string url) {
    auto operation = std::make_shared<WebRequestOperation>();
    operation->url = std::move(url);
    if (!Engine::HasCurrent()) {
        Answer(*operation);
        return operation;
    }
    // The captured pointer keeps the operation alive even if the caller drops it.
    Engine::Current().MainQueue().Post([operation] { Answer(*operation); });
    return operation;
}

void WebRequest::SetHandler(Handler handler) {
    std::lock_guard lock(g_mutex);
    TheHandler() = std::move(handler);
}

} // namespace engine
