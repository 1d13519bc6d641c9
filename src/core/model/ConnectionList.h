#pragma once

#include "core/model/Connection.h"

#include <vector>

// The connections of one listener, disconnected together when it goes.
namespace orvelle {

class ConnectionList {
public:
    ConnectionList& operator+=(Connection connection) {
        connections_.push_back(std::move(connection));
        return *this;
    }
    void DisconnectAll() noexcept { connections_.clear(); }

private:
    std::vector<Connection> connections_;
};

} // namespace orvelle
