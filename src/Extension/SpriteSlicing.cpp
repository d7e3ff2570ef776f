/*
 * Cuts textures and sprites into rectangular piece sprites. Cut lists are cleaned by
 * normalizedCuts, sliceTexture makes pieces positioned around an anchor, and the sprite variants
 * then move the pieces into the sprite's parent space.
 */
#include "Extension/SpriteSlicing.h"

#include <algorithm>
#include <cmath>

#include "Extension/MathHelpers.h"

namespace {

// Cuts that count as no rotation of the sprite, in radians.
constexpr double kRotationTolerance = 0.001;

std::vector<double> gridCuts(int count, bool random) {
    std::vector<double> cuts;
    // Example: count 3 gives 1/3 and 2/3. Random cuts come unsorted and are sorted later; a draw
    // of exactly 0 is dropped there, which gives one piece fewer.
    for (int k = 1; k < count; ++k) cuts.push_back(random ? random01() : double(k) / count);
    return cuts;
}

void placeUnrotated(std::vector<sk::SpriteNodePtr>& pieces, const sk::SpriteNode& sprite) {
    for (auto& piece : pieces) {
        piece->zPosition += sprite.zPosition;
        piece->position += sprite.position;
    }
}

} // namespace

std::vector<double> normalizedCuts(std::vector<double> cuts) {
    // NaN is removed before sorting because it breaks the sort's ordering rule.
    std::erase_if(cuts, [](double c) { return std::isnan(c); });
    std::sort(cuts.begin(), cuts.end());
    auto first = std::find_if(cuts.begin(), cuts.end(), [](double c) { return c > 0; });
    // Example: {0.7, -1, 0.3, 1, 0.3} sorts to {-1, 0.3, 0.3, 0.7, 1} and results in {0, 0.3, 0.3,
    // 0.7, 1}.
    auto last = std::find_if(first, cuts.end(), [](double c) { return c >= 1; });
    std::vector<double> result{0};
    result.insert(result.end(), first, last);
    result.push_back(1);
    return result;
}

std::vector<sk::SpriteNodePtr> sliceTexture(const sk::TexturePtr& texture, const std::vector<double>& verticalCuts,
                                            const std::vector<double>& horizontalCuts, sk::Point anchor) {
    std::vector<sk::SpriteNodePtr> pieces;
    if (!texture) return pieces;
    auto xs = normalizedCuts(verticalCuts);
    auto ys = normalizedCuts(horizontalCuts);
    sk::Size size = texture->size();
    // Columns are the outer loop and rows the inner one, which gives the column-by-column order.
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            double x0 = xs[i], w = xs[i + 1] - xs[i];
            double y0 = ys[j], h = ys[j + 1] - ys[j];
            auto piece = sk::SpriteNode::withTexture(sk::Texture::withRect({x0, y0, w, h}, texture));
            // This is the piece centre's offset from the anchor, in texture points. Example: a
            // 200-wide texture, anchor x 0.5 and piece x0 0, w 0.5 gives 200 * (0.25 - 0.5) = -50.
            piece->position = {size.width * (x0 + w / 2 - anchor.x), size.height * (y0 + h / 2 - anchor.y)};
            pieces.push_back(piece);
        }
    }
    return pieces;
}

std::vector<sk::SpriteNodePtr> sliceSprite(const sk::SpriteNode& sprite, const std::vector<double>& verticalCuts,
                                           const std::vector<double>& horizontalCuts) {
    if (!sprite.texture) return {};
    auto pieces = sliceTexture(sprite.texture, verticalCuts, horizontalCuts, sprite.anchorPoint);
    double rotation = sprite.zRotation;
    if (std::abs(rotation) > kRotationTolerance) {
        // The pieces' offsets turn with the sprite; their z stays as made.
        sk::Transform turn = sk::Transform::make({}, rotation, 1, 1);
        for (auto& piece : pieces) {
            // The offset is turned about the sprite's anchor (the origin) before the sprite's
            // position is added.
            piece->position = turn.apply(piece->position) + sprite.position;
            piece->zRotation = rotation;
        }
    } else {
        placeUnrotated(pieces, sprite);
    }
    return pieces;
}

std::vector<sk::SpriteNodePtr> sliceTextureGrid(const sk::TexturePtr& texture, int columns, int rows, bool random,
                                                sk::Point anchor) {
    return sliceTexture(texture, gridCuts(columns, random), gridCuts(rows, random), anchor);
}

std::vector<sk::SpriteNodePtr> sliceSpriteGrid(const sk::SpriteNode& sprite, int columns, int rows, bool random) {
    if (!sprite.texture) return {};
    auto pieces = sliceTextureGrid(sprite.texture, columns, rows, random, sprite.anchorPoint);
    placeUnrotated(pieces, sprite);
    return pieces;
}
