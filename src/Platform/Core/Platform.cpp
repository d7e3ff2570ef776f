#include "Platform/Core/Platform.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "Platform/SpriteKit/View.h"

namespace sk {

std::optional<DevicePreset> DevicePreset::named(const std::string& name) {
    if (name == "phone") return phone();
    if (name == "tall") return DevicePreset{"tall", {414, 896}};
    if (name == "tablet") return DevicePreset{"tablet", {768, 1024}};
    return std::nullopt;
}

Platform::Platform(DevicePreset device) : device_(std::move(device)), view_(std::make_unique<View>(device_.screen)) {}

Platform::~Platform() = default;

void Platform::dispatchKey(const KeyEvent& event) {
    if (keyFilter && keyFilter(event)) return;
    const bool tapsCentre = std::find(centreTapKeys.begin(), centreTapKeys.end(), event.key) != centreTapKeys.end();
    if (tapsCentre && !event.repeat) {
        Point centre(view_->size().width / 2, view_->size().height / 2);
        if (event.down) view_->touchDown(centre);
        else view_->touchUp(centre);
    }
    if (onKey) onKey(event);
}

void Platform::dispatchWindowEvent(WindowEvent event) {
    if (onWindowEvent) onWindowEvent(event);
}

void Platform::run() {
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(View::kStep));
    auto last = Clock::now();
    auto next = last + frame;
    while (!quitRequested_ && pumpEvents()) {
        auto now = Clock::now();
        double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        view_->advance(std::min(elapsed, 0.25));  // a stall (debugger, drag) is not caught up
        renderFrame();
        now = Clock::now();
        if (next < now) next = now;
        std::this_thread::sleep_until(next);
        next += frame;
    }
}

} // namespace sk
