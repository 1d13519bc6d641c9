#pragma once

#include <stdexcept>
#include <string>

// The error raised by map file reading and writing; its message is the text shown to the user.
namespace orvelle {

class MapFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace orvelle
