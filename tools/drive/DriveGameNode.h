#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Editor/ZMEGameNode.h"
#include "GameItem/ZMGameNode.h"

namespace drive {

// What the driver keeps of a run, whatever game-node class plays it: the levels completed, and
// a clock started on every new target (the autoplayer reads the target's rotation phase from it).
class DriveRun {
public:
    static constexpr const char* clockActionKey = "driveTargetClock";
    virtual ~DriveRun() = default;

    int levelsCompleted = 0;
    // Seconds the current target's actions have run (they stop while it is paused).
    std::shared_ptr<double> targetClock = std::make_shared<double>(0);

protected:
    // Called after the node made its target.
    void startTargetClock(ZMGameNode& node);
    // Called around the node's level-completed check: counts a level that was found complete.
    void countCompletion(bool pausedBefore, const ZMGameNode& node);
};

// A game node of class Node with the driver's records.
template <class Node>
class DriveRunOf : public Node, public DriveRun {
public:
    void createMainCircle(ZMMainCircleType type, const std::vector<ZMLevelObstacle>& obstacles) override {
        Node::createMainCircle(type, obstacles);
        startTargetClock(*this);
    }
    void checkLevelCompleted() override {
        const bool before = this->isPause;
        Node::checkLevelCompleted();
        countCompletion(before, *this);
    }
};

// The driver's run: a ZMGameNode with the driver's records that can play one level file instead
// of the level sequence.
class DriveGameNode : public DriveRunOf<ZMGameNode> {
public:
    // Played as every level; after it is cleared the run stays on it.
    std::optional<std::string> levelFile;
    // The level file read last.
    std::string lastLevelFile;

    void readLevelFile(int level, bool isBoss) override;
    void nextLevel() override;
};

// A play-test run with the driver's records, for the autoplayer: every play-test of the driver's
// program is one.
using DriveEditorGameNode = DriveRunOf<ZMEGameNode>;

} // namespace drive
