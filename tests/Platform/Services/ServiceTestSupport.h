#pragma once
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Services/HTTPClient.h"

namespace zmtest {

// Lets transfers and work handed to the worker pool finish, then runs what they posted to the
// main queue, as the frame loop would.
inline void settleQueues() {
    for (int i = 0; i < 3; ++i) {
        svc::HTTPClient::waitUntilIdle();
        fnd::DispatchQueue::global().waitUntilIdle();
        fnd::DispatchQueue::main().drain(fnd::DispatchQueue::main().now());
    }
}

} // namespace zmtest
