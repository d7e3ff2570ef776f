#pragma once
#include "Platform/Backend/ImGui/ImGuiOverlay.h"
#include "Platform/Backend/Software/CpuDrawer.h"

namespace backend::software {

// The overlay's triangles as items for CpuDrawer, drawn over the draw list: each ImGui shape (a
// glyph, a rectangle, a rounded board) is its own run of triangles, and runs of one command
// are gathered into items of a few dozen triangles, so that what changes in a panel is drawn
// again alone. A rectangle of one opaque colour stands as an item of its own (CpuDrawer draws
// nothing it hides). Shapes without an image carry no texels (they would sample opaque white).
class OverlayMesh : public imgui::MeshSink {
public:
    // Replaces the items with the frame's.
    void take(const ImDrawData& data, const Font& font) override;
    // The last frame's items: to draw only when the overlay painted this frame.
    const CpuDrawer::PixelItems& items() const { return items_; }

    static constexpr uint32_t kMostTriangles = 64;  // of an item, unless one shape has more

private:
    CpuDrawer::PixelItems items_;
};

} // namespace backend::software
