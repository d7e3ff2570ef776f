/*
 * Builds a ring-shaped progress arc as the path of a shape node, redrawn on each setProgress call
 * from the three optional settings.
 */
#include "Extension/CircularProgressBar.h"

#include <algorithm>
#include <numbers>

CircularProgressBar::CircularProgressBar(double radius_, double startAngle_, bool clockwise_)
    : radius(radius_), startAngle(startAngle_), clockwise(clockwise_) {
    setProgress(0);
}

std::shared_ptr<CircularProgressBar> CircularProgressBar::create(double radius, double startAngle, bool clockwise) {
    return std::make_shared<CircularProgressBar>(radius, startAngle, clockwise);
}

void CircularProgressBar::setProgress(double progress, const std::optional<Dash>& dash) {
    // If any setting has been cleared, nothing is redrawn and the last path stays.
    if (!radius || !startAngle || !clockwise) return;
    double turn = std::clamp(progress, 0.0, 1.0) * 2 * std::numbers::pi;
    // Example: startAngle pi/2, progress 0.25, clockwise gives end = pi/2 - pi/2 = 0, a quarter
    // ring ending at the right.
    double end = *clockwise ? *startAngle - turn : *startAngle + turn;
    sk::Path arc;
    // The path's flag follows the y-down convention, hence the opposite of `clockwise`.
    arc.addArc({0, 0}, *radius, *startAngle, end, !*clockwise);
    if (dash) arc = arc.dashed(dash->phase, dash->lengths);
    setPath(std::move(arc));
}
