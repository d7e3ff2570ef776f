#pragma once
#include <cstddef>

namespace backend::software {

// What one draw spent on images.
struct TextureStats {
    int uploads = 0;          // renderer textures made (none when drawing on the CPU)
    size_t uploadBytes = 0;
    double uploadSeconds = 0;
    double waitSeconds = 0;   // waiting for decoded pixels
    int missing = 0;          // images left out, not decoded in time
};

} // namespace backend::software
