#pragma once
#include <vector>

#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/SpriteKit/Texture.h"

// Cutting a sprite's texture into a grid of piece sprites.
//
// Cut lists are positions in the texture's unit space (0 left or bottom, 1 right or top). A
// list is sorted, values <= 0 and >= 1 are dropped, and 0 and 1 are added at the ends: n
// usable cuts give n + 1 intervals (equal cuts stay and give a piece of zero width).
// Pieces are new unparented sprites of the texture's own size per rectangle (the sprite's size
// and scale are not applied), ordered column by column from the left, each from the bottom up.

// The cut list in use: sorted, outside values dropped, framed by 0 and 1.
std::vector<double> normalizedCuts(std::vector<double> cuts);

// Pieces placed relative to a sprite of this texture with that anchor.
std::vector<sk::SpriteNodePtr> sliceTexture(const sk::TexturePtr& texture, const std::vector<double>& verticalCuts,
                                            const std::vector<double>& horizontalCuts, sk::Point anchor);

// Pieces in the coordinates of the sprite's parent: the sprite's position and rotation are
// applied (a rotation within 0.001 rad of 0 counts as none and the pieces take the sprite's z
// instead). A sprite without a texture gives none.
std::vector<sk::SpriteNodePtr> sliceSprite(const sk::SpriteNode& sprite, const std::vector<double>& verticalCuts,
                                           const std::vector<double>& horizontalCuts);

// `columns` x `rows` pieces, cut evenly (k / count) or at random places; a count of 1 or
// less gives no cut.
std::vector<sk::SpriteNodePtr> sliceTextureGrid(const sk::TexturePtr& texture, int columns, int rows, bool random,
                                                sk::Point anchor);
// sliceTextureGrid with the sprite's texture and anchor, moved by its position and raised by
// its z; the rotation is not applied. A sprite without a texture gives none.
std::vector<sk::SpriteNodePtr> sliceSpriteGrid(const sk::SpriteNode& sprite, int columns, int rows, bool random);
