#pragma once

#include "support/TestSupport.h"

#include <string>

// Runs the orvelle-cli program itself, as a user would, for the console tool's suites.
namespace orvelle::test {

struct CliOutcome {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs orvelle-cli with the arguments (already quoted for the shell) inside the directory, its
// standard output going to the file named, after the shell commands of `before`.
CliOutcome RunCli(const TempDir& dir, const std::string& arguments,
                  const std::string& output = "out.txt", const std::string& before = "");

} // namespace orvelle::test
