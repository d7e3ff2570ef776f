/*
 * Tests SharedSlot. instance() makes one object of the type on first use, slot() looks at the slot
 * without making one, and reset() empties it. Counted::alive counts live objects, so each test
 * resets before it ends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Platform/Foundation/SharedSlot.h"

namespace {

struct Counted {
    static inline int alive = 0;
    int value = 0;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};

// Kept has its own slot, apart from Counted's, but shares its alive count.
struct Kept : Counted {};

} // namespace

TEST(SharedSlot, OneInstanceMadeOnFirstUseAndMadeAfreshAfterAReset) {
    using Slot = fnd::SharedSlot<Counted>;
    EXPECT_FALSE(Slot::slot());
    Slot::instance().value = 7;
    EXPECT_EQ(Slot::instance().value, 7);
    EXPECT_EQ(Counted::alive, 1);
    Slot::reset();
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_FALSE(Slot::slot());
    EXPECT_EQ(Slot::instance().value, 0);
    Slot::reset();
}

TEST(SharedSlot, ASharedHolderLeavesTheInstanceToThoseStillHoldingIt) {
    using Slot = fnd::SharedSlot<Kept, std::shared_ptr<Kept>>;
    Slot::instance().value = 3;
    std::shared_ptr<Kept> held = Slot::slot();
    Slot::reset();
    EXPECT_EQ(held->value, 3);
    EXPECT_EQ(Counted::alive, 1);
    // After the reset, instance() makes a new object, while held still keeps the old one alive.
    EXPECT_NE(&Slot::instance(), held.get());
    Slot::reset();
    held.reset();
    EXPECT_EQ(Counted::alive, 0);
}
