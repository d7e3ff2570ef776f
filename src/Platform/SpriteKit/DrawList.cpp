/*
 * Turns a scene tree into one frame's triangles: build() walks the nodes depth-first, accumulating
 * transform, alpha and global z, and each node emits geometry through a DrawBuilder that appends
 * vertices to the shared list and merges consecutive calls into batched items. Crop nodes become
 * placeholder items whose children and mask go into a separate layer, cropped to a plain rectangle
 * when the mask allows. Each list is then ordered by global z with emission order breaking ties,
 * and flatten() expands layers for renderers that ignore cropping.
 */
#include "Platform/SpriteKit/DrawList.h"

#include <algorithm>
#include <limits>

#include "Platform/SpriteKit/CropNode.h"
#include "Platform/SpriteKit/Scene.h"

namespace sk {

namespace {

// By global z, ties in emission order. Items arrive in emission order, so a list without z
// changes is already sorted; otherwise small keys are sorted and the items moved once.
void sortItems(std::vector<DrawItem>& items) {
    // Every item and placeholder takes its order from one counter per build, so no two keys tie
    // and the unstable sort still gives one result.
    auto before = [](const DrawItem& a, const DrawItem& b) { return a.z != b.z ? a.z < b.z : a.order < b.order; };
    if (std::is_sorted(items.begin(), items.end(), before)) return;
    struct Key {
        double z;
        uint32_t order, index;
    };
    std::vector<Key> keys(items.size());
    // Only the small keys are sorted; the index records where each item came from so every item is
    // moved exactly once.
    for (size_t i = 0; i < items.size(); ++i) keys[i] = {items[i].z, items[i].order, uint32_t(i)};
    std::sort(keys.begin(), keys.end(),
              [](const Key& a, const Key& b) { return a.z != b.z ? a.z < b.z : a.order < b.order; });
    std::vector<DrawItem> sorted;
    sorted.reserve(items.size());
    for (const Key& k : keys) sorted.push_back(std::move(items[k.index]));
    items = std::move(sorted);
}

Color withAlphaScaled(Color c, double alpha) { return c.withAlpha(float(c.a * alpha)); }

// Scene points of a rectangle mask when the mask is one opaque, axis-aligned solid quad.
std::optional<Rect> plainClipRect(const std::vector<DrawItem>& mask, const std::vector<DrawVertex>& vertices) {
    // Only a single untextured six-vertex item, the shape addQuad or addRect leaves, can be a
    // plain rectangle; a placeholder of a nested crop never is.
    if (mask.size() != 1 || mask[0].texture || mask[0].vertexCount != 6 || mask[0].layer >= 0) return std::nullopt;
    const DrawItem& item = mask[0];
    float x0 = vertices[item.firstVertex].x, x1 = x0, y0 = vertices[item.firstVertex].y, y1 = y0;
    for (uint32_t i = item.firstVertex; i < item.firstVertex + 6; ++i) {
        const DrawVertex& v = vertices[i];
        // A vertex that is not fully opaque would make the mask's coverage partial, which a clip
        // rectangle cannot express.
        if (v.color.a < 0.999f) return std::nullopt;
        x0 = std::min(x0, v.x); x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y); y1 = std::max(y1, v.y);
    }
    constexpr float eps = 1e-3f;
    for (uint32_t i = item.firstVertex; i < item.firstVertex + 6; ++i) {
        const DrawVertex& v = vertices[i];
        bool onX = std::abs(v.x - x0) < eps || std::abs(v.x - x1) < eps;
        bool onY = std::abs(v.y - y0) < eps || std::abs(v.y - y1) < eps;
        // Every vertex must sit on a bounding-box edge in both x and y; a square rotated 45
        // degrees has its corners at the edge midpoints and fails.
        if (!onX || !onY) return std::nullopt;  // rotated
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace

// ---- DrawBuilder

DrawItem& DrawBuilder::itemFor(const TexturePtr& texture, BlendMode blend, size_t vertexCount) {
    // Textures are compared by their source image, so different regions of one atlas merge into
    // one item.
    const TextureSource* source = texture ? texture->source().get() : nullptr;
    // Merging needs this builder's item to still be the last in the list and its vertices to end
    // exactly where new ones will start.
    if (batchItem_ >= 0 && size_t(batchItem_) + 1 == out_.size()) {
        DrawItem& last = out_[size_t(batchItem_)];
        if (last.texture.get() == source && last.blend == blend && last.z == z_ &&
            last.firstVertex + last.vertexCount == list_.vertices.size()) {
            last.vertexCount += uint32_t(vertexCount);
            return last;
        }
    }
    DrawItem item;
    if (texture) item.texture = texture->source();
    item.firstVertex = uint32_t(list_.vertices.size());
    item.vertexCount = uint32_t(vertexCount);
    item.blend = blend;
    item.z = z_;
    // A new item takes the next emission order, which later breaks ties in z.
    item.order = list_.order_++;
    item.node = node_;
    out_.push_back(std::move(item));
    batchItem_ = int(out_.size()) - 1;
    return out_.back();
}

void DrawBuilder::addQuad(const TexturePtr& texture, const Point corners[4], const Rect& uv, Color tint,
                          BlendMode blend) {
    Vertex v[4];
    const Point uvs[4] = {{uv.minX(), uv.minY()}, {uv.maxX(), uv.minY()}, {uv.maxX(), uv.maxY()}, {uv.minX(), uv.maxY()}};
    for (int i = 0; i < 4; ++i) v[i] = Vertex{corners[i], uvs[i], tint};
    // Two triangles, 0-1-2 and 0-2-3, cover the quad.
    const Vertex tris[6] = {v[0], v[1], v[2], v[0], v[2], v[3]};
    addTriangles(texture, tris, 6, blend);
}

void DrawBuilder::addRect(const TexturePtr& texture, const Rect& rect, Color tint, BlendMode blend) {
    const Point corners[4] = {{rect.minX(), rect.minY()}, {rect.maxX(), rect.minY()},
                              {rect.maxX(), rect.maxY()}, {rect.minX(), rect.maxY()}};
    addQuad(texture, corners, Rect(0, 0, 1, 1), tint, blend);
}

void DrawBuilder::addTriangles(const TexturePtr& texture, const Vertex* vertices, size_t count, BlendMode blend) {
    // A partial triangle is dropped: seven vertices become six.
    count -= count % 3;
    if (count == 0 || alpha_ <= 0) return;
    if (texture && texture->isEmpty()) return;
    // The item is found or made before vertices are appended, because merging checks that the last
    // item's vertices end at the list's current end.
    itemFor(texture, blend, count);
    // Unit uvs are mapped into the texture's rectangle in its source and flipped to a top-left
    // origin: with rect (0.5, 0, 0.5, 0.5), uv (1, 1) becomes u 1.0, v 0.5.
    Rect r = texture ? texture->textureRect() : Rect(0, 0, 1, 1);
    auto& out = list_.vertices;
    for (size_t i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        Point p = transform_.apply(v.position);
        DrawVertex d;
        d.x = float(p.x);
        d.y = float(p.y);
        d.u = float(r.minX() + v.uv.x * r.width());
        d.v = float(1.0 - (r.minY() + v.uv.y * r.height()));
        d.color = withAlphaScaled(v.color, alpha_);
        out.push_back(d);
    }
}

// ---- DrawList

void DrawList::clear() {
    vertices.clear();
    items.clear();
    layers.clear();
    scene = nullptr;
    order_ = 0;
}

// For a 1000x500 scene with anchor (0, 0) in a 500x500 view at AspectFit, the scale is 0.5 and
// scene y from 0 to 500 lands on view y 375 to 125, centred and flipped down.
Transform DrawList::sceneToViewTransform(const Scene& scene, Size view) {
    double w = scene.size.width, h = scene.size.height;
    double sx = 1, sy = 1;
    // A scene without a positive size, or ResizeFill, keeps the scale at 1.
    if (w > 0 && h > 0) {
        switch (scene.scaleMode) {
            case SceneScaleMode::AspectFill: sx = sy = std::max(view.width / w, view.height / h); break;
            case SceneScaleMode::AspectFit: sx = sy = std::min(view.width / w, view.height / h); break;
            case SceneScaleMode::Fill: sx = view.width / w; sy = view.height / h; break;
            case SceneScaleMode::ResizeFill: break;
        }
    }
    // The scene rectangle's centre sits at the view's centre.
    double cx = (0.5 - scene.anchorPoint.x) * w, cy = (0.5 - scene.anchorPoint.y) * h;
    return {sx, 0, 0, -sy, view.width / 2 - cx * sx, view.height / 2 + cy * sy};
}

void DrawList::build(const Scene& scene, Size view) {
    clear();
    this->scene = &scene;
    viewSize = view;
    background = scene.backgroundColor;
    sceneToView = sceneToViewTransform(scene, view);
    // A hidden or transparent scene still sets the background and transform; only its items are
    // left out.
    if (scene.hidden || scene.alpha <= 0) return;
    DrawBuilder builder(*this, items);
    builder.node_ = &scene;
    builder.alpha_ = scene.alpha;
    scene.emitDraw(builder);
    // Children start from the identity, since scene space is already scene points.
    for (const NodePtr& child : scene.children()) walk(*child, Transform::identity(), scene.alpha, 0, items);
    sortItems(items);
}

void DrawList::walk(const Node& node, const Transform& parent, double parentAlpha, double parentZ,
                    std::vector<DrawItem>& out) {
    if (node.hidden) return;
    double alpha = parentAlpha * node.alpha;
    if (alpha <= 0) return;
    Transform t = parent * node.localTransform();
    double z = parentZ + node.zPosition;

    // The placeholder goes into the parent's list so the layer sorts among its siblings; the
    // children's items go into the layer and are ordered only among themselves.
    if (auto* crop = dynamic_cast<const CropNode*>(&node)) {
        // The layer's slot is reserved before recursing so nested crops get later indices; the
        // reference is taken only after recursion because their emplace_back may reallocate
        // `layers`.
        size_t index = layers.size();
        layers.emplace_back();
        DrawItem placeholder;
        placeholder.z = z;
        placeholder.order = order_++;
        placeholder.layer = int(index);
        placeholder.node = &node;
        std::vector<DrawItem> content, mask;
        for (const NodePtr& child : node.children()) walk(*child, t, alpha, z, content);
        bool masked = crop->maskNode != nullptr;
        // The mask is walked at alpha 1 so its coverage does not fade with the crop node's alpha.
        if (masked) walk(*crop->maskNode, t, 1.0, z, mask);
        sortItems(content);
        sortItems(mask);
        CropLayer& layer = layers[index];
        layer.masked = masked;
        if (masked) layer.clipRect = plainClipRect(mask, vertices);
        layer.content = std::move(content);
        layer.mask = std::move(mask);
        out.push_back(std::move(placeholder));
        return;
    }

    // Each node gets a fresh builder, so batches never merge across nodes.
    DrawBuilder builder(*this, out);
    builder.node_ = &node;
    builder.transform_ = t;
    builder.alpha_ = alpha;
    builder.z_ = z;
    node.emitDraw(builder);
    // Children are walked after their node's own emission, so at equal z a parent draws below its
    // children.
    for (const NodePtr& child : node.children()) walk(*child, t, alpha, z, out);
}

void DrawList::addOverlay(Color color) {
    if (color.a <= 0) return;
    // The inverse maps the view rectangle back into scene points, so the overlay covers the whole
    // view whatever the scale mode.
    Transform viewToScene = sceneToView.inverted();
    DrawBuilder builder(*this, items);
    builder.transform_ = viewToScene;
    // An infinite z keeps the overlay after every scene item.
    builder.z_ = std::numeric_limits<double>::infinity();
    builder.addRect(nullptr, Rect(0, 0, viewSize.width, viewSize.height), color);
}

std::vector<const DrawItem*> DrawList::flatten() const {
    std::vector<const DrawItem*> result;
    auto visit = [&](auto& self, const std::vector<DrawItem>& list) -> void {
        for (const DrawItem& item : list) {
            // Placeholders are replaced by their layer's content, recursively for nested crops;
            // mask items never appear.
            if (item.layer >= 0) self(self, layers[size_t(item.layer)].content);
            else result.push_back(&item);
        }
    };
    visit(visit, items);
    return result;
}

} // namespace sk
