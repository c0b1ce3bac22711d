// The HTTP shell on an ephemeral port of 127.0.0.1: paths, verbs, the envelope on every answer,
// malformed and over-size requests, slow clients, the log; and the nemora-server program itself.

#include "RawHttp.h"
#include "ServerFixture.h"
#include "server/HttpServer.h"
#include "server/ServerTexts.h"

#include <httplib.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <netinet/tcp.h>
#include <sys/stat.h>
#include <future>
#include <optional>
#include <cstdio>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// environ is passed to posix_spawn, so the spawned program runs with the test's environment.
extern char** environ;

namespace nemora::test {
namespace {

// Runs an HttpServer on the fixture's Server, on a thread of its own, and records each log line
// the server emits.
class HttpTest : public ServerFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because it provides the m_server the HTTP shell wraps.
        ServerFixture::SetUp();
        // limits() is virtual and called here, after construction, so SlowClientTest's override
        // takes effect.
        m_http = std::make_unique<HttpServer>(*m_server, limits());
        // The sink can be called from the server's threads, so every access to m_log takes
        // m_logMutex.
        m_http->setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_logMutex);
            m_log.push_back(line);
        });
        // Port 0 lets the kernel pick a free port, and bind returns the port it took.
        m_port = m_http->bind("127.0.0.1", 0);
        ASSERT_GT(m_port, 0);
        // The future is taken before the thread starts, so TearDown and the stop test can always
        // wait on it.
        m_stopped = m_ran.get_future();
        // run blocks until stop is called. set_value then marks the future ready.
        m_thread = std::thread([this] {
            m_http->run();
            m_ran.set_value();
        });
        m_client = std::make_unique<httplib::Client>("127.0.0.1", m_port);
        // A 10 s read timeout keeps a hung server from stalling the test indefinitely.
        m_client->set_read_timeout(10, 0);
    }
    void TearDown() override
    {
        // The client goes first, which closes its connection. stop then ends run, and m_http is
        // destroyed only after the thread that uses it has joined.
        m_client.reset();
        m_http->stop();
        m_thread.join();
        m_http.reset();
        ServerFixture::TearDown();
    }
    // Status and parsed envelope of a reply; fails the test when the body is no envelope.
    std::pair<int, Json> envelope(const httplib::Result& result)
    {
        EXPECT_TRUE(result) << "no reply";
        if (!result)
            return {0, Json()};
        // Parsing without exceptions yields a discarded value on bad text, so the is_object check
        // fails the test instead of throwing.
        const Json body = Json::parse(result->body, nullptr, false);
        EXPECT_TRUE(body.is_object() && body["settings"]["success"].is_string() && body["settings"]["message"].is_string()
                    && body["data"].is_array())
            << result->body;
        EXPECT_NE(result->get_header_value("Content-Type").find("application/json"), std::string::npos);
        return {result->status, body};
    }

    virtual HttpLimits limits() const { return {}; }
    // Logs in with the fixture's administrator. It returns null Json when there is no reply.
    Json login(httplib::Client& client)
    {
        auto result = client.Post("/ws/user_login", R"({"user_name":"admin01","password":"secret01"})", "application/json");
        return result ? Json::parse(result->body, nullptr, false) : Json();
    }

    std::unique_ptr<HttpServer> m_http;
    std::unique_ptr<httplib::Client> m_client;
    std::mutex m_logMutex;
    std::vector<std::string> m_log;
    std::thread m_thread;
    std::promise<void> m_ran;
    std::future<void> m_stopped;   // ready once run() has returned
    int m_port = 0;
};

TEST_F(HttpTest, MethodsAnswerOnTheirVerbs)
{
    auto [status, login] = envelope(m_client->Post("/ws/user_login", R"({"user_name":"admin01","password":"secret01"})",
                                                   "application/json"));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(login["settings"]["success"], "1");
    EXPECT_EQ(login["data"][0]["Code"], "01");

    auto [usersStatus, users] = envelope(m_client->Get("/ws/get_all_users"));
    EXPECT_EQ(usersStatus, 200);
    EXPECT_EQ(users["settings"]["success"], "1");
    // The fixture holds three users and four units.
    EXPECT_EQ(users["data"].size(), 3u);
    EXPECT_EQ(envelope(m_client->Get("/ws/get_all_organisation")).second["data"].size(), 4u);

    // Every refusal must still be a full envelope with success "0" and a non-empty message.
    const auto refused = [&](const httplib::Result& result, int expectedStatus) {
        auto [s, body] = envelope(result);
        EXPECT_EQ(s, expectedStatus);
        EXPECT_EQ(body["settings"]["success"], "0");
        EXPECT_FALSE(body["settings"]["message"].get<std::string>().empty());
    };
    // A known method on the wrong verb gets 405. An unknown or empty method name, or a path
    // outside /ws/, gets 404.
    refused(m_client->Post("/ws/get_all_users", "{}", "application/json"), 405);
    refused(m_client->Get("/ws/user_login"), 405);
    refused(m_client->Put("/ws/user_login", "{}", "application/json"), 405);
    refused(m_client->Delete("/ws/delete_user"), 405);
    refused(m_client->Post("/ws/no_such_method", "{}", "application/json"), 404);
    refused(m_client->Post("/ws/", "{}", "application/json"), 404);
    refused(m_client->Get("/elsewhere"), 404);
    refused(m_client->Post("/user_login", "{}", "application/json"), 404);
}

TEST_F(HttpTest, MalformedAndOverSizeBodies)
{
    // A body that is not JSON is still answered 200, with the refusal carried in the envelope
    // message.
    auto [status, body] = envelope(m_client->Post("/ws/user_login", "{\"user_name\": ", "application/json"));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body["settings"]["message"], ServerTexts::kNotJson);
    auto [typeStatus, typed] = envelope(m_client->Post("/ws/user_login", R"({"user_name": 5, "password": "x"})", "application/json"));
    EXPECT_EQ(typed["settings"]["success"], "0");
    // When a field has the wrong type, the message names that field.
    EXPECT_NE(typed["settings"]["message"].get<std::string>().find("user_name"), std::string::npos);

    // Over the limit: refused without being read, and the server keeps serving.
    const std::string big(HttpServer::kMaxBody + 1, 'a');
    // One byte over kMaxBody is the smallest body that must be refused.
    auto [bigStatus, tooLarge] = envelope(m_client->Post("/ws/user_login", big, "application/json"));
    EXPECT_EQ(bigStatus, 413);
    EXPECT_EQ(tooLarge["settings"]["message"], ServerTexts::kTooLarge);
    // A new client on a new connection shows the server still serves after the 413.
    httplib::Client again("127.0.0.1", m_port);
    EXPECT_EQ(envelope(again.Post("/ws/user_login", R"({"user_name":"admin01","password":"secret01"})", "application/json"))
                  .second["settings"]["success"],
              "1");
}

// A client that keeps its connection open after a call (as the client's automatic refresh does)
// must not hold up stopping until the connection times out by itself.
TEST_F(HttpTest, StopsPromptlyWhileAClientKeepsItsConnection)
{
    m_client->set_keep_alive(true);
    for (int i = 0; i < 2; ++i) {
        auto result = m_client->Post("/ws/user_login", R"({"user_name":"admin01","password":"secret01"})", "application/json");
        ASSERT_TRUE(result);
        // The reply must not announce a close, so the connection really stays open and idle.
        EXPECT_NE(result->get_header_value("Connection"), "close");
    }
    m_http->stop();
    // run must return within 3 s of stop even though the idle connection is still open.
    EXPECT_EQ(m_stopped.wait_for(std::chrono::seconds(3)), std::future_status::ready)
        << "the server waited for the idle connection";
}

TEST_F(HttpTest, ParallelClients)
{
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    // Six threads times twenty logins gives the 120 expected below.
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", m_port);
            for (int i = 0; i < 20; ++i) {
                auto result = client.Post("/ws/user_login", R"({"user_name":"admin01","password":"secret01"})", "application/json");
                if (result && result->status == 200 && Json::parse(result->body)["settings"]["success"] == "1")
                    ++good;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(good.load(), 120);
    // The counter in the database must record all 120 logins, with none lost under concurrency.
    EXPECT_EQ(count("SELECT login_count FROM users WHERE user_name = 'admin01'"), 120);
}

// Every accepted connection sends its replies at once: without TCP_NODELAY the second segment of
// a reply waited for the client's delayed acknowledgement, about 40 ms per call.
TEST_F(HttpTest, ConnectionsSendWithoutDelay)
{
    // Keep-alive holds the connection open, so its server-side socket still exists while the
    // descriptor table is scanned.
    m_client->set_keep_alive(true);
    ASSERT_EQ(login(*m_client)["settings"]["success"], "1");
    int accepted = 0;
    // The server runs in this process, so its accepted sockets appear among this process's own
    // descriptors.
    DIR* fds = opendir("/proc/self/fd");
    ASSERT_NE(fds, nullptr);
    while (dirent* entry = readdir(fds)) {
        const int fd = std::atoi(entry->d_name);
        struct stat info {};
        sockaddr_in local{}, peer{};
        socklen_t size = sizeof local;
        socklen_t peerSize = sizeof peer;
        // This keeps only IPv4 sockets whose local port is the server's and which have a peer.
        // That skips the client's socket, whose local port is its own, and the listening socket,
        // which has no peer.
        if (fd <= 2 || fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)
            || getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0 || local.sin_family != AF_INET
            || ntohs(local.sin_port) != m_port || getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
            continue;
        int noDelay = 0;
        socklen_t optionSize = sizeof noDelay;
        ASSERT_EQ(getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &optionSize), 0);
        EXPECT_NE(noDelay, 0) << "server side of a connection, descriptor " << fd;
        ++accepted;
    }
    closedir(fds);
    EXPECT_GE(accepted, 1) << "no server side of the client's connection found";
}

// A burst of new connections is taken in by the kernel even before the server accepts them; a
// listen queue of 5 dropped the rest, which their clients retried only a second later.
TEST_F(HttpTest, ListenQueueTakesABurstOfConnections)
{
    // This server is bound but never runs, so nothing accepts and only the kernel's listen queue
    // holds the connections.
    HttpServer notYetRunning(*m_server);
    const int port = notYetRunning.bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    constexpr int kBurst = 64;
    std::vector<int> sockets;
    for (int i = 0; i < kBurst; ++i) {
        // Non-blocking sockets let connect return at once, so all 64 handshakes are started
        // together.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        sockets.push_back(fd);
    }
    // A handshake on loopback completes at once or not before the first retransmission (1 s).
    int established = 0;
    for (int fd : sockets) {
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        // A socket becomes writable once its handshake completes. The 500 ms wait stays under the
        // one-second retransmission, so a dropped connection counts as not established.
        if (::poll(&p, 1, 500) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
            ++established;
        ::close(fd);
    }
    // All 64 must be established, which needs a listen queue of at least 64.
    EXPECT_EQ(established, kBurst);
}

TEST_F(HttpTest, BodiesOverTheLimitAreRefusedHoweverSent)
{
    const std::string head = "POST /ws/user_login HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n";
    // A chunk of 0x10000 bytes, whose size line is written in hex as "10000".
    const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
    std::string pastTheLimit;
    // This sends at least two chunks past kMaxBody and no terminating chunk.
    while (pastTheLimit.size() < HttpServer::kMaxBody + 2 * chunk.size())
        pastTheLimit += chunk;
    const std::string loginJson = R"({"user_name":"admin01","password":"secret01"})";
    // The login JSON is split into 5-, 1- and 39-byte chunks, the second with an extension. The
    // JSON is 45 bytes, so the last size line reads "27".
    const std::string loginChunks = "5\r\n" + loginJson.substr(0, 5) + "\r\n" + "1;name=x\r\n" + loginJson.substr(5, 1)
                                    + "\r\n" + [&] {
                                          char size[16];
                                          // %zx prints the size_t in hex, as chunk size lines
                                          // require.
                                          std::snprintf(size, sizeof size, "%zx", loginJson.size() - 6);
                                          return std::string(size);
                                      }() + "\r\n" + loginJson.substr(6) + "\r\n0\r\n\r\n";
    struct Case {
        const char* what;
        std::string request;   // sent whole; the client then waits for the reply
        int status;
        const char* message;   // nullptr: the call goes through
    };
    const Case cases[] = {
        // Refused as soon as the limit is passed: the terminating chunk never comes.
        {"chunks past the limit", head + "Transfer-Encoding: chunked\r\n\r\n" + pastTheLimit, 413, ServerTexts::kTooLarge},
        {"one chunk announced past the limit", head + "Transfer-Encoding: chunked\r\n\r\n100001\r\nx", 413,
         ServerTexts::kTooLarge},
        // Refused without waiting for a byte of the body.
        {"a length over the limit", head + "Content-Length: 107374182400\r\n\r\n", 413, ServerTexts::kTooLarge},
        {"a length of more digits than any size", head + "Content-Length: 99999999999999999999999\r\n\r\n", 413,
         ServerTexts::kTooLarge},
        {"a chunked body under the limit", head + "Transfer-Encoding: Chunked\r\n\r\n" + loginChunks, 200, nullptr},
    };
    // Each case gets its own raw connection, because refused connections may be closed.
    for (const Case& c : cases) {
        RawHttp client(m_port);
        ASSERT_TRUE(client.connected());
        client.send(c.request);
        const RawHttp::Reply reply = client.reply();
        EXPECT_EQ(reply.status, c.status) << c.what;
        const Json body = Json::parse(reply.body, nullptr, false);
        if (c.message)
            EXPECT_EQ(body["settings"]["message"], c.message) << c.what;
        else
            EXPECT_EQ(body["settings"]["success"], "1") << c.what << ": " << reply.body;
    }
    // A fresh client must still log in after all the cases.
    httplib::Client after("127.0.0.1", m_port);
    EXPECT_EQ(login(after)["settings"]["success"], "1");
}

TEST_F(HttpTest, MalformedRequestsAreAnswered400)
{
    const std::string login = R"({"user_name":"admin01","password":"secret01"})";
    const std::string post = "POST /ws/user_login HTTP/1.1\r\nHost: t\r\n";
    const std::string length = "Content-Length: " + std::to_string(login.size()) + "\r\n";
    struct Case {
        const char* what;
        std::string request;
    };
    // Every case must get 400 with kMalformed, and the connection must be closed.
    const Case cases[] = {
        {"no request line", "GARBAGE\r\n\r\n"},
        {"a request line with extra words", "GET /ws/get_all_users HTTP/1.1 please\r\n\r\n"},
        {"an unknown protocol version", "GET /ws/get_all_users HTTP/2.7\r\n\r\n"},
        {"a target that is no path", "GET ws/get_all_users HTTP/1.1\r\n\r\n"},
        {"a broken escape in the path", "GET /ws/get_all_users%G1 HTTP/1.1\r\n\r\n"},
        {"a header line without a colon", "GET /ws/get_all_users HTTP/1.1\r\nHost t\r\n\r\n"},
        {"a folded header line", "GET /ws/get_all_users HTTP/1.1\r\nHost: t\r\n  folded\r\n\r\n"},
        {"an oversized header", "GET /ws/get_all_users HTTP/1.1\r\nX-Big: " + std::string(64 * 1024, 'x') + "\r\n\r\n"},
        {"a length that is no number", post + "Content-Length: 12abc\r\n\r\n" + login},
        {"two different lengths", post + length + "Content-Length: 3\r\n\r\n" + login},
        {"a length and chunks at once", post + length + "Transfer-Encoding: chunked\r\n\r\n" + login},
        {"a transfer coding other than chunked", post + "Transfer-Encoding: gzip\r\n\r\n" + login},
        {"a chunk size that is no number", post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n" + login + "\r\n0\r\n\r\n"},
        {"a chunk longer than its size", post + "Transfer-Encoding: chunked\r\n\r\n2\r\n" + login + "\r\n0\r\n\r\n"},
        {"a chunk size line without end", post + "Transfer-Encoding: chunked\r\n\r\n" + std::string(4096, '0')},
    };
    for (const Case& c : cases) {
        RawHttp client(m_port);
        ASSERT_TRUE(client.connected());
        client.send(c.request);
        const RawHttp::Reply reply = client.reply();
        EXPECT_EQ(reply.status, 400) << c.what;
        EXPECT_EQ(Json::parse(reply.body, nullptr, false)["settings"]["message"], ServerTexts::kMalformed) << c.what;
        EXPECT_TRUE(client.closedByServer()) << c.what;
    }
    // A well-formed request on a raw connection still goes through.
    RawHttp client(m_port);
    client.send(post + length + "\r\n" + login);
    EXPECT_EQ(Json::parse(client.reply().body, nullptr, false)["settings"]["success"], "1");
}

// Clients that drip their request a byte at a time: each is cut off at its deadline with 408,
// and none of them keeps a login waiting meanwhile.
class SlowClientTest : public HttpTest {
protected:
    // Head and body deadlines of 400 ms keep the test short, while the drip runs far longer.
    HttpLimits limits() const override
    {
        HttpLimits l;
        l.head = std::chrono::milliseconds(400);
        l.body = std::chrono::milliseconds(400);
        return l;
    }
};

TEST_F(SlowClientTest, DrippingClientsAreCutOffAndHoldNobodyUp)
{
    const std::string dripInHead = "POST /ws/user_login HTTP/1.1\r\nHost: t\r\nX-Drip: ";
    const std::string dripInBody = "POST /ws/user_login HTTP/1.1\r\nHost: t\r\nContent-Length: 500\r\n\r\n{";
    constexpr int kDrippers = 40;   // more than a pool of 32 workers would have had
    std::vector<std::unique_ptr<RawHttp>> drippers;
    for (int i = 0; i < kDrippers; ++i) {
        drippers.push_back(std::make_unique<RawHttp>(m_port));
        ASSERT_TRUE(drippers.back()->connected());
        // Odd clients drip inside the header, even ones inside a body promised at 500 bytes.
        drippers.back()->send(i % 2 ? dripInHead : dripInBody);
    }
    std::atomic<bool> stopDripping{false};
    std::thread drip([&] {
        // One byte every 50 ms per client, for at most 3 s: far past the deadlines.
        for (int round = 0; round < 60 && !stopDripping; ++round) {
            for (auto& client : drippers)
                if (!client->readable())
                    client->send("a");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });

    // This login must go through within 3 s while all 40 drippers are still connected.
    httplib::Client other("127.0.0.1", m_port);
    other.set_read_timeout(3, 0);
    other.set_connection_timeout(3, 0);
    EXPECT_EQ(login(other)["settings"]["success"], "1");

    for (auto& client : drippers) {
        // Every dripper must have been answered 408 with the timeout message.
        const RawHttp::Reply reply = client->reply();
        EXPECT_EQ(reply.status, 408);
        EXPECT_EQ(Json::parse(reply.body, nullptr, false)["settings"]["message"], ServerTexts::kTimedOut);
    }
    // The drip loop also ends by itself after 60 rounds. This only shortens it.
    stopDripping = true;
    drip.join();
}

TEST_F(HttpTest, LogLinesCannotBeForged)
{
    RawHttp client(m_port);
    // %0A and %0D in the path decode to line breaks. The path names no method, so the reply is
    // 404, and the line is logged with those breaks escaped.
    client.send("POST /ws/user_login%0Aforged%20ok%0D HTTP/1.1\r\nHost: t\r\nContent-Length: 2\r\n\r\n{}");
    EXPECT_EQ(client.reply().status, 404);
    // A wrong password writes the second log line.
    auto refused = m_client->Post("/ws/user_login", R"({"user_name":"admin01","password":"wrong"})", "application/json");
    ASSERT_TRUE(refused);

    std::lock_guard<std::mutex> lock(m_logMutex);
    // Exactly one log line per request.
    ASSERT_EQ(m_log.size(), 2u);
    for (const std::string& line : m_log)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    // The decoded line breaks appear in the log as backslash escapes, so the log line cannot split
    // into two.
    EXPECT_EQ(m_log[0].rfind("POST user_login\\nforged ok\\r refused", 0), 0u) << m_log[0];
    // Persian text and other UTF-8 pass unchanged.
    EXPECT_NE(m_log[1].find(ServerTexts::kLoginWrong), std::string::npos) << m_log[1];

    struct Case {
        std::string text;
        std::string logged;
    };
    const Case cases[] = {
        {"tab\there", "tab\\there"},
        {"bell\x07 escape\x1b[31m delete\x7f", "bell\\x07 escape\\x1b[31m delete\\x7f"},
        {"a\\nb", "a\\\\nb"},   // a written-out escape cannot pass for a real one
        {"c1 \xc2\x9b control", "c1 \\u009b control"},
        {"\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escapeForLog(c.text), c.logged);
}

TEST(HttpAddress, LoopbackTellsThisMachineFromTheNetwork)
{
    struct Case {
        const char* address;
        bool loopback;
    };
    const Case cases[] = {
        {"127.0.0.1", true},  {"127.10.20.30", true}, {"::1", true},       {"::ffff:127.0.0.1", true},
        {"0.0.0.0", false},   {"::", false},          {"10.0.0.7", false}, {"192.168.1.20", false},
        {"128.0.0.1", false}, {"::ffff:10.0.0.1", false}, {"fe80::1", false}, {"", false},
    };
    // Any 127.x.y.z address, ::1, and IPv4-mapped 127 addresses count as loopback. Wildcard,
    // private, link-local and empty addresses do not.
    for (const Case& c : cases)
        EXPECT_EQ(isLoopbackAddress(c.address), c.loopback) << c.address;
}

// The nemora-server program on a temporary database, on a free port of 127.0.0.1.
class SpawnedServer {
public:
    // Starts the program with its stdout on a pipe and its stderr in server.log. The constructor
    // returns once the program prints its port, or once its stdout ends.
    explicit SpawnedServer(bool demo, std::vector<std::string> extra = {})
    {
        // The process id and a per-process counter keep each instance's directory distinct.
        m_dir = std::filesystem::temp_directory_path()
                / ("nemora-server-program-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count));
        std::filesystem::create_directories(m_dir);
        int out[2];
        // If the pipe fails, nothing is spawned and both pid and port stay 0.
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child, stdout becomes the write end of the pipe and the read end is closed.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (m_dir / "server.log").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string binary = NEMORA_SERVER_BINARY;
        std::vector<std::string> args = {binary, "--host", "127.0.0.1", "--port", "0", "--db", (m_dir / "server.db").string()};
        if (demo)
            args.push_back("--demo");
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        // argv points into args, which outlives the spawn.
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // If the spawn fails, pid is 0 and the read loop below is skipped.
        if (posix_spawn(&m_pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        // The parent closes its write end so fgets sees end of file if the child exits without
        // printing a port.
        close(out[1]);
        m_out = fdopen(out[0], "r");
        char line[512];
        // Each line read is kept in printed. The loop stops at the first line that matches
        // "listening on", or at end of file with the port still 0.
        while (m_pid && m_port == 0 && std::fgets(line, sizeof line, m_out)) {
            printed += line;
            std::sscanf(line, "listening on 127.0.0.1:%d", &m_port);
        }
    }
    ~SpawnedServer()
    {
        // A process already reaped by terminate is neither killed nor waited for again.
        if (m_pid > 0 && !m_exited) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_out)
            std::fclose(m_out);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    int port() const { return m_port; }
    pid_t pid() const { return m_pid; }
    std::string log() const
    {
        std::ifstream in(m_dir / "server.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Resident memory in KiB, as the kernel reports it for the process.
    long residentKb() const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0)
                return std::atol(line.c_str() + 6);
        return -1;
    }
    // Sends SIGTERM; the exit status once the process ended within `limit`, else nullopt.
    std::optional<int> terminate(std::chrono::milliseconds limit)
    {
        // The process is polled every 20 ms without blocking. A death by signal is reported as 128
        // plus the signal number.
        kill(m_pid, SIGTERM);
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

    std::string printed;

private:
    // Counts instances within this process to name their directories.
    static inline int s_count = 0;
    std::filesystem::path m_dir;
    pid_t m_pid = 0;
    int m_port = 0;
    bool m_exited = false;
    std::FILE* m_out = nullptr;
};

// The program: --port 0 prints the port it took, the demo accounts with --demo, and SIGTERM
// ends it cleanly.
TEST(ServerProgram, StartsOnAFreePortAndStopsOnSigterm)
{
    SpawnedServer server(true);
    ASSERT_GT(server.port(), 0) << server.printed;
    EXPECT_NE(server.printed.find("admin01"), std::string::npos) << server.printed;

    httplib::Client client("127.0.0.1", server.port());
    // The program's demo password differs from the fixture's "secret01".
    auto result = client.Post("/ws/user_login", R"({"user_name":"admin01","password":"nemora01"})", "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(Json::parse(result->body)["data"][0]["Code"], "01");

    // The program must exit with status 0 within 10 s of SIGTERM.
    EXPECT_EQ(server.terminate(std::chrono::seconds(10)), std::optional<int>(0));
    // Bound to loopback: no warning about other machines.
    EXPECT_EQ(server.log().find("warning"), std::string::npos) << server.log();
}

// SIGTERM ends the server within about a second, whatever its clients are doing: dripping a
// request's head or body, idling on a kept-alive connection, or not reading a reply.
// A fleet of the size asked for is filled and timed; a size that is no whole number in range, or
// a fleet without the demo, is refused with the usage before anything is opened.
TEST(ServerProgram, DemoFleetSizes)
{
    {
        // Asks for a demo fleet of 40 meters, which must be reported in the log.
        SpawnedServer server(true, {"--demo-meters", "40"});
        ASSERT_GT(server.port(), 0) << server.printed << server.log();
        EXPECT_NE(server.log().find("demo fleet written: 40 meters"), std::string::npos) << server.log();
        EXPECT_EQ(server.terminate(std::chrono::seconds(5)), 0);
    }
    const std::vector<std::vector<std::string>> refused = {
        {"--demo-meters", "0"},   {"--demo-meters", "-5"},     {"--demo-meters", "100001"},
        {"--demo-meters", "12x"}, {"--demo-meters", ""},       {"--demo-meters", "99999999999999999999"},
        {"--demo-meters"},        {"--demo-meters", "4.5"},
    };
    // Each bad size must end the program with status 2 and the usage text, without ever printing a
    // port. With "--demo-meters" alone, args.back() is the flag itself.
    for (const auto& args : refused) {
        SpawnedServer server(true, args);
        EXPECT_EQ(server.port(), 0);
        EXPECT_EQ(server.terminate(std::chrono::seconds(5)), 2) << args.back();
        EXPECT_NE(server.log().find("usage: nemora-server"), std::string::npos) << args.back();
    }
    // A fleet size without --demo is refused in the same way.
    SpawnedServer withoutDemo(false, {"--demo-meters", "40"});
    EXPECT_EQ(withoutDemo.terminate(std::chrono::seconds(5)), 2);
    EXPECT_NE(withoutDemo.log().find("usage: nemora-server"), std::string::npos);
}

TEST(ServerProgram, SigtermEndsItWhateverItsClientsDo)
{
    SpawnedServer server(false);
    ASSERT_GT(server.port(), 0) << server.printed;

    httplib::Client idle("127.0.0.1", server.port());
    idle.set_keep_alive(true);
    // One completed call leaves this connection idle under keep-alive.
    ASSERT_TRUE(idle.Get("/ws/get_all_organisation"));

    RawHttp headDripper(server.port()), bodyDripper(server.port()), silent(server.port());
    headDripper.send("POST /ws/user_login HTTP/1.1\r\nHost: t\r\nX-Drip: ");
    bodyDripper.send("POST /ws/user_login HTTP/1.1\r\nHost: t\r\nContent-Length: 900\r\n\r\n{");
    // This request's head is never finished.
    silent.send("GET /ws/get_all_organisation HTTP/1.1\r\nHost: t\r\n");   // and then nothing
    std::atomic<bool> stop{false};
    std::thread drip([&] {
        for (int i = 0; i < 40 && !stop; ++i) {   // at most 4 s
            headDripper.send("a");
            bodyDripper.send(" ");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // 300 ms lets the server take in all the connections before SIGTERM.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // Allows 2.5 s for the program to exit after SIGTERM.
    const auto ended = server.terminate(std::chrono::milliseconds(2500));
    stop = true;
    drip.join();
    EXPECT_EQ(ended, std::optional<int>(0)) << "the server did not end within 2.5 s of SIGTERM";
}

// After a burst of large replies the server hands the memory back instead of keeping the peak.
TEST(ServerProgram, ResidentMemoryReturnsAfterABurstOfLargeReplies)
{
    SpawnedServer server(true);
    ASSERT_GT(server.port(), 0) << server.printed;
    httplib::Client warmUp("127.0.0.1", server.port());
    // A first large call before measuring makes the baseline include the memory that first use
    // sets up.
    ASSERT_TRUE(warmUp.Post("/ws/get_last_all_devices_log_of_user", Json{{"user_id", Server::kMainUserId}}.dump(),
                            "application/json"));
    const long idle = server.residentKb();
    ASSERT_GT(idle, 0);

    constexpr int kClients = 16;
    const std::string everyReport =
        Json{{"user_id", Server::kMainUserId}, {"from_shamsi_date", ""}, {"to_shamsi_date", ""}}.dump();
    std::atomic<int> good{0};
    // Tracks the smallest reply body across threads, so the size check below holds for every
    // reply.
    std::atomic<size_t> smallest{SIZE_MAX};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&] {
            httplib::Client client("127.0.0.1", server.port());
            client.set_read_timeout(60, 0);
            auto result = client.Post("/ws/get_all_log_devices_of_user", everyReport, "application/json");
            if (result && result->status == 200) {
                ++good;
                size_t seen = smallest;
                // On failure compare_exchange_weak reloads seen. The loop ends once the body is no
                // smaller, or once the store succeeds.
                while (result->body.size() < seen && !smallest.compare_exchange_weak(seen, result->body.size())) {
                }
            }
        });
    }
    for (auto& client : clients)
        client.join();
    ASSERT_EQ(good.load(), kClients);
    // 4 << 20 bytes is 4 MiB. Each reply must exceed it for the memory check to mean anything.
    ASSERT_GT(smallest.load(), size_t(4) << 20) << "the replies are too small to show anything";

    const long after = server.residentKb();
    // The values are recorded in the test report alongside the pass or fail.
    RecordProperty("idle_kb", std::to_string(idle));
    RecordProperty("after_kb", std::to_string(after));
    // Resident memory after the burst may be at most three times the idle figure.
    EXPECT_LE(after, 3 * idle) << "idle " << idle << " KiB, after the burst " << after << " KiB";
}

}  // namespace
}  // namespace nemora::test
