#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>

// A single-listener callback slot: empty until assigned, replaced by assignment, and fired by the
// object that owns it with the sender as the first argument. The slot holds up to two pointers'
// worth of callable and a call thunk, so neither binding nor firing allocates. It can hold:
//   - a member function bound to an object: Event<Zone&>::Bind<&Listener::ZoneChanged>(this);
//     the method may also take no arguments at all when it ignores what the event carries;
//   - any small trivially copyable callable, by value: a free function, a lambda without captures
//     or capturing up to two pointers or references ([this], [this, &counter]);
//   - a larger callable by reference with Event::Ref(callable); the callable must outlive the slot.
namespace orvelle {

template <typename... Args> class Event {
public:
    constexpr Event() noexcept = default;
    constexpr Event(std::nullptr_t) noexcept {}

    template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Event> &&
             !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> &&
             std::is_invocable_v<const std::decay_t<F>&, Args...>) Event(F&& callable)
    noexcept {
        using Stored = std::decay_t<F>;
        constexpr bool fits =
            sizeof(Stored) <= sizeof(storage_) && alignof(Stored) <= alignof(void*);
        constexpr bool plain =
            std::is_trivially_copyable_v<Stored> && std::is_trivially_destructible_v<Stored>;
        static_assert(fits,
                      "callable too large for a slot: bind it with Event::Ref or Event::Bind");
        static_assert(plain, "a slot copies its callable bytewise: bind it with Event::Ref");
        if constexpr (fits && plain) {
            ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(callable));
            thunk_ = &CallStored<Stored>;
        }
    }

    // Binds a member function of any class; it takes the event's arguments or none.
    template <auto Method, typename T> static Event Bind(T* object) noexcept {
        Event event;
        ::new (static_cast<void*>(event.storage_)) T*(object);
        event.thunk_ = &CallMember<Method, T>;
        return event;
    }

    // Binds a callable kept elsewhere; it must outlive the slot.
    template <typename F> static Event Ref(F& callable) noexcept {
        Event event;
        ::new (static_cast<void*>(event.storage_)) F*(&callable);
        event.thunk_ = &CallReferenced<F>;
        return event;
    }
    template <typename F> static Event Ref(const F&&) = delete;

    void operator()(Args... args) const {
        if (thunk_ != nullptr) {
            thunk_(storage_, args...);
        }
    }

    explicit operator bool() const noexcept { return thunk_ != nullptr; }
    void Reset() noexcept { *this = Event(); }

    // Two slots are equal when they call the same thing on the same object.
    friend bool operator==(const Event& a, const Event& b) noexcept {
        return a.thunk_ == b.thunk_ && std::memcmp(a.storage_, b.storage_, sizeof(storage_)) == 0;
    }

private:
    using Thunk = void (*)(const unsigned char*, Args...);

    template <typename Stored> static void CallStored(const unsigned char* storage, Args... args) {
        (*std::launder(reinterpret_cast<const Stored*>(storage)))(args...);
    }

    template <auto Method, typename T>
    static void CallMember(const unsigned char* storage, Args... args) {
        T* object = *std::launder(reinterpret_cast<T* const*>(storage));
        if constexpr (std::is_invocable_v<decltype(Method), T*, Args...>) {
            std::invoke(Method, object, args...);
        } else {
            std::invoke(Method, object);
        }
    }

    template <typename F> static void CallReferenced(const unsigned char* storage, Args... args) {
        F* callable = *std::launder(reinterpret_cast<F* const*>(storage));
        (*callable)(args...);
    }

    alignas(void*) unsigned char storage_[2 * sizeof(void*)] = {};
    Thunk thunk_ = nullptr;
};

} // namespace orvelle
