/*
 * Runs a program as a child process with posix_spawn, its standard output and error sent to
 * /dev/null, waits for it with wait4 and returns its processor time, wall time and peak resident
 * memory. Failure to start, a failed wait, death by signal or a non-zero exit status each throw
 * std::runtime_error. It also gives clock readings and the path of a program in the running
 * executable's directory.
 */
#include "support/ChildProcess.h"

#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvelle {
namespace {

// Joins whole and fractional parts: 2 s and 500000 µs give 2.5.
double TimevalSeconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

double ClockSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

double WallSeconds() {
    return ClockSeconds(CLOCK_MONOTONIC);
}

double ThreadSeconds() {
    return ClockSeconds(CLOCK_THREAD_CPUTIME_ID);
}

ChildCost RunChild(const std::filesystem::path& program, std::vector<std::string> arguments) {
    // The program path becomes argv[0]. The argv pointers point into these strings, so `arguments`
    // must not change until the spawn returns.
    arguments.insert(arguments.begin(), program.string());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // posix_spawn needs the argument array to end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The clock starts before the spawn, so the wall time includes starting the process.
    const double begin = WallSeconds();
    pid_t child = 0;
    const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::runtime_error("cannot start " + program.string());
    }
    int status = 0;
    rusage usage{};
    // A failed wait, a child killed by a signal and a non-zero exit status all count as failure.
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        throw std::runtime_error(program.filename().string() + " " + arguments[1] + " failed");
    }
    // Processor time is user plus system time from the child's rusage. On Linux ru_maxrss is in
    // kilobytes.
    return {TimevalSeconds(usage.ru_utime) + TimevalSeconds(usage.ru_stime), WallSeconds() - begin,
            usage.ru_maxrss};
}

std::filesystem::path SiblingProgram(const std::string& name) {
    // /proc/self/exe is a Linux link to the running executable, so the result sits beside it
    // whatever the working directory.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

} // namespace orvelle
