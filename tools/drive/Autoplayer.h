#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Extension/KindTest.h"
#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/Node.h"

namespace sk {
class Node;
class PhysicsBody;
class SpriteNode;
class View;
} // namespace sk
class ZMEggObstacle;
class ZMGameNode;
class ZMGameScene;
class ZMKnifeObstacle;
class ZMObstacle;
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

    // Why the run the scene shows cannot be played (it keeps no driver's records: its node is
    // none of the driver's); empty when it can.
    static std::string whyNotPlayable(const ZMGameScene& scene);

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
        double centreDistance = 0, centreAngle = 0;  // the centre's polar form
    };
    // A node of the target's subtree as blockersOf last saw it: what its pieces are made of.
    struct Seen {
        const sk::Node* node = nullptr;
        std::weak_ptr<const sk::Node> owner;  // with `node`, tells a new node at a freed address
        const sk::PhysicsBody* body = nullptr;
        std::weak_ptr<const sk::PhysicsBody> bodyOwner;
        uint32_t category = 0;
        sk::Point position;
        double zRotation = 0, xScale = 0, yScale = 0, bonusDistance = 0;
        size_t kids = 0;
    };
    // The pieces of one child of the target and its subtree, and what they were made of.
    struct Group {
        std::vector<Seen> seen;  // walk order
        std::vector<Piece> pieces;
    };
    bool readyToThrow(ZMGameScene& scene, ZMGameNode& node);
    // A thrown knife still on its way to its rim point among the children of `node`.
    bool knifeInFlight(const sk::Node& node);
    // One frame of a flight: the blade's distance from the target's centre goes from r0 to r1
    // while the target's angle goes from a0 to a0 + turn.
    struct Span {
        double r0, r1, a0, turn;
    };
    // The blockers (farthest reaching first) the blade may meet somewhere over `spans`, at `theta`
    // radians from the target's centre, reaching `inward` in from its place and `halfWidth` to
    // either side; `mostReach`: the farthest reach of all.
    const std::vector<const Piece*>& nearBlade(const std::vector<const Piece*>& blockers, const std::vector<Span>& spans,
                                               double theta, double inward, double mostReach, double halfWidth);
    // `samples` counts the blade placements tested.
    bool landsFree(const ZMQueu& queue, ZMGameNode& node, const std::vector<const Piece*>& blockers, int frame,
                   long& samples);
    // Handles of knives, spikes and other bodies a blade may not touch, in the target's space;
    // knives at their rim point `rimDistance` (+ their bonus distance) from the centre. Farthest
    // reaching first.
    const std::vector<const Piece*>& blockersOf(const sk::SpriteNode& target, double rimDistance);
    // Brings the group's record up to `child` and its subtree; true when nothing its pieces are
    // made of changed. `rimKnife`: the child as a knife standing at its rim point.
    bool groupKept(Group& group, const sk::NodePtr& child, const ZMKnifeObstacle* rimKnife);
    // groupKept's walk: records `node` and its subtree from group.seen[count] on, `kept` turning
    // false at the first change.
    void see(Group& group, size_t& count, bool& kept, const sk::NodePtr& node, const ZMKnifeObstacle* rimKnife);
    // Appends the pieces of `node` and its subtree; `toTarget` takes node space to the target's.
    void addPieces(std::vector<Piece>& pieces, const sk::Node& node, const sk::Transform& toTarget);
    // The target's rotation after `frame` frames of its actions.
    double rotationAt(int frame);
    void followTarget(const sk::SpriteNode& target, ZMGameNode& node);

    Result result_;  // of the play under way
    const sk::Node* target_ = nullptr;
    sk::ActionPtr rotation_;
    std::shared_ptr<sk::Node> probe_;
    std::vector<double> angles_;
    std::vector<Group> groups_;            // one a child of the target, in child order
    std::vector<const Piece*> blockers_;   // the groups' pieces, farthest reaching first
    double seenRim_ = 0;
    // landsFree's scratch.
    std::vector<sk::Point> turned_;
    std::vector<const Piece*> near_;
    std::vector<Span> spans_;
    KindTest<ZMQueu> asQueue_;
    KindTest<ZMObstacle> asObstacle_;
    KindTest<ZMKnifeObstacle> asKnife_;
    KindTest<ZMEggObstacle> asChestnut_;
    // The run of the last game node seen, cast once per node.
    const ZMGameNode* runNode_ = nullptr;
    std::weak_ptr<const ZMGameNode> runOwner_;
    DriveRun* run_ = nullptr;
    DriveRun* runOf(const std::shared_ptr<ZMGameNode>& node);
};

} // namespace drive
