// Instant, custom, property and texture actions.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Platform/SpriteKit/Actions/ActionTypes.h"
#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/SpriteNode.h"

namespace sk::actions {

namespace {

class InstantRun final : public RunBase {
public:
    explicit InstantRun(const InstantAction& def) : RunBase(def), def_(def) {}

protected:
    // Performs and hands back all of dt, so the run finishes in its first step; RunBase keeps it
    // finished, so the work happens once per start.
    double advance(Node& node, double dt) override {
        if (def_.perform) def_.perform(node);
        return dt;
    }
    void reset() override {}

private:
    const InstantAction& def_;
};

// Calls the block at every step with the elapsed time (through the timing mode), the last
// call with exactly the duration.
class CustomRun final : public RunBase {
public:
    explicit CustomRun(const CustomAction& def) : RunBase(def), def_(def) {}

protected:
    // With a duration of 0, end is true at once and the division in the timing call is never
    // reached. E.g. d = 2 with easeIn at elapsed 1 gives shown 2 * applyTimingMode(EaseIn, 0.5),
    // which is behind the linear 1.
    double advance(Node& node, double dt) override {
        elapsed_ += dt;
        double d = def_.duration;
        bool end = elapsed_ >= d - kTimeEpsilon;
        double shown = end ? d : d * applyTimingMode(def_.timingMode, elapsed_ / d);
        if (def_.block) def_.block(node, shown);
        return end ? std::max(0.0, elapsed_ - d) : -1;
    }
    void reset() override { elapsed_ = 0; }

private:
    const CustomAction& def_;
    double elapsed_ = 0;
};

class TweenRun final : public RunBase {
public:
    explicit TweenRun(const TweenAction& def) : RunBase(def), def_(def) {}

protected:
    // Start values are captured at the first step, not when the run is made, so To actions start
    // from the value the node has when the action actually starts. The end frame forces f to
    // exactly 1, so the target is reached exactly despite epsilon or timing rounding.
    double advance(Node& node, double dt) override {
        if (!started_) {
            started_ = true;
            def_.begin(node, start_);
        }
        elapsed_ += dt;
        double d = def_.duration;
        bool end = elapsed_ >= d - kTimeEpsilon;
        double f = end ? 1.0 : applyTimingMode(def_.timingMode, elapsed_ / d);
        def_.apply(node, start_, f, prev_);
        // Relative kinds add f - prev each frame, e.g. f 0.25 then 0.6 adds 0.35; the shares sum
        // to exactly 1 over a full run.
        prev_ = f;
        return end ? std::max(0.0, elapsed_ - d) : -1;
    }
    void reset() override {
        started_ = false;
        elapsed_ = prev_ = 0;
    }

private:
    const TweenAction& def_;
    bool started_ = false;
    double elapsed_ = 0, prev_ = 0;
    // Five slots, enough for Colorize, which stores r, g, b, a and the blend factor; other kinds
    // use fewer.
    double start_[5] = {};
};

// Shows frame floor(elapsed / timePerFrame); the last frame stays unless restoring.
class AnimateRun final : public RunBase {
public:
    explicit AnimateRun(const AnimateAction& def) : RunBase(def), def_(def) {}

protected:
    // On a node that is not a sprite, time still passes and the run ends on schedule, but nothing
    // is shown.
    double advance(Node& node, double dt) override {
        auto* sprite = dynamic_cast<SpriteNode*>(&node);
        if (!started_) {
            started_ = true;
            if (sprite) {
                original_ = sprite->texture;
                originalSize_ = sprite->size;
            }
        }
        elapsed_ += dt;
        double d = def_.duration;
        bool end = elapsed_ >= d - kTimeEpsilon;
        if (sprite && !def_.textures.empty()) {
            size_t last = def_.textures.size() - 1;
            // E.g. timePerFrame 0.1 at elapsed 0.25 shows frame 2. The epsilon keeps 0.3 computed
            // as 0.2999… on frame 3, the clamp holds the last frame past the end, and a zero
            // timePerFrame shows the last frame at once.
            size_t frame = def_.timePerFrame > 0 ? std::min(last, size_t(elapsed_ / def_.timePerFrame + kTimeEpsilon)) : last;
            if (end) frame = last;
            // Sets the texture only when the frame index changes, not on every step.
            if (frame != shown_) {
                shown_ = frame;
                show(*sprite, def_.textures[frame]);
            }
            // Restoring puts back the texture from the start; the size is restored only if resize
            // could have changed it.
            if (end && def_.restore) {
                sprite->texture = original_;
                if (def_.resize) sprite->size = originalSize_;
            }
        }
        return end ? std::max(0.0, elapsed_ - d) : -1;
    }
    void reset() override {
        started_ = false;
        elapsed_ = 0;
        // An index no frame can have, so the first step always shows its frame.
        shown_ = size_t(-1);
    }

private:
    void show(SpriteNode& sprite, const TexturePtr& texture) const {
        sprite.texture = texture;
        if (def_.resize && texture) sprite.size = texture->size();
    }
    const AnimateAction& def_;
    bool started_ = false;
    double elapsed_ = 0;
    size_t shown_ = size_t(-1);
    TexturePtr original_;
    Size originalSize_;
};

double lerp(double a, double b, double f) { return a + (b - a) * f; }

} // namespace

std::shared_ptr<ActionRun> InstantAction::makeRun() const { return makeRunOf<InstantRun>(*this); }
std::shared_ptr<ActionRun> CustomAction::makeRun() const { return makeRunOf<CustomRun>(*this); }
std::shared_ptr<ActionRun> TweenAction::makeRun() const { return makeRunOf<TweenRun>(*this); }
std::shared_ptr<ActionRun> AnimateAction::makeRun() const { return makeRunOf<AnimateRun>(*this); }

// RotateTo stores the start angle and the change needed; with shortestArc the change is reduced to
// [-pi, pi], e.g. from 3.0 to -3.0 the change -6.0 becomes about 0.283, turning the short way
// across pi. Resize and Colorize on a node that is not a sprite leave start zero, and apply skips
// such nodes too.
void TweenAction::begin(Node& node, double* start) const {
    switch (kind) {
    case Kind::MoveTo:
    case Kind::MoveToX:
    case Kind::MoveToY:
    case Kind::FollowPath:
        start[0] = node.position.x;
        start[1] = node.position.y;
        break;
    case Kind::RotateTo: {
        start[0] = node.zRotation;
        double delta = x - node.zRotation;
        start[1] = shortestArc ? std::remainder(delta, 2 * std::numbers::pi) : delta;
        break;
    }
    case Kind::ScaleTo:
    case Kind::ScaleBy:
        start[0] = node.xScale;
        start[1] = node.yScale;
        break;
    case Kind::FadeTo: start[0] = node.alpha; break;
    case Kind::SpeedTo: start[0] = node.speed; break;
    case Kind::ResizeWidth:
    case Kind::ResizeHeight:
        if (auto* sprite = dynamic_cast<SpriteNode*>(&node)) {
            start[0] = sprite->size.width;
            start[1] = sprite->size.height;
        }
        break;
    case Kind::Colorize:
        if (auto* sprite = dynamic_cast<SpriteNode*>(&node)) {
            start[0] = sprite->color.r;
            start[1] = sprite->color.g;
            start[2] = sprite->color.b;
            start[3] = sprite->color.a;
            start[4] = sprite->colorBlendFactor;
        }
        break;
    case Kind::MoveBy:
    case Kind::RotateBy:
    case Kind::FadeBy: break;  // relative: nothing to remember
    }
}

// Absolute kinds interpolate from the start values by f; relative kinds add their change times
// this frame's share of progress.
void TweenAction::apply(Node& node, const double* start, double f, double prev) const {
    double step = f - prev;  // relative actions add their share of this frame
    switch (kind) {
    case Kind::MoveTo: node.position = {lerp(start[0], x, f), lerp(start[1], y, f)}; break;
    case Kind::MoveBy: node.position += Point(x * step, y * step); break;
    case Kind::MoveToX: node.position.x = lerp(start[0], x, f); break;
    // MoveToY reads start[1], the y slot that begin filled.
    case Kind::MoveToY: node.position.y = lerp(start[1], y, f); break;
    case Kind::RotateBy: node.zRotation += x * step; break;
    case Kind::RotateTo: node.zRotation = start[0] + start[1] * f; break;
    case Kind::ScaleTo:
        if (!std::isnan(x)) node.xScale = lerp(start[0], x, f);
        if (!std::isnan(y)) node.yScale = lerp(start[1], y, f);
        break;
    case Kind::ScaleBy:
        // The total change is start * (factor - 1), e.g. xScale 2 with scaleBy 1.5 adds 1 over the
        // run, ending at 3; the y factor is stored in y.
        node.xScale += start[0] * (x - 1) * step;
        node.yScale += start[1] * (y - 1) * step;
        break;
    case Kind::FadeTo: node.alpha = lerp(start[0], x, f); break;
    case Kind::FadeBy: node.alpha += x * step; break;
    case Kind::SpeedTo: node.speed = lerp(start[0], x, f); break;
    case Kind::FollowPath: {
        // As an offset from the start position, at constant speed along the path.
        Point p = path ? path->pointAtLength(pathLength * f) : Point();
        node.position = {start[0] + p.x, start[1] + p.y};
        break;
    }
    case Kind::ResizeWidth:
        if (auto* sprite = dynamic_cast<SpriteNode*>(&node)) sprite->size.width = lerp(start[0], x, f);
        break;
    case Kind::ResizeHeight:
        // Height is stored in y and start[1], width in x and start[0].
        if (auto* sprite = dynamic_cast<SpriteNode*>(&node)) sprite->size.height = lerp(start[1], y, f);
        break;
    case Kind::Colorize:
        if (auto* sprite = dynamic_cast<SpriteNode*>(&node)) {
            sprite->color = Color(float(lerp(start[0], color.r, f)), float(lerp(start[1], color.g, f)),
                                  float(lerp(start[2], color.b, f)), float(lerp(start[3], color.a, f)));
            // The target blend factor is kept in the x field.
            sprite->colorBlendFactor = lerp(start[4], x, f);
        }
        break;
    }
}

} // namespace sk::actions

namespace sk {

// Made as an instant action; a node that is not a sprite is left alone, and resizing happens only
// with a non-null texture. The texture is captured in the closure, so every run of this definition
// sets the same one.
ActionPtr Action::setTexture(TexturePtr texture, bool resize) {
    auto a = std::make_shared<actions::InstantAction>();
    a->perform = [texture = std::move(texture), resize](Node& node) {
        auto* sprite = dynamic_cast<SpriteNode*>(&node);
        if (!sprite) return;
        sprite->texture = texture;
        if (resize && texture) sprite->size = texture->size();
    };
    return a;
}

} // namespace sk
