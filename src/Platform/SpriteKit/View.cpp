/*
 * Holds the presented scene, runs it in fixed steps of kStep seconds, queues touch input and
 * cross-fades from the previous scene. Touch calls only queue events in scene points; each step()
 * first delivers them to the node hit by the began, then updates the scene, its actions and
 * physics, and drains the main dispatch queue. drawList() picks the old or new scene by fade
 * progress and adds a black overlay, and render() and screenshot() hand that list to the renderer.
 */
#include "Platform/SpriteKit/View.h"

#include <cmath>
#include <deque>

#include "Platform/Core/Backend.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/SpriteKit/HitTest.h"
#include "Platform/SpriteKit/PhysicsWorld.h"
#include "Platform/SpriteKit/Renderer.h"

namespace sk {

namespace {
// queueTouch takes the phase as an int and the filter gets it cast to TouchPhase, so these values
// are what those casts carry.
enum Phase { Began, Moved, Ended, Cancelled };
constexpr int kTouchId = 1;
} // namespace

struct View::Input {
    struct Event {
        Phase phase;
        Point scenePoint;
    };
    std::deque<Event> queue;
    // The touch in progress: its receiver (the node that got began) and last location.
    std::weak_ptr<Node> receiver;
    // True from a delivered began until its end or cancel; moves and ends that arrive while false
    // are dropped.
    bool down = false;
    Touch touch;
};

View::View(Size screenPoints) : size_(screenPoints), input_(std::make_unique<Input>()) {}

View::~View() {
    if (scene_) {
        scene_->willMoveFromView(*this);
        scene_->view_ = nullptr;
    }
    if (outgoing_ && outgoing_->view_ == this) outgoing_->view_ = nullptr;
}

void View::presentScene(ScenePtr scene) { presentScene(std::move(scene), 0); }

void View::presentScene(ScenePtr scene, double fadeDuration) {
    // Presenting the current scene again does nothing: no willMove/didMove pair and no fade.
    if (scene == scene_) return;
    ScenePtr old = std::move(scene_);
    if (old) {
        old->willMoveFromView(*this);
        old->view_ = nullptr;
    }
    // A touch in progress belongs to the old scene.
    input_->queue.clear();
    input_->receiver.reset();
    input_->down = false;

    scene_ = std::move(scene);
    if (scene_) {
        scene_->view_ = this;
        scene_->didMoveToView(*this);
        if (renderer_) renderer_->willPresent(*scene_);
    }
    // A zero, negative, NaN or infinite duration switches at once.
    if (fadeDuration > 0 && std::isfinite(fadeDuration)) {
        outgoing_ = std::move(old);  // drops the remaining fade-out of an earlier switch
        fadeDuration_ = fadeDuration;
        fadeElapsed_ = 0;
    } else {
        outgoing_.reset();
        fadeDuration_ = 0;
        fadeElapsed_ = 0;
    }
}

void View::advance(double seconds) {
    // Rejects zero, negative and NaN.
    if (!(seconds > 0)) return;
    carry_ += seconds;
    // A small tolerance so that advance(1.0 / 60) always runs one frame.
    while (carry_ >= kStep - 1e-9) {
        carry_ -= kStep;
        step();
    }
    // The tolerance can leave the carry a hair below zero after the last step; clamping keeps it
    // from eating into the next call.
    if (carry_ < 0) carry_ = 0;
}

void View::step() {
    fnd::UserDefaults::FrameScope saves;  // the frame writes the store at most once, at its end
    // While paused, time does not advance, but work dispatched to the main queue still runs at the
    // current time.
    if (isPaused) {
        fnd::DispatchQueue::main().drain(time_);
        return;
    }
    time_ += kStep;
    ++frames_;
    // Input goes first, so update() sees this step's touches.
    deliverInput();
    // The local copy keeps the scene alive if update presents another one.
    if (ScenePtr scene = scene_) {
        scene->update(time_);
        scene->updateActionsInTree(kStep);
        if (scene->physicsWorld) scene->physicsWorld->simulate(*scene, kStep);
    }
    fnd::DispatchQueue::main().drain(time_);
    // The fade is counted in steps and ends with the step that reaches its duration, releasing the
    // outgoing scene.
    if (fadeDuration_ > 0) {
        fadeElapsed_ += kStep;
        if (fadeElapsed_ >= fadeDuration_ - 1e-9) {
            fadeDuration_ = 0;
            fadeElapsed_ = 0;
            outgoing_.reset();
        }
    }
}

Point View::convertPointToScene(Point viewPoint) const {
    if (!scene_) return viewPoint;
    // Inverts the same transform the draw list uses, so a touch maps to what is drawn under it.
    return DrawList::sceneToViewTransform(*scene_, size_).inverted().apply(viewPoint);
}

Point View::convertPointFromScene(Point scenePoint) const {
    if (!scene_) return scenePoint;
    return DrawList::sceneToViewTransform(*scene_, size_).apply(scenePoint);
}

void View::queueTouch(int phase, Point scenePoint) {
    input_->queue.push_back({Phase(phase), scenePoint});
}

void View::touchDown(Point p) { queueTouch(Began, convertPointToScene(p)); }
void View::touchMove(Point p) { queueTouch(Moved, convertPointToScene(p)); }
void View::touchUp(Point p) { queueTouch(Ended, convertPointToScene(p)); }
void View::touchCancel() { queueTouch(Cancelled, input_->touch.sceneLocation); }
void View::touchDownAtScene(Point p) { queueTouch(Began, p); }
void View::touchMoveAtScene(Point p) { queueTouch(Moved, p); }
void View::touchUpAtScene(Point p) { queueTouch(Ended, p); }

void View::deliverInput() {
    Input& in = *input_;
    while (!in.queue.empty()) {
        Input::Event event = in.queue.front();
        in.queue.pop_front();
        // The filter sees view points; returning true consumes the event.
        if (touchFilter && touchFilter(TouchPhase(event.phase), convertPointFromScene(event.scenePoint))) continue;
        ScenePtr scene = scene_;
        if (!scene) continue;

        if (event.phase == Began) {
            // For example, began, began, ended: the first receiver is cancelled, and only the
            // second receiver gets the end.
            if (in.down) {  // a begin without an end: the earlier touch is cancelled
                if (NodePtr receiver = in.receiver.lock()) receiver->touchesCancelled({in.touch});
            }
            in.touch = Touch{kTouchId, event.scenePoint, event.scenePoint, time_};
            NodePtr receiver = hitTest(*scene, event.scenePoint);
            if (!receiver) receiver = scene;
            in.receiver = receiver;
            in.down = true;
            receiver->touchesBegan({in.touch});
            continue;
        }
        if (!in.down) continue;
        in.touch.previousSceneLocation = in.touch.sceneLocation;
        in.touch.sceneLocation = event.scenePoint;
        in.touch.timestamp = time_;
        NodePtr receiver = in.receiver.lock();
        // An end or cancel closes the touch even when its receiver is gone.
        if (event.phase != Moved) {
            in.down = false;
            in.receiver.reset();
        }
        if (!receiver) continue;
        switch (event.phase) {
            case Moved: receiver->touchesMoved({in.touch}); break;
            case Ended: receiver->touchesEnded({in.touch}); break;
            case Cancelled: receiver->touchesCancelled({in.touch}); break;
            case Began: break;
        }
    }
}

void View::setRenderer(std::shared_ptr<Renderer> renderer) {
    renderer_ = std::move(renderer);
    if (renderer_ && scene_) renderer_->willPresent(*scene_);
}

const DrawList& View::drawList() {
    const Scene* shown = scene_.get();
    double overlay = 0;
    if (fadeDuration_ > 0) {
        // First half: old scene under an overlay rising to opaque; second half: new scene as it
        // clears. At t = 0.25 the old scene shows at overlay 0.5; at t = 0.75 the new one does,
        // also at 0.5.
        double t = std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0);
        if (t < 0.5) {
            shown = outgoing_.get();
            overlay = t * 2;
        } else {
            overlay = (1 - t) * 2;
        }
    }
    if (shown) {
        drawList_.build(*shown, size_);
    } else {
        drawList_.clear();
        drawList_.viewSize = size_;
        drawList_.background = Color::black();
        // With no scene: black, scene origin at the view centre, y pointing up.
        drawList_.sceneToView = Transform{1, 0, 0, -1, size_.width / 2, size_.height / 2};
    }
    drawList_.addOverlay(Color::black().withAlpha(float(overlay)));
    return drawList_;
}

void View::render() {
    const DrawList& list = drawList();
    if (renderer_) renderer_->render(list);
}

fnd::Image View::screenshot(double scale) {
    // A 320 x 480 view at scale 2 gives 640 x 960 pixels; a zero, negative or NaN scale means 1.
    if (!(scale > 0)) scale = 1;
    const DrawList& list = drawList();
    int w = int(std::lround(size_.width * scale)), h = int(std::lround(size_.height * scale));
    // The software renderer made here stays as the view's renderer.
    if (!renderer_) renderer_ = Backend::current().makeSoftwareRenderer();
    return renderer_->rasterize(list, w, h);
}

} // namespace sk
