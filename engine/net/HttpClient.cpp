/*
 * Performs one blocking GET per call on a libcurl handle of its own, so calls share only the
 * one-time library set-up. The address is checked before any handle is made. During the transfer
 * two callbacks work on one Transfer: one collects the body under its cap, the other watches the
 * abort flag. Failures come back in the response's error text, with the body left empty.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace engine {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* abort = nullptr;
};

// The size is tested before appending, so the body never passes the cap, though it may reach it:
// with a cap of 10 and 8 bytes held, 2 more fit and 3 end the transfer.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// A nonzero result makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which Get reports as
// "aborted".
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    return transfer->abort != nullptr && transfer->abort->load() ? 1 : 0;
}

/// Scheme and host of the address; false when it does not parse.
bool SchemeAndHost(const std::string& url, std::string& scheme, std::string& host) {
    // With no flags set, libcurl neither guesses nor defaults a scheme, so an address without one
    // fails here. Each part it returns is allocated by libcurl and must go back through curl_free.
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return false;
    }
    char* part = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &part, 0) != CURLUE_OK) {
        return false;
    }
    scheme = part;
    curl_free(part);
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &part, 0) != CURLUE_OK) {
        return false;
    }
    host = part;
    curl_free(part);
    return true;
}

} // namespace

HttpResponse HttpClient::Get(const std::string& url, const HttpOptions& options, const std::atomic<bool>* abort) {
    GlobalInit();
    HttpResponse response;
    std::string scheme;
    std::string host;
    if (!SchemeAndHost(url, scheme, host)) {
        response.error = "malformed address";
        return response;
    }
    // The host is compared as text, so plain http to "localhost" is refused too.
    bool loopbackHttp = scheme == "http" && host == "127.0.0.1";
    if (scheme != "https" && !loopbackHttp) {
        response.error = "refused: only https (plain http to 127.0.0.1 only)";
        return response;
    }

    // A reserved name that never resolves (the default server addresses use it): no lookup, which
    // a resolver may leave waiting for seconds.
    std::string lowered = host;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The dot matters: "api.invalid" is caught, "notinvalid" is not.
    if (lowered == "invalid" || lowered.ends_with(".invalid")) {
        response.error = "Could not resolve host: " + host;
        return response;
    }

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        response.error = "could not start a transfer";
        return response;
    }
    // libcurl holds plain pointers to this and to errorText, so both must stay in place while the
    // transfer runs.
    Transfer transfer;
    transfer.maxBytes = options.maxBodyBytes;
    transfer.abort = abort;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, loopbackHttp ? "http" : "https");
    // A redirect therefore ends as an error such as "HTTP status 302", and the scheme check above
    // cannot be bypassed by a new address.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, options.caFile.c_str());
    }
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, options.timeoutMs);
    // With timeoutMs at 5000 and the default connect limit of 10000, connecting gets 5000.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::min(options.connectTimeoutMs, options.timeoutMs));
    // Keeps libcurl from using signals for timeouts, which are unsuitable when several threads run
    // transfers.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROXY, ""); // never through a proxy from the environment
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    // libcurl calls the progress function only when this is 0; without it the abort flag would go
    // unread.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    CURLcode code = curl_easy_perform(c);
    // Read before the result is checked, so a transfer that breaks off after the headers still
    // reports its status.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    if (code != CURLE_OK) {
        // An oversized body surfaces as a plain write error, so the flag is tested first to give
        // the real reason.
        if (transfer.tooLarge) {
            response.error = "response body larger than " + std::to_string(options.maxBodyBytes) + " bytes";
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            response.error = "aborted";
        } else {
            response.error = errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
        }
        return response;
    }
    if (response.status < 200 || response.status >= 300) {
        response.error = "HTTP status " + std::to_string(response.status);
        return response;
    }
    response.ok = true;
    response.body = std::move(transfer.body);
    return response;
}

std::string HttpClient::EscapeQueryValue(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned bytes keep both hex indexes within 0..15. A space becomes %20, and the UTF-8 bytes
    // C3 A9 become %C3%A9.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

} // namespace engine
