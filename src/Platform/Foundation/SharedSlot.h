#pragma once
#include <memory>

namespace fnd {

// Where a class keeps its one process-wide instance (what its `shared()` hands out). `Holder`
// keeps it: a unique_ptr by default, a shared_ptr where callers may hold it past a reset, a
// plain pointer for an instance that lives to the end of the process or is owned elsewhere.
template <class T, class Holder = std::unique_ptr<T>>
struct SharedSlot {
    // The holder, empty until something fills it.
    static Holder& slot() {
        static Holder held{};
        return held;
    }
    // The instance, made with T's default constructor on first use.
    static T& instance() {
        Holder& held = slot();
        if (!held) held = Holder(new T);
        return *held;
    }
    // Empties the slot (an owning holder destroys the instance); the next instance() makes a
    // new one.
    static void reset() { slot() = Holder{}; }
};

} // namespace fnd
