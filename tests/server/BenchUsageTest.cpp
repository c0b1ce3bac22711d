// The benchmark programs print their usage when asked, instead of running a benchmark or
// reading "--help" as a file name.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Passed to posix_spawn so that each benchmark runs with the test's own environment.
extern char** environ;

namespace {

// ended stays false when the spawn failed or the program was killed at the time limit; status
// stays -1 then, and also when the program ended by a signal.
struct Outcome {
    bool ended = false;
    int status = -1;
    std::string out;
};

// Runs a program with --help for at most 10 s and collects what it prints on standard output.
Outcome runHelp(const std::string& binary)
{
    Outcome outcome;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return outcome;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child writes its standard output into the pipe; the next action closes its copy of the
    // read end.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string program = binary, help = "--help";
    char* argv[] = {program.data(), help.data(), nullptr};
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end before reading, so the read loop below sees end of file once
    // the child is gone instead of waiting on a writer that never closes.
    close(pipeFds[1]);
    if (!spawned) {
        close(pipeFds[0]);
        return outcome;
    }
    // Polls with WNOHANG every 20 ms rather than blocking in waitpid, so a program that treats
    // --help as input and hangs is stopped after 10 s.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            outcome.ended = true;
            outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!outcome.ended) {
        kill(pid, SIGKILL);
        // Reaps the killed child so no zombie is left behind.
        waitpid(pid, nullptr, 0);
    }
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        outcome.out.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    return outcome;
}

TEST(BenchUsage, HelpPrintsTheUsage)
{
    for (const std::string binary : {NEMORA_SERVER_BENCH_BINARY, NEMORA_LIST_BENCH_BINARY, NEMORA_RETRIEVAL_BENCH_BINARY,
                                     NEMORA_DASHBOARD_BENCH_BINARY}) {
        const Outcome outcome = runHelp(binary);
        EXPECT_TRUE(outcome.ended) << binary << " was still running after 10 s";
        EXPECT_EQ(outcome.status, 0) << binary;
        // rfind from position 0 finds only a match at the very start, so this holds only when the
        // output begins with "usage: ".
        EXPECT_EQ(outcome.out.rfind("usage: ", 0), 0u) << binary << " printed: " << outcome.out;
    }
}

}  // namespace
