/*
 * Draws ImGui draw data through SDL's geometry renderer and makes the textures it samples.
 * renderImGuiDrawData walks each draw list's commands, clips each one to the output and picks the
 * atlas texture or an image's texture by the command's texture id. createImGuiFontTexture and
 * createImageTexture upload RGBA pixels into static textures that blend and sample linearly.
 * windowImGuiFontTexture keeps one atlas texture on the renderer's window and rebuilds it when the
 * caller's generation number changes.
 */
#include "Platform/Backend/ImGui/ImGuiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>

#include "Platform/Foundation/Image.h"

namespace backend::imgui {

namespace {
// Names of two window data slots: the cached atlas texture, and the generation stamp it was built
// from.
constexpr const char* kWindowDataKey = "zm.imgui.font";
constexpr const char* kWindowAtlasKey = "zm.imgui.atlas";
} // namespace

void renderImGuiDrawData(SDL_Renderer* renderer, const ImDrawData& data, SDL_Texture* fontTexture,
                         const std::unordered_map<const void*, SDL_Texture*>& images) {
    // The output size bounds the clip rectangles; the viewport and scale are reset so vertices,
    // already in output pixels, map one to one.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetScale(renderer, 1, 1);
    const ImVec2 origin = data.DisplayPos;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList* list = data.CmdLists[n];
        const ImDrawVert* vertices = list->VtxBuffer.Data;
        const ImDrawIdx* indices = list->IdxBuffer.Data;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // ResetRenderState is skipped because the state is set once on entry; any other
            // callback runs instead of the command being drawn.
            if (cmd.UserCallback) {
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            // The clip rectangle is moved into output space by subtracting DisplayPos; the low
            // edges truncate and the high edges round up by 0.999 so a partly covered pixel stays
            // in, e.g. z = 10.2 gives 11, then both are clamped to the output.
            int x0 = std::max(0, int(cmd.ClipRect.x - origin.x)), y0 = std::max(0, int(cmd.ClipRect.y - origin.y));
            int x1 = std::min(outW, int(cmd.ClipRect.z - origin.x + 0.999f));
            int y1 = std::min(outH, int(cmd.ClipRect.w - origin.y + 0.999f));
            if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
            SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderSetClipRect(renderer, &clip);
            SDL_Texture* texture = fontTexture;
            // A command whose id is missing from `images`, or maps to a null texture, is dropped
            // rather than drawn with the atlas.
            if (cmd.TextureId != kFontTextureId) {
                auto it = images.find(cmd.TextureId);
                if (it == images.end() || !it->second) continue;
                texture = it->second;
            }
            // Vertices are passed from the command's offset to the buffer's end so its indices,
            // relative to that offset, all fall inside.
            const ImDrawVert* first = vertices + cmd.VtxOffset;
            const int stride = int(sizeof(ImDrawVert));
            // ImDrawVert's colour is packed R, G, B, A in memory: SDL_Color's layout.
            SDL_RenderGeometryRaw(renderer, texture, &first->pos.x, stride,
                                  reinterpret_cast<const SDL_Color*>(&first->col), stride, &first->uv.x, stride,
                                  list->VtxBuffer.Size - int(cmd.VtxOffset), indices + cmd.IdxOffset,
                                  int(cmd.ElemCount), int(sizeof(ImDrawIdx)));
        }
    }
    // The clip is cleared so the renderer's later drawing is not cut to the last command's
    // rectangle.
    SDL_RenderSetClipRect(renderer, nullptr);
}

SDL_Texture* createImGuiFontTexture(SDL_Renderer* renderer, ImFontAtlas& atlas) {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
    if (!pixels) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) return nullptr;
    // The row pitch is four bytes per RGBA32 pixel with tightly packed rows.
    SDL_UpdateTexture(texture, nullptr, pixels, w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

SDL_Texture* createImageTexture(SDL_Renderer* renderer, const fnd::Image& image) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

SDL_Texture* windowImGuiFontTexture(SDL_Renderer* renderer, ImFontAtlas& atlas, int generation) {
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    if (!window) return nullptr;
    auto* texture = static_cast<SDL_Texture*>(SDL_GetWindowData(window, kWindowDataKey));
    // Adding 1 keeps the stamp non-null even for generation 0, so a stored stamp never reads the
    // same as unset window data.
    void* stamp = reinterpret_cast<void*>(intptr_t(generation) + 1);
    if (texture && SDL_GetWindowData(window, kWindowAtlasKey) == stamp) return texture;
    // The stale texture is destroyed before rebuilding; if creation fails, null is stored and the
    // next call tries again.
    if (texture) SDL_DestroyTexture(texture);
    texture = createImGuiFontTexture(renderer, atlas);
    SDL_SetWindowData(window, kWindowDataKey, texture);
    SDL_SetWindowData(window, kWindowAtlasKey, stamp);
    return texture;
}

} // namespace backend::imgui
