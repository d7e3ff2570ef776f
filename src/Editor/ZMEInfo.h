#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameItem/ZMMainCircleType.h"
#include "Platform/Foundation/Value.h"

// One obstacle of an edited level. Records are shared: the model and the screens hold the same
// objects, so a change in place is a change of the model.
class ZMEObstacle {
public:
    int type = 1;      // 1 knife, 2 chestnut, 3 triangle spike
    double angle = 0;  // degrees on the target's rim
    int state = 0;     // 1 shown, 0 hidden at start
    std::optional<double> timeUp, timeDown, delay;  // seconds
    std::optional<double> ratio;                    // chance in percent that it is placed
};

// One step of the target's rotation: turns `direction` x `angle` degrees in 1 / `speed` s.
class ZMERotate {
public:
    double angle = 90;
    double direction = 1;  // 1 counter-clockwise, -1 clockwise
    double speed = 1;
    int timingMode = 0;  // 0 linear, 1 ease in and out, 2 ease out
};

using ZMEObstaclePtr = std::shared_ptr<ZMEObstacle>;
using ZMERotatePtr = std::shared_ptr<ZMERotate>;

// How loading a level file went.
enum class ZMELoadResult {
    loaded,      // the file's content
    missing,     // no file (or no documents folder): the default content
    unreadable,  // a file that is not a JSON object: the default content; the file stays as it is
};

// How saving went.
enum class ZMESaveResult {
    saved,
    noDocuments,     // no documents folder: nothing written
    unreadableFile,  // the file there is not one the editor can read: it is left in place
    writeFailed,     // the file could not be written: the earlier one stays
    fileTaken,       // a new level's file was made by another program meanwhile: it is left in place
};

// The level being edited, shared by every editor screen and the play-test node. `level` names
// the file "ZMELevel_<level>.json" in the documents folder; the other fields are its content.
class ZMEInfo {
public:
    // The process-wide model, made with the initial values on first use and never replaced.
    static ZMEInfo& shared();

    ZMEInfo();
    virtual ~ZMEInfo() = default;
    ZMEInfo(const ZMEInfo&) = default;
    ZMEInfo& operator=(const ZMEInfo&) = default;

    int level = 1;
    double targetAngle = 270.0;  // degrees of the one knife queue
    int targetCount = 1;         // knives in it
    double planetScale = 1.0;
    ZMMainCircleType planetType;
    std::vector<ZMEObstaclePtr> obstacleArr;
    std::vector<ZMERotatePtr> rotateArr;
    // A new level (the level list's add button): its file must not exist yet. The first save
    // creates it, and only while nothing is at its path; after that it is saved as any level.
    bool createsFile = false;

    // The content back to the initial values; `level` stays.
    virtual void resetToDefaults();
    // Resets, then takes what the file of `level` holds: every key of the right type, the last
    // complete "targets" entry; an array with an element that is not an object counts as
    // absent. Values are not checked: they are kept as read.
    virtual ZMELoadResult loadLevel();
    // Writes levelDictionary to the file of `level`, replacing it, unless the file there is not
    // one the editor can read (it is then left in place, with a console line). A new level's
    // file (createsFile) is only created, never replaced.
    virtual ZMESaveResult saveLevel();
    // The level as a level-file object: "targets" (one entry), "obstacles" (seven keys each,
    // unset values as 0, 0, 0 and ratio 100), "rotate_array", "planet_scale", "planet_type".
    virtual fnd::Dictionary levelDictionary() const;

    // "ZMELevel_7"
    static std::string fileName(int level);
};
