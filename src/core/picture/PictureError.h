#pragma once

#include <stdexcept>

// The error raised when a picture cannot be made or written; its message is the text shown to the
// user.
namespace orvelle {

class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace orvelle
