#pragma once

#include <cstdint>

// What a connection needs of its notifier, whatever the notifier's arguments.
namespace orvelle {

namespace detail {

class NotifierState {
public:
    virtual ~NotifierState() = default;
    virtual void Disconnect(uint64_t id) noexcept = 0;
};

} // namespace detail

} // namespace orvelle
