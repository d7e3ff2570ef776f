#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/Core/Color.h"
#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/Texture.h"

namespace sk {

class Node;
class Scene;
class DrawList;

enum class BlendMode {
    Alpha,     // source over
    Add,       // additive (glows, particles)
    Multiply,  // destination times source
    Screen,    // drawn additively where the renderer has no screen mode
    Replace,   // source replaces destination
};

// A vertex as a node gives it: position in the builder's space (the node's, by default);
// uv in the unit space of the texture given with it (0,0 bottom-left, 1,1 top-right; ignored
// when the texture is null); colour multiplied with the texel (straight alpha).
struct Vertex {
    Point position;
    Point uv;
    Color color = Color::white();
};

// A vertex as renderers get it: scene points; uv in the source image (0,0 top-left, y down).
struct DrawVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Color color;
};

// One batch of triangles (three vertices each) with one texture and blend mode, or a
// placeholder for a crop layer. Items are drawn in the list's order.
struct DrawItem {
    std::shared_ptr<const TextureSource> texture;  // null: solid colour
    uint32_t firstVertex = 0;                      // into DrawList::vertices
    uint32_t vertexCount = 0;
    BlendMode blend = BlendMode::Alpha;
    double z = 0;                 // global z: the sum of zPosition along the ancestors
    uint32_t order = 0;           // emission (tree) order, breaks ties in z
    int layer = -1;               // >= 0: draws DrawList::layers[layer] instead of triangles
    const Node* node = nullptr;   // the emitting node; for tests and tools only
};

// The output of a crop node: its content, shown only where the mask has alpha.
struct CropLayer {
    std::vector<DrawItem> content;  // in draw order
    std::vector<DrawItem> mask;     // in draw order; only coverage (alpha) counts
    bool masked = false;            // false: no mask node, content drawn uncropped
    // Set when the mask is one opaque axis-aligned rectangle: plain clipping (scene points).
    std::optional<Rect> clipRect;
};

// Emits draw items for one node. It carries the node's scene transform, effective alpha
// and global z; tints are multiplied by the alpha. Consecutive calls with the same texture
// and blend mode from one node are merged into one item.
class DrawBuilder {
public:
    const Node* node() const { return node_; }
    // Maps positions given to the add* calls into scene points. Starts as the node's scene
    // transform; an emitter may set its target node's transform for particles kept there.
    const Transform& transform() const { return transform_; }
    void setTransform(const Transform& t) { transform_ = t; }
    double alpha() const { return alpha_; }  // effective alpha (product with ancestors)
    double z() const { return z_; }          // global z of the node
    void setZ(double z) { z_ = z; }

    // A quad with corners in order bottom-left, bottom-right, top-right, top-left; `uv` is
    // the part of the texture shown (unit space, origin bottom-left; {0, 0, 1, 1} for all).
    // A null texture draws a solid quad in `tint`; an empty texture (a missing image) draws nothing.
    void addQuad(const TexturePtr& texture, const Point corners[4], const Rect& uv, Color tint,
                 BlendMode blend = BlendMode::Alpha);
    // An axis-aligned rectangle (in the builder's space) showing the whole texture.
    void addRect(const TexturePtr& texture, const Rect& rect, Color tint, BlendMode blend = BlendMode::Alpha);
    // Triangles, three vertices each; the count is rounded down to a multiple of three.
    void addTriangles(const TexturePtr& texture, const Vertex* vertices, size_t count,
                      BlendMode blend = BlendMode::Alpha);
    void addTriangles(const TexturePtr& texture, const std::vector<Vertex>& vertices,
                      BlendMode blend = BlendMode::Alpha) {
        addTriangles(texture, vertices.data(), vertices.size(), blend);
    }

private:
    friend class DrawList;
    DrawBuilder(DrawList& list, std::vector<DrawItem>& out) : list_(list), out_(out) {}
    DrawItem& itemFor(const TexturePtr& texture, BlendMode blend, size_t vertexCount);

    DrawList& list_;
    std::vector<DrawItem>& out_;
    const Node* node_ = nullptr;
    Transform transform_;
    double alpha_ = 1;
    double z_ = 0;
    int batchItem_ = -1;  // index in out_ of the item the last add call used
};

// What one frame draws: the presented scene's nodes in order (global z, ties in tree order),
// hidden subtrees and nodes of effective alpha 0 left out, crop nodes as layers.
class DrawList {
public:
    Color background = Color::black();
    Size viewSize;            // points
    Transform sceneToView;    // scene points to view points (origin top-left, y down)
    std::vector<DrawVertex> vertices;
    std::vector<DrawItem> items;  // top level, in draw order
    std::vector<CropLayer> layers;
    const Scene* scene = nullptr;  // the scene the list was built from (none: the view's black)

    void clear();
    // Rebuilds the list from the scene shown aspect-fill in a view of `viewSize` points.
    void build(const Scene& scene, Size viewSize);
    // A view-filling rectangle drawn over everything (the view's fades).
    void addOverlay(Color color);

    // Every triangle item in draw order, crop layers' content expanded in place.
    std::vector<const DrawItem*> flatten() const;
    // The scene transform that maps scene points to view points for a scene in a view.
    static Transform sceneToViewTransform(const Scene& scene, Size viewSize);

private:
    friend class DrawBuilder;
    void walk(const Node& node, const Transform& parent, double parentAlpha, double parentZ,
              std::vector<DrawItem>& out);
    uint32_t order_ = 0;
};

} // namespace sk
