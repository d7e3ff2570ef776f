#pragma once
#include <vector>

#include "Platform/Backend/ImGui/Painter.h"

namespace backend::imgui {

// The registered painters, in the order of registration.
const std::vector<const Painter*>& registeredPainters();

} // namespace backend::imgui
