/*
 * Simulates a rewarded-video network with one shared video that moves Idle → Loading → Ready →
 * Playing → Idle. Every timed step runs later on the main queue: the load result, the countdown
 * ticks and the leave-application step. Each step carries the generation_ it was scheduled under
 * and does nothing once that number has moved on. close and the reset/testing calls bump it.
 * Delegate reports are queued on the main queue as well. The outcome chosen with setOutcome is
 * copied into playing_ at present, so it governs that video to its end.
 */
#include "Platform/Services/RewardedVideo.h"

#include <utility>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Services/RewardedVideoViewController.h"

namespace svc {

namespace {
std::string& startedApplicationId() {
    static std::string id;
    return id;
}

RewardedVideo*& sharedVideo() {
    static RewardedVideo* video = nullptr;
    return video;
}
} // namespace

void RewardedVideo::start(const std::string& id) {
    startedApplicationId() = id;
    fnd::EventLog::emit("rewardVideo", {{"action", "start"}, {"applicationId", id}});
}

const std::string& RewardedVideo::applicationId() { return startedApplicationId(); }

RewardedVideo& RewardedVideo::shared() {
    if (!sharedVideo()) sharedVideo() = new RewardedVideo;  // lives as long as the process
    return *sharedVideo();
}

// The panel is dismissed without animation first. The fresh object then takes the old generation
// plus one: pending steps captured this same address, and going back to 0 could make them match
// again. Assigning a default object also clears the public delegate.
void RewardedVideo::resetShared() {
    RewardedVideo& video = shared();
    if (auto panel = video.panel_.lock()) panel->dismissViewController(false);
    const uint64_t generation = video.generation_ + 1;
    video = RewardedVideo();
    video.generation_ = generation;
}

std::optional<RewardedVideoOutcome> RewardedVideo::outcomeNamed(const std::string& name) {
    // A linear search through the five outcomes by their nameOf text: "late-reward" gives
    // RewardAfterClose, and an unknown name gives nullopt. A new outcome must be added both here
    // and in nameOf.
    for (auto o : {RewardedVideoOutcome::Rewarded, RewardedVideoOutcome::LoadFails, RewardedVideoOutcome::ClosedEarly,
                   RewardedVideoOutcome::RewardAfterClose, RewardedVideoOutcome::LeavesApplication})
        if (nameOf(o) == name) return o;
    return std::nullopt;
}

std::string RewardedVideo::nameOf(RewardedVideoOutcome outcome) {
    switch (outcome) {
        case RewardedVideoOutcome::Rewarded: return "rewarded";
        case RewardedVideoOutcome::LoadFails: return "failed";
        case RewardedVideoOutcome::ClosedEarly: return "early-close";
        case RewardedVideoOutcome::RewardAfterClose: return "late-reward";
        case RewardedVideoOutcome::LeavesApplication: return "leave";
    }
    return "";
}

// Reports go through the main queue, in order, to the delegate of the moment they are made.
template <class Report>
void RewardedVideo::report(Report&& call) {
    // The weak delegate is copied when the report is made. A delegate set later does not receive
    // it, and one destroyed in the meantime is skipped.
    fnd::DispatchQueue::main().async([to = delegate, call = std::forward<Report>(call)] {
        if (auto d = to.lock()) call(*d);
    });
}

void RewardedVideo::schedule(double seconds, void (RewardedVideo::*step)()) {
    fnd::DispatchQueue::main().asyncAfter(seconds, [this, step, generation = generation_] {
        if (generation == generation_) (this->*step)();
    });
}

void RewardedVideo::load(const std::string& unitId) {
    if (state_ != State::Idle) return;
    unitId_ = unitId;
    state_ = State::Loading;
    fnd::EventLog::emit("rewardVideo", {{"action", "load"}, {"unitId", unitId}});
    // This callback reads outcome_ when it fires, not when load was called, so a setOutcome made
    // during the half second still decides the result.
    fnd::DispatchQueue::main().asyncAfter(kLoadSeconds, [this, generation = generation_] {
        // A reset, setReadyForTesting or close since the request leaves this result unused.
        if (generation != generation_ || state_ != State::Loading) return;
        if (unitId_.empty() || outcome_ == RewardedVideoOutcome::LoadFails) {
            state_ = State::Idle;
            const std::string error = unitId_.empty() ? "Invalid request: the ad unit ID is empty." : "Request Error: No ad to show.";
            report([error](RewardedVideoDelegate& d) { d.rewardBasedVideoAdDidFailToLoad(error); });
            return;
        }
        state_ = State::Ready;
        report([](RewardedVideoDelegate& d) { d.rewardBasedVideoAdDidReceive(); });
    });
}

void RewardedVideo::present(const std::shared_ptr<ui::ViewController>& presenter) {
    if (state_ != State::Ready) {
        fnd::consoleLog("The rewarded video is not ready to be presented.");
        return;
    }
    state_ = State::Playing;
    // A snapshot of the outcome: changing outcome_ during play affects only the next presented
    // video.
    playing_ = outcome_;
    secondsLeft_ = kVideoSeconds;
    rewardEarned_ = leftApplication_ = false;
    fnd::EventLog::emit("rewardVideo", {{"action", "present"}, {"outcome", nameOf(playing_)}, {"panel", bool(presenter)}});
    // Decides whether earnReward closes by itself or waits for the player's close button.
    withPanel_ = bool(presenter);
    if (presenter) {
        auto panel = std::make_shared<RewardedVideoViewController>();
        panel_ = panel;
        presenter->presentViewController(panel, true);
    }
    report([](RewardedVideoDelegate& d) { d.rewardBasedVideoAdDidOpen(); });
    report([](RewardedVideoDelegate& d) { d.rewardBasedVideoAdDidStartPlaying(); });
    // Every second of the countdown is due from the start, so that none comes late.
    for (int second = 1; second <= kVideoSeconds; ++second) schedule(second, &RewardedVideo::tick);
    if (playing_ == RewardedVideoOutcome::LeavesApplication) schedule(kLeaveAfterSeconds, &RewardedVideo::leaveApplication);
}

void RewardedVideo::tick() {
    // A tick that arrives after the countdown has ended, by reward or finish, does nothing.
    if (state_ != State::Playing || secondsLeft_ <= 0) return;
    --secondsLeft_;
    // kVideoSeconds / 2 is integer division, giving 2. The countdown 5→4→3→2 closes on the third
    // tick, three seconds in, before any reward.
    if (playing_ == RewardedVideoOutcome::ClosedEarly && secondsLeft_ <= kVideoSeconds / 2) {
        close();
        return;
    }
    if (secondsLeft_ > 0) return;
    // At zero, this outcome closes first; close then reports the reward after DidClose.
    if (playing_ == RewardedVideoOutcome::RewardAfterClose) {
        close();
        return;
    }
    earnReward();
}

void RewardedVideo::leaveApplication() {
    if (state_ != State::Playing || leftApplication_) return;
    leftApplication_ = true;
    fnd::EventLog::emit("rewardVideo", {{"action", "leaveApplication"}});
    report([](RewardedVideoDelegate& d) { d.rewardBasedVideoAdWillLeaveApplication(); });
}

void RewardedVideo::earnReward() {
    if (rewardEarned_) return;
    rewardEarned_ = true;
    // Zeroes the countdown so that ticks still pending do nothing when the reward comes from
    // finish.
    secondsLeft_ = 0;
    report([reward = reward_](RewardedVideoDelegate& d) { d.rewardBasedVideoAdDidRewardUser(reward); });
    if (!withPanel_) close();  // no close button to wait for
}

void RewardedVideo::closeByPlayer() {
    if (state_ == State::Playing && rewardEarned_) close();
}

void RewardedVideo::close() {
    if (state_ != State::Playing) return;
    // Computed before the state changes, because the late reward depends on the reward not yet
    // being earned.
    const bool lateReward = playing_ == RewardedVideoOutcome::RewardAfterClose && !rewardEarned_;
    // Bumping the generation cancels every tick and leave step still queued for this video.
    ++generation_;
    state_ = State::Idle;
    secondsLeft_ = 0;
    fnd::EventLog::emit("rewardVideo", {{"action", "close"}, {"rewarded", rewardEarned_ || lateReward}});
    if (auto panel = panel_.lock()) panel->dismissViewController(true);
    panel_.reset();
    // Reports are queued in order, so for a late reward the delegate always sees DidClose before
    // DidRewardUser.
    report([](RewardedVideoDelegate& d) { d.rewardBasedVideoAdDidClose(); });
    if (lateReward) {
        rewardEarned_ = true;
        report([reward = reward_](RewardedVideoDelegate& d) { d.rewardBasedVideoAdDidRewardUser(reward); });
    }
}

void RewardedVideo::setReadyForTesting(bool ready) {
    if (state_ == State::Playing) close();
    // Cancels a load still in flight, so its result cannot overwrite the state set here.
    ++generation_;
    state_ = ready ? State::Ready : State::Idle;
}

bool RewardedVideo::finish() {
    if (state_ != State::Playing) return false;
    switch (playing_) {
        case RewardedVideoOutcome::ClosedEarly:
        case RewardedVideoOutcome::RewardAfterClose: break;
        // The leave is reported only if its one-second step has not already done so
        // (leaveApplication ignores a repeat), and the reward follows.
        case RewardedVideoOutcome::LeavesApplication: leaveApplication(); [[fallthrough]];
        default: earnReward(); break;
    }
    // Ends the video in every case. ClosedEarly gets no reward and RewardAfterClose gets its late
    // reward here; close does nothing when earnReward already closed a panel-less video.
    close();
    return true;
}

} // namespace svc
