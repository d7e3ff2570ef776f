#pragma once
#include <SDL.h>

#include <unordered_map>

struct ImDrawData;
struct ImFontAtlas;

namespace fnd {
struct Image;
}

namespace backend::imgui {

// The texture id the font atlas carries in draw commands; the renderer draws it with the atlas
// texture of the renderer at hand.
inline void* const kFontTextureId = reinterpret_cast<void*>(1);

// Draws Dear ImGui's draw data with SDL_RenderGeometry; ImGui's coordinates are the renderer's
// output pixels. Other texture ids are drawn with their texture in `images` (commands of ids
// it lacks are left out).
void renderImGuiDrawData(SDL_Renderer* renderer, const ImDrawData& data, SDL_Texture* fontTexture,
                         const std::unordered_map<const void*, SDL_Texture*>& images);

// The atlas as a new texture of the renderer (the caller destroys it).
SDL_Texture* createImGuiFontTexture(SDL_Renderer* renderer, ImFontAtlas& atlas);
// An image as a new texture of the renderer, sampled linearly (the caller destroys it); null
// when the renderer cannot hold it.
SDL_Texture* createImageTexture(SDL_Renderer* renderer, const fnd::Image& image);
// The atlas texture kept with the renderer's window (it goes with the renderer), made again
// when the atlas's generation changes; null for a renderer without a window.
SDL_Texture* windowImGuiFontTexture(SDL_Renderer* renderer, ImFontAtlas& atlas, int generation);

} // namespace backend::imgui
