#pragma once
// Slots for what a step works out once per owner and sub-step (a body's placements, an anchor's
// inverted poses). Each count of sub-steps an owner is asked at gets a grid of slots (the first
// that count), and a time belongs to the first of the owner's grids it falls on, so that it is
// worked out once.
#include <cstddef>
#include <vector>

namespace sk::physics::world {

class SubStepSlots {
public:
    // Forgets every grid (at the start of a step's sweep).
    void clear() {
        grids_.clear();
        slots_.clear();
    }

    // The slot of sub-step k of `steps` among the grids that start at `head` (-1 where there is
    // none yet); it holds -1 while nothing is there yet.
    int& slot(int& head, int k, int steps);

private:
    struct Grid {
        int steps;
        size_t base;  // its slots: slots_[base, base + steps]
        int next;     // the owner's next grid, or -1
    };
    std::vector<Grid> grids_;
    std::vector<int> slots_;
};

} // namespace sk::physics::world
