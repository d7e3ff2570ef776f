/*
 * Builds the full-screen panel of a rewarded video. It keeps no video state of its own: the
 * countdown, the close button's visibility and the close action are all read from or sent to
 * RewardedVideo::shared(). Touches and keys can only call closeByPlayer, which acts once the
 * reward is earned.
 */
#include "Platform/Services/RewardedVideoViewController.h"

#include "Platform/Services/Device.h"
#include "Platform/Services/RewardedVideo.h"

namespace svc {

namespace {

// Takes every touch; a tap that starts and ends on the visible close button closes the video.
class PanelView : public ui::View {
public:
    PanelView(sk::Rect frame, RewardedVideoViewController& owner) : ui::View(frame), owner_(&owner) {}

    // A press counts only when it both starts and ends on the visible button; starting elsewhere
    // and sliding onto it does nothing.
    void touchesBegan(const ui::Touches& touches) override { pressed_ = onClose(touches); }
    void touchesEnded(const ui::Touches& touches) override {
        if (pressed_ && onClose(touches)) RewardedVideo::shared().closeByPlayer();
        pressed_ = false;
    }
    void touchesCancelled(const ui::Touches&) override { pressed_ = false; }

    std::string className() const override { return "GADVideoView"; }

private:
    bool onClose(const ui::Touches& touches) const {
        if (touches.empty() || !owner_->closeButtonVisible()) return false;
        return owner_->closeButtonFrame().contains(touches.front().locationInView(*this));
    }
    RewardedVideoViewController* owner_;
    bool pressed_ = false;
};

} // namespace

RewardedVideoViewController::RewardedVideoViewController() {
    modalPresentationStyle = ui::ModalPresentationStyle::FullScreen;
}

void RewardedVideoViewController::loadView() {
    auto view = std::make_shared<PanelView>(Device::current().screenBounds(), *this);
    view->backgroundColor = sk::Color::black();
    setView(view);
}

int RewardedVideoViewController::secondsLeft() const { return RewardedVideo::shared().secondsLeft(); }

bool RewardedVideoViewController::closeButtonVisible() const {
    const RewardedVideo& video = RewardedVideo::shared();
    // Also requires that the shared video's current panel is this one, so a panel left from an
    // earlier video never shows the button.
    return video.state() == RewardedVideo::State::Playing && video.rewardEarned() && video.panel().get() == this;
}

sk::Rect RewardedVideoViewController::closeButtonFrame() const {
    sk::Rect b = viewIfLoaded() ? viewIfLoaded()->bounds() : Device::current().screenBounds();
    // Top right corner, in points. For bounds 390×844 at the origin, the frame is x = 390 − 18 −
    // 48 = 324, y = 18, 48×48.
    return {b.maxX() - kCloseMargin - kCloseSize, b.minY() + kCloseMargin, kCloseSize, kCloseSize};
}

bool RewardedVideoViewController::handleKey(const std::string& key) {
    if (key == "Escape" || key == "Return" || key == "Space" || key == "A" || key == "B")
        RewardedVideo::shared().closeByPlayer();
    // Every key is reported as taken, so none reaches the presenter beneath while the panel is up.
    return true;
}

} // namespace svc
