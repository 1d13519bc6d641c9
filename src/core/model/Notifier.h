#pragma once

#include "core/model/Connection.h"
#include "core/model/ConnectionList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A change announced to any number of listeners, in the order they connected. Connecting gives a
// Connection that disconnects when it is destroyed, so a listener that owns its connections can
// never be called after it is gone, whichever of the two is destroyed first. A listener may
// connect or disconnect others (or itself) while a notification runs: one connected during it is
// first called by the next notification, one disconnected during it is not called any more.
namespace orvelle {

template <typename... Args> class Notifier {
public:
    using Listener = std::function<void(Args...)>;

    Notifier() : state_(std::make_shared<State>()) {}
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    [[nodiscard]] Connection Connect(Listener listener) {
        const uint64_t id = ++state_->lastId;
        state_->entries.push_back({id, std::move(listener)});
        return Connection(state_, id);
    }

    // Calls every listener connected now, in the order they connected. Small enough to inline:
    // most notifications, a location's while a map is read above all, have nobody listening.
    void operator()(Args... args) const {
        if (!state_->entries.empty()) {
            CallAll(args...);
        }
    }

    std::size_t ListenerCount() const noexcept {
        std::size_t count = 0;
        for (const Entry& entry : state_->entries) {
            count += entry.listener ? 1 : 0;
        }
        return count;
    }

private:
    void CallAll(Args... args) const {
        State& state = *state_;
        const std::size_t count = state.entries.size();
        // The state stays alive even if a listener destroys this notifier.
        const std::shared_ptr<State> keep = state_;
        ++state.depth;
        struct Leave {
            State& state;
            ~Leave() {
                if (--state.depth == 0 && state.removed) {
                    state.Compact();
                }
            }
        } leave{state};
        for (std::size_t i = 0; i < count; ++i) {
            // A copy: the listener may disconnect itself while it runs.
            if (state.entries[i].listener) {
                const Listener listener = state.entries[i].listener;
                listener(args...);
            }
        }
    }

    struct Entry {
        uint64_t id;
        Listener listener;
    };

    struct State final : detail::NotifierState {
        std::vector<Entry> entries;
        uint64_t lastId = 0;
        int depth = 0;
        bool removed = false;

        void Disconnect(uint64_t id) noexcept override {
            for (Entry& entry : entries) {
                if (entry.id == id) {
                    // Erasing now would move the entries a running notification walks over.
                    entry.listener = nullptr;
                    removed = true;
                    break;
                }
            }
            if (depth == 0 && removed) {
                Compact();
            }
        }
        void Compact() noexcept {
            std::erase_if(entries, [](const Entry& entry) { return !entry.listener; });
            removed = false;
        }
    };

    std::shared_ptr<State> state_;
};

} // namespace orvelle
