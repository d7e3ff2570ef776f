#pragma once
#include <iosfwd>
#include <memory>
#include <string>

#include "Platform/Backend/Null/NullRenderer.h"
#include "Platform/Foundation/Image.h"
#include "Platform/SpriteKit/Scene.h"
#include "Platform/SpriteKit/View.h"

namespace zmtest {

// A headless view: the Null renderer, the phone preset (450 x 800 points), fixed 1/60 s
// steps, the main queue reset to time 0.
class Headless {
public:
    explicit Headless(sk::Size screen = {450, 800});
    ~Headless();

    sk::View& view() { return *view_; }
    backend::null::NullRenderer& renderer() { return *renderer_; }

    void present(sk::ScenePtr scene);
    void step(int frames = 1);
    void advance(double seconds) { view_->advance(seconds); }
    // Renders the current frame and returns the list the Null renderer kept.
    const sk::DrawList& render();
    // A tap at a scene point: down, one frame, up, one frame.
    void tapAtScene(sk::Point scenePoint);
    fnd::Image screenshot(double scale = 1.0) { return view_->screenshot(scale); }
    // Writes the screenshot under <build>/screenshots/<name>.png for looking at; returns the path.
    std::string saveScreenshot(const std::string& name, double scale = 1.0);

private:
    std::shared_ptr<backend::null::NullRenderer> renderer_;
    std::unique_ptr<sk::View> view_;
};

// RGBA of one pixel.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    bool near(const Rgba& o, int tolerance = 8) const;
    bool operator==(const Rgba&) const = default;
};
Rgba pixelAt(const fnd::Image& image, int x, int y);
std::ostream& operator<<(std::ostream& os, const Rgba& c);

// A w x h image of one colour (textures made in code).
fnd::Image solidImage(int w, int h, sk::Color color);

} // namespace zmtest
