/*
 * Lays out the modal sheet cards and runs their two buttons. placeView sizes the card to the
 * screen, asks the subclass's layoutContent for the middle part, and puts either a top bar or
 * stacked bottom buttons around it. confirm and cancel set the outcome once and then call
 * didFinish. Sheets are recorded in process-wide statics as they appear and stay alive there until
 * a later sheet of the same kind replaces them or forgetLastPresented clears them.
 */
#include "Platform/UIKit/SheetController.h"

#include <algorithm>
#include <map>

#include "Platform/UIKit/SheetGeometry.h"
#include "Platform/UIKit/Window.h"

namespace ui {

namespace {

std::map<std::string, std::shared_ptr<SheetController>>& lastByKind() {
    static std::map<std::string, std::shared_ptr<SheetController>> last;
    return last;
}
std::shared_ptr<SheetController>& lastShare() {
    static std::shared_ptr<SheetController> last;
    return last;
}

} // namespace

void SheetController::placeView(sk::Rect space) {
    // The sheet's frame, in points.
    using sheet::kPadding;
    constexpr double kBarHeight = 58, kBarButtonWidth = 104, kBarButtonHeight = 40;
    constexpr double kMaxWidth = 560, kScreenMargin = 12, kButtonHeight = 50, kButtonGap = 10;

    Layout l;
    const sk::Size screen = space.size;
    // The card is the screen width less 12 points on each side, kept between 200 and 560 points; a
    // 375-point screen gives 351 and a 1024-point screen gives 560.
    const double width = std::min(kMaxWidth, std::max(200.0, screen.width - 2 * kScreenMargin));
    const double inner = width - 2 * kPadding;
    double y = 0;
    if (!isBottomSheet()) {
        l.barHeight = kBarHeight;
        const double by = (kBarHeight - kBarButtonHeight) / 2;
        l.cancelButton = {kPadding, by, kBarButtonWidth, kBarButtonHeight};
        l.confirmButton = {width - kPadding - kBarButtonWidth, by, kBarButtonWidth, kBarButtonHeight};
        l.titleRect = {kPadding + kBarButtonWidth, 0, width - 2 * (kPadding + kBarButtonWidth), kBarHeight};
        y = kBarHeight + kPadding;
        y = layoutContent(l, width, y, screen) + kPadding;
    } else {
        l.titleRect = {kPadding, kPadding, inner, kTitleSize * 1.6};
        y = layoutContent(l, width, l.titleRect.maxY() + 10, screen) + kPadding;
        l.confirmButton = {kPadding, y, inner, kButtonHeight};
        l.cancelButton = {kPadding, y + kButtonHeight + kButtonGap, inner, kButtonHeight};
        y = l.cancelButton.maxY() + kPadding;
    }
    l.size = {width, y};
    layout_ = std::move(l);
    sk::Point c = space.center();
    // Bottom sheets sit 12 points above the space's foot. Other cards are raised by 5% of the
    // space's height but keep their top at least 12 points below the space's top. For example, a
    // 300-high card in an 800-high space starting at 0 centres at max(162, 360) = 360.
    if (isBottomSheet()) c.y = space.maxY() - y / 2 - kScreenMargin;
    else c.y = std::max(space.minY() + y / 2 + kScreenMargin, c.y - space.height() * 0.05);
    view()->setFrame({c.x - width / 2, c.y - y / 2, width, y});
}

SheetController::SheetController() { modalPresentationStyle = ModalPresentationStyle::OverFullScreen; }

bool SheetController::confirm() {
    if (finished() || !canConfirm()) return false;
    // Keeps the sheet alive while performConfirm and didFinish run, even if they release its last
    // other owner; outcome_ is set first, so finished() is already true inside didFinish.
    auto self = shared_from_this();
    outcome_ = performConfirm();
    didFinish();
    return true;
}

bool SheetController::cancel() {
    if (finished()) return false;
    auto self = shared_from_this();
    outcome_ = "cancelled";
    didFinish();
    return true;
}

void SheetController::dismissSelf() {
    if (auto presenter = presentingViewController()) presenter->dismissViewController(true);
}

fnd::Dictionary SheetController::describe() const {
    return {{"kind", kind()}, {"title", title}, {"presented", isPresented()}, {"outcome", outcome_}};
}

void SheetController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    auto self = std::static_pointer_cast<SheetController>(shared_from_this());
    lastByKind()[kind()] = self;
    // Mail sheets are recorded only by kind; every other kind also becomes the last share sheet.
    if (kind() != "mail") lastShare() = self;
}

std::shared_ptr<SheetController> SheetController::lastPresented(const std::string& kind) {
    auto it = lastByKind().find(kind);
    return it == lastByKind().end() ? nullptr : it->second;
}

std::shared_ptr<SheetController> SheetController::lastShareSheet() { return lastShare(); }

std::shared_ptr<SheetController> SheetController::topSheet() {
    return std::dynamic_pointer_cast<SheetController>(topMostViewController());
}

void SheetController::forgetLastPresented() {
    lastByKind().clear();
    lastShare().reset();
}

} // namespace ui
