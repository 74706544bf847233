#pragma once

// Loopback servers the tests start and stop: an HTTP or HTTPS server on 127.0.0.1 answering one route,
// and a raw socket server that writes a fixed reply (for bodies cut short).

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#ifndef BUBBLE_TEST_FIXTURES
#define BUBBLE_TEST_FIXTURES "tests/fixtures"
#endif

inline std::string TlsFixture(const char* name) { return std::string(BUBBLE_TEST_FIXTURES) + "/mediation/tls/" + name; }

/// A gate a handler waits on until the test opens it (no sleeps: the test decides when).
class Gate {
public:
    void Open() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }
    void Wait() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    /// Plain HTTP.
    LoopbackServer() : m_server(std::make_unique<httplib::Server>()) {}
    /// HTTPS with the fixture certificate `certName` ("server" or "wronghost").
    explicit LoopbackServer(const char* certName)
        : m_server(std::make_unique<httplib::SSLServer>(TlsFixture((std::string(certName) + ".pem").c_str()).c_str(),
                                                        TlsFixture((std::string(certName) + ".key").c_str()).c_str())),
          m_tls(true) {}
    ~LoopbackServer() { Stop(); }

    void Route(const std::string& path, Handler handler) {
        m_server->Get(path, [this, handler](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(m_mutex);
                m_lastTarget = request.target;
                ++m_requests;
            }
            m_arrived.notify_all();
            handler(request, response);
        });
    }
    void Start() {
        m_port = m_server->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        // stop() before the accept loop runs would be lost and the join would hang.
        while (!m_server->is_running()) {
            std::this_thread::yield();
        }
    }
    void Stop() {
        if (m_thread.joinable()) {
            m_server->stop();
            m_thread.join();
        }
    }
    int Port() const { return m_port; }
    std::string BaseAddress() const {
        return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port);
    }
    std::string LastTarget() {
        std::lock_guard lock(m_mutex);
        return m_lastTarget;
    }
    int Requests() {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    /// Blocks until `count` requests have reached a handler.
    void WaitForRequests(int count) {
        std::unique_lock lock(m_mutex);
        m_arrived.wait(lock, [&] { return m_requests >= count; });
    }

private:
    std::unique_ptr<httplib::Server> m_server;
    bool m_tls = false;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::string m_lastTarget;
    int m_requests = 0;
};

/// Accepts one connection, reads the request head and writes `reply` as given, then closes.
class RawServer {
public:
    explicit RawServer(std::string reply) : m_reply(std::move(reply)) {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_socket, 1);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            std::string head;
            char buffer[1024];
            while (head.find("\r\n\r\n") == std::string::npos) {
                ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    break;
                }
                head.append(buffer, static_cast<std::size_t>(got));
            }
            ::send(client, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
        });
    }
    ~RawServer() {
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }
    std::string BaseAddress() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    std::string m_reply;
    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
};
