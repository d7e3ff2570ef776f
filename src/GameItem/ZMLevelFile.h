#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "GameItem/ZMLevel.h"
#include "Platform/Foundation/Value.h"

// Finds the level file "<name>.json" among the bundle's levels and parses it. A missing file
// gives an empty dictionary and no message; an unreadable file, text that is not JSON, or JSON
// whose top level is not an object prints one console line and gives none.
std::optional<fnd::Dictionary> loadBundledJSON(const std::string& name);

// The level-file format: names, reading and validation. Nothing in a file can make the reader
// fail other than by returning none.
class ZMLevelFile {
public:
    ZMLevelFile() = delete;

    // Bundle folder of the level files.
    static constexpr const char* directory = "Levels";
    // Ranges beyond those of the format, so that no file can stall or break the game:
    // the most bytes a level file may hold (a larger one is refused before it is read; the
    // largest shipped level holds about 2 KB, one with the most obstacles about 20 KB),
    static constexpr size_t maxFileBytes = 256 * 1024;
    // the most knives over all queues (a queue that would pass it is skipped),
    static constexpr int maxKnifeCount = 100;
    // the most obstacles (the first ones are kept; later ones are dropped as the file is parsed),
    static constexpr int maxObstacleCount = 100;
    // the largest "planet_scale" (larger ones fall back to 1),
    static constexpr double maxPlanetScale = 10;
    // and the largest magnitude of any number (larger ones count as mistyped).
    // A rotation step shorter than a frame lasts one frame (ZMLevelRotationStep::duration).
    static constexpr double maxMagnitude = 1e6;

    // A level file read and parsed within the bounds above, by the game and the editor alike.
    struct Parsed {
        std::optional<fnd::Value> value;  // the file's JSON value, when it could be read and parsed
        std::string readError;            // why it could not be read (too large, not a regular file...)
        std::string formatError;          // why its text is not JSON
        int droppedObstacles = 0;         // "obstacles" past maxObstacleCount
    };
    static Parsed parseFile(const std::string& path);
    // "Level file '<name>' has more than 100 obstacles; kept the first 100"
    static std::string droppedObstaclesLine(const std::string& name);

    // The level of a level-file object; none when "obstacles" or "targets" is not an array of
    // objects. Bad entries are skipped and bad values fall back, each counted in rejectedValues.
    static std::optional<ZMLevel> read(const fnd::Dictionary& object);
    // The array when every element is an object; none otherwise (the level reader and the
    // editor's file reader share it).
    static std::optional<std::vector<fnd::DictionaryRef>> arrayOfObjects(const fnd::Value& v);
    // loadBundledJSON then read; none for a missing, empty or unreadable file.
    static std::optional<ZMLevel> load(const std::string& name);

    // "ZMELevel_12"
    static std::string classicName(int number);
    // "ZMELevel_Challenge_Ancient_12"
    static std::string challengeBossName(const std::string& packageName, int challenge);
    // "ZMELevel_Challenge_Easy_57" (suffix "_Easy" or "_Hard")
    static std::string challengePoolName(const std::string& poolSuffix, int level);
    // Every level file the game asks for: classic 1...102, each package's boss files 1...50,
    // the easy and hard pools 1...160.
    static std::vector<std::string> bundledNames();
};
