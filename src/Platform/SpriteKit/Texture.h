#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Core/Geometry.h"
#include "Platform/Foundation/Image.h"

namespace sk {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

// Decoded pixels shared by a texture and its sub-textures. Renderers upload it once and
// key their copies by `id`; the pixels never change after creation.
struct TextureSource {
    fnd::Image image;
    uint64_t id = 0;
    std::string name;

    static std::shared_ptr<const TextureSource> make(fnd::Image image, std::string name);
};

// An image in points. Bundle images are drawn at twice their point size (points = pixels / 2).
// A texture may show a part of its source: textureRect() is a unit rectangle, origin bottom-left.
class Texture {
public:
    // "<root>/Textures/<name>.png" through the bundle, cached by name. A missing image prints one
    // console line and gives an empty texture (size 0, no pixels) that draws nothing.
    static TexturePtr named(const std::string& name);
    // Pixels made in code or downloaded; `scale` pixels per point.
    static TexturePtr fromImage(fnd::Image image, double scale = 1.0);
    // The part `unitRect` (origin bottom-left, in the unit space of `texture`) of a texture.
    static TexturePtr withRect(const Rect& unitRect, const TexturePtr& texture);
    // Drops cached named textures (sprites keep theirs).
    static void purgeCache();

    Texture(std::shared_ptr<const TextureSource> source, Rect unitRect, double scale, std::string name);

    const std::string& name() const { return name_; }
    Size size() const;          // points
    Rect textureRect() const { return rect_; }
    double scale() const { return scale_; }
    bool isEmpty() const { return !source_ || source_->image.empty(); }
    const std::shared_ptr<const TextureSource>& source() const { return source_; }

    // The same texture in luminance grey (0.299, 0.587, 0.114), alpha kept; made once.
    TexturePtr grayScaled() const;

private:
    std::shared_ptr<const TextureSource> source_;
    Rect rect_;
    double scale_;
    std::string name_;
    mutable std::shared_ptr<Texture> gray_;
};

} // namespace sk
