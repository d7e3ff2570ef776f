#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/SpriteKit/ShapeNode.h"

// A ring that shows progress as an arc of `radius` around the node's origin, starting at
// `startAngle` (radians) and growing clockwise or counter-clockwise on screen. Stroke width,
// colour, texture and line cap are the caller's.
class CircularProgressBar : public sk::ShapeNode {
public:
    // Draws the ring at progress 0.
    CircularProgressBar(double radius, double startAngle, bool clockwise);
    static std::shared_ptr<CircularProgressBar> create(double radius, double startAngle, bool clockwise);

    std::optional<double> radius;
    std::optional<double> startAngle;
    std::optional<bool> clockwise;

    struct Dash {
        double phase = 0;
        std::vector<double> lengths;
    };

    // Redraws the arc over clamp(progress, 0, 1) of a full turn, dashed when asked.
    void setProgress(double progress, const std::optional<Dash>& dash = std::nullopt);

    std::string className() const override { return "CircularProgressBar"; }
};
