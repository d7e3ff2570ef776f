/*
 * Implements the scroll-view facade over one CustomScrollView kept in a process-wide slot. Sizes
 * and positions arrive in scene units and are multiplied by the points per scene unit before they
 * reach the view; designSize and visibleSceneSize derive that scale from the current screen. Only
 * the first constructor creates the view, and destroySharedScrollView empties the slot so that a
 * later constructor can create a new one.
 */
#include "SMSDK/SMScrollView.h"

#include "Platform/Foundation/SharedSlot.h"
#include "Platform/Services/Device.h"

namespace {
// The one scroll view, shared: callers hold it too (sharedScrollView).
using SharedScrollView = fnd::SharedSlot<CustomScrollView, std::shared_ptr<CustomScrollView>>;
} // namespace

sk::Size SMScrollView::designSize() {
    const svc::Device& device = svc::Device::current();
    const sk::Size screen = device.screenSize;
    // Strictly taller than 16:9 (compared without division).
    const bool tall = device.isPhone() && screen.height * 9 > screen.width * 16;
    return {768, tall ? 1248.0 : 1024.0};
}

sk::Size SMScrollView::visibleSceneSize() {
    const sk::Size screen = svc::Device::current().screenSize;
    const sk::Size design = designSize();
    if (screen.height <= 0) return design;
    // r compares the screen's aspect with the design's. When r ≥ 1 the screen is relatively wider,
    // so the height is cut. On a 390 x 844 screen, r = 0.462 / 0.615 ≈ 0.75, so about 577 x 1248
    // is visible and pointsPerSceneUnit is about 0.68.
    const double r = (screen.width / screen.height) / (design.width / design.height);
    return r >= 1 ? sk::Size(design.width, design.height / r) : sk::Size(design.width * r, design.height);
}

double SMScrollView::pointsPerSceneUnit() {
    const sk::Size visible = visibleSceneSize();
    // Falls back to 1 when the visible width is zero.
    return visible.width > 0 ? svc::Device::current().screenSize.width / visible.width : 1;
}

sk::Size SMScrollView::screenToSceneUnits(double width, double height) {
    const double s = pointsPerSceneUnit();
    return {width / s, height / s};
}

void SMScrollView::placeShared(double width, double height, double x, double y) {
    auto& view = SharedScrollView::slot();
    if (!view) return;
    const double s = pointsPerSceneUnit();
    const sk::Size screen = svc::Device::current().screenSize;
    const sk::Size design = designSize();
    view->setFrame({0, 0, width * s, height * s});
    // Scene origin at the screen's centre with y up, screen y down: (0, 0) lands at the centre,
    // and y = half the design height lands on the top edge.
    view->setCenter({screen.width * (x / design.width + 0.5), screen.height * (0.5 - y / design.height)});
}

SMScrollView::SMScrollView(bool horizontal, double x, double y, double width, double height) {
    auto& view = SharedScrollView::slot();
    // Once the view exists, a constructor returns at once, recording no position or size.
    if (view) return;
    const double s = pointsPerSceneUnit();
    view = CustomScrollView::create(sk::Node::create(),
                                    horizontal ? ScrollDirection::horizontal : ScrollDirection::vertical,
                                    {0, 0, width * s, height * s});
    // Stores the function rather than the current value, so each call recomputes the scale from
    // the screen.
    view->pointsPerSceneUnit = &SMScrollView::pointsPerSceneUnit;
    pos_ = {x, y};
    size_ = {width, height};
    placeShared(width, height, x, y);
}

void SMScrollView::setFrame(double width, double height, double x, double y) {
    placeShared(width, height, x, y);
    pos_ = {x, y};
    size_ = {width, height};
}

std::shared_ptr<CustomScrollView> SMScrollView::sharedScrollView() { return SharedScrollView::slot(); }

void SMScrollView::setContentSize(double width, double height) {
    const double s = pointsPerSceneUnit();
    if (auto view = SharedScrollView::slot()) view->setContentSize({width * s, height * s});
}

void SMScrollView::setContentOffset(bool animated, double x, double y) {
    const double s = pointsPerSceneUnit();
    if (auto view = SharedScrollView::slot()) view->setContentOffset({x * s, y * s}, animated);
}

void SMScrollView::destroySharedScrollView() {
    auto& view = SharedScrollView::slot();
    if (!view) return;
    view->removeFromSuperview();
    // The slot is held by reference, so reset empties it for every caller; the next constructor
    // then builds a fresh view.
    SharedScrollView::reset();
}
