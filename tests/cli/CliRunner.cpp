/*
 * Runs the built orvelle-cli through the shell inside a temporary directory, sending its streams
 * to files there and reading them back with the exit code.
 */
#include "CliRunner.h"

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace orvelle::test {

CliOutcome RunCli(const TempDir& dir, const std::string& arguments, const std::string& output,
                  const std::string& before) {
    const std::string command = "cd '" + dir.Path().string() + "' && " + before +
                                "'" ORVELLE_CLI_PATH "' " + arguments + " >" + output +
                                " 2>err.txt";
    const int status = std::system(command.c_str());
    // A run ended by a signal reports -1, and out stays empty unless the output went to out.txt.
    CliOutcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                       output == "out.txt" ? ReadFileBytes(dir / "out.txt") : "",
                       ReadFileBytes(dir / "err.txt")};
    std::filesystem::remove(dir / "out.txt");
    std::filesystem::remove(dir / "err.txt");
    return outcome;
}

} // namespace orvelle::test
