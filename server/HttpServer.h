#pragma once
// The HTTP/1.1 shell around Server::handle: POST /ws/<method> for every method, GET /ws/<method>
// for the two read-only lists; any other verb, path, a malformed or over-size request gets an
// envelope with success "0" as well. One line per request goes to the log (standard error).
//
// The shell reads requests itself rather than through a general-purpose HTTP library, because
// what a hostile client can cost it is decided while reading: a deadline for the whole head and
// the whole body (a per-read time-out lets a client that drips one byte now and then hold a
// connection for ever), the body limit however the body is sent, and a stop that does not wait
// for any client.

#include "Server.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace nemora {

// What one connection may cost the server. The defaults suit the client on a local network;
// tests shorten the deadlines.
struct HttpLimits {
    size_t maxBody = 1024 * 1024;
    // Request line and headers together.
    size_t maxHead = 16 * 1024;
    // Wait for the first byte of a connection's next request (the client's kept-alive connections).
    std::chrono::milliseconds idle{5000};
    // From a request's first byte to the end of its headers.
    std::chrono::milliseconds head{5000};
    // From the end of the headers to the end of the body (1 MiB needs well under this on any link
    // the client is used on).
    std::chrono::milliseconds body{10000};
    // A reply the client stops reading is dropped after this long without progress.
    std::chrono::milliseconds stalledWrite{10000};
    // Connections served at once; further ones wait in the listen queue.
    size_t maxConnections = 256;
};

class HttpServer {
public:
    // Bodies above this many bytes are refused, however they are sent.
    static constexpr size_t kMaxBody = 1024 * 1024;
    // Connections the kernel completes before the server accepts them. The old default of 5
    // dropped the handshakes of a burst of new connections, which clients then retried after 1 s.
    static constexpr int kListenBacklog = 1024;

    explicit HttpServer(Server& server, HttpLimits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds host:port (port 0 picks a free one). Returns the port, or -1 when binding failed.
    int bind(const std::string& host, int port);
    // The numeric address the server is bound to (empty before bind()).
    std::string boundAddress() const { return m_boundAddress; }
    // Serves until stop(); returns false when the socket failed.
    bool run();
    // Safe from any thread. run() returns promptly: reads and writes in progress are abandoned,
    // and only a handler already running is waited for.
    void stop();
    // Whether the one log line per request is written (tests switch it off).
    void setLogging(bool on);
    // Where log lines go (one call per line, without its newline); standard error by default.
    void setLogSink(std::function<void(const std::string&)> sink);

private:
    struct Worker;
    void serve(int fd);
    void reap(bool all);
    void log(const std::string& verb, const std::string& what, const char* outcome, double ms,
             const std::string& message) const;

    Server& m_server;
    const HttpLimits m_limits;
    int m_listen = -1;
    int m_wake = -1;   // readable once stop() was called; every wait of every connection watches it
    std::atomic<bool> m_stopping{false};
    std::string m_boundAddress;
    std::list<Worker> m_workers;   // touched by run()'s thread only
    std::function<void(const std::string&)> m_sink;
};

// Whether a numeric address reaches this machine only (127.0.0.0/8, ::1, and IPv4 loopback
// mapped into IPv6). The server warns when it listens anywhere else, since after login the
// protocol carries no credential.
bool isLoopbackAddress(const std::string& numericAddress);

// A text made safe for one log line: control characters (a newline above all, which would let a
// request value forge a line of its own) and backslashes are written as escapes; other UTF-8
// passes unchanged.
std::string escapeForLog(const std::string& text);

}  // namespace nemora
