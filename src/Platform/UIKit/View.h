#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Color.h"
#include "Platform/Core/Geometry.h"
#include "Platform/UIKit/Touch.h"

namespace ui {

class ViewController;
class Window;

// A rectangle of the application's screen. Coordinates are points with the origin top-left and
// y down. `center` is in the superview's coordinates, `bounds` in the view's own (its origin is
// what a scroll view moves); `transform` (a, b, c, d of an affine map, no translation) applies
// around the centre.
class View : public std::enable_shared_from_this<View> {
public:
    View();
    explicit View(sk::Rect frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    static std::shared_ptr<View> create(sk::Rect frame = {}) { return std::make_shared<View>(frame); }

    // Geometry.
    sk::Rect frame() const;  // the transformed bounds around the centre, in superview coordinates
    void setFrame(sk::Rect frame);
    sk::Rect bounds() const { return bounds_; }
    virtual void setBounds(sk::Rect bounds);
    sk::Point center() const { return center_; }
    void setCenter(sk::Point center) { center_ = center; }
    sk::Transform transform() const { return transform_; }
    void setTransform(sk::Transform transform);

    // Look and behaviour.
    int tag = 0;
    bool hidden = false;
    double alpha = 1;
    sk::Color backgroundColor = sk::Color::clear();
    bool userInteractionEnabled = true;

    // Tree.
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(std::shared_ptr<View> view);  // on top of the others
    void insertSubview(std::shared_ptr<View> view, size_t index);  // index 0: at the back
    void removeFromSuperview();
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    // This view or the first descendant (depth first, in subview order) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);
    Window* window() const;
    bool isDescendantOf(const View& ancestor) const;

    // The controller whose view this is (the next responder after the view), if any.
    ViewController* viewController() const { return controller_; }

    // Points between this view's coordinates and another view's (or the window's, for null).
    sk::Point convertPointToView(sk::Point p, const View* other) const;
    sk::Point convertPointFromView(sk::Point p, const View* other) const;
    sk::Point convertPointFromSuperview(sk::Point p) const;
    sk::Point convertPointToSuperview(sk::Point p) const;

    // The deepest visible, interactive view containing the point (own coordinates): subviews
    // from the front; null when the point is outside or this view takes no touches.
    virtual std::shared_ptr<View> hitTest(sk::Point p);
    virtual bool pointInside(sk::Point p) const;

    // Touches of the views that take them; the defaults do nothing.
    virtual void touchesBegan(const Touches& touches);
    virtual void touchesMoved(const Touches& touches);
    virtual void touchesEnded(const Touches& touches);
    virtual void touchesCancelled(const Touches& touches);

    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    // How the application hands a touch to the view it landed on: the touch handler of the
    // phase. Views with their own gestures (scroll views) take it over here.
    virtual void deliverTouch(TouchPhase phase, const Touches& touches);

    virtual void layoutSubviews() {}

    // The archiving class name ("UIView", "SKView", "UILabel", ...).
    virtual std::string className() const { return "UIView"; }

private:
    friend class ViewController;
    sk::Point center_;
    sk::Rect bounds_;
    sk::Transform transform_;
    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    ViewController* controller_ = nullptr;
};

using ViewPtr = std::shared_ptr<View>;

} // namespace ui
