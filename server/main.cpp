// nemora-server [--host 127.0.0.1] [--port 3500] [--db PATH] [--demo [--demo-meters N]]
// The reference meter-management server. Prints "listening on HOST:PORT" on standard output once
// it accepts connections (with --port 0 the port is a free one), and stops cleanly on SIGINT or
// SIGTERM.

#include "DemoData.h"
#include "HttpServer.h"
#include "LiveReporter.h"
#include "Server.h"
#include "Store.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

// Command-line settings. An empty db means defaultDatabase is used once parsing has succeeded.
struct Options {
    std::string host = "127.0.0.1";
    int port = 3500;
    std::string db;
    bool demo = false;
    // Set only through --demo-meters, and only to a count within
    // nemora::kDemoFleetMinMeters..kDemoFleetMaxMeters.
    int fleetMeters = 0;   // 0: the ordinary demo
};

// Written to stdout for --help and to stderr when parse rejects the arguments.
void usage(std::FILE* to)
{
    std::fprintf(to, "usage: nemora-server [--host 127.0.0.1] [--port 3500] [--db PATH] [--demo [--demo-meters N]]\n"
                     "  --host  address to listen on (default 127.0.0.1, this machine only)\n"
                     "  --port  port to listen on; 0 picks a free one (default 3500)\n"
                     "  --db    SQLite database file (default ~/.local/share/Nemora/server.db)\n"
                     "  --demo  fill an empty database with demo data, or bring the demo's data up to\n"
                     "          today; some meters keep reporting\n"
                     "  --demo-meters N  with --demo: fill an empty database with a fleet of N meters\n"
                     "          (1..100000) over the unit tree, a report a day for a year each, instead\n"
                     "          of the ordinary demo's 60; prints the time the fill took\n");
}

// Uses XDG_DATA_HOME if set and non-empty, otherwise HOME/.local/share, otherwise the working
// directory, and then appends Nemora/server.db. With HOME=/home/a and no XDG value this gives
// /home/a/.local/share/Nemora/server.db.
std::string defaultDatabase()
{
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = std::filesystem::current_path();
    return (base / "Nemora" / "server.db").string();
}

// Returns false on an unknown switch, a switch with no value after it, or a number out of range. A
// repeated switch keeps its last value.
bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances i past the consumed value, so the loop does not read that value as a switch.
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--host") {
            if (!value(options.host))
                return false;
        } else if (arg == "--port") {
            if (!value(text))
                return false;
            char* end = nullptr;
            const long port = std::strtol(text.c_str(), &end, 10);
            // The end check rejects trailing text such as "80x". An overflowing number comes back
            // as LONG_MAX or LONG_MIN, which the range check rejects.
            if (*end != '\0' || port < 0 || port > 65535)
                return false;
            options.port = static_cast<int>(port);
        } else if (arg == "--db") {
            if (!value(options.db))
                return false;
        } else if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--demo-meters") {
            if (!value(text))
                return false;
            char* end = nullptr;
            // Cleared so that a range error from strtol can be told apart from a value left over
            // by earlier calls.
            errno = 0;
            const long meters = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || errno != 0 || meters < nemora::kDemoFleetMinMeters ||
                meters > nemora::kDemoFleetMaxMeters)
                return false;
            options.fleetMeters = static_cast<int>(meters);
        } else {
            return false;
        }
    }
    // A fleet is a kind of demo data: without --demo the switch would do nothing.
    return options.fleetMeters == 0 || options.demo;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    // Help is shown only when it is the sole argument; among other switches "--help" counts as
    // unknown.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        usage(stdout);
        return 0;
    }
    if (!parse(argc, argv, options)) {
        usage(stderr);
        // Exit code 2 marks bad usage; runtime failures below return 1.
        return 2;
    }
    if (options.db.empty())
        options.db = defaultDatabase();

    // Signals go to one waiting thread, so that stopping never runs inside a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before any thread starts, so every thread created later inherits the mask, and
    // SIGINT or SIGTERM stays pending until the waiter's sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        // A bare file name has an empty parent, and then no directory is created.
        const auto folder = std::filesystem::path(options.db).parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder);
        nemora::Store store(options.db);
        std::fprintf(stderr, "database %s\n", options.db.c_str());

        if (options.demo) {
            const auto started = std::chrono::steady_clock::now();
            // A fill that returns false falls through to catchUpDemo. An empty optional from
            // catchUpDemo leads to the final "no demo data" message.
            if (options.fleetMeters > 0 && nemora::fillDemoFleet(store, options.fleetMeters)) {
                // Example: 12345 ms is printed as 12.3 s.
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
                std::fprintf(stderr, "demo fleet written: %d meters, a report a day for %d days, in %.1f s\n",
                             options.fleetMeters, nemora::kDemoFleetDays, ms.count() / 1000.0);
            } else if (options.fleetMeters == 0 && nemora::fillDemo(store)) {
                std::fprintf(stderr, "demo data written\n");
            } else if (const auto added = nemora::catchUpDemo(store)) {
                std::fprintf(stderr, "demo data brought up to date: %lld reports added\n", static_cast<long long>(*added));
            } else {
                std::fprintf(stderr, "the database holds no demo data; left as it is\n");
            }
            // The demo accounts are printed on every --demo run, whichever branch above was taken.
            for (const auto& account : nemora::demoAccounts())
                std::printf("demo %s: user name %s, password %s (unit %s)\n", account.role.c_str(),
                            account.userName.c_str(), account.password.c_str(), account.unitCode.c_str());
        }

        nemora::Server server(store);
        nemora::HttpServer http(server);
        // Returns the port actually bound (the chosen free one for port 0), or a negative value on
        // failure.
        const int port = http.bind(options.host, options.port);
        if (port < 0) {
            std::fprintf(stderr, "nemora-server: cannot listen on %s:%d\n", options.host.c_str(), options.port);
            return 1;
        }

        // Built in every run but started only with --demo; live.stop() below is still called
        // either way.
        nemora::LiveReporter live(store, nemora::demoLiveSerials(), std::chrono::seconds(30));
        if (options.demo)
            live.start();

        // The waiter captures the mask by value. When sigwait returns, http.stop() makes run()
        // return on the main thread.
        std::thread waiter([&http, stopSignals] {
            int received = 0;
            sigwait(&stopSignals, &received);
            http.stop();
        });

        if (!nemora::isLoopbackAddress(http.boundAddress()))
            std::fprintf(stderr,
                         "warning: listening on %s, which other machines can reach; after login the protocol carries "
                         "no credential, so anyone who reaches this port can read and change the data\n",
                         http.boundAddress().c_str());
        std::printf("listening on %s:%d\n", options.host.c_str(), port);
        // Flushed so that a process reading standard output sees the listening line before run()
        // blocks.
        std::fflush(stdout);
        const bool served = http.run();

        // run() also ends when the socket fails; wake the waiter so that it can be joined.
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
        live.stop();
        std::fprintf(stderr, "stopped\n");
        // The exit code is 0 only when run() reports success.
        return served ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "nemora-server: %s\n", error.what());
        return 1;
    }
}
