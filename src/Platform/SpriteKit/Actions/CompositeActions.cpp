// Waits and the composites: sequence, group, repeat.
#include <algorithm>
#include <cmath>

#include "Platform/SpriteKit/Actions/ActionTypes.h"
#include "Platform/SpriteKit/Random.h"

namespace sk::actions {

namespace {

// Repeats and restarts reuse a run in place when it allows that; otherwise a fresh run is made
// from the definition, which the run holds alive.
std::shared_ptr<ActionRun> restartOrRemake(std::shared_ptr<ActionRun> run) {
    if (run->restart()) return run;
    return run->definition->makeRun();
}

std::vector<std::shared_ptr<ActionRun>> runsOf(const std::vector<ActionPtr>& actions) {
    std::vector<std::shared_ptr<ActionRun>> runs;
    runs.reserve(actions.size());
    for (const ActionPtr& a : actions) runs.push_back(a->makeRun());
    return runs;
}

class WaitRun final : public RunBase {
public:
    explicit WaitRun(const WaitAction& def) : RunBase(def), def_(def) {}

protected:
    // The length is drawn once per start, so each repetition of a ranged wait gets a new value,
    // e.g. duration 1 with range 0.4 gives a length between 0.8 and 1.2, never below 0.
    double advance(Node&, double dt) override {
        if (!started_) {
            started_ = true;
            length_ = def_.duration;
            if (def_.range > 0) length_ = std::max(0.0, length_ + (Random::shared().random01() - 0.5) * def_.range);
        }
        elapsed_ += dt;
        // Hands on only the overshoot past the length; an epsilon-early finish passes on 0, not a
        // negative leftover.
        return elapsed_ >= length_ - kTimeEpsilon ? std::max(0.0, elapsed_ - length_) : -1;
    }
    void reset() override {
        started_ = false;
        elapsed_ = 0;
    }

private:
    const WaitAction& def_;
    bool started_ = false;
    double length_ = 0, elapsed_ = 0;
};

class SequenceRun final : public RunBase {
public:
    explicit SequenceRun(const SequenceAction& def)
        : RunBase(def), runs_(runsOf(def.actions)), warp_(def.timingMode, def.duration) {}

protected:
    // Time left by a finished child flows into the next child within the same call, e.g. dt 0.1
    // over children of 0.05 s and 0.2 s: the first returns 0.05, and the second runs that 0.05
    // this frame.
    double advance(Node& node, double dt) override {
        dt = warp_.map(dt);
        while (index_ < runs_.size()) {
            double unused = runs_[index_]->step(node, dt);
            if (unused < 0) return -1;
            dt = unused;
            ++index_;
        }
        return dt;
    }
    void reset() override {
        // Only runs up to and including the current one have been stepped; later runs are still
        // fresh. The min handles an index_ that has reached the end.
        for (size_t i = 0; i < std::min(index_ + 1, runs_.size()); ++i) runs_[i] = restartOrRemake(runs_[i]);
        index_ = 0;
        warp_.reset();
    }

private:
    std::vector<std::shared_ptr<ActionRun>> runs_;
    size_t index_ = 0;
    TimeWarp warp_;
};

// Finishes with its longest member; hands on the time its last member left over.
class GroupRun final : public RunBase {
public:
    explicit GroupRun(const GroupAction& def)
        : RunBase(def), runs_(runsOf(def.actions)), warp_(def.timingMode, def.duration) {}

protected:
    // Finished children are skipped, so a child is not stepped past its end. The leftover is the
    // smallest one among children finishing in this call, i.e. the leftover of the member that ran
    // longest; an empty group finishes at once with all of dt.
    double advance(Node& node, double dt) override {
        dt = warp_.map(dt);
        bool running = false;
        double unused = dt;
        for (auto& run : runs_) {
            if (run->finished()) continue;
            double left = run->step(node, dt);
            if (left < 0) running = true;
            else unused = std::min(unused, left);
        }
        return running ? -1 : unused;
    }
    void reset() override {
        for (auto& run : runs_) run = restartOrRemake(run);
        warp_.reset();
    }

private:
    std::vector<std::shared_ptr<ActionRun>> runs_;
    TimeWarp warp_;
};

// Reuses one run of the repeated action. A repetition that takes no time (an instant
// action, a zero wait) ends the step: at most one such a frame, however many are asked for.
class RepeatRun final : public RunBase {
public:
    explicit RepeatRun(const RepeatAction& def)
        : RunBase(def), def_(def), run_(def.action ? def.action->makeRun() : nullptr), warp_(def.timingMode, def.duration) {}

protected:
    double advance(Node& node, double dt) override {
        dt = warp_.map(dt);
        // A zero count or a missing inner action finishes at once and hands on all of the time.
        if (!run_ || def_.count == 0) return dt;
        while (true) {
            double unused = run_->step(node, dt);
            if (unused < 0) return -1;
            ++repetitions_;
            // When counting, the leftover of the last repetition goes to the parent; forever
            // (count -1) never returns here.
            if (def_.count >= 0 && repetitions_ >= def_.count) return unused;
            run_ = restartOrRemake(run_);
            // A repetition that used none of dt took no time; stopping here stops an endless loop
            // within one step, and the repeat goes on next frame.
            if (unused >= dt) return -1;
            dt = unused;
        }
    }
    void reset() override {
        if (run_) run_ = restartOrRemake(run_);
        repetitions_ = 0;
        warp_.reset();
    }

private:
    const RepeatAction& def_;
    std::shared_ptr<ActionRun> run_;
    TimeWarp warp_;
    int repetitions_ = 0;
};

} // namespace

std::shared_ptr<ActionRun> WaitAction::makeRun() const { return makeRunOf<WaitRun>(*this); }
std::shared_ptr<ActionRun> SequenceAction::makeRun() const { return makeRunOf<SequenceRun>(*this); }
std::shared_ptr<ActionRun> GroupAction::makeRun() const { return makeRunOf<GroupRun>(*this); }
std::shared_ptr<ActionRun> RepeatAction::makeRun() const { return makeRunOf<RepeatRun>(*this); }

} // namespace sk::actions
