#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Limits and trust of one request.
struct HttpOptions {
    long timeoutMs = 30000;        ///< the whole exchange
    long connectTimeoutMs = 10000; ///< at most timeoutMs
    std::size_t maxBodyBytes = 4u << 20;
    /// Extra certificate authorities to trust (PEM file), for tests with their own authority.
    /// Production leaves it empty: the system's store only.
    std::string caFile;
};

struct HttpResponse {
    bool ok = false;   ///< a 2xx answer whose whole body arrived within the limits
    long status = 0;   ///< 0 when no answer came
    std::string body;  ///< bytes as received
    std::string error; ///< why it failed; empty when ok
};

/// HTTPS GET over libcurl. Certificates and host names are always checked, redirects are not followed,
/// the body is capped; plain http is refused except to 127.0.0.1 (loopback test servers). Blocking:
/// call it from a worker. Any thread.
class HttpClient {
public:
    /// `abort`, when given, ends the transfer soon after it becomes true.
    static HttpResponse Get(const std::string& url, const HttpOptions& options = {},
                            const std::atomic<bool>* abort = nullptr);
    /// Percent-encodes UTF-8 text for a URI query value: unreserved characters (A-Z a-z 0-9 - . _ ~)
    /// stay, every other byte becomes %XX.
    static std::string EscapeQueryValue(std::string_view text);
};

} // namespace engine
