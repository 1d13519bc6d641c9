#pragma once

#include <stdexcept>

// Wrong arguments: main prints the message and the usage text and exits with kExitUsage.
namespace orvelle::cli {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace orvelle::cli
