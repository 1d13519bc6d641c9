#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Runs a program of ours as a child process and reports what it cost, for the benchmarks that
// time whole commands.
namespace orvelle {

struct ChildCost {
    double processor;          // user and system time of the child and its threads, from wait4
    double wall;               // from start to reaped
    long long peakResidentKiB; // its peak resident memory, from wait4
};

// Runs the program with the arguments, its output thrown away; it must succeed.
ChildCost RunChild(const std::filesystem::path& program, std::vector<std::string> arguments);

// Seconds of the monotonic clock, and processor seconds of the calling thread.
double WallSeconds();
double ThreadSeconds();

// A program built beside the running one, such as orvelle-cli.
std::filesystem::path SiblingProgram(const std::string& name);

} // namespace orvelle
