#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace backend::software {

// What one draw spent on images.
struct TextureStats {
    int uploads = 0;          // uploads to renderer textures, whole or a band (none when drawing on the CPU)
    size_t uploadBytes = 0;
    double uploadSeconds = 0;
    double waitSeconds = 0;   // waiting for decoded pixels
    int missing = 0;          // images left out, not decoded (or uploaded) in time
    static constexpr size_t kNamesKept = 4;
    std::vector<std::string> missingNames;  // the first few of them
    static constexpr double kLongWait = 0.001;  // seconds
    std::vector<std::string> waitedNames;   // the first few images waited for longer than that
};

} // namespace backend::software
