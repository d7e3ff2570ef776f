#pragma once
#include "Platform/Foundation/Dispatch.h"

namespace zmtest {

// Lets work handed to the worker pool finish, then runs what it posted to the main queue, as
// the frame loop would.
inline void settleQueues() {
    for (int i = 0; i < 3; ++i) {
        fnd::DispatchQueue::global().waitUntilIdle();
        fnd::DispatchQueue::main().drain(fnd::DispatchQueue::main().now());
    }
}

} // namespace zmtest
