#include "Platform/Core/Platform.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/Desktop/InputMap.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/SpriteKit/View.h"

namespace sk {

namespace {
std::atomic<bool> signalledQuit{false};  // lock-free, so a signal handler may set it
static_assert(std::atomic<bool>::is_always_lock_free);
} // namespace

void Platform::quitFromSignal() { signalledQuit.store(true); }

std::optional<DevicePreset> DevicePreset::named(const std::string& name) {
    if (name == "phone") return phone();
    if (name == "tall") return DevicePreset{"tall", {414, 896}};
    if (name == "tablet") return DevicePreset{"tablet", {768, 1024}};
    return std::nullopt;
}

Platform::Platform(DevicePreset device) : device_(std::move(device)), view_(std::make_unique<View>(device_.screen)) {}

Platform::~Platform() = default;

void Platform::dispatchKey(const KeyEvent& event) {
    if (input::InputMap::isFullscreenToggle(event)) {
        toggleFullscreen();
        return;
    }
    if (event.alt && event.key == Key::Enter) return;  // the release of the fullscreen key
    if (keyFilter && keyFilter(event)) return;
    input::InputMap::shared().handleKey(event);
    if (onKey) onKey(event);
}

void Platform::dispatchWheel(Point viewPoint, double dx, double dy) {
    if (wheelFilter && wheelFilter(viewPoint)) return;
    input::InputMap::shared().handleWheel(dx, dy);
}

void Platform::dispatchWindowEvent(WindowEvent event) {
    if (onWindowEvent) onWindowEvent(event);
}

void Platform::run() {
    using Clock = std::chrono::steady_clock;
    auto seconds = [](double s) { return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s)); };
    const auto frame = seconds(View::kStep);
    // A vsync'd present shorter than this did not wait for the display: pace ourselves.
    const auto unpacedPresent = seconds(0.003);
    const auto hiddenNap = seconds(0.1);
    auto last = Clock::now();
    auto next = last + frame;
    while (!quitRequested_ && !signalledQuit.load()) {
        bool visible = false;
        Clock::time_point drawStart;
        {
            // Keys, controllers, window events, the steps and the overlays' clicks save at most
            // once, handed to the store's writer before the wait for the next frame.
            fnd::UserDefaults::FrameScope saves;
            if (!pumpEvents()) break;
            const auto now = Clock::now();
            const double elapsed = std::chrono::duration<double>(now - last).count();
            last = now;
            view_->advance(std::min(elapsed, 0.25));  // a stall (debugger, drag) is not caught up
            visible = isVisible();
            if (visible) {
                drawStart = Clock::now();
                renderFrame();
            }
        }
        if (!visible) {
            // Nobody sees the window: nothing is drawn (the application pauses the view).
            std::this_thread::sleep_for(hiddenNap);
            next = Clock::now() + frame;
            continue;
        }
        const auto now = Clock::now();
        if (presentPaced() && now - drawStart >= unpacedPresent) {
            next = now + frame;
            continue;
        }
        if (next < now) next = now;
        std::this_thread::sleep_until(next);
        next += frame;
    }
}

} // namespace sk
