/*
 * A connection holds a weak reference to a notifier's shared state plus the listener's id, so
 * ending a subscription after the notifier is gone does nothing.
 */
#pragma once

#include "core/model/NotifierState.h"

#include <cstdint>
#include <memory>
#include <utility>

// A listener's subscription to a notifier; movable, not copyable. Destroying or disconnecting it
// removes the listener; an empty connection does nothing.
namespace orvelle {

class Connection {
public:
    Connection() noexcept = default;
    Connection(std::weak_ptr<detail::NotifierState> state, uint64_t id) noexcept
        : state_(std::move(state)), id_(id) {}
    Connection(Connection&& other) noexcept
        : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            // Ends the subscription this connection held before taking over the other's.
            Disconnect();
            state_ = std::move(other.state_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() noexcept {
        if (const auto state = state_.lock()) {
            state->Disconnect(id_);
        }
        state_.reset();
        id_ = 0;
    }
    // False once disconnected or moved from, or when the notifier's state has died.
    bool Connected() const noexcept { return !state_.expired(); }

private:
    std::weak_ptr<detail::NotifierState> state_;
    uint64_t id_ = 0;
};

} // namespace orvelle
