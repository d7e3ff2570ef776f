/*
 * Implements alerts and action sheets, keeping actions in the order they were added. Keyboard
 * focus is a weak reference to an action, resolved against the current list each time it is asked
 * for. placeView recomputes the card layout from the space it gets, then frames the view centred
 * for an alert or resting at the bottom for a sheet. tapAction dismisses through the presenter
 * before running the action's handler.
 */
#include "Platform/UIKit/AlertController.h"

#include <algorithm>

#include "Platform/UIKit/TextMetrics.h"

namespace ui {

namespace {
// Card metrics in points, used by computeLayout and placeView.
constexpr double kAlertPadding = 22, kTitleGap = 8, kButtonsGap = 20, kButtonHeight = 50, kButtonGap = 10;
constexpr double kAlertWidth = 310, kScreenMargin = 24, kSheetMargin = 8, kSheetBottom = 10;
} // namespace

AlertAction::AlertAction(std::string t, AlertActionStyle s, Handler h)
    : title(std::move(t)), style(s), handler(std::move(h)) {}

AlertController::AlertController(std::string t, std::string m, AlertControllerStyle style)
    : message(std::move(m)), style_(style) {
    title = std::move(t);
    modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
}

std::shared_ptr<AlertController> AlertController::make(std::optional<std::string> title,
                                                       std::optional<std::string> message,
                                                       AlertControllerStyle style) {
    // A missing title or message becomes empty, and computeLayout then leaves out that text block
    // entirely.
    return std::make_shared<AlertController>(title.value_or(""), message.value_or(""), style);
}

void AlertController::addAction(AlertActionPtr action) {
    // Null actions are ignored, so every stored entry can be dereferenced.
    if (action) actions_.push_back(std::move(action));
}

bool AlertController::tapAction(size_t index) {
    if (index >= actions_.size() || !actions_[index]->enabled) return false;
    // Keeps the controller alive while dismissal may release the presenter's reference. The action
    // is copied out so the handler still has it.
    auto self = shared_from_this();
    AlertActionPtr action = actions_[index];
    if (auto presenter = presentingViewController()) presenter->dismissViewController(true);
    if (action->handler) action->handler(*action);
    return true;
}

size_t AlertController::defaultActionIndex() const {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (preferredAction ? actions_[i] == preferredAction : actions_[i]->style == AlertActionStyle::Default)
            return i;
    return std::string::npos;
}

size_t AlertController::cancelActionIndex() const {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i]->style == AlertActionStyle::Cancel) return i;
    return std::string::npos;
}

size_t AlertController::focusedActionIndex() const {
    auto enabledAt = [this](size_t i) { return i < actions_.size() && actions_[i]->enabled; };
    // A remembered focus counts only while that action is still in the list and enabled. Otherwise
    // focus falls back to the default action, then to the first enabled one.
    if (auto moved = focused_.lock())
        for (size_t i = 0; i < actions_.size(); ++i)
            if (actions_[i] == moved && enabledAt(i)) return i;
    // npos fails enabledAt's bounds check, so having no default action falls through to the scan.
    if (size_t d = defaultActionIndex(); enabledAt(d)) return d;
    for (size_t i = 0; i < actions_.size(); ++i)
        if (enabledAt(i)) return i;
    return std::string::npos;
}

void AlertController::moveFocus(int step) {
    const size_t from = focusedActionIndex();
    // When no action is enabled, or the step is zero, focus is left as it is.
    if (from == std::string::npos || step == 0) return;
    const long n = long(actions_.size());
    long i = long(from);
    for (long tries = 0; tries < n; ++tries) {
        // The index wraps both ways. With 3 actions, stepping back from 0 gives ((0 − 1) % 3 + 3)
        // % 3 = 2.
        i = ((i + (step > 0 ? 1 : -1)) % n + n) % n;
        if (actions_[size_t(i)]->enabled) {
            focused_ = actions_[size_t(i)];
            return;
        }
    }
}

void AlertController::computeLayout(sk::Size screen) {
    Layout l;
    const bool sheet = style_ == AlertControllerStyle::ActionSheet;
    // Sheets span the screen less 8 points on each side. Alerts are 310 wide, narrowed to the
    // screen less 24 per side, but never below 160. On a 300-point screen, max(160, 252) = 252.
    double width = sheet ? screen.width - 2 * kSheetMargin
                         : std::min(kAlertWidth, std::max(160.0, screen.width - 2 * kScreenMargin));
    double inner = width - 2 * kAlertPadding;
    l.wrapWidth = inner;
    double y = kAlertPadding;
    bool hasText = false;
    if (!title.empty()) {
        sk::Size s = measureText(kTitleFont, kTitleSize, title, inner);
        l.titleRect = {kAlertPadding, y, inner, s.height};
        y += s.height + kTitleGap;
        hasText = true;
    }
    if (!message.empty()) {
        sk::Size s = measureText(kMessageFont, kMessageSize, message, inner);
        l.messageRect = {kAlertPadding, y, inner, s.height};
        y += s.height + kTitleGap;
        hasText = true;
    }
    // After any text, the trailing title gap is replaced by the larger gap before the buttons, a
    // net +12 points.
    if (hasText) y += kButtonsGap - kTitleGap;

    l.buttons.resize(actions_.size());
    // Exactly two buttons in an alert sit side by side, each (inner − 10) / 2 wide. With inner
    // 266, each is 128 points.
    if (!sheet && actions_.size() == 2) {
        double w = (inner - kButtonGap) / 2;
        l.buttons[0] = {kAlertPadding, y, w, kButtonHeight};
        l.buttons[1] = {kAlertPadding + w + kButtonGap, y, w, kButtonHeight};
        y += kButtonHeight + kButtonGap;
    } else {
        // Stacked in order, cancel buttons last.
        std::vector<size_t> order;
        for (size_t i = 0; i < actions_.size(); ++i)
            if (actions_[i]->style != AlertActionStyle::Cancel) order.push_back(i);
        for (size_t i = 0; i < actions_.size(); ++i)
            if (actions_[i]->style == AlertActionStyle::Cancel) order.push_back(i);
        // buttons is indexed by action, so a cancel action's rect lies lowest even when its index
        // comes earlier.
        for (size_t i : order) {
            l.buttons[i] = {kAlertPadding, y, inner, kButtonHeight};
            y += kButtonHeight + kButtonGap;
        }
    }
    // Removes the gap added after the last button row.
    if (!actions_.empty()) y -= kButtonGap;
    l.size = {width, y + kAlertPadding};
    layout_ = std::move(l);
}

void AlertController::placeView(sk::Rect space) {
    computeLayout(space.size);
    sk::Size s = layout_.size;
    sk::Point c = space.center();
    // A sheet keeps the horizontal centre but rests its bottom 10 points above the bottom edge of
    // the space.
    if (style_ == AlertControllerStyle::ActionSheet) c.y = space.maxY() - s.height / 2 - kSheetBottom;
    view()->setFrame({c.x - s.width / 2, c.y - s.height / 2, s.width, s.height});
}

} // namespace ui
