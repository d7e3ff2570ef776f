#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameItem/ZMGameNode.h"

namespace drive {

// The driver's run: a ZMGameNode that counts the levels completed, starts a clock on every new
// target (the autoplayer reads the target's rotation phase from it) and can play one level file
// instead of the level sequence.
class DriveGameNode : public ZMGameNode {
public:
    static constexpr const char* clockActionKey = "driveTargetClock";

    // Played as every level; after it is cleared the run stays on it.
    std::optional<std::string> levelFile;
    int levelsCompleted = 0;
    // Seconds the current target's actions have run (they stop while it is paused).
    std::shared_ptr<double> targetClock = std::make_shared<double>(0);
    // The level file read last.
    std::string lastLevelFile;

    void readLevelFile(int level, bool isBoss) override;
    void createMainCircle(ZMMainCircleType type, const std::vector<ZMLevelObstacle>& obstacles) override;
    void checkLevelCompleted() override;
    void nextLevel() override;
};

} // namespace drive
