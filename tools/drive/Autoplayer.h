#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/Action.h"

namespace sk {
class Node;
class SpriteNode;
class View;
} // namespace sk
class ZMGameNode;
class ZMGameScene;
class ZMQueu;

namespace drive {

class DriveRun;

// Plays a run by tapping: it throws whenever every front knife would land on a free part of
// the rim. The target's angle over the next frames comes from its rotation action, replayed on
// a probe node from the target's start (the run's target clock gives the phase); each thrown
// blade is swept along its flight against the handles of stuck and placed knives and the
// spikes, as the physics step would (chestnuts may be hit), until its flight ends. A throw
// waits until the flight of the knife thrown before it has ended, and counts that knife at its
// rim point.
class Autoplayer {
public:
    struct Result {
        int taps = 0;
        int levelsCompleted = 0;
        bool gameOver = false;
        double seconds = 0;
        // The most blade placements tested for one decision to throw (its cost).
        long mostSweepSamples = 0;
    };

    // Runs frames for up to `seconds`, tapping when a throw is free. Stops early at a game
    // over, or once `levels` levels have been completed (0: no such limit). `eachFrame`, when
    // given, runs after every frame stepped.
    Result play(sk::View& view, double seconds, int levels, const std::function<void()>& eachFrame = {});

    // A tap now would be accepted and every front knife would land free.
    bool shouldTap(ZMGameScene& scene, ZMGameNode& node, DriveRun& run);

    // Sideways room added around a blade, in points.
    static constexpr double margin = 2.0;

private:
    struct Piece {
        std::vector<sk::Point> points;  // convex, in the target's space
        double reach = 0;               // farthest point from the target's centre
        sk::Point centre;               // a circle around the points
        double radius = 0;
    };
    bool readyToThrow(ZMGameScene& scene, ZMGameNode& node) const;
    // `samples` counts the blade placements tested.
    bool landsFree(const ZMQueu& queue, ZMGameNode& node, const std::vector<Piece>& blockers, int frame,
                   long& samples);
    // Handles of knives, spikes and other bodies a blade may not touch, in the target's space;
    // knives at their rim point `rimDistance` (+ their bonus distance) from the centre.
    const std::vector<Piece>& blockersOf(const sk::SpriteNode& target, double rimDistance);
    // The target's rotation after `frame` frames of its actions.
    double rotationAt(int frame);
    void followTarget(const sk::SpriteNode& target, ZMGameNode& node);

    Result result_;  // of the play under way
    const sk::Node* target_ = nullptr;
    sk::ActionPtr rotation_;
    std::shared_ptr<sk::Node> probe_;
    std::vector<double> angles_;
    std::vector<Piece> blockers_;  // blockersOf's, refilled at each call
    std::vector<const sk::Node*> walk_;
};

} // namespace drive
