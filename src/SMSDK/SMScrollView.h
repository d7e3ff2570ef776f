#pragma once
#include <memory>

#include "Libs/CustomScrollView.h"
#include "Platform/Core/Geometry.h"

// The facade of the one shared scroll view of the process: creates it, and converts positions
// and sizes between scene units (the scene files' layout units; origin at the screen's centre,
// y up) and screen points.
//
// With the main screen W x H points: the design size is 768 x DH, DH = 1248 on a phone whose
// screen is more than 16:9 high, else 1024; the visible scene is the part of that area an
// aspect-fill presentation shows; s (points per scene unit) = W / visible width.
class SMScrollView {
public:
    // The first facade creates the shared view (a horizontal or vertical one, with an empty
    // node as its moveable node) of width x height scene units centred at (x, y); later
    // facades leave it alone until setFrame.
    SMScrollView(bool horizontal, double x, double y, double width, double height);

    // Resizes and recentres the shared view (scene units).
    void setFrame(double width, double height, double x, double y);
    sk::Point position() const { return pos_; }
    sk::Size size() const { return size_; }

    static std::shared_ptr<CustomScrollView> sharedScrollView();
    static void setContentSize(double width, double height);
    static void setContentOffset(bool animated, double x, double y);
    static sk::Size designSize();
    static sk::Size visibleSceneSize();
    static double pointsPerSceneUnit();
    static sk::Size screenToSceneUnits(double width, double height);

    // Takes the shared view out of its superview and drops it (tests, shut-down).
    static void destroySharedScrollView();

private:
    static void placeShared(double width, double height, double x, double y);
    sk::Point pos_;
    sk::Size size_;
};
