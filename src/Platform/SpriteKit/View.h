#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/Core/Geometry.h"
#include "Platform/Foundation/Image.h"
#include "Platform/SpriteKit/DrawList.h"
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
    // Fades the old scene to black over the first half and the new one in over the second.
    // The new scene is presented (and advances) at once; the old one stays frozen while it
    // fades out, and a further switch drops what remains of its fade-out.
    void presentScene(ScenePtr scene, double fadeDuration);
    ScenePtr scene() const { return scene_; }
    bool isTransitioning() const { return fadeDuration_ > 0; }

    // Runs whole fixed steps covering `seconds` (the remainder carries to the next call).
    void advance(double seconds);
    void step();  // exactly one frame; the store is written at most once, at its end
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

    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    // Sees each touch first as it is delivered (view points); returning true keeps it from the
    // scene. The application layer routes touches that land on its own views this way.
    std::function<bool(TouchPhase phase, Point viewPoint)> touchFilter;

    // While paused (the application in the background) game time stands still: a step only
    // runs the main queue's tasks due by now; input waits, the scene, its actions and physics
    // do not move.
    bool isPaused = false;

    bool ignoresSiblingOrder = true;
    bool showsFPS = false, showsNodeCount = false, showsPhysics = false, showsDrawCount = false;
    bool multipleTouchEnabled = false;

    // The renderer frames go through; one set while a scene is shown hears of it
    // (Renderer::willPresent) as if it were presented then.
    void setRenderer(std::shared_ptr<Renderer> renderer);
    Renderer* renderer() const { return renderer_.get(); }
    // The current frame's draw list, built from the tree now.
    const DrawList& drawList();
    // Builds the draw list and hands it to the renderer.
    void render();
    // The current frame drawn into an image of the view's size times `scale` (through the
    // renderer, or the software rasteriser when there is none).
    fnd::Image screenshot(double scale = 1.0);

private:
    struct Input;
    void deliverInput();
    void queueTouch(int phase, Point scenePoint);
    Size size_;
    ScenePtr scene_;
    ScenePtr outgoing_;          // the previous scene while it fades out
    double fadeDuration_ = 0;    // > 0 while a fade runs
    double fadeElapsed_ = 0;
    DrawList drawList_;
    std::shared_ptr<Renderer> renderer_;
    double time_ = 0;
    double carry_ = 0;
    uint64_t frames_ = 0;
    std::unique_ptr<Input> input_;
};

} // namespace sk
