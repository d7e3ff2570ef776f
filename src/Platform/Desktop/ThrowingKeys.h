#pragma once
#include <map>
#include <string>

namespace input {

// The keys being used to throw. A key that threw stays a throwing key while it is pressed again
// less than kRestSeconds after its last press, so a player tapping on through a lost run never
// presses what comes up on it; a rest of kRestSeconds frees the key. Times are game seconds.
class ThrowingKeys {
public:
    static constexpr double kRestSeconds = 0.5;

    // Whether a press of `key` at `now` goes on a run of throwing presses.
    bool isThrowing(const std::string& key, double now) const;
    // A press of `key` at `now`; `threw` when it threw. It keeps a throwing key throwing.
    void notePress(const std::string& key, double now, bool threw);

private:
    struct Presses {
        double last = 0;
        bool throwing = false;
    };
    std::map<std::string, Presses> keys_;
};

} // namespace input
