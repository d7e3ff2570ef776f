#pragma once
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "Platform/SpriteKit/Texture.h"
#include "Support/Headless.h"

namespace zmtest {

// Holds decoders until it opens (20 s at most, so that a failing test still ends).
struct DecodeGate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    bool entered = false;  // a decoder waits, or waited, at the gate
    bool wait() {
        std::unique_lock lock(mutex);
        entered = true;
        opened.notify_all();
        return opened.wait_for(lock, std::chrono::seconds(20), [&] { return open; });
    }
    // Until a decoder has reached the gate (20 s at most).
    bool waitForDecoder() {
        std::unique_lock lock(mutex);
        return opened.wait_for(lock, std::chrono::seconds(20), [&] { return entered; });
    }
    void openNow() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
};

// A 2 x 2 image of `color` whose decoding waits for `gate` (which must outlive the decode).
inline std::shared_ptr<const sk::TextureSource> gatedSource(DecodeGate& gate, sk::Color color) {
    return sk::TextureSource::onDemand(2, 2, "gated", [&gate, color] {
        gate.wait();
        return std::optional(solidImage(2, 2, color));
    });
}

} // namespace zmtest
