#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Platform/SpriteKit/Node.h"
#include "Platform/UIKit/ScrollView.h"

enum class ScrollDirection { vertical = 0, horizontal = 1 };

// A weak link to a scene node.
class weakNode {
public:
    std::weak_ptr<sk::Node> node;
};

// What the scroll view passes on of its own scroll-view callbacks. Each method's default stands
// for a delegate that does not answer it.
class SMScrollViewDelegate {
public:
    virtual ~SMScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ui::ScrollView&) {}
    virtual void scrollViewDidZoom(ui::ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ui::ScrollView&) {}
    virtual void scrollViewWillEndDragging(ui::ScrollView&, sk::Point /*velocity*/) {}
    virtual void scrollViewDidEndDragging(ui::ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ui::ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ui::ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ui::ScrollView&) {}
    virtual ui::ViewPtr viewForZoomingIn(ui::ScrollView&) { return nullptr; }
    virtual bool scrollViewShouldScrollToTop(ui::ScrollView&) { return false; }
    virtual void scrollViewDidScrollToTop(ui::ScrollView&) {}
    virtual void scrollViewDidChangeAdjustedContentInset(ui::ScrollView&) {}
};

// A scroll view over the 2D view that moves a node of the scene (`moveableNode`) by its content
// offset in scene units, and passes every touch in its frame on to the scene and to the scene
// node under the finger, so the buttons under it keep working. It is its own scroll-view
// delegate and passes the callbacks on to `smDelegate`. Horizontal views are mirrored, so a
// finger moving right raises the content offset.
class CustomScrollView : public ui::ScrollView, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<CustomScrollView> create(sk::NodePtr moveableNode, ScrollDirection direction, sk::Rect frame);
    CustomScrollView(sk::NodePtr moveableNode, ScrollDirection direction, sk::Rect frame);
    ~CustomScrollView() override;

    std::vector<std::shared_ptr<weakNode>> exceptionNodes;  // never chosen as touch targets
    sk::NodePtr moveableNode;
    ScrollDirection scrollDirection;
    sk::NodePtr touchedNode;  // receives the current touch
    bool enableTouchFunction = true;
    // Held weakly: the screen that follows the pages may go before the view.
    std::weak_ptr<SMScrollViewDelegate> smDelegate;
    // Screen points per scene unit, asked at every scroll; the facade that makes the view sets
    // it (SMScrollView::pointsPerSceneUnit). Unset: 1.
    std::function<double()> pointsPerSceneUnit;

    // Drops exception nodes that are gone or not in the moveable node's scene.
    virtual void cleanExceptionNodes();

    // A touch that lands where something drawn above all of the moved content lies (a popup's
    // shade) is passed on as any other but never becomes a drag: nothing scrolls under a popup.
    void deliverTouch(TouchPhase phase, const ui::Touches& touches) override;

    void touchesBegan(const ui::Touches& touches) override;
    void touchesMoved(const ui::Touches& touches) override;
    void touchesEnded(const ui::Touches& touches) override;
    void touchesCancelled(const ui::Touches& touches) override;

    // Scroll-view callbacks (the view is its own delegate).
    void scrollViewDidScroll(ui::ScrollView& view) override;
    void scrollViewDidZoom(ui::ScrollView& view) override;
    void scrollViewWillBeginDragging(ui::ScrollView& view) override;
    void scrollViewWillEndDragging(ui::ScrollView& view, sk::Point velocity, sk::Point& target) override;
    void scrollViewDidEndDragging(ui::ScrollView& view, bool willDecelerate) override;
    void scrollViewWillBeginDecelerating(ui::ScrollView& view) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& view) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& view) override;
    ui::ViewPtr viewForZoomingInScrollView(ui::ScrollView& view) override;
    bool scrollViewShouldScrollToTop(ui::ScrollView& view) override;
    void scrollViewDidScrollToTop(ui::ScrollView& view) override;
    void scrollViewDidChangeAdjustedContentInset(ui::ScrollView& view) override;

    std::string className() const override { return "CustomScrollView"; }

private:
    // The scene of the moveable node and the touch's location in it; false when either is missing.
    bool sceneAndPoint(const ui::Touches& touches, sk::Scene*& scene, sk::Point& point) const;
    sk::NodePtr touchTarget(sk::Scene& scene, sk::Point point) const;
    void passOn(const ui::Touches& touches, bool ended);
    bool coveredAt(sk::Scene& scene, sk::Point point) const;

    bool covered_ = false;  // the current touch began over something above the moved content
};
