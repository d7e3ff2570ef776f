#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Scene/ZMGiftType.h"
#include "Scene/ZMPopupNode.h"

class ZMBackgroundButton;

// The gift-received popup ("ReceiveGiftNode" in both scene files): the gift's picture and count,
// a claim button and, while a rewarded video can be shown, a button that doubles the gift for
// watching one. Claiming credits the gift, flies the count to the caller's counter and closes;
// the caller's completion runs once the popup has gone.
//
// An announced gift is never lost: one still unclaimed when another is shown, when its scene is
// left or when the program quits is paid as it stands (doubled when it was doubled), without
// its flight or completion. What records a gift as taken is stored with its payment, in one
// write of the store: a save that fails takes neither, so no gift is marked taken unpaid.
class ZMGiftReceiveNode : public ZMPopupNode {
public:
    // Show, claim and close timings, in seconds from the step that starts them.
    static constexpr double popInDelay = 0.3;      // count, panel and picture pop after it
    static constexpr double showSoundDelay = 0.1;
    static constexpr double flightPulse = 0.7;     // the flying count pulses in place
    static constexpr double flightDuration = 0.4;  // then follows its curve
    static constexpr double bumpDelay = 0.38;      // into the flight: the targets bump
    static constexpr double closeDuration = 2.3;   // claim to hidden popup and completion
    static constexpr double shadeStays = 1.0;      // claim to the backdrop's fade-out
    static constexpr double shadeFade = 0.1;
    // The board behind a chestnut counter, beside its label: it rises with the counter.
    static constexpr const char* counterBoardName = "eggBoard";
    static constexpr const char* flightFont = "Aachen-Regular";
    static constexpr const char* titleSound = "Level.mp3";
    static constexpr const char* plainSound = "Sound -003.mp3";
    static constexpr const char* claimSound = "Mystery.mp3";

    ~ZMGiftReceiveNode() override;

    std::shared_ptr<ZMBackgroundButton> bg;
    sk::NodePtr title;  // the animated node: its pose and entrance are the base's
    sk::NodePtr panel;
    sk::NodePtr text;      // the count
    sk::NodePtr giftNode;  // "Gift": one picture per kind and its "effect"
    ZMButtonPtr claimBtn;
    ZMButtonPtr doubleBtn;
    bool claimed = false;
    int curGiftCount = 0;

    // Shows `count` of `kind`; the claim flies the count to targets[0] (chestnuts only) and
    // bumps every target; `completion` runs after the claim, once the popup has closed.
    // `savedWithPayment` runs as the gift is paid, its changes stored in the payment's write.
    void showGift(ZMGiftType kind, int count, std::vector<sk::NodePtr> targets, bool showTitle,
                  std::function<void()> completion = {}, std::function<void()> savedWithPayment = {});
    // A scene's showGiftReceive: the gift on `popup`, or, without one, credited at once and the
    // completion run.
    static void deliver(const std::shared_ptr<ZMGiftReceiveNode>& popup, ZMGiftType kind, int count,
                        std::vector<sk::NodePtr> targets, bool showTitle, std::function<void()> completion,
                        std::function<void()> savedWithPayment);
    // A one-time gift (a first share, a first page visit) on the current scene's popup unless
    // already `taken`; `markTaken` stores it as taken, with the gift's payment (at once when no
    // gift is shown).
    static void offerOnce(bool taken, int count, std::function<void()> markTaken);
    // The claim button: credits the shown gift once, at the count it has when pressed.
    void claim();
    // The double button: a rewarded video; when rewarded the count doubles (claim still pays).
    void doubleGift();
    // The shown gift is credited at once when it is still unclaimed; true when it was.
    bool payUnclaimedGift();
    // A gift is shown and not yet claimed.
    bool hasUnclaimedGift() const { return !hidden && !claimed && shownKind_.has_value(); }
    // Runs the set-up once (the scenes call it at their set-up).
    void prepare() { refresh(); }

    void setCountText(int count, bool pop);
    void fadeEffect(bool in);
    void bumpTargets(const std::vector<sk::NodePtr>& targets);
    void showGiftFlight(const std::vector<sk::NodePtr>& targets);

    std::string className() const override { return "ZMGiftReceiveNode"; }

protected:
    void setup() override;

private:
    void claimGift(ZMGiftType kind, int count, const std::vector<sk::NodePtr>& targets, std::function<void()> completion);
    void close(std::function<void()> completion);
    // The doubling video: watched, the count doubles while unclaimed; either way the double
    // button goes.
    void videoDoubled();
    void hideDoubleButton();
    // Pays the gift; `savedWithPayment` first, both in one write of the store.
    static void credit(ZMGiftType kind, int count, const std::function<void()>& savedWithPayment);
    std::vector<sk::NodePtr> liveTargets() const;
    // The counter the count flies to (the targets and the board beside the first) rises above
    // the backdrop, so it shows during the flight; it goes back down once the backdrop has gone.
    void liftCounter(const std::vector<sk::NodePtr>& targets);
    void lowerCounter();

    std::optional<ZMGiftType> shownKind_;
    std::vector<std::weak_ptr<sk::Node>> targets_;
    std::vector<std::pair<std::weak_ptr<sk::Node>, double>> lifted_;  // a node and its own z before
    std::function<void()> completion_;
    std::function<void()> savedWithPayment_;  // the shown gift's, until it is paid
    fnd::NotificationCenter::Token terminateToken_;
};
