// nemora_server_bench [--clients 8] [--calls 300] [--seconds 30] [--port PORT] [--burst N]
//
// Several clients call the server at once over loopback, each with its own kept-alive connection,
// through a mix of what the screens ask for (login, a meter's status and consumption, the lists of
// all meters, a setting). Without --port it starts a server of its own on a free port over a fresh
// demo database. Each client stops after its number of calls or when the time is up. Prints calls
// per second, errors, and the mean, median and 99th percentile time of each method and overall.
//
// --burst N (own server only) then asks for every report of the main account from N clients at
// once, and prints the process's resident memory before and after, the way an operator would see
// the server's: the clients count the reply bytes and keep none of them.

#include "DateProc.h"
#include "server/Dates.h"
#include "server/DemoData.h"
#include "server/HttpServer.h"
#include "server/Server.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

using namespace nemora;
using Clock = std::chrono::steady_clock;

namespace {

// One request of a client's mix: the method name goes after "/ws/", and `get` chooses a GET with
// no body over a POST of `body` as JSON.
struct Call {
    std::string method;
    bool get;
    std::string body;
};

// Per-method figures: `ms` keeps the time of every call, failed ones included. `errors` counts
// calls with no reply, a status other than 200, or a reply whose settings.success is not "1".
struct Tally {
    int64_t calls = 0;
    int64_t errors = 0;
    std::vector<double> ms;
};

// Takes the values by copy, so sorting here leaves the caller's tally in order. It gives 0 when
// empty. The index is floor(p·n): for 300 values and p 0.99 that is index 297; for 4 values and p
// 0.5 it is index 2, the upper of the two middle values.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // The clamp keeps p = 1 from reading one past the end.
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

double mean(const std::vector<double>& values)
{
    double sum = 0;
    for (double v : values)
        sum += v;
    // An empty list gives 0 instead of dividing by zero.
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// Resident set of this process in MiB, as the kernel reports it.
long residentMb()
{
    // The VmRSS line reads like "VmRSS:   123456 kB". atol skips the blanks and stops at " kB",
    // and dividing by 1024 turns kB into MiB. The result is -1 only when no such line is found.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6) / 1024;
    return -1;
}

void usage(std::FILE* to)
{
    std::fprintf(to, "usage: nemora_server_bench [--clients 8] [--calls 300] [--seconds 30] [--port PORT] [--burst N]\n"
                     "  --clients  clients calling at once, each on its own connection (default 8)\n"
                     "  --calls    calls per client (default 300)\n"
                     "  --seconds  stop every client after this long (default 30)\n"
                     "  --port     load a running server on 127.0.0.1:PORT instead of starting one\n"
                     "  --burst    then ask N clients at once for every report, and print resident memory\n"
                     "             before and after (own server only)\n");
}

// Ten calls, one client's share of the load. `client` shifts openness_percent (client 3 writes
// 53), so the clients' setting writes differ. The week runs from six days before today through
// today, seven days in all, in Solar text.
std::vector<Call> mix(const std::string& serial, int client)
{
    const std::string admin = Server::kMainUserId;
    const std::string today = dates::solarText(dates::today());
    const std::string weekAgo = DateProc::AddDaysToSolarDate(QString::fromStdString(today), -6).toStdString();
    const Json setting = {{"serial", serial}, {"solenoid_valve", "55"}, {"openness_percent", 50 + client},
                          {"send_data_time", 86400}, {"sended", true}};
    return {
        {"user_login", false, Json{{"user_name", "admin01"}, {"password", "nemora01"}}.dump()},
        {"get_last_log_by_serial", false, Json{{"serial", serial}}.dump()},
        {"get_consumed_list_daily_by_serial", false, Json{{"serial", serial}}.dump()},
        {"get_consumed_list_weekly_by_serial", false, Json{{"serial", serial}}.dump()},
        {"get_consumed_list_monthly_by_serial", false, Json{{"serial", serial}}.dump()},
        {"get_last_all_devices_log_of_user", false, Json{{"user_id", admin}}.dump()},
        {"get_all_log_devices_of_user", false,
         Json{{"user_id", admin}, {"from_shamsi_date", weekAgo}, {"to_shamsi_date", today}}.dump()},
        {"get_all_device_setting_of_user", false, Json{{"user_id", admin}}.dump()},
        {"get_all_organisation", true, ""},
        {"set_new_device_setting", false, setting.dump()},
    };
}

}  // namespace

int main(int argc, char** argv)
{
    int clients = 8;
    int callsPerClient = 300;
    int seconds = 30;
    int port = 0;
    int burst = 0;
    // Steps by two, since every option but --help takes a value right after it.
    for (int i = 1; i < argc; i += 2) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            usage(stdout);
            return 0;
        }
        // Every option takes a whole number; anything else would silently run the default load.
        char* end = nullptr;
        // Rejects a missing value, trailing characters ("--calls 3x") and negatives. A lone
        // "--help" is handled above, before any value is read.
        const long value = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
        if (i + 1 >= argc || *end != '\0' || value < 0) {
            usage(stderr);
            return 2;
        }
        // Clients, calls and seconds are raised to at least 1. Port 0 means starting an own
        // server, and burst 0 means no burst phase.
        if (!std::strcmp(argv[i], "--clients"))
            clients = std::max(1, static_cast<int>(value));
        else if (!std::strcmp(argv[i], "--calls"))
            callsPerClient = std::max(1, static_cast<int>(value));
        else if (!std::strcmp(argv[i], "--seconds"))
            seconds = std::max(1, static_cast<int>(value));
        else if (!std::strcmp(argv[i], "--port"))
            port = static_cast<int>(value);
        else if (!std::strcmp(argv[i], "--burst"))
            burst = static_cast<int>(value);
        else {
            usage(stderr);
            return 2;
        }
    }

    std::unique_ptr<Store> store;
    std::unique_ptr<Server> server;
    std::unique_ptr<HttpServer> http;
    std::thread serving;
    // The process id in the name keeps runs going at the same time out of each other's folders.
    const auto dir = std::filesystem::temp_directory_path() / ("nemora-server-bench-" + std::to_string(::getpid()));
    if (port == 0) {
        std::filesystem::create_directories(dir);
        store = std::make_unique<Store>((dir / "bench.db").string());
        const auto filling = Clock::now();
        fillDemo(*store);
        std::printf("demo data: %.0f ms\n", std::chrono::duration<double, std::milli>(Clock::now() - filling).count());
        server = std::make_unique<Server>(*store);
        http = std::make_unique<HttpServer>(*server);
        http->setLogging(false);
        // Port 0 lets the system choose a free port, and bind returns the one it got; the clients
        // below use it.
        port = http->bind("127.0.0.1", 0);
        // This thread runs the server until `http->stop()` at the end, which must come before it
        // is joined.
        serving = std::thread([&] { http->run(); });
    }
    // Client c takes serials[c % size], so with fewer serials than clients some clients share a
    // meter.
    const std::vector<std::string> serials = demoLiveSerials();

    std::mutex mutex;
    std::map<std::string, Tally> tallies;
    // The deadline is checked only before each call, so a call already under way may end after it.
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    const auto started = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            // Each thread has its own client object, and so its own connection reused from one
            // call to the next.
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(60, 0);
            const auto calls = mix(serials[c % serials.size()], c);
            std::map<std::string, Tally> mine;
            for (int i = 0; i < callsPerClient && Clock::now() < deadline; ++i) {
                // The (i + c) rotation makes the clients start at different points of the mix:
                // client 3 starts with the weekly consumption, index 3.
                const Call& call = calls[(i + c) % calls.size()];
                const auto t0 = Clock::now();
                auto result = call.get ? client.Get(("/ws/" + call.method).c_str())
                                       : client.Post(("/ws/" + call.method).c_str(), call.body, "application/json");
                // Results go into a map of this thread's own, with no lock per call. They are
                // merged into `tallies` once, under the mutex, after the last call.
                Tally& tally = mine[call.method];
                tally.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                ++tally.calls;
                bool good = result && result->status == 200;
                if (good) {
                    // Parsing without exceptions: a body that isn't JSON gives a value that is no
                    // object, so it counts as an error instead of ending the thread.
                    const Json reply = Json::parse(result->body, nullptr, false);
                    good = reply.is_object() && reply["settings"]["success"] == "1";
                }
                tally.errors += good ? 0 : 1;
            }
            std::lock_guard<std::mutex> lock(mutex);
            for (const auto& [method, t] : mine) {
                tallies[method].calls += t.calls;
                tallies[method].errors += t.errors;
                auto& all = tallies[method].ms;
                all.insert(all.end(), t.ms.begin(), t.ms.end());
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // Measured after every join, so the slowest client sets the time that calls per second is
    // worked out over.
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();

    // The overall line pools the per-method tallies, which the map prints in method-name order.
    Tally total;
    const auto line = [](const std::string& name, const Tally& t) {
        std::printf("%-40s %8lld %8lld %9.2f %9.2f %9.2f\n", name.c_str(), static_cast<long long>(t.calls),
                    static_cast<long long>(t.errors), mean(t.ms), percentile(t.ms, 0.5), percentile(t.ms, 0.99));
    };
    std::printf("%-40s %8s %8s %9s %9s %9s\n", "method", "calls", "errors", "mean ms", "p50 ms", "p99 ms");
    for (const auto& [method, t] : tallies) {
        line(method, t);
        total.calls += t.calls;
        total.errors += t.errors;
        total.ms.insert(total.ms.end(), t.ms.begin(), t.ms.end());
    }
    line("all calls", total);
    std::printf("clients %d, calls %lld, errors %lld, %.2f s, %.0f calls/s\n", clients,
                static_cast<long long>(total.calls), static_cast<long long>(total.errors), elapsed,
                total.calls / elapsed);

    // Only with an own server (`http` set): residentMb reads this process, which then holds the
    // server too, so the figures show the server's memory.
    if (burst > 0 && http) {
        const long idle = residentMb();
        std::atomic<int64_t> bytes{0};
        std::atomic<int> failed{0};
        // Empty date bounds for the main user, the "every report" request that the burst sends
        // from each client.
        const std::string body = Json{{"user_id", Server::kMainUserId}, {"from_shamsi_date", ""}, {"to_shamsi_date", ""}}.dump();
        std::vector<std::thread> burstThreads;
        for (int c = 0; c < burst; ++c) {
            burstThreads.emplace_back([&] {
                httplib::Client client("127.0.0.1", port);
                client.set_read_timeout(120, 0);
                httplib::Request req;
                req.method = "POST";
                req.path = "/ws/get_all_log_devices_of_user";
                req.body = body;
                req.set_header("Content-Type", "application/json");
                // Each chunk is counted and dropped as it arrives, so the clients, sharing this
                // process, add no reply copies to the memory being measured.
                req.content_receiver = [&](const char*, size_t n, uint64_t, uint64_t) {
                    bytes += static_cast<int64_t>(n);
                    return true;
                };
                auto result = client.send(req);
                if (!result || result->status != 200)
                    ++failed;
            });
        }
        // Sampled every 20 ms from its own thread while the burst runs. `peak` is written only by
        // the sampler and is read only after it is joined.
        long peak = idle;
        std::atomic<bool> done{false};
        std::thread sampler([&] {
            while (!done) {
                peak = std::max(peak, residentMb());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        for (auto& thread : burstThreads)
            thread.join();
        done = true;
        sampler.join();
        // Waits half a second so the "after" figure shows memory once the replies have been let
        // go, not mid-release.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Bytes per reply are the total over `burst` over 2^20: four clients receiving 400 MiB in
        // all show 100.0 MiB each. Failed replies' bytes are in the total too.
        std::printf("burst of %d \"all reports\" replies: %.1f MiB each, %d failed\n", burst,
                    static_cast<double>(bytes.load()) / burst / (1 << 20), failed.load());
        std::printf("resident memory: idle %ld MiB, peak during burst %ld MiB, after burst %ld MiB\n", idle, peak,
                    residentMb());
    }

    // The shutdown order follows the references: stop and join the serving thread, then destroy
    // the HTTP layer, the server and the store in turn, and only then remove the folder.
    if (http) {
        http->stop();
        serving.join();
        http.reset();
        server.reset();
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // Only errors of the mixed load set the exit status; burst failures are printed but do not
    // change it.
    return total.errors == 0 ? 0 : 1;
}
