#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/Core/Geometry.h"
#include "Platform/Foundation/Image.h"
#include "Platform/SpriteKit/Scene.h"

namespace sk {

class Renderer;

// Hosts the presented scene and runs the frame loop in fixed 1/60 s steps:
// input -> scene update and actions -> physics and contacts -> due main-queue tasks -> draw list.
// The view's size is the device's logical screen in points; the scene is shown aspect-fill.
class View {
public:
    static constexpr double kStep = 1.0 / 60.0;

    explicit View(Size screenPoints);
    ~View();

    void presentScene(ScenePtr scene);
    void presentScene(ScenePtr scene, double fadeDuration);
    ScenePtr scene() const { return scene_; }

    // Runs whole fixed steps covering `seconds` (the remainder carries to the next call).
    void advance(double seconds);
    void step();  // exactly one frame
    double currentTime() const { return time_; }
    uint64_t frameCount() const { return frames_; }

    Size size() const { return size_; }
    // View points have the origin top-left, y down; scene points follow the scene.
    Point convertPointToScene(Point viewPoint) const;
    Point convertPointFromScene(Point scenePoint) const;

    // Input, queued and delivered at the start of the next frame (view points).
    void touchDown(Point viewPoint);
    void touchMove(Point viewPoint);
    void touchUp(Point viewPoint);
    void touchCancel();
    // Same, in scene points (the driver's taps).
    void touchDownAtScene(Point scenePoint);
    void touchMoveAtScene(Point scenePoint);
    void touchUpAtScene(Point scenePoint);

    bool ignoresSiblingOrder = true;
    bool showsFPS = false, showsNodeCount = false, showsPhysics = false, showsDrawCount = false;
    bool multipleTouchEnabled = false;

    void setRenderer(std::shared_ptr<Renderer> renderer);
    Renderer* renderer() const { return renderer_.get(); }
    // The current frame drawn into an image of the view's size times `scale`.
    fnd::Image screenshot(double scale = 1.0);

private:
    struct Input;
    void deliverInput();
    Size size_;
    ScenePtr scene_;
    std::shared_ptr<Renderer> renderer_;
    double time_ = 0;
    double carry_ = 0;
    uint64_t frames_ = 0;
    std::unique_ptr<Input> input_;
};

} // namespace sk
