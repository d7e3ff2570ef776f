#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Color.h"
#include "Platform/Core/Geometry.h"

namespace sk {

class Node;
class Texture;
class Path;
class Action;
class ActionRun;
using TexturePtr = std::shared_ptr<Texture>;
using ActionPtr = std::shared_ptr<const Action>;

enum class TimingMode { Linear, EaseIn, EaseOut, EaseInEaseOut };

// Maps linear progress t in [0, 1] through the timing mode: easeIn, easeOut and
// easeInEaseOut are the cubic Bezier curves (0.42, 0, 1, 1), (0, 0, 0.58, 1) and
// (0.42, 0, 0.58, 1). Monotonic, 0 at 0 and 1 at 1.
double applyTimingMode(TimingMode mode, double t);

// An immutable, shareable action definition. Running it on a node makes a private run
// state, so one definition may run on many nodes at once. Factories return new
// definitions; withTimingMode/withSpeed return modified copies.
//
// Timing: a run advances by the frame's time times the node's speed in the tree times the
// action's own speed. Sequences hand the time left over by a finished action to the next
// one, so chains do not drift. A timing mode on a composite (sequence, group, repeat)
// remaps the composite's time, so its children progress along the curve. Relative actions
// (moveBy, rotateByAngle, scaleBy, fadeAlphaBy) add their change frame by frame and so
// combine with others; the rest interpolate from the value found when they start.
class Action : public std::enable_shared_from_this<Action> {
public:
    virtual ~Action() = default;

    double duration = 0;  // seconds; 0 for instant actions, infinity for repeatForever
    TimingMode timingMode = TimingMode::Linear;
    double speed = 1;

    ActionPtr withTimingMode(TimingMode mode) const;
    ActionPtr withSpeed(double s) const;

    // Fresh run state for a node.
    virtual std::shared_ptr<ActionRun> makeRun() const = 0;
    virtual std::shared_ptr<Action> clone() const = 0;

    // Factories.
    static ActionPtr wait(double seconds);
    static ActionPtr waitWithRange(double seconds, double range);  // uniform in seconds ± range/2
    static ActionPtr sequence(std::vector<ActionPtr> actions);
    static ActionPtr group(std::vector<ActionPtr> actions);
    static ActionPtr repeat(ActionPtr action, int count);
    static ActionPtr repeatForever(ActionPtr action);
    static ActionPtr run(std::function<void()> block);
    static ActionPtr removeFromParent();
    static ActionPtr hide();
    static ActionPtr unhide();

    static ActionPtr moveTo(Point p, double seconds);
    static ActionPtr moveBy(double dx, double dy, double seconds);
    static ActionPtr moveToX(double x, double seconds);
    static ActionPtr moveToY(double y, double seconds);
    static ActionPtr rotateByAngle(double radians, double seconds);
    static ActionPtr rotateToAngle(double radians, double seconds, bool shortestUnitArc = true);
    static ActionPtr scaleTo(double scale, double seconds);
    static ActionPtr scaleBy(double scale, double seconds);
    static ActionPtr scaleXTo(double x, double seconds);
    static ActionPtr scaleYTo(double y, double seconds);
    static ActionPtr scaleXYTo(double x, double y, double seconds);
    static ActionPtr resizeToWidth(double width, double seconds);    // SpriteNode size
    static ActionPtr resizeToHeight(double height, double seconds);  // SpriteNode size
    static ActionPtr fadeIn(double seconds);
    static ActionPtr fadeOut(double seconds);
    static ActionPtr fadeAlphaTo(double alpha, double seconds);
    static ActionPtr fadeAlphaBy(double delta, double seconds);
    static ActionPtr colorize(Color color, double blendFactor, double seconds);  // SpriteNode
    static ActionPtr setTexture(TexturePtr texture, bool resize = false);       // SpriteNode
    static ActionPtr animateWithTextures(std::vector<TexturePtr> textures, double timePerFrame,
                                         bool resize = false, bool restore = false);
    // Quadratic Bezier path followed as an offset from the start position, not oriented.
    static ActionPtr followPath(std::shared_ptr<const Path> path, double seconds);
    static ActionPtr speedTo(double speed, double seconds);
    // Called every frame with the elapsed time; guaranteed one last call with elapsed == duration.
    static ActionPtr customAction(double seconds, std::function<void(Node&, double elapsed)> block);

    // A named action from the action file (Actions.json); null when absent.
    static ActionPtr named(const std::string& name);
    static ActionPtr named(const std::string& name, double duration);
};

// Per-run state of an action on one node.
class ActionRun {
public:
    virtual ~ActionRun() = default;
    // Advances by dt seconds (already scaled); returns the unused time once finished
    // (>= 0), or a negative number while still running.
    virtual double step(Node& node, double dt) = 0;
    virtual bool finished() const = 0;
    // Starts the run over in place (repeats reuse runs this way); false when the run cannot,
    // and the caller makes a fresh one.
    virtual bool restart() { return false; }

    std::string key;
    ActionPtr definition;
    std::function<void()> completion;
};

} // namespace sk
