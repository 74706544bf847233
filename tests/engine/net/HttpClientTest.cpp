/*
 * Runs HttpClient::Get against servers on the local machine and checks what counts as success: a
 * trusted certificate for the right host, an allowed address, a good status and a whole body
 * within the size cap. Failures come back in the response, through ok, status and error, and the
 * tests look at these fields. LoopbackServer counts requests, which shows whether a refused or
 * redirected call went any further, and a Gate holds back answers for the timeout and abort cases.
 */
#include "engine/net/HttpClient.h"

#include "../../mediation/engine/LoopbackServer.h"

#include <gtest/gtest.h>

#include <thread>

using engine::HttpClient;
using engine::HttpOptions;

namespace {
// Makes the client accept certificates issued by the test authority; without this option the same
// server certificate is refused, as the next test but one line of setup shows.
HttpOptions TrustingTestAuthority() {
    HttpOptions options;
    options.caFile = TlsFixture("ca.pem");
    return options;
}
} // namespace

TEST(HttpClient, HttpsWithATrustedCertificateForTheHost) {
    LoopbackServer server("server");
    server.Route("/a", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hello", "text/plain");
    });
    server.Start();
    auto response = HttpClient::Get(server.BaseAddress() + "/a", TrustingTestAuthority());
    EXPECT_TRUE(response.ok) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "hello");
}

TEST(HttpClient, RefusesUntrustedCertificatesAndWrongHostNames) {
    LoopbackServer untrusted("server");
    untrusted.Route(
        "/a", [](const httplib::Request&, httplib::Response& response) { response.set_content("x", "text/plain"); });
    untrusted.Start();
    auto response = HttpClient::Get(untrusted.BaseAddress() + "/a"); // the system store only
    EXPECT_FALSE(response.ok);
    EXPECT_TRUE(response.body.empty());
    EXPECT_FALSE(response.error.empty());

    // The authority is trusted this time, so only the host name can be the cause. Zero requests
    // means the connection was given up before the request was sent.
    LoopbackServer wrongHost("wronghost");
    wrongHost.Route(
        "/a", [](const httplib::Request&, httplib::Response& response) { response.set_content("x", "text/plain"); });
    wrongHost.Start();
    response = HttpClient::Get(wrongHost.BaseAddress() + "/a", TrustingTestAuthority());
    EXPECT_FALSE(response.ok);
    EXPECT_EQ(wrongHost.Requests(), 0);
}

TEST(HttpClient, PlainHttpOnlyToTheLoopbackAddress) {
    auto response = HttpClient::Get("http://example.invalid/a");
    EXPECT_FALSE(response.ok);
    // The .invalid domain never resolves, so a failure alone would prove little; the word
    // "refused" shows that the address rule stopped the call, not the name lookup.
    EXPECT_NE(response.error.find("refused"), std::string::npos);
    // The host is the loopback address here, so it is the scheme that must be turned down.
    EXPECT_FALSE(HttpClient::Get("ftp://127.0.0.1/a").ok);
    EXPECT_FALSE(HttpClient::Get("not an address").ok);
}

TEST(HttpClient, StatusErrorsRedirectsAndTheBodyCap) {
    LoopbackServer server;
    server.Route("/missing", [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    server.Route("/moved", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/big"); });
    server.Route("/big", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(2000, 'x'), "text/plain");
    });
    server.Start();

    auto missing = HttpClient::Get(server.BaseAddress() + "/missing");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);

    auto moved = HttpClient::Get(server.BaseAddress() + "/moved");
    EXPECT_FALSE(moved.ok);
    EXPECT_EQ(moved.status, 302);
    // One request for /missing and one for /moved; following the redirect to /big would have made
    // it three.
    EXPECT_EQ(server.Requests(), 2); // the redirect was not followed

    HttpOptions capped;
    // The body has 2000 bytes: a cap of 1000 fails and hands over no partial body, while a cap of
    // exactly 2000 passes, so the limit is inclusive.
    capped.maxBodyBytes = 1000;
    auto big = HttpClient::Get(server.BaseAddress() + "/big", capped);
    EXPECT_FALSE(big.ok);
    EXPECT_TRUE(big.body.empty());
    capped.maxBodyBytes = 2000;
    EXPECT_TRUE(HttpClient::Get(server.BaseAddress() + "/big", capped).ok);
}

TEST(HttpClient, ABodyCutShortFails) {
    // Announces 100 bytes but sends only the 10 of {"status": so the 200 status must not be enough
    // for success, and the fragment must not reach the caller.
    RawServer server("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nContent-Type: application/json\r\n\r\n{\"status\":");
    auto response = HttpClient::Get(server.BaseAddress() + "/Api/getConfigList");
    EXPECT_FALSE(response.ok);
    EXPECT_TRUE(response.body.empty());
}

TEST(HttpClient, TimeOutAndAbort) {
    LoopbackServer server;
    Gate gate;
    server.Route("/slow", [&](const httplib::Request&, httplib::Response& response) {
        // Holds every answer until the gate opens at the end, so neither call below can finish by
        // being served.
        gate.Wait();
        response.set_content("late", "text/plain");
    });
    server.Start();

    HttpOptions quick;
    quick.timeoutMs = 200;
    auto timedOut = HttpClient::Get(server.BaseAddress() + "/slow", quick);
    EXPECT_FALSE(timedOut.ok);

    std::atomic<bool> abort{false};
    std::thread aborter([&] {
        // The timed-out call was the first request, so waiting for the second sets the flag only
        // once the call to be aborted has reached the server.
        server.WaitForRequests(2);
        abort.store(true);
    });
    auto aborted = HttpClient::Get(server.BaseAddress() + "/slow", {}, &abort);
    aborter.join();
    EXPECT_FALSE(aborted.ok);
    EXPECT_EQ(aborted.error, "aborted");
    // Releases the handlers still waiting, which would otherwise never return.
    gate.Open();
}

TEST(HttpClient, EscapesQueryValues) {
    EXPECT_EQ(HttpClient::EscapeQueryValue("aZ09-._~"), "aZ09-._~");
    // A space becomes %20 rather than a plus sign, and & and = are escaped so that a value cannot
    // start a new parameter.
    EXPECT_EQ(HttpClient::EscapeQueryValue("Pixel 7&x=1"), "Pixel%207%26x%3D1");
    // Escaping works on UTF-8 bytes, so é, which is C3 A9, gives two escapes.
    EXPECT_EQ(HttpClient::EscapeQueryValue("é/?#"), "%C3%A9%2F%3F%23");
}
