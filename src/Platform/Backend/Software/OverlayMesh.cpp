/*
 * Turns ImGui's draw data into CpuDrawer pixel items. Each command's triangles are shifted by the
 * display origin, clipped, and grouped at the boundaries of ImGui's shapes. Shapes that sample
 * only the font's white texel become untextured items, and a two-triangle opaque one gets an item
 * of its own, since it may be a rectangle that hides what lies under it. Texture ids tell items
 * apart: the font's is its generation with the top bit set, and an image's is a hash with that bit
 * cleared.
 */
#include "Platform/Backend/Software/OverlayMesh.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "Platform/Backend/ImGui/ImGuiRenderer.h"
#include "Platform/Backend/Software/DrawListHash.h"
#include "Platform/Foundation/Image.h"

namespace backend::software {
namespace {

// Top bit of a texture id: set only for the font, which imageTexture's ids never have.
constexpr uint64_t kFontTexture = uint64_t(1) << 63;

// Tells a painter's image apart from others: where it lives, its size and a sample of its texels.
uint64_t imageTexture(const fnd::Image& image) {
    DrawHash h;
    h.add(reinterpret_cast<uintptr_t>(&image));
    h.add(reinterpret_cast<uintptr_t>(image.rgba.data()));
    h.add(uint64_t(uint32_t(image.width)) << 32 | uint32_t(image.height));
    const size_t texels = size_t(image.width) * size_t(image.height);
    constexpr size_t kSamples = 64;
    for (size_t i = 0; i < kSamples; ++i) {
        uint32_t texel;
        // Samples 64 texels spread evenly over the image: texel texels * i / 64, at 4 bytes each;
        // for a 100x100 image, i = 1 reads texel 156 at byte 624.
        std::memcpy(&texel, image.rgba.data() + texels * i / kSamples * 4, 4);
        h.add(texel);
    }
    // Clearing the top bit keeps image ids apart from font ids; setting the low bit keeps them
    // from 0, which means no texels.
    return (h.value() & ~kFontTexture) | 1;
}

// One command's triangles, as the shapes ImGui made them: a shape's first triangle uses only
// vertices that no earlier one did, and the shape goes on while its triangles use its vertices.
struct CommandMesh {
    const ImDrawVert* vertices;
    size_t vertexCount;
    const ImDrawIdx* indices;
    uint32_t triangles;

    bool valid(uint32_t t) const {
        return indices[3 * t] < vertexCount && indices[3 * t + 1] < vertexCount && indices[3 * t + 2] < vertexCount;
    }
    uint32_t lowest(uint32_t t) const { return std::min({indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]}); }
    uint32_t highest(uint32_t t) const { return std::max({indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]}); }
    // The end of the shape that starts at triangle `t`.
    uint32_t shapeEnd(uint32_t t) const {
        // A shape grows while a later triangle uses a vertex below one past its highest index so
        // far: for (0,1,2), (0,2,3), (4,5,6), top becomes 3, then 4, and the shape ends before the
        // third triangle, since its lowest index 4 is not below 4.
        uint32_t top = highest(t) + 1;
        for (++t; t < triangles && lowest(t) < top; ++t) top = std::max(top, highest(t) + 1);
        return t;
    }
    // Whether triangles [from, to) all sample the texel at (u, v), and all are opaque.
    bool sampleOnly(uint32_t from, uint32_t to, float u, float v, bool& opaque) const {
        opaque = true;
        for (uint32_t i = 3 * from; i < 3 * to; ++i) {
            // Out-of-range indices are passed over here, as valid() drops those triangles when
            // copying.
            if (indices[i] >= vertexCount) continue;
            const ImDrawVert& p = vertices[indices[i]];
            if (p.uv.x != u || p.uv.y != v) return false;
            opaque = opaque && (p.col >> IM_COL32_A_SHIFT & 0xff) == 0xff;
        }
        return true;
    }
};

} // namespace

void OverlayMesh::take(const ImDrawData& data, const Font& font) {
    items_.clear();
    const ImVec2 origin = data.DisplayPos;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            // Leaves out callbacks, commands with less than one triangle, and commands whose
            // offsets fall outside their buffers.
            if (cmd.UserCallback || cmd.ElemCount < 3 || cmd.VtxOffset >= unsigned(list.VtxBuffer.Size) ||
                cmd.IdxOffset + cmd.ElemCount > unsigned(list.IdxBuffer.Size))
                continue;
            // Far edges gain 0.999 before truncation so a partly covered pixel is kept, then clamp
            // to the display: ClipRect.z 10.2 at origin 0 gives 11.199, so x1 is 11.
            const CpuDrawer::Box clip{
                std::max(0, int(cmd.ClipRect.x - origin.x)), std::max(0, int(cmd.ClipRect.y - origin.y)),
                int(std::clamp(cmd.ClipRect.z - origin.x + 0.999f, 0.0f, data.DisplaySize.x)),
                int(std::clamp(cmd.ClipRect.w - origin.y + 0.999f, 0.0f, data.DisplaySize.y))};
            if (clip.empty()) continue;
            const bool fontCommand = cmd.TextureId == imgui::kFontTextureId;
            CpuDrawer::Texels texels{font.rgba, font.width, font.height};
            uint64_t texture = kFontTexture | uint32_t(font.generation);
            if (!fontCommand) {
                const auto& image = *static_cast<const fnd::Image*>(cmd.TextureId);
                texels = {image.rgba.data(), image.width, image.height};
                texture = imageTexture(image);
            }
            // Indices count from VtxOffset, so the vertices run from there to the end of the
            // buffer.
            const CommandMesh mesh{list.VtxBuffer.Data + cmd.VtxOffset, size_t(list.VtxBuffer.Size) - cmd.VtxOffset,
                                   list.IdxBuffer.Data + cmd.IdxOffset, cmd.ElemCount / 3};

            CpuDrawer::PixelItem item;
            bool open = false, itemPlain = false, itemAlone = false;
            auto close = [&] {
                // Items that ended with no valid triangle are not kept.
                if (open && item.vertexCount > 0) items_.items.push_back(item);
                open = false;
            };
            for (uint32_t t = 0; t < mesh.triangles;) {
                const uint32_t end = mesh.shapeEnd(t);
                bool opaque = false;
                const bool plain = fontCommand && mesh.sampleOnly(t, end, font.whiteU, font.whiteV, opaque);
                const bool alone = plain && opaque && end - t == 2;  // maybe a rectangle that hides what is under it
                // Shapes are never split between items: one closes when plainness changes, when
                // either shape stands alone, or when the next shape would pass kMostTriangles.
                if (open && (plain != itemPlain || alone || itemAlone || item.vertexCount / 3 + (end - t) > kMostTriangles))
                    close();
                if (!open) {
                    // The item's vertices start where this shape's will be appended; plain items
                    // carry no texels and texture 0.
                    item = {uint32_t(items_.vertices.size()), 0, plain ? CpuDrawer::Texels{} : texels, plain ? 0 : texture, clip};
                    open = true, itemPlain = plain, itemAlone = alone;
                }
                for (; t < end; ++t) {
                    // Triangles with an index past the vertices are left out.
                    if (!mesh.valid(t)) continue;
                    for (uint32_t k = 0; k < 3; ++k) {
                        const ImDrawVert& p = mesh.vertices[mesh.indices[3 * t + k]];
                        items_.vertices.push_back({p.pos.x - origin.x, p.pos.y - origin.y, p.uv.x, p.uv.y,
                                                   uint8_t(p.col >> IM_COL32_R_SHIFT), uint8_t(p.col >> IM_COL32_G_SHIFT),
                                                   uint8_t(p.col >> IM_COL32_B_SHIFT), uint8_t(p.col >> IM_COL32_A_SHIFT)});
                    }
                    item.vertexCount += 3;
                }
            }
            close();
        }
    }
}

} // namespace backend::software
