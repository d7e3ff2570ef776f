#pragma once
// Action definitions and their run states; private to the action implementation.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/Path.h"

namespace sk::actions {

// Run lengths within this of their end count as finished, so 60 steps of 1/60 s end a
// one-second action on the 60th frame.
constexpr double kTimeEpsilon = 1e-9;
constexpr double kForever = std::numeric_limits<double>::infinity();

// Common run state: applies the definition's speed to the incoming time; a finished run
// stays finished until restarted. Once the node's top-level run has been removed during
// its own step (a block removing the node's actions), nothing of it steps any more.
class RunBase : public ActionRun {
public:
    explicit RunBase(const Action& definition);
    double step(Node& node, double dt) final;
    bool finished() const final { return done_; }
    bool restart() final;

protected:
    // Advances by dt seconds of the run's own time; returns the unused time once finished
    // (>= 0), else a negative number.
    virtual double advance(Node& node, double dt) = 0;
    virtual void reset() = 0;

private:
    double speed_;
    bool done_ = false;
};

// Remaps a composite's own time into its children's: with a timing mode other than linear
// and a finite, positive length, the children's clock follows the curve; past the end it
// runs on linearly so finishing children report the time left over.
class TimeWarp {
public:
    TimeWarp(TimingMode mode, double duration);
    double map(double dt);
    void reset() { elapsed_ = mapped_ = 0; }

private:
    TimingMode mode_;
    double duration_;
    bool active_;
    double elapsed_ = 0, mapped_ = 0;
};

// Makes a run of type R for a definition, the run holding its definition alive.
template <class R, class D>
std::shared_ptr<ActionRun> makeRunOf(const D& definition) {
    auto run = std::make_shared<R>(definition);
    run->definition = definition.shared_from_this();
    return run;
}

template <class D>
class ActionOf : public Action {
public:
    std::shared_ptr<Action> clone() const override { return std::make_shared<D>(static_cast<const D&>(*this)); }
};

class WaitAction final : public ActionOf<WaitAction> {
public:
    double range = 0;  // the run's length is uniform in duration +- range / 2, at least 0
    std::shared_ptr<ActionRun> makeRun() const override;
};

class SequenceAction final : public ActionOf<SequenceAction> {
public:
    std::vector<ActionPtr> actions;
    std::shared_ptr<ActionRun> makeRun() const override;
};

class GroupAction final : public ActionOf<GroupAction> {
public:
    std::vector<ActionPtr> actions;
    std::shared_ptr<ActionRun> makeRun() const override;
};

class RepeatAction final : public ActionOf<RepeatAction> {
public:
    ActionPtr action;
    int count = -1;  // -1: forever
    std::shared_ptr<ActionRun> makeRun() const override;
};

// Does its work once, at its first step, and takes no time.
class InstantAction final : public ActionOf<InstantAction> {
public:
    std::function<void(Node&)> perform;
    std::shared_ptr<ActionRun> makeRun() const override;
};

class CustomAction final : public ActionOf<CustomAction> {
public:
    std::function<void(Node&, double)> block;
    std::shared_ptr<ActionRun> makeRun() const override;
};

// Interpolates one node property over the duration.
class TweenAction final : public ActionOf<TweenAction> {
public:
    enum class Kind { MoveTo, MoveBy, MoveToX, MoveToY, RotateBy, RotateTo, ScaleTo, ScaleBy, FadeTo, FadeBy,
                      SpeedTo, FollowPath, ResizeWidth, ResizeHeight, Colorize };
    Kind kind = Kind::MoveTo;
    double x = 0, y = 0;  // targets or changes; NaN leaves a scale axis alone
    bool shortestArc = true;
    Color color;
    PathPtr path;
    double pathLength = 0;
    std::shared_ptr<ActionRun> makeRun() const override;

    // Captures start values; then sets the property at eased progress f (previous was prev).
    void begin(Node& node, double* start) const;
    void apply(Node& node, const double* start, double f, double prev) const;
};

class AnimateAction final : public ActionOf<AnimateAction> {
public:
    std::vector<TexturePtr> textures;
    double timePerFrame = 0;
    bool resize = false;
    bool restore = false;
    std::shared_ptr<ActionRun> makeRun() const override;
};

} // namespace sk::actions
