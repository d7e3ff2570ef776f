/*
 * Builds the action definitions the factories return and holds the timing helpers that running
 * actions share. Each factory fills one definition type with a duration clamped at zero.
 * Containers derive their duration from their children, scaled by each child's speed.
 * RunBase::step drives a run in real time, converting through its speed, and TimeWarp maps real
 * elapsed time to eased time along a cubic Bezier curve.
 */
#include "Platform/SpriteKit/Action.h"

#include <algorithm>
#include <cmath>

#include "Platform/SpriteKit/Actions/ActionTypes.h"
#include "Platform/SpriteKit/Node.h"

namespace sk {

namespace {

// y of the cubic Bezier (0,0) (x1,y1) (x2,y2) (1,1) at the point whose x is t.
double cubicBezier(double x1, double y1, double x2, double y2, double t) {
    // coord is one axis in Bernstein form, so the curve runs from 0 to 1; slope is its derivative,
    // used for Newton's method.
    auto coord = [](double p1, double p2, double s) {
        double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    auto slope = [](double p1, double p2, double s) {
        double u = 1 - s;
        return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
    };
    double s = t;
    // Newton's method starts at s = t. A near-flat slope, or eight steps without reaching 1e-12,
    // falls through to bisection.
    for (int i = 0; i < 8; ++i) {  // Newton, then bisection if it did not settle
        double err = coord(x1, x2, s) - t;
        // The ends return at once: t = 0 gives s = 0 and y = 0, and t = 1 gives y = 1.
        if (std::abs(err) < 1e-12) return coord(y1, y2, s);
        double d = slope(x1, x2, s);
        if (std::abs(d) < 1e-9) break;
        s = std::clamp(s - err / d, 0.0, 1.0);
    }
    double lo = 0, hi = 1;
    s = t;
    // Bisection starts at s = t rather than at the midpoint and halves [lo, hi] up to 60 times.
    for (int i = 0; i < 60 && std::abs(coord(x1, x2, s) - t) > 1e-12; ++i) {
        (coord(x1, x2, s) < t ? lo : hi) = s;
        s = (lo + hi) / 2;
    }
    return coord(y1, y2, s);
}

template <class D>
std::shared_ptr<D> make(double duration) {
    auto a = std::make_shared<D>();
    // A negative or NaN duration becomes 0, because std::max(0.0, NaN) returns its first argument.
    a->duration = std::max(0.0, duration);
    return a;
}

std::shared_ptr<actions::TweenAction> tween(actions::TweenAction::Kind kind, double x, double y, double seconds) {
    auto a = make<actions::TweenAction>(seconds);
    a->kind = kind;
    a->x = x;
    a->y = y;
    return a;
}

std::shared_ptr<actions::InstantAction> instant(std::function<void(Node&)> perform) {
    auto a = make<actions::InstantAction>(0);
    a->perform = std::move(perform);
    return a;
}

std::vector<ActionPtr> present(std::vector<ActionPtr> actions) {
    // Null entries are dropped, so sequence and group neither run them nor add them to the timing.
    std::erase(actions, nullptr);
    return actions;
}

} // namespace

double applyTimingMode(TimingMode mode, double t) {
    // Progress is clamped, so the curves are only evaluated on [0, 1]; a value outside the enum
    // falls through to linear.
    t = std::clamp(t, 0.0, 1.0);
    switch (mode) {
    case TimingMode::Linear: return t;
    case TimingMode::EaseIn: return cubicBezier(0.42, 0, 1, 1, t);
    case TimingMode::EaseOut: return cubicBezier(0, 0, 0.58, 1, t);
    case TimingMode::EaseInEaseOut: return cubicBezier(0.42, 0, 0.58, 1, t);
    }
    return t;
}

ActionPtr Action::withTimingMode(TimingMode mode) const {
    auto a = clone();
    a->timingMode = mode;
    return a;
}

ActionPtr Action::withSpeed(double s) const {
    auto a = clone();
    a->speed = s;
    return a;
}

// MARK: - Run plumbing

namespace actions {

RunBase::RunBase(const Action& definition) : speed_(definition.speed) {}

double RunBase::step(Node& node, double dt) {
    // A finished run passes the whole step on as unused time; a negative return means the action
    // is still running.
    if (done_) return dt;
    if (node.stepCancelled_) return -1;
    if (speed_ == 1) {
        double unused = advance(node, dt);
        done_ = unused >= 0;
        return unused;
    }
    // A speed of zero, below zero or NaN fails this test, so the action holds still without
    // finishing.
    if (!(speed_ > 0)) return -1;  // a stopped action waits
    double unused = advance(node, dt * speed_);
    done_ = unused >= 0;
    // Leftover action time is turned back into real time. At speed 2, a 0.1 s step advances the
    // action 0.2 s, and 0.05 s left unused comes back as 0.025 s.
    return done_ ? unused / speed_ : unused;
}

bool RunBase::restart() {
    done_ = false;
    reset();
    return true;
}

// Linear timing and a duration that is zero, negative or not finite skip the warp, and map then
// returns dt unchanged.
TimeWarp::TimeWarp(TimingMode mode, double duration)
    : mode_(mode), duration_(duration),
      active_(mode != TimingMode::Linear && duration > 0 && std::isfinite(duration)) {}

double TimeWarp::map(double dt) {
    if (!active_) return dt;
    double elapsed = elapsed_ + dt;
    // Past the end, real time passes through unwarped, so time beyond the duration reaches the
    // caller. For example, with duration 2, elapsed 1.5 plus dt 1 gives mapped 2.5, and out is 2.5
    // minus the eased time already handed out.
    double mapped = elapsed >= duration_ ? elapsed : duration_ * applyTimingMode(mode_, elapsed / duration_);
    double out = std::max(0.0, mapped - mapped_);
    elapsed_ = elapsed;
    // mapped_ only grows and out is clamped at zero, so eased time never runs backwards.
    mapped_ = std::max(mapped_, mapped);
    return out;
}

} // namespace actions

// MARK: - Factories

ActionPtr Action::wait(double seconds) { return make<actions::WaitAction>(seconds); }

ActionPtr Action::waitWithRange(double seconds, double range) {
    auto a = make<actions::WaitAction>(seconds);
    a->range = std::max(0.0, range);
    return a;
}

ActionPtr Action::sequence(std::vector<ActionPtr> actions) {
    auto a = make<actions::SequenceAction>(0);
    a->actions = present(std::move(actions));
    // Children add up in real time: a 2 s child at speed 0.5 adds 4 s, while a child whose speed
    // is not above zero adds its raw duration.
    for (const ActionPtr& child : a->actions) a->duration += child->duration / (child->speed > 0 ? child->speed : 1);
    return a;
}

ActionPtr Action::group(std::vector<ActionPtr> actions) {
    auto a = make<actions::GroupAction>(0);
    a->actions = present(std::move(actions));
    // The group lasts as long as its longest child in real time: children of 1 s and 3 s give 3 s.
    for (const ActionPtr& child : a->actions)
        a->duration = std::max(a->duration, child->duration / (child->speed > 0 ? child->speed : 1));
    return a;
}

ActionPtr Action::repeat(ActionPtr action, int count) {
    auto a = make<actions::RepeatAction>(0);
    // A negative count becomes 0. A 1.5 s action repeated 3 times lasts 4.5 s, and a null action
    // leaves the duration at 0.
    a->count = std::max(0, count);
    if (action) a->duration = action->duration / (action->speed > 0 ? action->speed : 1) * a->count;
    a->action = std::move(action);
    return a;
}

ActionPtr Action::repeatForever(ActionPtr action) {
    auto a = make<actions::RepeatAction>(0);
    a->count = -1;
    a->duration = actions::kForever;
    a->action = std::move(action);
    return a;
}

ActionPtr Action::run(std::function<void()> block) {
    return instant([block = std::move(block)](Node&) {
        if (block) block();
    });
}

// The node leaves its parent; its actions stay with it (an action that finishes in the same
// step still runs its completion) but are not stepped while it is out of the tree.
ActionPtr Action::removeFromParent() {
    return instant([](Node& node) { node.removeFromParent(); });
}

ActionPtr Action::hide() {
    return instant([](Node& node) { node.hidden = true; });
}

ActionPtr Action::unhide() {
    return instant([](Node& node) { node.hidden = false; });
}

ActionPtr Action::moveTo(Point p, double seconds) {
    return tween(actions::TweenAction::Kind::MoveTo, p.x, p.y, seconds);
}
ActionPtr Action::moveBy(double dx, double dy, double seconds) {
    return tween(actions::TweenAction::Kind::MoveBy, dx, dy, seconds);
}
ActionPtr Action::moveToX(double x, double seconds) {
    return tween(actions::TweenAction::Kind::MoveToX, x, 0, seconds);
}
ActionPtr Action::moveToY(double y, double seconds) {
    return tween(actions::TweenAction::Kind::MoveToY, 0, y, seconds);
}
ActionPtr Action::rotateByAngle(double radians, double seconds) {
    return tween(actions::TweenAction::Kind::RotateBy, radians, 0, seconds);
}
ActionPtr Action::rotateToAngle(double radians, double seconds, bool shortestUnitArc) {
    auto a = tween(actions::TweenAction::Kind::RotateTo, radians, 0, seconds);
    a->shortestArc = shortestUnitArc;
    return a;
}
ActionPtr Action::scaleTo(double scale, double seconds) { return scaleXYTo(scale, scale, seconds); }
ActionPtr Action::scaleBy(double scale, double seconds) {
    return tween(actions::TweenAction::Kind::ScaleBy, scale, scale, seconds);
}
// The untouched axis is passed as NaN rather than a scale, so this one-axis form goes through the
// same ScaleTo tween.
ActionPtr Action::scaleXTo(double x, double seconds) { return scaleXYTo(x, std::nan(""), seconds); }
ActionPtr Action::scaleYTo(double y, double seconds) { return scaleXYTo(std::nan(""), y, seconds); }
ActionPtr Action::scaleXYTo(double x, double y, double seconds) {
    return tween(actions::TweenAction::Kind::ScaleTo, x, y, seconds);
}
ActionPtr Action::resizeToWidth(double width, double seconds) {
    return tween(actions::TweenAction::Kind::ResizeWidth, width, 0, seconds);
}
ActionPtr Action::resizeToHeight(double height, double seconds) {
    return tween(actions::TweenAction::Kind::ResizeHeight, 0, height, seconds);
}
ActionPtr Action::fadeIn(double seconds) { return fadeAlphaTo(1, seconds); }
ActionPtr Action::fadeOut(double seconds) { return fadeAlphaTo(0, seconds); }
ActionPtr Action::fadeAlphaTo(double alpha, double seconds) {
    return tween(actions::TweenAction::Kind::FadeTo, alpha, 0, seconds);
}
ActionPtr Action::fadeAlphaBy(double delta, double seconds) {
    return tween(actions::TweenAction::Kind::FadeBy, delta, 0, seconds);
}
ActionPtr Action::colorize(Color color, double blendFactor, double seconds) {
    auto a = tween(actions::TweenAction::Kind::Colorize, blendFactor, 0, seconds);
    a->color = color;
    return a;
}
ActionPtr Action::speedTo(double speed, double seconds) {
    return tween(actions::TweenAction::Kind::SpeedTo, speed, 0, seconds);
}

ActionPtr Action::followPath(std::shared_ptr<const Path> path, double seconds) {
    auto a = tween(actions::TweenAction::Kind::FollowPath, 0, 0, seconds);
    // The path's length is measured once, here; a null path leaves pathLength at its default.
    if (path) a->pathLength = path->length();
    a->path = std::move(path);
    return a;
}

ActionPtr Action::customAction(double seconds, std::function<void(Node&, double elapsed)> block) {
    auto a = make<actions::CustomAction>(seconds);
    a->block = std::move(block);
    return a;
}

ActionPtr Action::animateWithTextures(std::vector<TexturePtr> textures, double timePerFrame, bool resize,
                                      bool restore) {
    // The duration is the texture count times the time per frame: four textures at 0.1 s last 0.4
    // s, and a negative time per frame gives 0.
    auto a = make<actions::AnimateAction>(std::max(0.0, timePerFrame) * double(textures.size()));
    a->textures = std::move(textures);
    a->timePerFrame = std::max(0.0, timePerFrame);
    a->resize = resize;
    a->restore = restore;
    return a;
}

} // namespace sk
