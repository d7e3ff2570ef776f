#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/SpriteKit/Node.h"

class ZMObstacle;

// One launch point of the level: the row of knives still to throw from it. Its children are
// the queued knives, named by their place in the row ("0" is thrown next). Every tap makes
// every queue throw its front knife at the target's rim; the queue alone counts stuck knives
// and raises the score.
class ZMQueu : public sk::Node {
public:
    // A queue named "Queu" pointing from the target's centre at `angle` degrees (0 = right,
    // counter-clockwise), knifeCount 0 (the knife icons are not touched).
    explicit ZMQueu(double angle);
    static std::shared_ptr<ZMQueu> create(double angle);

    static constexpr const char* queuName = "Queu";
    static constexpr const char* thrownKnifeName = "Knife";
    static constexpr const char* oldRatioTimeKey = "oldRatioTimeKey";
    static constexpr const char* flyingActionKnifeKey = "FlyingActionKnifeKey";
    static constexpr const char* hitParticleName = "ZM_Particle_ZealMarkEffect";
    // Wait between the hit effect and the after-hit step, in seconds.
    static constexpr double stickDelay = 0.06;

    // Flight time of a thrown knife in seconds, shared by every queue; every level load sets it.
    static inline double flightDuration = 0.1;

    // Spacing between successive knives of the row along the queue's direction, in points.
    const double distancePerExtra = 430;
    // The spacing the row uses: distancePerExtra, or just enough more that the knife waiting at
    // place 1 lies wholly outside the scene's visible area where at distancePerExtra it would
    // straddle its edge (on tall screens its tip would poke in at the bottom). The knives' own
    // images give the footprint; the queue stands unrotated and unscaled in the scene, as the
    // level builder places it. distancePerExtra while the queue is in no scene or is empty.
    double rowSpacing() const;
    // Direction from the target's centre, in degrees.
    std::optional<double> angle;

    // Knives of this queue not yet counted as stuck (a knife knocked off in flight stays
    // counted until the continue puts it back into the row).
    int knifeCount() const { return knifeCount_; }
    // Knives thrown from this queue, not knocked off and not yet counted (flying, or pinned and
    // waiting for the after-hit step, which a paused target holds).
    int knivesOnTheirWay() const;
    // After a continue: puts back into the row the knives that were knocked off, so the row and
    // the knives on their way hold exactly knifeCount.
    void refill();
    // Stores the count; with a shown game scene and its game node, the knife icons show as
    // thrown allKnifeCount minus the knives left in every queue of the scene (negative counts
    // taken as 0, at most allKnifeCount).
    void setKnifeCount(int count);

    // Appends one knife to the row: a random owned skin when "use all" is on, else the current
    // knife; at place k = the number of children, pointing at the target.
    virtual void addKnife();
    // `count` knives appended as that many addKnife calls would (the same skins in the same
    // order, the same row and count), with the row placed and the count shown once.
    void addKnives(int count);
    // Throws the front knife: it leaves the row for the scene, flies to its rim point in
    // flightDuration, then the hit effect, and 0.06 s later the knife is counted, scores one
    // point and is pinned. The rest of the row slides one place forward.
    virtual void throwKnife();

    // One frame of the flight: a straight line from `start` to `target` (scene points) while
    // not pinned; once pinned, the rest of the way to the rim point in the target's space.
    // Nothing for a knife knocked off.
    static void stepKnifeFlight(sk::Node& knife, double elapsed, sk::Point start, sk::Point target);
    // Right after the flight: the hit particle in the target type's colour and the hit sound.
    // Nothing without a shown scene or for a knife knocked off.
    static void showHitEffect(const std::shared_ptr<ZMObstacle>& knife);
    // 0.06 s after the hit effect: counts the knife, one point, pins it (or snaps a pinned
    // knife to its rim point) and asks for the level check when this queue is empty.
    void onKnifeStuck(const std::shared_ptr<ZMObstacle>& knife);

    std::string className() const override { return "ZMQueu"; }

private:
    // Position of the knife at place k of the row, in the queue's space, `spacing` points apart.
    sk::Point rowPosition(int place, double spacing) const;

    int knifeCount_ = 0;
    std::vector<std::weak_ptr<ZMObstacle>> thrown_;  // see knivesOnTheirWay
};

using ZMQueuPtr = std::shared_ptr<ZMQueu>;
