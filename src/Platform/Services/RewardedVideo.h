#pragma once
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

namespace svc {

class RewardedVideoViewController;

// What a watched video grants, as the network reports it.
struct AdReward {
    std::string type;
    double amount = 0;
};

// The network's reports about the shared video, all delivered on the main queue. Every one is
// optional.
class RewardedVideoDelegate {
public:
    virtual ~RewardedVideoDelegate() = default;
    virtual void rewardBasedVideoAdDidReceive() {}
    virtual void rewardBasedVideoAdDidFailToLoad(const std::string& /*error*/) {}
    virtual void rewardBasedVideoAdDidOpen() {}
    virtual void rewardBasedVideoAdDidStartPlaying() {}
    virtual void rewardBasedVideoAdDidRewardUser(const AdReward& /*reward*/) {}
    virtual void rewardBasedVideoAdDidClose() {}
    virtual void rewardBasedVideoAdWillLeaveApplication() {}
};

// How the simulated network treats the videos that follow (scripted by tests and the driver;
// a player gets Rewarded).
//   Rewarded          loads; plays its countdown, rewards, shows the close button; closed by the player
//   LoadFails         the load request fails
//   ClosedEarly       loads; the player closes it halfway, without a reward
//   RewardAfterClose  loads; closes at the end of its countdown, and the reward is reported after the close
//   LeavesApplication loads; the player clicks through it (leaves the application) a second in,
//                     comes back and is rewarded at the end
enum class RewardedVideoOutcome { Rewarded, LoadFails, ClosedEarly, RewardAfterClose, LeavesApplication };

// The rewarded-video network: one shared video that is loaded for a unit identifier, tells
// whether it is ready, and is presented from a view controller as a full-screen panel with a
// countdown; the close button shows once the reward is earned. Times are main-queue time, so
// they follow the frame loop (tests and the driver advance it).
class RewardedVideo {
public:
    static constexpr double kLoadSeconds = 0.5;
    static constexpr int kVideoSeconds = 5;
    static constexpr double kLeaveAfterSeconds = 1;

    enum class State { Idle, Loading, Ready, Playing };

    // Starts the network with the application's identifier (once, at launch).
    static void start(const std::string& applicationId);
    static const std::string& applicationId();

    static RewardedVideo& shared();
    // Back to a fresh network (tests): nothing loaded, outcome Rewarded, no delegate.
    static void resetShared();

    std::weak_ptr<RewardedVideoDelegate> delegate;

    // Asks for a video; nothing happens while one is loading, ready or playing. An empty unit
    // identifier fails.
    void load(const std::string& unitId);
    bool isReady() const { return state_ == State::Ready; }
    State state() const { return state_; }
    // Plays the ready video: over `presenter` as a full-screen panel, or without a panel when
    // there is no presenter (it then closes by itself once rewarded). Does nothing unless a
    // video is ready.
    void present(const std::shared_ptr<ui::ViewController>& presenter);

    void setOutcome(RewardedVideoOutcome outcome) { outcome_ = outcome; }
    RewardedVideoOutcome outcome() const { return outcome_; }
    static std::optional<RewardedVideoOutcome> outcomeNamed(const std::string& name);
    static std::string nameOf(RewardedVideoOutcome outcome);

    // The video on screen: seconds left of its countdown, whether the reward has been earned
    // (the close button shows), the panel (null when playing without one).
    int secondsLeft() const { return secondsLeft_; }
    bool rewardEarned() const { return rewardEarned_; }
    std::shared_ptr<RewardedVideoViewController> panel() const { return panel_.lock(); }
    // The player's close button; does nothing before the reward is earned.
    void closeByPlayer();
    // Runs the video on screen to its end at once, the way its outcome ends it; false when no
    // video is playing.
    bool finish();

    // Puts the network at once in the state of a loaded video, or of none (tests); nothing is
    // reported.
    void setReadyForTesting(bool ready);

    const AdReward& reward() const { return reward_; }
    const std::string& unitId() const { return unitId_; }

private:
    RewardedVideo() = default;
    template <class Report>
    void report(Report&& call);
    void schedule(double seconds, void (RewardedVideo::*step)());
    void tick();
    void leaveApplication();
    void earnReward();
    void close();

    State state_ = State::Idle;
    RewardedVideoOutcome outcome_ = RewardedVideoOutcome::Rewarded;
    RewardedVideoOutcome playing_ = RewardedVideoOutcome::Rewarded;  // the outcome of the video on screen
    std::string unitId_;
    AdReward reward_{"Reward", 1};
    int secondsLeft_ = 0;
    bool rewardEarned_ = false;
    bool leftApplication_ = false;
    bool withPanel_ = false;
    uint64_t generation_ = 0;  // bumped when a video ends, so its pending steps do nothing
    std::weak_ptr<RewardedVideoViewController> panel_;
};

} // namespace svc
