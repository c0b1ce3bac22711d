/*
 * Serves HTTP/1.0 and 1.1 on one listening socket, with one thread per accepted connection up to
 * maxConnections. run() polls the listening socket and an eventfd that stop() writes; the same
 * eventfd wakes every ClientSocket wait, so one stop ends the accept loop and all connections.
 * Each worker's serve() reads requests through a RequestReader over a ClientSocket buffer, passes
 * those under /ws/ to Server::handle and writes the envelope back as JSON with a Content-Length.
 * Framing errors get 400, 408 or 413, then a short drain and close. reap() joins finished workers
 * on every turn of run().
 */
#include "HttpServer.h"

#include "ServerTexts.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace nemora {

namespace {

using Clock = std::chrono::steady_clock;

// Keeps stderr lines from concurrent worker threads whole; it is not taken when a sink is set.
std::mutex g_logMutex;

// Replies at least this large leave freed memory worth handing back to the system: the
// allocator otherwise keeps the peak of a burst of list replies for the life of the process.
constexpr size_t kTrimAfterReply = 1024 * 1024;
// How long a refused connection is drained before it is closed, so that the client reads the
// refusal instead of a reset caused by the body it is still sending.
constexpr auto kLinger = std::chrono::milliseconds(1000);

// Any status not listed gets the text "Error", so 500 goes out as "HTTP/1.1 500 Error".
const char* reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    default: return "Error";
    }
}

// ASCII only: bytes outside A..Z, UTF-8 included, pass unchanged.
std::string lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Strips spaces and tabs only; a value of nothing but blanks gives an empty string.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The token characters of HTTP, used to check request verbs and header names.
bool isTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// Whether a comma-separated header value lists `token` (case-insensitively).
bool listsToken(const std::string& value, const char* token)
{
    // start may equal the size, so a trailing comma yields a last empty item; with no comma left,
    // substr takes the rest. parseHead passes values joined with a leading comma, so ",Keep-Alive,
    // x" gives the items "", "keep-alive" and "x".
    size_t start = 0;
    while (start <= value.size()) {
        const size_t comma = value.find(',', start);
        const std::string item = lower(trimmed(value.substr(start, comma - start)));
        if (item == token)
            return true;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return false;
}

// Percent-decodes a path into out, so "/ws%2Fa" becomes "/ws/a". A '%' without two hex digits
// after it fails the whole path, and '+' is left as it is.
bool decodePath(const std::string& raw, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%') {
            out += raw[i];
            continue;
        }
        // Both raw[i+1] and raw[i+2] must exist: in "%4", i + 2 equals the size, so decoding
        // fails.
        if (i + 2 >= raw.size() || !std::isxdigit(static_cast<unsigned char>(raw[i + 1]))
            || !std::isxdigit(static_cast<unsigned char>(raw[i + 2])))
            return false;
        out += static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return true;
}

// keepAlive starts true and is overwritten by parseHead from the version and the Connection
// header.
struct HttpRequest {
    std::string verb;
    std::string target;
    bool http10 = false;
    bool keepAlive = true;
    std::string body;
};

// Closed ends the connection without a reply; serve() answers Malformed, TooLarge and TimedOut
// with 400, 413 and 408.
enum class ReadResult { Ok, Closed, Malformed, TooLarge, TimedOut };

// One client connection: buffered reads and whole writes, each waiting no longer than its
// deadline and never past stop().
class ClientSocket {
public:
    // Owns neither descriptor: the worker thread in run() closes fd after serve() returns, and the
    // wake eventfd belongs to HttpServer.
    ClientSocket(int fd, int wake) : m_fd(fd), m_wake(wake) {}

    // Closed stands for end of stream and for socket or poll errors alike.
    enum class Wait { Ready, TimedOut, Stopped, Closed };

    // Appends whatever arrives before `deadline` to the buffer.
    Wait fill(Clock::time_point deadline)
    {
        // Returns after the first recv that yields data, at most 16384 bytes, so callers loop
        // until the buffer holds what they need. EAGAIN or EINTR after a wakeup just waits again.
        for (;;) {
            const Wait waited = wait(POLLIN, deadline);
            if (waited != Wait::Ready)
                return waited;
            char chunk[16384];
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0) {
                m_in.append(chunk, static_cast<size_t>(n));
                return Wait::Ready;
            }
            if (n == 0)
                return Wait::Closed;
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return Wait::Closed;
        }
    }

    // Sends head and body in one go (TCP_NODELAY is set, so nothing waits on the client's
    // delayed acknowledgement). False when the client stopped reading or the server stops.
    bool send(const std::string& head, const std::string& body, std::chrono::milliseconds stall)
    {
        // stall bounds each wait for writability, not the whole send, so a client that keeps
        // taking bytes is never cut off.
        size_t sent = 0;
        const size_t total = head.size() + body.size();
        while (sent < total) {
            iovec parts[2];
            int count = 0;
            // While head bytes remain, the rest of the head and the whole body go out together.
            // With a 100-byte head and a 1000-byte body, after 150 bytes only the body from offset
            // 50 is left, 950 bytes.
            if (sent < head.size()) {
                parts[count++] = {const_cast<char*>(head.data() + sent), head.size() - sent};
                parts[count++] = {const_cast<char*>(body.data()), body.size()};
            } else {
                parts[count++] = {const_cast<char*>(body.data() + (sent - head.size())), total - sent};
            }
            msghdr message{};
            message.msg_iov = parts;
            message.msg_iovlen = static_cast<size_t>(count);
            // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; the error comes back as a
            // return value instead.
            const ssize_t n = ::sendmsg(m_fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sent += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return false;
            if (wait(POLLOUT, Clock::now() + stall) != Wait::Ready)
                return false;
        }
        return true;
    }

    // After a refusal: stop sending, then read and drop what the client still sends for a moment.
    void linger()
    {
        ::shutdown(m_fd, SHUT_WR);
        // shutdown(SHUT_WR) has already ended the reply stream. The deadline is fixed once, so
        // draining lasts at most kLinger in all and ends earlier when the client closes or the
        // server stops.
        const auto until = Clock::now() + kLinger;
        while (fill(until) == Wait::Ready)
            m_in.clear();
    }

    // Shared with RequestReader: bytes past the current request stay here and start the next one
    // on a kept-alive connection.
    std::string m_in;

private:
    Wait wait(short events, Clock::time_point deadline)
    {
        for (;;) {
            // The remaining time is truncated to whole milliseconds, so a deadline less than 1 ms
            // away already counts as timed out. poll waits at most 60 s per call, and the loop
            // then recomputes.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return Wait::TimedOut;
            pollfd fds[2] = {{m_fd, events, 0}, {m_wake, POLLIN, 0}};
            const int ready = ::poll(fds, 2, static_cast<int>(std::min<long long>(left, 60'000)));
            if (ready < 0 && errno != EINTR)
                return Wait::Closed;
            if (ready <= 0)
                continue;
            // The wake descriptor is checked first, so a stop wins even when the client's data is
            // ready too.
            if (fds[1].revents & POLLIN)
                return Wait::Stopped;
            // POLLHUP and POLLERR count as ready, so the following recv or sendmsg reports the
            // close or error.
            if (fds[0].revents & (events | POLLHUP | POLLERR))
                return Wait::Ready;
        }
    }

    int m_fd;
    int m_wake;
};

// Reads one request: the head within its deadline and size, then the body (by length or in
// chunks) within its deadline and the body limit.
class RequestReader {
public:
    // Keeps references, so the socket and the limits must outlive the reader, as they do in
    // serve(), which declares both first.
    RequestReader(ClientSocket& connection, const HttpLimits& limits) : m_conn(connection), m_limits(limits) {}

    // Three deadlines apply in turn. idle waits for the first byte of a request, head starts once
    // bytes are buffered, and body starts after the head is parsed and covers the whole body. A
    // quiet end at idle gives Closed, not an error reply.
    ReadResult read(HttpRequest& request)
    {
        std::string& in = m_conn.m_in;
        if (in.empty()) {
            if (m_conn.fill(Clock::now() + m_limits.idle) != ClientSocket::Wait::Ready)
                return ReadResult::Closed;
        }
        const auto headDeadline = Clock::now() + m_limits.head;
        size_t headEnd = std::string::npos;
        for (;;) {
            // Empty lines ahead of a request line are allowed (some clients end a body with one).
            while (!in.empty() && (in[0] == '\r' || in[0] == '\n'))
                in.erase(0, 1);
            headEnd = endOfHead(in);
            if (headEnd != std::string::npos)
                break;
            // Checked only while no head end is found, so a client sending an endless head is cut
            // off after maxHead bytes.
            if (in.size() > m_limits.maxHead)
                return ReadResult::Malformed;
            const auto waited = m_conn.fill(headDeadline);
            if (waited == ClientSocket::Wait::TimedOut)
                return in.empty() ? ReadResult::Closed : ReadResult::TimedOut;
            if (waited != ClientSocket::Wait::Ready)
                return ReadResult::Closed;
        }
        // A complete head that is still over the limit, which can happen when it arrived in one
        // large read.
        if (headEnd > m_limits.maxHead)
            return ReadResult::Malformed;
        const std::string head = in.substr(0, headEnd);
        in.erase(0, headEnd);

        std::string contentLength;
        bool chunked = false;
        bool expectContinue = false;
        if (!parseHead(head, request, contentLength, chunked, expectContinue))
            return ReadResult::Malformed;

        size_t length = 0;
        if (!contentLength.empty()) {
            // parseHead has stripped leading zeros, so this is the real digit count. Refusing more
            // than 18 digits before stoull keeps it from overflowing, since 18 digits stay below
            // 10^18.
            if (contentLength.size() > 18)
                return ReadResult::TooLarge;
            length = static_cast<size_t>(std::stoull(contentLength));
            if (length > m_limits.maxBody)
                return ReadResult::TooLarge;
        }
        // 100 Continue is sent only when a body is expected, so a client that announced
        // Content-Length: 0 is not told to go on.
        if (expectContinue && (chunked || length > 0)) {
            static const std::string goOn = "HTTP/1.1 100 Continue\r\n\r\n";
            if (!m_conn.send(goOn, std::string(), m_limits.stalledWrite))
                return ReadResult::Closed;
        }
        m_bodyDeadline = Clock::now() + m_limits.body;
        if (chunked)
            return readChunked(request.body);
        return take(length, request.body);
    }

private:
    // Returns the offset just past the blank line that ends the head, accepting both LF LF and LF
    // CR LF. For "GET / HTTP/1.1\r\n\r\n" the first LF is at 15 with CR LF after it, so it returns
    // 18, the full length.
    static size_t endOfHead(const std::string& in)
    {
        for (size_t at = in.find('\n'); at != std::string::npos; at = in.find('\n', at + 1)) {
            if (at + 1 < in.size() && in[at + 1] == '\n')
                return at + 2;
            if (at + 2 < in.size() && in[at + 1] == '\r' && in[at + 2] == '\n')
                return at + 3;
        }
        return std::string::npos;
    }

    // Splits lines on LF, drops a trailing CR and skips empty lines. Returns false for anything
    // outside strict HTTP/1.0 or 1.1 framing, which read() turns into Malformed.
    static bool parseHead(const std::string& head, HttpRequest& request, std::string& contentLength, bool& chunked,
                          bool& expectContinue)
    {
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < head.size()) {
            size_t end = head.find('\n', start);
            if (end == std::string::npos)
                end = head.size();
            std::string line = head.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty())
                lines.push_back(std::move(line));
            start = end + 1;
        }
        if (lines.empty())
            return false;

        // Request line: VERB SP target SP HTTP/1.x, nothing more or less.
        const std::string& first = lines.front();
        const size_t sp1 = first.find(' ');
        const size_t sp2 = sp1 == std::string::npos ? sp1 : first.find(' ', sp1 + 1);
        // Exactly two spaces are allowed. In "GET  / HTTP/1.1" with a double space, the second
        // space comes right after the first and a third follows, so the line is refused.
        if (sp2 == std::string::npos || first.find(' ', sp2 + 1) != std::string::npos)
            return false;
        request.verb = first.substr(0, sp1);
        request.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
        const std::string version = first.substr(sp2 + 1);
        // The target must start with '/', which refuses absolute URLs and "*".
        if (request.verb.empty() || request.target.empty() || request.target[0] != '/')
            return false;
        for (char c : request.verb)
            if (!isTokenChar(c))
                return false;
        // Control bytes, space and DEL are refused in the target; bytes of 0x80 and above pass.
        for (unsigned char c : request.target)
            if (c <= 0x20 || c == 0x7f)
                return false;
        if (version == "HTTP/1.0")
            request.http10 = true;
        else if (version != "HTTP/1.1")
            return false;

        std::string connection;
        bool hasLength = false;
        bool hasEncoding = false;
        for (size_t i = 1; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const size_t colon = line.find(':');
            if (colon == std::string::npos || colon == 0)
                return false;   // also a folded continuation line, which starts with a blank
            // A space before the colon, as in "Host :", makes the name fail the token check.
            const std::string name = lower(line.substr(0, colon));
            for (char c : name)
                if (!isTokenChar(c))
                    return false;
            const std::string value = trimmed(line.substr(colon + 1));
            for (unsigned char c : value)
                if ((c < 0x20 && c != '\t') || c == 0x7f)
                    return false;
            if (name == "content-length") {
                if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos)
                    return false;
                // Leading zeros are stripped before repeats are compared: "007" and "7" agree, and
                // "000" becomes "0". Repeated lengths that differ are refused.
                const std::string digits = value.find_first_not_of('0') == std::string::npos
                                               ? std::string("0")
                                               : value.substr(value.find_first_not_of('0'));
                if (hasLength && digits != contentLength)
                    return false;
                contentLength = digits;
                hasLength = true;
            } else if (name == "transfer-encoding") {
                // Only a single, plain chunked coding is accepted; "gzip, chunked" or a second
                // Transfer-Encoding header is refused.
                if (hasEncoding || lower(value) != "chunked")
                    return false;
                hasEncoding = chunked = true;
            } else if (name == "connection") {
                // Each Connection header is appended with a leading comma; listsToken skips the
                // empty first item this leaves.
                connection += "," + value;
            } else if (name == "expect") {
                // Any Expect other than 100-continue is refused outright.
                if (lower(value) != "100-continue")
                    return false;
                expectContinue = true;
            }
        }
        // Both framings at once is how requests are smuggled past a proxy; neither is trusted.
        if (hasLength && hasEncoding)
            return false;
        // HTTP/1.0 stays open only when keep-alive is listed; HTTP/1.1 stays open unless close is
        // listed.
        request.keepAlive = request.http10 ? listsToken(connection, "keep-alive") : !listsToken(connection, "close");
        return true;
    }

    // Waits until the buffer holds `n` bytes past its start.
    ReadResult need(size_t n)
    {
        // Used by both take() and line(); every wait is against the one body deadline set in
        // read().
        while (m_conn.m_in.size() < n) {
            const auto waited = m_conn.fill(m_bodyDeadline);
            if (waited == ClientSocket::Wait::TimedOut)
                return ReadResult::TimedOut;
            if (waited != ClientSocket::Wait::Ready)
                return ReadResult::Closed;
        }
        return ReadResult::Ok;
    }

    ReadResult take(size_t n, std::string& out)
    {
        const ReadResult got = need(n);
        if (got != ReadResult::Ok)
            return got;
        // Only n bytes are taken; anything the client sent after them stays buffered for the next
        // request.
        out.append(m_conn.m_in, 0, n);
        m_conn.m_in.erase(0, n);
        return ReadResult::Ok;
    }

    // One line of the chunked framing, without its line end.
    ReadResult line(std::string& out)
    {
        // Lines end at LF with an optional CR. A line over 1024 bytes, whether a chunk size or a
        // trailer, is malformed. need(size + 1) waits for at least one more byte.
        static constexpr size_t kMaxLine = 1024;
        size_t at;
        while ((at = m_conn.m_in.find('\n')) == std::string::npos) {
            if (m_conn.m_in.size() > kMaxLine)
                return ReadResult::Malformed;
            const ReadResult got = need(m_conn.m_in.size() + 1);
            if (got != ReadResult::Ok)
                return got;
        }
        if (at > kMaxLine)
            return ReadResult::Malformed;
        out = m_conn.m_in.substr(0, at);
        m_conn.m_in.erase(0, at + 1);
        if (!out.empty() && out.back() == '\r')
            out.pop_back();
        return ReadResult::Ok;
    }

    ReadResult readChunked(std::string& body)
    {
        std::string text;
        for (;;) {
            ReadResult got = line(text);
            if (got != ReadResult::Ok)
                return got;
            // Chunk extensions after ';' are ignored. At most 16 hex digits are allowed so stoull
            // fits 64 bits; "1a;name=v" reads as a 26-byte chunk.
            const std::string size = trimmed(text.substr(0, text.find(';')));
            if (size.empty() || size.size() > 16 || size.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return ReadResult::Malformed;
            const size_t n = static_cast<size_t>(std::stoull(size, nullptr, 16));
            if (n == 0)
                break;
            // Counted before the chunk is read: an announced chunk that would pass the limit is
            // refused as it stands.
            if (n > m_limits.maxBody - body.size())
                return ReadResult::TooLarge;
            // Each accepted chunk keeps body.size() within maxBody, so the subtraction in the
            // limit check never wraps.
            if ((got = take(n, body)) != ReadResult::Ok)
                return got;
            // After the data the line must be empty: only the CR LF that closes the chunk.
            if ((got = line(text)) != ReadResult::Ok)
                return got;
            if (!text.empty())
                return ReadResult::Malformed;
        }
        // Trailer fields, up to the empty line; the server has no use for them.
        size_t trailer = 0;
        // Trailer bytes together may not pass maxHead, and each trailer line needs a colon.
        for (;;) {
            const ReadResult got = line(text);
            if (got != ReadResult::Ok)
                return got;
            if (text.empty())
                return ReadResult::Ok;
            trailer += text.size();
            if (trailer > m_limits.maxHead || text.find(':') == std::string::npos)
                return ReadResult::Malformed;
        }
    }

    ClientSocket& m_conn;
    const HttpLimits& m_limits;
    Clock::time_point m_bodyDeadline;
};

// The Keep-Alive timeout is idle's count divided by 1000 and at least 1: 15000 gives timeout=15,
// 800 gives timeout=1.
std::string responseHead(int status, size_t length, bool keepAlive, const HttpLimits& limits)
{
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n";
    head += "Content-Type: application/json; charset=utf-8\r\n";
    head += "Content-Length: " + std::to_string(length) + "\r\n";
    if (keepAlive) {
        head += "Connection: keep-alive\r\n";
        head += "Keep-Alive: timeout=" + std::to_string(std::max<long long>(1, limits.idle.count() / 1000)) + "\r\n";
    } else {
        head += "Connection: close\r\n";
    }
    head += "\r\n";
    return head;
}

}  // namespace

// A connection's thread, and whether it has finished (so that run() can join it).
struct HttpServer::Worker {
    std::thread thread;
    // The thread holds its own copy of done, so the flag stays valid however the Worker itself is
    // moved or erased.
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
};

HttpServer::HttpServer(Server& server, HttpLimits limits) : m_server(server), m_limits(limits)
{
    // Large reply texts get pages of their own, returned to the system when the text is freed.
    // Left to itself the allocator raises these thresholds after the first large free, and then
    // keeps each worker thread's arena at the size of the largest reply it ever built.
    static std::once_flag tuned;
    // The settings are process-wide, so call_once applies them once however many servers are
    // built.
    std::call_once(tuned, [] {
        ::mallopt(M_MMAP_THRESHOLD, 512 * 1024);
        ::mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    });
    // A failed eventfd leaves m_wake at -1, and run() then returns false at once.
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

// stop() comes first, so workers blocked on their sockets wake and return before reap(true) joins
// them.
HttpServer::~HttpServer()
{
    stop();
    reap(true);
    if (m_listen >= 0)
        ::close(m_listen);
    if (m_wake >= 0)
        ::close(m_wake);
}

// Tries each resolved address until one binds and listens, then returns the port actually bound.
// Port 0 lets the system pick one, read back with getsockname. An empty host binds the wildcard
// address. An earlier listening socket is replaced only after the new one succeeds; any failure
// returns -1.
int HttpServer::bind(const std::string& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0)
            continue;
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, kListenBacklog) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    if (fd < 0)
        return -1;

    sockaddr_storage address{};
    socklen_t size = sizeof address;
    char numeric[NI_MAXHOST] = {};
    char service[NI_MAXSERV] = {};
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0
        || ::getnameinfo(reinterpret_cast<sockaddr*>(&address), size, numeric, sizeof numeric, service, sizeof service,
                         NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
        ::close(fd);
        return -1;
    }
    if (m_listen >= 0)
        ::close(m_listen);
    m_listen = fd;
    m_boundAddress = numeric;
    return std::atoi(service);
}

// Returns false when not bound, when the eventfd failed or when poll fails; otherwise it returns
// true once stop() ends the loop. Polling wakes every 100 ms, so finished workers are joined even
// when no connection arrives.
bool HttpServer::run()
{
    if (m_listen < 0 || m_wake < 0)
        return false;
    bool failed = false;
    while (!m_stopping) {
        reap(false);
        pollfd fds[2] = {{m_wake, POLLIN, 0}, {m_listen, POLLIN, 0}};
        // At the connection cap the listen queue holds newcomers until a connection ends.
        const nfds_t watched = m_workers.size() < m_limits.maxConnections ? 2 : 1;
        const int ready = ::poll(fds, watched, 100);
        if (ready < 0 && errno != EINTR) {
            failed = true;
            break;
        }
        // A readable wake descriptor means stop() ran; the loop condition then sees m_stopping.
        if (ready <= 0 || (fds[0].revents & POLLIN))
            continue;
        if (watched < 2 || !(fds[1].revents & POLLIN))
            continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE)   // out of descriptors: let connections end first
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        // Each reply goes out at once instead of waiting for the client to acknowledge the
        // previous segment, which a client's delayed acknowledgement held for about 40 ms.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        Worker& worker = m_workers.emplace_back();
        // The worker closes its own descriptor after serve() and only then marks itself done for
        // reap().
        worker.thread = std::thread([this, fd, done = worker.done] {
            serve(fd);
            ::close(fd);
            *done = true;
        });
    }
    ::close(m_listen);
    // reap(true) returns once every worker has left serve(). They all wake because the eventfd is
    // never read and stays readable.
    m_listen = -1;
    reap(true);
    return !failed;
}

// With all false, only finished workers are joined, so the call never blocks; with all true it
// waits for every worker.
void HttpServer::reap(bool all)
{
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (all || *it->done) {
            it->thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
}

// exchange makes later calls do nothing. The eventfd is written once and never read, so it stays
// readable, and every ClientSocket::wait from then on returns Stopped.
void HttpServer::stop()
{
    if (m_stopping.exchange(true))
        return;
    const uint64_t one = 1;
    if (m_wake >= 0)
        [[maybe_unused]] const auto written = ::write(m_wake, &one, sizeof one);
}

// A null sink makes log() write to stderr; turning logging off installs a sink that drops every
// line.
void HttpServer::setLogging(bool on)
{
    if (on)
        m_sink = nullptr;
    else
        m_sink = [](const std::string&) {};
}

void HttpServer::setLogSink(std::function<void(const std::string&)> sink)
{
    m_sink = std::move(sink);
}

// Serves requests in turn on one connection until the client closes, a reply fails to go out,
// keep-alive ends or the server stops.
void HttpServer::serve(int fd)
{
    ClientSocket connection(fd, m_wake);
    RequestReader reader(connection, m_limits);
    while (!m_stopping) {
        HttpRequest request;
        const ReadResult read = reader.read(request);
        if (read == ReadResult::Closed)
            return;
        if (read != ReadResult::Ok) {
            // The connection's framing can no longer be trusted: answer, then close.
            const char* message = read == ReadResult::TooLarge  ? ServerTexts::kTooLarge
                                  : read == ReadResult::TimedOut ? ServerTexts::kTimedOut
                                                                 : ServerTexts::kMalformed;
            // TooLarge gives 413, TimedOut 408 and Malformed 400.
            const int status = read == ReadResult::TooLarge ? 413 : read == ReadResult::TimedOut ? 408 : 400;
            const std::string body = Envelope::refused(message, status).toJson();
            log(request.verb.empty() ? "-" : request.verb, request.target.empty() ? "-" : request.target, "refused", 0,
                message);
            // Lingers only after the refusal went out; that reply always says Connection: close.
            if (connection.send(responseHead(status, body.size(), false, m_limits), body, m_limits.stalledWrite))
                connection.linger();
            return;
        }

        const auto started = Clock::now();
        std::string what;
        int status = 200;
        bool success = false;
        std::string message;
        size_t replySize = 0;
        bool sent = false;
        bool keepAlive = false;
        {
            // Scoped so that the request, the envelope and the reply text are all freed before
            // memory is handed back below.
            std::string path;
            // The query string is cut off before decoding, so "/ws/x?a=1" routes as "/ws/x".
            const std::string rawPath = request.target.substr(0, request.target.find('?'));
            Envelope envelope;
            what = rawPath;
            // A bad escape also ends the connection after the 400 reply.
            if (!decodePath(rawPath, path)) {
                envelope = Envelope::refused(ServerTexts::kMalformed, 400);
                request.keepAlive = false;
            } else if (path.rfind("/ws/", 0) != 0) {
                envelope = Envelope::refused(ServerTexts::kBadPath, 404);
                what = path;
            } else {
                what = path.substr(4);
                // Any verb but POST and GET gets Server::wrongVerb; a GET is handled with an empty
                // body whatever the client sent.
                if (request.verb == "POST")
                    envelope = m_server.handle(Verb::Post, what, request.body);
                else if (request.verb == "GET")
                    envelope = m_server.handle(Verb::Get, what, std::string());
                else
                    envelope = Server::wrongVerb(what);
            }
            // Swapping with an empty string frees the body's storage now, not only its contents.
            std::string().swap(request.body);
            status = envelope.httpStatus;
            success = envelope.success;
            message = envelope.message;
            const std::string body = std::move(envelope).toJson();
            envelope = Envelope();
            replySize = body.size();
            // While stopping, the reply says Connection: close and the loop ends after it.
            keepAlive = request.keepAlive && !m_stopping;
            // Logged before the reply leaves, so that whoever has the reply also has its line.
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
            log(request.verb, what, success ? "ok" : "refused", ms, success ? std::string() : message);
            sent = connection.send(responseHead(status, body.size(), keepAlive, m_limits), body, m_limits.stalledWrite);
        }
        // malloc_trim(0) hands freed heap memory back to the system; it runs only after replies of
        // 1 MiB or more.
        if (replySize >= kTrimAfterReply)
            ::malloc_trim(0);
        if (!sent || !keepAlive)
            return;
    }
}

// Lines read as "POST get_x ok 12.3 ms", with ": message" added for refusals. Verb, path and
// message are escaped, so one request gives exactly one line. Refusals from the reader log 0 ms.
void HttpServer::log(const std::string& verb, const std::string& what, const char* outcome, double ms,
                     const std::string& message) const
{
    char timing[48];
    std::snprintf(timing, sizeof timing, " %.1f ms", ms);
    std::string line = escapeForLog(verb) + " " + escapeForLog(what) + " " + outcome + timing;
    if (!message.empty())
        line += ": " + escapeForLog(message);
    if (m_sink) {
        m_sink(line);
        return;
    }
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::fprintf(stderr, "%s\n", line.c_str());
}

bool isLoopbackAddress(const std::string& numericAddress)
{
    in_addr v4{};
    if (::inet_pton(AF_INET, numericAddress.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, numericAddress.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6))
            return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

std::string escapeForLog(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        char escaped[8];
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
            // U+0080..U+009F: control characters that terminals act on as well.
            std::snprintf(escaped, sizeof escaped, "\\u%04x", next);
            out += escaped;
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace nemora
