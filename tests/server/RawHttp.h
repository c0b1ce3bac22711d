#pragma once
// A loopback client that writes bytes exactly as given, for requests no HTTP library would send
// (broken framing, dripping, bodies that never end). Every read waits at most `timeoutMs`.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace nemora::test {

class RawHttp {
public:
    struct Reply {
        int status = 0;   // 0: no complete reply before the time-out or the end of the connection
        std::string body;
    };

    explicit RawHttp(int port, int timeoutMs = 3000) : m_timeoutMs(timeoutMs)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawHttp()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawHttp(const RawHttp&) = delete;
    RawHttp& operator=(const RawHttp&) = delete;

    bool connected() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    // False once the server no longer takes bytes.
    bool send(const std::string& bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // Whether a byte (or the end of the connection) is waiting to be read.
    bool readable() const
    {
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

    // One reply, framed by its Content-Length.
    Reply reply()
    {
        Reply reply;
        size_t headEnd;
        while ((headEnd = m_in.find("\r\n\r\n")) == std::string::npos)
            if (!more())
                return reply;
        const std::string head = m_in.substr(0, headEnd);
        size_t length = 0;
        const auto at = head.find("Content-Length: ");
        if (at != std::string::npos)
            length = std::strtoul(head.c_str() + at + 16, nullptr, 10);
        while (m_in.size() < headEnd + 4 + length)
            if (!more())
                return reply;
        if (head.rfind("HTTP/1.1 ", 0) == 0)
            reply.status = std::atoi(head.c_str() + 9);
        reply.body = m_in.substr(headEnd + 4, length);
        m_in.erase(0, headEnd + 4 + length);
        return reply;
    }

    // Whether the server ends the connection (rather than the wait timing out).
    bool closedByServer()
    {
        while (more()) {
        }
        return m_closed;
    }

private:
    bool more()
    {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, m_timeoutMs) <= 0)
            return false;
        char buffer[65536];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            m_closed = true;
            return false;
        }
        m_in.append(buffer, static_cast<size_t>(n));
        return true;
    }

    int m_fd = -1;
    int m_timeoutMs;
    bool m_closed = false;
    std::string m_in;
};

}  // namespace nemora::test
