#pragma once
#include <string>
#include <vector>

// The knives' two physics outlines, which are also the shapes that draw each knife's blade
// and handle. Points are whole image points, origin at the image's lower-left corner, y up,
// counter-clockwise; the blade outline starts at its topmost point.

namespace art {

struct IPt {
    int x = 0, y = 0;
    bool operator==(const IPt&) const = default;
};

struct KnifeShape {
    int index = 0;        // the knife type's raw value
    std::string name;     // case name: "normal", "redJew"
    std::string texture;  // "ZM_Gameplay_Knife_Normal"
    int width = 0;        // image size in points
    int height = 0;
    std::vector<IPt> blade;
    std::vector<IPt> main;
    // Drawing bands of the main outline, in image points (y up): the guard lies between
    // guardLow and guardHigh, the pommel below pommelHigh; 0 when the knife has none.
    int guardLow = 0, guardHigh = 0, pommelHigh = 0;
};

// All 81 knives, by raw value.
const std::vector<KnifeShape>& knifeShapes();

// {"normal": {"index": 0, "blade": [[x, y], ...], "main": [[x, y], ...]}, ...} in raw-value order.
bool writeKnifeOutlines(const std::string& path);

} // namespace art
