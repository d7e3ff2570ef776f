/*
 * Keeps the free-gift box's state from one stored date. setup reads the date from user defaults,
 * wires the button and starts a repeating action that calls updateGiftState. updateGiftState asks
 * remainingTimeText for the countdown. With text, the box is disabled and still; without it, the
 * box is made touchable and startReadyAnimation swings it with a star burst each cycle. A tap with
 * no countdown calls claimGift, which restarts the period in memory at once. It stores the date
 * from the home scene's gift popup when that popup pays, or at once when there is no home scene.
 * The closures hold the node weakly.
 */
#include "Scene/ZMGiftTimeNode.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "Extension/ParticleSystem.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/SpriteKit/Action.h"
#include "SMSDK/SKNodeGrayScale.h"
#include "SMSDK/SKDropShadowLabelNode.h"
#include "Scene/ZMHomeScene.h"
#include "Scene/ZMVideoGift.h"

namespace {

// Whole seconds from `since` to now (truncated); none when there is no finite difference.
std::optional<double> wholeSecondsSince(double since) {
    // std::trunc rounds toward zero, so 7199.9 seconds gives 7199, and a date half a second in the
    // future gives -0, which is not below zero and counts as no time passed.
    const double elapsed = std::trunc(fnd::Clock::secondsSinceReferenceDate() - since);
    // A NaN or infinite difference gives none, which remainingTimeText turns into none, so the box
    // shows as ready.
    if (!std::isfinite(elapsed)) return std::nullopt;
    return elapsed;
}

} // namespace

// Memory first, then the store; setup calls this with the value it has just read, so that value is
// written back and synchronised too.
void ZMGiftTimeNode::setLastTimeFreeGift(std::optional<double> secondsSinceReferenceDate) {
    lastTimeFreeGift_ = secondsSinceReferenceDate;
    storeLastTimeFreeGift(lastTimeFreeGift_);
}

// Static so that claimGift's payment callback can call it without holding the node.
void ZMGiftTimeNode::storeLastTimeFreeGift(std::optional<double> secondsSinceReferenceDate) {
    auto& store = fnd::UserDefaults::standard();
    if (secondsSinceReferenceDate) store.setDouble(*secondsSinceReferenceDate, kZMUserDefaultLastFreeGift);
    else store.removeObjectForKey(kZMUserDefaultLastFreeGift);
    // Synchronised after every write or removal.
    store.synchronize();
}

void ZMGiftTimeNode::setup() {
    const fnd::Value stored = fnd::UserDefaults::standard().objectForKey(kZMUserDefaultLastFreeGift);
    // Only a stored double counts; any other stored value leaves no date, which makes the gift
    // ready at once.
    if (stored.isDouble()) setLastTimeFreeGift(stored.doubleOr(0));
    else lastTimeFreeGift_.reset();

    // The button's closure and this node's own repeating action capture only a weak pointer, so
    // neither keeps the node alive.
    std::weak_ptr<sk::Node> weak = weak_from_this();
    if ((giftBtn = sk::nodeCast<ZMButton>(childNodeWithName("giftBtn"))))
        giftBtn->setupButtonWithSound(std::nullopt, true, [weak] {
            auto self = std::dynamic_pointer_cast<ZMGiftTimeNode>(weak.lock());
            // remainingTimeText is asked again at tap time rather than read from the label, so a
            // tap during the countdown does nothing even between two updates.
            if (self && !self->remainingTimeText()) self->claimGift();
        });
    timeLb = SKDropShadowLabelNode::convertShadowConfig(sk::nodeCast<sk::LabelNode>(childNodeWithName("timeLb")),
                                                        "shadowConfig");

    // Clears earlier actions so a second setup does not stack a second update loop.
    removeAllActions();
    auto update = sk::Action::run([weak] {
        if (auto self = std::dynamic_pointer_cast<ZMGiftTimeNode>(weak.lock())) self->updateGiftState();
    });
    // The run comes before the wait in the sequence, so the first update happens at once and then
    // every updateInterval seconds.
    runAction(sk::Action::repeatForever(sk::Action::sequence({update, sk::Action::wait(updateInterval)})));
}

std::optional<std::string> ZMGiftTimeNode::remainingTimeText() {
    // No date yet means the first gift is ready.
    if (!lastTimeFreeGift_) return std::nullopt;
    auto elapsed = wholeSecondsSince(*lastTimeFreeGift_);
    if (!elapsed) return std::nullopt;
    // A negative whole-second difference means the stored date is ahead of the clock. The period
    // restarts from now, so a date one hour ahead shows 02:00:00 rather than 03:00:00.
    if (*elapsed < 0) {
        setLastTimeFreeGift(fnd::Clock::secondsSinceReferenceDate());
        elapsed = wholeSecondsSince(*lastTimeFreeGift_);
        if (!elapsed) return std::nullopt;
    }
    if (*elapsed >= giftPeriod) return std::nullopt;
    // Example: elapsed 3661 gives left 3539, shown as 00:58:59 (0 hours, 3539 % 3600 / 60 = 58,
    // 3539 % 60 = 59).
    const int left = int(giftPeriod - *elapsed);
    // The longest text is "02:00:00" (left is at most 7200), eight characters plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", left / 3600, left % 3600 / 60, left % 60);
    return std::string(text);
}

void ZMGiftTimeNode::updateGiftState() {
    const auto text = remainingTimeText();
    if (timeLb) {
        // The label is emptied once the gift is ready.
        if (auto shadowed = sk::nodeCast<SKDropShadowLabelNode>(timeLb)) shadowed->setText(text.value_or(""));
        else timeLb->text = text.value_or("");
    }
    if (!giftBtn) return;
    if (text) {
        // While counting down, the box is disabled, its swing is stopped and its angle is reset to
        // upright.
        giftBtn->disable();
        giftBtn->removeAllActions();
        giftBtn->zRotation = 0;
        return;
    }
    giftBtn->userInteractionEnabled = true;
    setGrayScale(*giftBtn, false);
    giftBtn->alpha = 1;
    // The swing repeats forever, so after the first start hasActions stays true and the
    // once-a-second update does not restart it.
    if (!giftBtn->hasActions()) startReadyAnimation();
}

void ZMGiftTimeNode::startReadyAnimation() {
    using sk::Action;
    constexpr double pi = std::numbers::pi;
    std::weak_ptr<sk::Node> weak = weak_from_this();
    auto burst = Action::run([weak] {
        auto self = std::dynamic_pointer_cast<ZMGiftTimeNode>(weak.lock());
        if (!self || !self->giftBtn) return;
        // A null emitter skips that cycle's burst; the swing goes on.
        auto stars = ParticleSystem::makeEmitter(starParticle, 0, 0, 0.1, starLifetime);
        if (!stars) return;
        stars->targetNode = self;
        stars->particleZPosition = 1.1;
        self->giftBtn->addChild(stars);
    });
    // The swing starts from pi/6 (30 degrees), so the first turn to -pi/10 is a visible move.
    giftBtn->zRotation = pi / 6;
    // One cycle is three 0.2-second turns (to -18, +18 and 0 degrees), a star burst, then a
    // 3-second rest: 3.6 seconds in all.
    giftBtn->runAction(Action::repeatForever(Action::sequence({
        Action::rotateToAngle(-pi / 10, 0.2),
        Action::rotateToAngle(pi / 10, 0.2),
        Action::rotateToAngle(0, 0.2),
        burst,
        Action::wait(3.0),
    })));
}

void ZMGiftTimeNode::claimGift() {
    const double now = fnd::Clock::secondsSinceReferenceDate();
    // The date is set in memory only, so the update right after disables the box and blocks a
    // second tap before anything is stored.
    lastTimeFreeGift_ = now;
    updateGiftState();
    auto home = ZMHomeScene::current();
    // Without a home scene there is no popup; the date is stored at once.
    if (!home) {
        storeLastTimeFreeGift(now);
        return;
    }
    // Twice the video-gift draw count.
    const int count = 2 * ZMVideoGift::drawCount();
    // Only the chestnut label and icon that exist become targets for the popup.
    std::vector<sk::NodePtr> targets;
    if (home->eggLb) targets.push_back(home->eggLb);
    if (home->eggIcon) targets.push_back(home->eggIcon);
    // now is captured by value, and the static store needs no node, so the date is written when
    // the popup pays even if this node is gone by then.
    home->showGiftReceive(true, count, std::move(targets), true, nullptr, [now] { storeLastTimeFreeGift(now); });
}
