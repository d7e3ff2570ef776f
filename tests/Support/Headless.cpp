/*
 * Wraps an sk::View with a null renderer, so scenes can be presented, stepped, drawn, tapped and
 * saved as PNG files without a screen. The main dispatch queue is reset before the view is made
 * and again after it is destroyed. Free helpers read single pixels with a tolerance and build
 * solid images.
 */
#include "Headless.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "Platform/Foundation/Dispatch.h"

namespace zmtest {

Headless::Headless(sk::Size screen)
    : renderer_(std::make_shared<backend::null::NullRenderer>()), view_(std::make_unique<sk::View>(screen)) {
    fnd::DispatchQueue::main().reset();
    view_->setRenderer(renderer_);
}

Headless::~Headless() {
    view_.reset();
    fnd::DispatchQueue::main().reset();
}

void Headless::present(sk::ScenePtr scene) { view_->presentScene(std::move(scene)); }

void Headless::step(int frames) {
    for (int i = 0; i < frames; ++i) view_->step();
}

const sk::DrawList& Headless::render() {
    view_->render();
    // The draw list the null renderer recorded for this frame.
    return renderer_->lastDrawList();
}

// Press and release each get their own frame, so the scene handles them on separate steps.
void Headless::tapAtScene(sk::Point p) {
    view_->touchDownAtScene(p);
    step();
    view_->touchUpAtScene(p);
    step();
}

std::string Headless::saveScreenshot(const std::string& name, double scale) {
    // Screenshots go under ZM_BINARY_DIR in a "screenshots" folder, created when missing.
    std::filesystem::path dir = std::filesystem::path(ZM_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    std::string path = (dir / (name + ".png")).string();
    screenshot(scale).writePNG(path);
    return path;
}

bool Rgba::near(const Rgba& o, int t) const {
    // Every channel must be within t, inclusive.
    return std::abs(r - o.r) <= t && std::abs(g - o.g) <= t && std::abs(b - o.b) <= t && std::abs(a - o.a) <= t;
}

Rgba pixelAt(const fnd::Image& image, int x, int y) {
    // Outside the image gives a default Rgba.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {};
    const uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

fnd::Image solidImage(int w, int h, sk::Color color) {
    fnd::Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(size_t(w) * size_t(h) * 4);
    // Clamped to [0, 1], scaled and rounded: 0.5 gives lround(127.5) = 128.
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = byte(color.r);
        image.rgba[i + 1] = byte(color.g);
        image.rgba[i + 2] = byte(color.b);
        image.rgba[i + 3] = byte(color.a);
    }
    return image;
}

} // namespace zmtest
