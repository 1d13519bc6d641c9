#pragma once

#include "core/model/Event.h"
#include "core/model/Notifier.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Records the events fired at its slots as "Event(sender)" texts in firing order, so that a test
// compares whole sequences. Senders are shown by the names given with Name(), "?" otherwise.
namespace orvelle::test {

class EventRecorder {
public:
    EventRecorder() = default;
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    void Name(const void* sender, std::string name) { names_[sender] = std::move(name); }

    // A slot that records the event under the given name; valid while the recorder lives.
    template <typename Arg> Event<Arg> Slot(std::string event) {
        auto& listener = listeners_.emplace_back(std::make_unique<Listener<Arg>>(this, event));
        return Event<Arg>::Ref(static_cast<Listener<Arg>&>(*listener));
    }

    // Records what the notifier announces under the given name, while both live.
    template <typename Arg> void Listen(Notifier<Arg>& notifier, std::string event) {
        connections_ += notifier.Connect(
            [this, event = std::move(event)](Arg arg) { Record(event, Address(arg)); });
    }

    // The events recorded since the last call.
    std::vector<std::string> Take() { return std::exchange(records_, {}); }

private:
    struct ListenerBase {
        virtual ~ListenerBase() = default;
    };

    template <typename Arg> struct Listener : ListenerBase {
        Listener(EventRecorder* owner, std::string name)
            : recorder(owner), event(std::move(name)) {}
        void operator()(Arg arg) const { recorder->Record(event, Address(arg)); }

        EventRecorder* recorder;
        std::string event;
    };

    template <typename T> static const void* Address(const T& value) { return &value; }
    template <typename... Ts> static const void* Address(const std::variant<Ts*...>& value) {
        return std::visit([](auto* pointer) -> const void* { return pointer; }, value);
    }

    void Record(const std::string& event, const void* sender) {
        const auto name = names_.find(sender);
        records_.push_back(event + "(" + (name == names_.end() ? "?" : name->second) + ")");
    }

    std::map<const void*, std::string> names_;
    std::deque<std::unique_ptr<ListenerBase>> listeners_;
    std::vector<std::string> records_;
    ConnectionList connections_;
};

} // namespace orvelle::test
