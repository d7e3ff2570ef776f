/*
 * Bridges a 2D scroll view and a scene. Scrolling moves moveableNode by the content offset
 * converted to scene units. Each touch goes to the scroll view's own handling and also, through
 * the scene, to the topmost interactive node under the finger. deliverTouch decides at Began
 * whether the touch starts over something drawn above the moved content; if so, the base delivery
 * is bypassed and only the touches overrides run. touchesBegan picks touchedNode, and passOn keeps
 * feeding it Moved and Ended until the finger leaves its bounds. The view is its own scroll
 * delegate and forwards every callback to the weakly held smDelegate.
 */
#include "Libs/CustomScrollView.h"

#include <algorithm>

#include "Platform/SpriteKit/HitTest.h"
#include "Platform/SpriteKit/Scene.h"

// The delegate can only be pointed at the view once the shared_ptr exists, so create does that
// wiring; the constructor shown does not set delegate.
std::shared_ptr<CustomScrollView> CustomScrollView::create(sk::NodePtr node, ScrollDirection direction, sk::Rect frame) {
    auto view = std::make_shared<CustomScrollView>(std::move(node), direction, frame);
    view->delegate = view;
    return view;
}

CustomScrollView::CustomScrollView(sk::NodePtr node, ScrollDirection direction, sk::Rect frame)
    : ui::ScrollView(frame), moveableNode(std::move(node)), scrollDirection(direction) {
    indicatorStyle = ui::ScrollIndicatorStyle::White;
    scrollEnabled = true;
    userInteractionEnabled = true;
    // The transform negates x, mirroring the view so that a rightward drag raises
    // contentOffset().x, which scrollViewDidScroll copies into position.x.
    if (direction == ScrollDirection::horizontal) setTransform({-1, 0, 0, 1, 0, 0});
}

// Each still-alive exception node and the moveable node are detached from their parents, so the
// scene no longer holds what this view managed.
CustomScrollView::~CustomScrollView() {
    for (auto& entry : exceptionNodes) {
        if (!entry) continue;
        if (auto node = entry->node.lock(); node && node->parent()) node->removeFromParent();
        entry->node.reset();
    }
    exceptionNodes.clear();
    touchedNode.reset();
    if (moveableNode) moveableNode->removeFromParent();
    moveableNode.reset();
}

// The loop walks backwards, so erasing index i leaves the indices still to visit unchanged. An
// entry is dropped when it is null, expired, not in a scene, or in a different scene from
// moveableNode. With no moveableNode, own is null and every entry is dropped.
void CustomScrollView::cleanExceptionNodes() {
    sk::Scene* own = moveableNode ? moveableNode->scene() : nullptr;
    for (size_t i = exceptionNodes.size(); i-- > 0;) {
        auto node = exceptionNodes[i] ? exceptionNodes[i]->node.lock() : nullptr;
        sk::Scene* scene = node ? node->scene() : nullptr;
        if (!node || !scene || scene != own) exceptionNodes.erase(exceptionNodes.begin() + std::ptrdiff_t(i));
    }
}

bool CustomScrollView::sceneAndPoint(const ui::Touches& touches, sk::Scene*& scene, sk::Point& point) const {
    scene = moveableNode ? moveableNode->scene() : nullptr;
    if (!scene || touches.empty()) return false;
    // Only the first touch counts; the locations of other fingers are ignored.
    point = touches.front().sceneTouch.sceneLocation;
    return true;
}

// Among the nodes at p, the candidate with the highest global z wins. Exception nodes, hidden or
// fully transparent subtrees and nodes outside any scene are skipped.
sk::NodePtr CustomScrollView::touchTarget(sk::Scene& scene, sk::Point p) const {
    sk::NodePtr target;
    double targetZ = 0;
    for (const sk::NodePtr& candidate : scene.nodesAtPoint(p)) {
        bool excepted = std::any_of(exceptionNodes.begin(), exceptionNodes.end(), [&](const auto& entry) {
            return entry && entry->node.lock() == candidate;
        });
        // A hidden subtree, or one of alpha 0, takes no touch (the level chooser's backdrop
        // lies over the game scene's knife shop while the chooser is hidden).
        if (excepted || candidate->isHiddenInTree() || candidate->effectiveAlpha() <= 0.000001 || !candidate->scene())
            continue;
        const double z = candidate->globalZ();
        // Only a strictly higher z replaces the current choice, so on a tie the earlier candidate
        // from nodesAtPoint wins.
        if (!target || z > targetZ) {
            target = candidate;
            targetZ = z;
        }
    }
    // The climb starts at the winner and returns the first node with userInteractionEnabled that
    // contains p in its parent's coordinates. For example, a non-interactive label over an
    // interactive button yields the button. The result is null when no node on the way up
    // qualifies.
    for (sk::NodePtr n = target; n; n = n->parentPtr()) {
        sk::Node* parent = n->parent();
        if (!parent) break;  // the scene itself never takes the touch
        if (n->userInteractionEnabled && n->containsPoint(parent->convertPointFromNode(p, scene))) return n;
    }
    return nullptr;
}

namespace {

// The highest global z in the shown part of `node`'s subtree; `z` is `node`'s own.
double frontZ(const sk::Node& node, double z) {
    // Each child's z adds its zPosition to its parent's, so a child at zPosition 2 under a node at
    // global z 10 counts as 12. Hidden or alpha-0 children are skipped together with their whole
    // subtrees.
    double front = z;
    for (const sk::NodePtr& child : node.children())
        if (!child->hidden && child->alpha > 0) front = std::max(front, frontZ(*child, z + child->zPosition));
    return front;
}

} // namespace

// A touch counts as covered only when the frontmost node at the point lies outside moveableNode's
// subtree and above the highest shown z inside it. For example, a shade at z 50 over content
// reaching z 40 covers the touch, while a shade at z 40 does not.
bool CustomScrollView::coveredAt(sk::Scene& scene, sk::Point point) const {
    const sk::FrontNode front = sk::frontNodeAt(scene, point);
    if (!front.node || front.node->inParentHierarchy(*moveableNode)) return false;
    return front.z > frontZ(*moveableNode, moveableNode->globalZ());
}

// covered_ is computed only at Began and kept for every later phase, so a touch that starts under
// a popup stays out of the base delivery even after moving off the popup.
void CustomScrollView::deliverTouch(TouchPhase phase, const ui::Touches& touches) {
    sk::Scene* scene = nullptr;
    sk::Point p;
    if (phase == TouchPhase::Began) covered_ = sceneAndPoint(touches, scene, p) && coveredAt(*scene, p);
    if (!covered_) return ui::ScrollView::deliverTouch(phase, touches);
    switch (phase) {
        case TouchPhase::Began: touchesBegan(touches); break;
        case TouchPhase::Moved: touchesMoved(touches); break;
        case TouchPhase::Ended: touchesEnded(touches); break;
        case TouchPhase::Cancelled: touchesCancelled(touches); break;
    }
}

// The base handling runs first even when enableTouchFunction is off, so scrolling still works
// without forwarding. keep holds a strong reference to the scene while its handlers and the
// target's handlers run.
void CustomScrollView::touchesBegan(const ui::Touches& touches) {
    ui::ScrollView::touchesBegan(touches);
    if (!enableTouchFunction) return;
    // Pruning runs before the hit test, so touchTarget compares only against live exception nodes
    // of this scene.
    cleanExceptionNodes();
    sk::Scene* scene = nullptr;
    sk::Point p;
    if (!sceneAndPoint(touches, scene, p)) return;
    auto keep = scene->weak_from_this().lock();
    const sk::Touches forwarded = ui::sceneTouches(touches);
    scene->touchesBegan(forwarded);
    touchedNode = touchTarget(*scene, p);
    if (touchedNode) touchedNode->touchesBegan(forwarded);
}

// The scene always receives Moved or Ended. touchedNode receives the same only while the finger
// stays inside its bounds, measured in its parent's coordinates. Once the finger leaves, the node
// is cancelled and forgotten, so later phases reach only the scene. After Ended, touchedNode stays
// set until the next Began replaces it.
void CustomScrollView::passOn(const ui::Touches& touches, bool ended) {
    sk::Scene* scene = nullptr;
    sk::Point p;
    if (!sceneAndPoint(touches, scene, p)) return;
    auto keep = scene->weak_from_this().lock();
    const sk::Touches forwarded = ui::sceneTouches(touches);
    if (ended) scene->touchesEnded(forwarded);
    else scene->touchesMoved(forwarded);
    sk::NodePtr node = touchedNode;
    // A target that has been detached keeps its place in touchedNode but receives nothing.
    if (!node || !node->parent()) return;
    if (node->containsPoint(node->parent()->convertPointFromNode(p, *scene))) {
        if (ended) node->touchesEnded(forwarded);
        else node->touchesMoved(forwarded);
    } else {
        touchedNode.reset();
        node->touchesCancelled(forwarded);
    }
}

void CustomScrollView::touchesMoved(const ui::Touches& touches) {
    ui::ScrollView::touchesMoved(touches);
    if (enableTouchFunction) passOn(touches, false);
}

void CustomScrollView::touchesEnded(const ui::Touches& touches) {
    ui::ScrollView::touchesEnded(touches);
    if (enableTouchFunction) passOn(touches, true);
}

// Cancellation is forwarded even when enableTouchFunction is off. It reaches touchedNode wherever
// the finger is, and touchedNode is not cleared here.
void CustomScrollView::touchesCancelled(const ui::Touches& touches) {
    ui::ScrollView::touchesCancelled(touches);
    sk::Scene* scene = nullptr;
    sk::Point p;
    if (!sceneAndPoint(touches, scene, p)) return;
    auto keep = scene->weak_from_this().lock();
    const sk::Touches forwarded = ui::sceneTouches(touches);
    scene->touchesCancelled(forwarded);
    if (sk::NodePtr node = touchedNode) node->touchesCancelled(forwarded);
}

void CustomScrollView::scrollViewDidScroll(ui::ScrollView& view) {
    if (moveableNode) {
        // The offset is divided by the scale: at 2 points per unit, an offset of 300 puts the node
        // at 150. Only the axis given by scrollDirection changes.
        const double s = pointsPerSceneUnit ? pointsPerSceneUnit() : 1;
        if (scrollDirection == ScrollDirection::horizontal) moveableNode->position.x = contentOffset().x / s;
        else moveableNode->position.y = contentOffset().y / s;
    }
    if (auto d = smDelegate.lock()) d->scrollViewDidScroll(view);
}

void CustomScrollView::scrollViewDidZoom(ui::ScrollView& view) {
    if (auto d = smDelegate.lock()) d->scrollViewDidZoom(view);
}

void CustomScrollView::scrollViewWillBeginDragging(ui::ScrollView& view) {
    if (auto d = smDelegate.lock()) d->scrollViewWillBeginDragging(view);
}

// The target offset is not passed on, so the delegate cannot change where deceleration stops.
void CustomScrollView::scrollViewWillEndDragging(ui::ScrollView& view, sk::Point velocity, sk::Point&) {
    if (auto d = smDelegate.lock()) d->scrollViewWillEndDragging(view, velocity);
}

void CustomScrollView::scrollViewDidEndDragging(ui::ScrollView& view, bool willDecelerate) {
    if (auto d = smDelegate.lock()) d->scrollViewDidEndDragging(view, willDecelerate);
}

void CustomScrollView::scrollViewWillBeginDecelerating(ui::ScrollView& view) {
    if (auto d = smDelegate.lock()) d->scrollViewWillBeginDecelerating(view);
}

void CustomScrollView::scrollViewDidEndDecelerating(ui::ScrollView& view) {
    if (auto d = smDelegate.lock()) d->scrollViewDidEndDecelerating(view);
}

void CustomScrollView::scrollViewDidEndScrollingAnimation(ui::ScrollView& view) {
    if (auto d = smDelegate.lock()) d->scrollViewDidEndScrollingAnimation(view);
}

// With no live smDelegate the query callbacks answer nullptr here and false in
// scrollViewShouldScrollToTop, the same as the defaults of an unanswering delegate.
ui::ViewPtr CustomScrollView::viewForZoomingInScrollView(ui::ScrollView& view) {
    auto d = smDelegate.lock();
    return d ? d->viewForZoomingIn(view) : nullptr;
}

bool CustomScrollView::scrollViewShouldScrollToTop(ui::ScrollView& view) {
    auto d = smDelegate.lock();
    return d ? d->scrollViewShouldScrollToTop(view) : false;
}

void CustomScrollView::scrollViewDidScrollToTop(ui::ScrollView& view) {
    if (auto d = smDelegate.lock()) d->scrollViewDidScrollToTop(view);
}

void CustomScrollView::scrollViewDidChangeAdjustedContentInset(ui::ScrollView& view) {
    if (auto d = smDelegate.lock()) d->scrollViewDidChangeAdjustedContentInset(view);
}
