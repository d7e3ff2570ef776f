#include "Platform/Backend/Software/CpuDrawer.h"
#include "Platform/Backend/Software/DrawListHash.h"
#include "Platform/Backend/Software/TexturePrefetch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace backend::software {

static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

namespace {

using Vertex = CpuDrawer::Vertex;
using Target = CpuDrawer::Target;
using Box = CpuDrawer::Box;
using Texels = CpuDrawer::Texels;

uint32_t pack(unsigned r, unsigned g, unsigned b, unsigned a) { return r | g << 8 | b << 16 | a << 24; }

uint32_t load(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

Box intersect(const Box& a, const Box& b) {
    Box r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    if (r.empty()) return Box{a.x0, a.y0, a.x0, a.y0};
    return r;
}

// The first pixel whose centre is at or right of (below) `edge`: with the right (bottom) edge
// of a shape excluded, neighbours sharing an edge cover each pixel once.
// Far-off edges are held to a range that ints hold.
int firstCentreFrom(double edge) { return int(std::clamp(std::ceil(edge - 0.5), -1e9, 1e9)); }

// Blends straight-alpha source components into the pixel at `d` with the 8-bit equations of
// SDL's software renderer (truncating divisions), so screenshots keep their former pixels.
template <sk::BlendMode M>
inline void blend(uint32_t* d, unsigned r, unsigned g, unsigned b, unsigned a) {
    if constexpr (M == sk::BlendMode::Replace) {
        *d = pack(r, g, b, a);
    } else if constexpr (M == sk::BlendMode::Alpha) {
        if (a == 0) return;
        if (a == 255) {
            *d = pack(r, g, b, 255);
            return;
        }
        uint32_t p = *d;
        unsigned ia = 255 - a;
        unsigned dr = p & 0xff, dg = p >> 8 & 0xff, db = p >> 16 & 0xff, da = p >> 24;
        *d = pack(r * a / 255 + ia * dr / 255, g * a / 255 + ia * dg / 255, b * a / 255 + ia * db / 255,
                  a + ia * da / 255);
    } else if constexpr (M == sk::BlendMode::Add || M == sk::BlendMode::Screen) {
        if (a == 0) return;
        if (a < 255) r = r * a / 255, g = g * a / 255, b = b * a / 255;
        uint32_t p = *d;
        unsigned dr = p & 0xff, dg = p >> 8 & 0xff, db = p >> 16 & 0xff;
        *d = pack(std::min(255u, r + dr), std::min(255u, g + dg), std::min(255u, b + db), p >> 24);
    } else {  // Multiply
        uint32_t p = *d;
        unsigned ia = 255 - a;
        unsigned dr = p & 0xff, dg = p >> 8 & 0xff, db = p >> 16 & 0xff;
        *d = pack(std::min(255u, (r * dr + dr * ia) / 255), std::min(255u, (g * dg + dg * ia) / 255),
                  std::min(255u, (b * db + db * ia) / 255), p >> 24);
    }
}

// The texel `t` tinted by (cr, cg, cb, ca), blended into `d`.
template <sk::BlendMode M, bool White>
inline void blendTexel(uint32_t* d, uint32_t t, unsigned cr, unsigned cg, unsigned cb, unsigned ca) {
    unsigned r = t & 0xff, g = t >> 8 & 0xff, b = t >> 16 & 0xff, a = t >> 24;
    if constexpr (!White) r = r * cr / 255, g = g * cg / 255, b = b * cb / 255, a = a * ca / 255;
    blend<M>(d, r, g, b, a);
}

// A triangle with the top-left rule at pixel centres, attributes interpolated affinely.
// `Smooth`: colours differ between the vertices; otherwise `a`'s colour holds throughout.
template <sk::BlendMode M, bool Textured, bool Smooth>
void fillTriangle(const Target& target, const Box& clip, Vertex a, Vertex b, Vertex c, const Texels* tex) {
    double area = double(b.x - a.x) * (c.y - a.y) - double(b.y - a.y) * (c.x - a.x);
    if (!(std::abs(area) > 1e-9) || !std::isfinite(area)) return;  // degenerate, or not finite
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    double ymin = std::min({a.y, b.y, c.y}), ymax = std::max({a.y, b.y, c.y});
    double xmin = std::min({a.x, b.x, c.x}), xmax = std::max({a.x, b.x, c.x});
    int y0 = std::max(clip.y0, firstCentreFrom(ymin)), y1 = std::min(clip.y1, firstCentreFrom(ymax));
    int xLow = std::max(clip.x0, firstCentreFrom(xmin)), xHigh = std::min(clip.x1, firstCentreFrom(xmax));
    if (y0 >= y1 || xLow >= xHigh) return;

    // Gradients of an attribute with values fa, fb, fc per pixel in x and y.
    const double e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - a.x, e2y = c.y - a.y;
    auto gradient = [&](double fa, double fb, double fc, float& dx, float& dy) {
        dx = float(((fb - fa) * e2y - (fc - fa) * e1y) / area);
        dy = float(((fc - fa) * e1x - (fb - fa) * e2x) / area);
    };
    float W = Textured ? float(tex->width) : 0, H = Textured ? float(tex->height) : 0;
    float dudx = 0, dudy = 0, dvdx = 0, dvdy = 0;
    if constexpr (Textured) {
        gradient(a.u * W, b.u * W, c.u * W, dudx, dudy);
        gradient(a.v * H, b.v * H, c.v * H, dvdx, dvdy);
    }
    float drdx = 0, drdy = 0, dgdx = 0, dgdy = 0, dbdx = 0, dbdy = 0, dadx = 0, dady = 0;
    if constexpr (Smooth) {
        gradient(a.r, b.r, c.r, drdx, drdy);
        gradient(a.g, b.g, c.g, dgdx, dgdy);
        gradient(a.b, b.b, c.b, dbdx, dbdy);
        gradient(a.a, b.a, c.a, dadx, dady);
    }
    const bool white = a.r == 255 && a.g == 255 && a.b == 255 && a.a == 255;

    // Each edge as its two ends ordered by y, so that triangles sharing an edge find the same
    // crossing; `left`: the triangle lies to its right.
    struct Edge {
        double x0, y0, x1, y1;
        bool left;
    };
    Edge edges[3];
    int edgeCount = 0;
    const Vertex* v[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        const Vertex& p = *v[i];
        const Vertex& q = *v[(i + 1) % 3];
        if (p.y == q.y) continue;  // horizontal: the row range already bounds it
        // With positive area in y-down pixels the inside is where (q-p) x (pt-p) >= 0: left of
        // an edge going up the screen, right of one going down.
        bool left = q.y < p.y;
        if (p.y < q.y) edges[edgeCount++] = Edge{p.x, p.y, q.x, q.y, left};
        else edges[edgeCount++] = Edge{q.x, q.y, p.x, p.y, left};
    }

    for (int py = y0; py < y1; ++py) {
        double yc = py + 0.5;
        int xs = xLow, xe = xHigh;
        for (int i = 0; i < edgeCount; ++i) {
            const Edge& e = edges[i];
            double x = e.x0 + (e.x1 - e.x0) * (yc - e.y0) / (e.y1 - e.y0);
            int first = firstCentreFrom(x);
            if (e.left) xs = std::max(xs, first);
            else xe = std::min(xe, first);
        }
        if (xs >= xe) continue;
        double ox = xs + 0.5 - a.x, oy = yc - a.y;
        uint32_t* d = target.pixels + size_t(py) * size_t(target.stride) + size_t(xs);
        float u = 0, vv = 0;
        if constexpr (Textured) {
            u = float(a.u * W + dudx * ox + dudy * oy);
            vv = float(a.v * H + dvdx * ox + dvdy * oy);
        }
        float cr = a.r, cg = a.g, cb = a.b, ca = a.a;
        if constexpr (Smooth) {
            cr = float(a.r + drdx * ox + drdy * oy);
            cg = float(a.g + dgdx * ox + dgdy * oy);
            cb = float(a.b + dbdx * ox + dbdy * oy);
            ca = float(a.a + dadx * ox + dady * oy);
        }
        for (int px = xs; px < xe; ++px, ++d) {
            unsigned r = a.r, g = a.g, bl = a.b, al = a.a;
            if constexpr (Smooth) {
                r = unsigned(std::clamp(cr + 0.5f, 0.0f, 255.0f));
                g = unsigned(std::clamp(cg + 0.5f, 0.0f, 255.0f));
                bl = unsigned(std::clamp(cb + 0.5f, 0.0f, 255.0f));
                al = unsigned(std::clamp(ca + 0.5f, 0.0f, 255.0f));
                cr += drdx, cg += dgdx, cb += dbdx, ca += dadx;
            }
            if constexpr (Textured) {
                int tx = std::clamp(int(u), 0, tex->width - 1), ty = std::clamp(int(vv), 0, tex->height - 1);
                u += dudx, vv += dvdx;
                uint32_t t = load(tex->pixels + (size_t(ty) * size_t(tex->width) + size_t(tx)) * 4);
                if (!Smooth && white) blendTexel<M, true>(d, t, 255, 255, 255, 255);
                else blendTexel<M, false>(d, t, r, g, bl, al);
            } else {
                blend<M>(d, r, g, bl, al);
            }
        }
    }
}

// An axis-aligned rectangle [x0, x1) x [y0, y1) in pixels showing texels u0...u1 across and
// v0...v1 down (a scaled blit), or filled with one colour when `tex` is null.
template <sk::BlendMode M>
void fillRect(const Target& target, const Box& clip, double x0, double y0, double x1, double y1, const Vertex& tl,
              const Vertex& br, const Texels* tex, std::vector<int>& columns) {
    if (!std::isfinite(x1 - x0) || !std::isfinite(y1 - y0)) return;
    int px0 = std::max(clip.x0, firstCentreFrom(x0)), px1 = std::min(clip.x1, firstCentreFrom(x1));
    int py0 = std::max(clip.y0, firstCentreFrom(y0)), py1 = std::min(clip.y1, firstCentreFrom(y1));
    if (px0 >= px1 || py0 >= py1) return;
    unsigned cr = tl.r, cg = tl.g, cb = tl.b, ca = tl.a;
    const size_t stride = size_t(target.stride);
    if (!tex) {
        if (M == sk::BlendMode::Alpha && ca == 0) return;
        for (int py = py0; py < py1; ++py) {
            uint32_t* d = target.pixels + size_t(py) * stride;
            if (M == sk::BlendMode::Replace || (M == sk::BlendMode::Alpha && ca == 255)) {
                std::fill(d + px0, d + px1, pack(cr, cg, cb, ca));
                continue;
            }
            for (int px = px0; px < px1; ++px) blend<M>(d + px, cr, cg, cb, ca);
        }
        return;
    }
    // Texel coordinates at pixel centres, as the triangles of the quad would sample them.
    const double du = (double(br.u) - tl.u) * tex->width / (x1 - x0);
    const double dv = (double(br.v) - tl.v) * tex->height / (y1 - y0);
    columns.resize(size_t(px1 - px0));
    for (int px = px0; px < px1; ++px)
        columns[size_t(px - px0)] = std::clamp(int(float(tl.u * tex->width + du * (px + 0.5 - x0))), 0, tex->width - 1);
    const bool white = cr == 255 && cg == 255 && cb == 255 && ca == 255;
    for (int py = py0; py < py1; ++py) {
        int ty = std::clamp(int(float(tl.v * tex->height + dv * (py + 0.5 - y0))), 0, tex->height - 1);
        const uint8_t* row = tex->pixels + size_t(ty) * size_t(tex->width) * 4;
        uint32_t* d = target.pixels + size_t(py) * stride + size_t(px0);
        const int* col = columns.data();
        const int n = px1 - px0;
        if (white) {
            for (int i = 0; i < n; ++i) blendTexel<M, true>(d + i, load(row + size_t(col[i]) * 4), 255, 255, 255, 255);
        } else {
            for (int i = 0; i < n; ++i) blendTexel<M, false>(d + i, load(row + size_t(col[i]) * 4), cr, cg, cb, ca);
        }
    }
}

bool sameColour(const Vertex& a, const Vertex& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Two triangles that together cover an axis-aligned rectangle with one colour, u following x
// and v following y: the rectangle's corners (top-left and bottom-right) when they do.
bool asRect(const Vertex* v, Vertex& tl, Vertex& br) {
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (int i = 1; i < 6; ++i) {
        x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
    }
    if (!(x0 < x1 && y0 < y1)) return false;
    int used[2] = {0, 0};  // per triangle, the bit mask of the corners it uses
    for (int i = 0; i < 6; ++i) {
        const Vertex& p = v[i];
        bool left = p.x == x0, top = p.y == y0;
        if (!(left || p.x == x1) || !(top || p.y == y1) || !sameColour(p, v[0])) return false;
        used[i / 3] |= 1 << ((left ? 0 : 1) + (top ? 0 : 2));
        // u must be a function of x and v of y.
        for (int j = 0; j < i; ++j) {
            if ((v[j].x == p.x && v[j].u != p.u) || (v[j].y == p.y && v[j].v != p.v)) return false;
        }
        if (left && top) tl = p;
        if (!left && !top) br = p;
    }
    // Each triangle leaves out one corner; together they cover the rectangle (and name all
    // four corners) when those are opposite corners.
    if (std::popcount(unsigned(used[0])) != 3 || std::popcount(unsigned(used[1])) != 3) return false;
    int outA = 15 & ~used[0], outB = 15 & ~used[1];
    return (outA | outB) == 0b1001 || (outA | outB) == 0b0110;
}

template <sk::BlendMode M>
void drawTriangles(const Target& target, const Box& clip, const std::vector<Vertex>& vs, const Texels* tex,
                   std::vector<int>& columns) {
    size_t i = 0, n = vs.size();
    while (i + 2 < n) {
        Vertex tl{}, br{};
        if (i + 5 < n && asRect(&vs[i], tl, br)) {
            fillRect<M>(target, clip, tl.x, tl.y, br.x, br.y, tl, br, tex, columns);
            i += 6;
            continue;
        }
        const Vertex &a = vs[i], &b = vs[i + 1], &c = vs[i + 2];
        bool smooth = !sameColour(a, b) || !sameColour(a, c);
        if (tex) {
            if (smooth) fillTriangle<M, true, true>(target, clip, a, b, c, tex);
            else fillTriangle<M, true, false>(target, clip, a, b, c, tex);
        } else {
            if (smooth) fillTriangle<M, false, true>(target, clip, a, b, c, tex);
            else fillTriangle<M, false, false>(target, clip, a, b, c, tex);
        }
        i += 3;
    }
}

void clear(const Target& target, const Box& box) {
    for (int y = box.y0; y < box.y1; ++y) {
        uint32_t* row = target.pixels + size_t(y) * size_t(target.stride);
        std::fill(row + box.x0, row + box.x1, 0u);
    }
}

// The whole pixels around a shape that spans x0...x1, y0...y1 (any that are not finite: all of
// `clip`), one more on each side for the rounding of pixel centres, inside `clip`.
Box pixelsAround(double x0, double y0, double x1, double y1, const Box& clip) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return clip;
    const Box box{int(std::clamp(std::floor(x0) - 1, -1e9, 1e9)), int(std::clamp(std::floor(y0) - 1, -1e9, 1e9)),
                  int(std::clamp(std::ceil(x1) + 1, -1e9, 1e9)), int(std::clamp(std::ceil(y1) + 1, -1e9, 1e9))};
    const Box r{std::max(box.x0, clip.x0), std::max(box.y0, clip.y0), std::min(box.x1, clip.x1), std::min(box.y1, clip.y1)};
    return r.empty() ? Box{} : r;
}

// The pixels inside `clip` that six vertices cover with one opaque colour, as fillRect draws
// them, when they form a rectangle; empty otherwise.
Box opaqueRect(const Vertex* v, const Box& clip) {
    Vertex tl{}, br{};
    if (v[0].a != 255 || !asRect(v, tl, br)) return {};
    const Box box{firstCentreFrom(tl.x), firstCentreFrom(tl.y), firstCentreFrom(br.x), firstCentreFrom(br.y)};
    const Box r{std::max(box.x0, clip.x0), std::max(box.y0, clip.y0), std::min(box.x1, clip.x1), std::min(box.y1, clip.y1)};
    return r.empty() ? Box{} : r;
}

} // namespace

const CpuDrawer::Texels* CpuDrawer::texelsFor(const std::shared_ptr<const sk::TextureSource>& source,
                                              std::chrono::steady_clock::time_point deadline) {
    if (auto it = texels_.find(source->id); it != texels_.end()) return it->second.pixels ? &it->second : nullptr;
    Texels& texels = texels_[source->id];
    if (source->empty()) return nullptr;
    auto image = pixelsCounted(*source, deadline, stats_);
    if (!image || image->empty() || image->rgba.size() < size_t(image->width) * size_t(image->height) * 4)
        return nullptr;
    texels = Texels{image->rgba.data(), image->width, image->height};
    images_[source->id] = std::move(image);
    return &texels;
}

namespace {

constexpr int kLevels = 3;  // the image, its half, its quarter

// The copy a smooth drawer wants for an image shrunk by `shrink` texels a pixel: 0 the image,
// 1 its half, 2 its quarter.
int levelFor(double shrink) { return shrink >= 4 ? 2 : shrink >= 2 ? 1 : 0; }

} // namespace

std::shared_ptr<const sk::TextureSource> CpuDrawer::copyFor(const std::shared_ptr<const sk::TextureSource>& source, double shrink) {
    auto copy = source;
    for (int level = levelFor(shrink); level > 0 && copy; --level) copy = copy->halved();
    return copy;
}

CpuDrawer::Sampling CpuDrawer::samplingOf(const std::shared_ptr<const sk::TextureSource>& source, const Vertex& a,
                                          const Vertex& b, const Vertex& c) const {
    if (!smooth_) return {source, nullptr};
    // Texels per pixel along the triangle's edges: how much the image is shrunk.
    double shrink = 0;
    for (const Vertex* e : {&b, &c}) {
        const double px = std::hypot(double(e->x) - a.x, double(e->y) - a.y);
        const double tx = std::hypot((double(e->u) - a.u) * source->width, (double(e->v) - a.v) * source->height);
        if (px > 1e-3) shrink = std::max(shrink, tx / px);
    }
    const int wanted = levelFor(shrink);
    std::shared_ptr<const sk::TextureSource> chain[kLevels] = {source};
    for (int level = 1; level <= wanted; ++level) chain[level] = chain[level - 1]->halved();
    int level = wanted;
    while (level > 0 && !chain[level]->isResident()) --level;
    if (!chain[level]->isResident()) {
        // None up to the one wanted is in memory (the image shrinks less than it did): a smaller
        // copy made before serves until it is.
        for (int smaller = wanted + 1; smaller < kLevels; ++smaller) {
            chain[smaller] = chain[smaller - 1]->halved();
            if (chain[smaller]->isResident()) return {chain[smaller], chain[wanted]};
        }
        // None at all: the one wanted is made (and waited for), not the image as well.
        return {chain[wanted], nullptr};
    }
    return {chain[level], level < wanted ? chain[level + 1] : nullptr};
}

const CpuDrawer::Texels* CpuDrawer::sampledTexels(const std::shared_ptr<const sk::TextureSource>& source,
                                                  std::chrono::steady_clock::time_point deadline) {
    const Sampling sampling = samplingOf(source, vertices_[0], vertices_[1], vertices_[2]);
    if (marking_) inUse_.mark(sampling.copy);  // a smaller copy made since useSamples
    const Texels* texels = texelsFor(sampling.copy, deadline);
    if (texels && sampling.next) {
        sampling.next->prefetch();  // made meanwhile
        complete_ = false;          // drawn again once it is
    }
    return texels;
}

CpuDrawer::Vertex CpuDrawer::pixelVertex(const sk::DrawVertex& v) const {
    const sk::Point p = toPixels_.apply({v.x, v.y});
    const sk::Color& c = v.color;
    return Vertex{float(p.x), float(p.y), v.u, v.v,
                  sk::Color::toByte(c.r), sk::Color::toByte(c.g), sk::Color::toByte(c.b), sk::Color::toByte(c.a)};
}

void CpuDrawer::begin(const sk::DrawList& list, const Target& target, const Box& viewport) {
    stats_ = {};
    double sx = list.viewSize.width > 0 ? (viewport.x1 - viewport.x0) / list.viewSize.width : 1;
    double sy = list.viewSize.height > 0 ? (viewport.y1 - viewport.y0) / list.viewSize.height : 1;
    sk::Transform viewToPixels{sx, 0, 0, sy, double(viewport.x0), double(viewport.y0)};
    toPixels_ = viewToPixels * list.sceneToView;
    clip_ = intersect(viewport, Box{0, 0, target.width, target.height});
}

void CpuDrawer::useSamples(const sk::DrawList& list) {
    inUse_.beginFrame();
    // Images not in memory are decoded on workers side by side while this draw waits.
    forEachTexturedItem(list, list.items, [&](const sk::DrawItem& item) {
        const uint32_t end = std::min<uint32_t>(item.firstVertex + item.vertexCount, uint32_t(list.vertices.size()));
        if (item.vertexCount < 3 || item.firstVertex + 3 > end || item.texture->empty()) return;
        Vertex corner[3];
        for (uint32_t i = 0; i < 3; ++i) corner[i] = pixelVertex(list.vertices[item.firstVertex + i]);
        const Sampling sampling = samplingOf(item.texture, corner[0], corner[1], corner[2]);
        inUse_.mark(sampling.copy);
        if (!sampling.copy->isResident()) sampling.copy->prefetch();
    });
}

void CpuDrawer::fillBackground(const sk::DrawList& list, const Target& target, const Box& box) {
    const sk::Color& c = list.background;
    const uint32_t bg = pack(sk::Color::toByte(c.r), sk::Color::toByte(c.g), sk::Color::toByte(c.b), 255);
    for (int y = box.y0; y < box.y1; ++y) {
        uint32_t* row = target.pixels + size_t(y) * size_t(target.stride);
        std::fill(row + box.x0, row + box.x1, bg);
    }
}

void CpuDrawer::draw(const sk::DrawList& list, const Target& target, const Box& viewport, const PixelItems* over) {
    begin(list, target, viewport);
    // Images not in memory are decoded on workers side by side while this draw waits.
    forEachTexturedItem(list, list.items, [](const sk::DrawItem& item) { item.texture->prefetch(); });
    fillBackground(list, target, clip_);
    drawItems(list, list.items, target, 0, false);
    if (over)
        for (const PixelItem& item : over->items) drawPixelItem(item, *over, target);
    images_.clear();
    texels_.clear();
}

Box CpuDrawer::pixelBox(const sk::DrawList& list, const sk::DrawItem& item) const {
    if (item.layer >= 0) {
        const sk::CropLayer& layer = list.layers[size_t(item.layer)];
        Box box{0, 0, 0, 0};
        for (const sk::DrawItem& inner : layer.content) {
            const Box b = pixelBox(list, inner);
            if (b.empty()) continue;
            box = box.empty() ? b : Box{std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
        }
        return box;
    }
    const uint32_t end = std::min<uint32_t>(item.firstVertex + item.vertexCount, uint32_t(list.vertices.size()));
    if (item.vertexCount < 3 || item.firstVertex >= end) return {};
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (uint32_t i = item.firstVertex; i < end; ++i) {
        const sk::Point p = toPixels_.apply({list.vertices[i].x, list.vertices[i].y});
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return pixelsAround(x0, y0, x1, y1, clip_);
}

Box CpuDrawer::coverBox(const sk::DrawList& list, const sk::DrawItem& item) const {
    constexpr uint32_t kRectVertices = 6;
    if (item.layer >= 0 || item.vertexCount != kRectVertices || item.firstVertex + kRectVertices > list.vertices.size())
        return {};
    if ((item.blend != sk::BlendMode::Alpha && item.blend != sk::BlendMode::Replace) || (item.texture && !item.texture->isOpaque()))
        return {};
    Vertex v[kRectVertices];
    for (uint32_t i = 0; i < kRectVertices; ++i) v[i] = pixelVertex(list.vertices[item.firstVertex + i]);
    return opaqueRect(v, clip_);
}

CpuDrawer::Shown CpuDrawer::describePixelItem(const PixelItem& item, const PixelItems& over) const {
    Shown shown;
    const size_t end = std::min(size_t(item.firstVertex) + item.vertexCount, over.vertices.size());
    if (item.firstVertex >= end) return shown;
    const Vertex* v = over.vertices.data() + item.firstVertex;
    const size_t count = end - item.firstVertex;
    DrawHash h;
    h.add(0x0be7ull);  // apart from the list's items
    h.add(item.texture);
    h.addBytes(&item.clip, sizeof item.clip);
    h.addBytes(v, count * sizeof(Vertex));
    shown.hash = h.value();
    const Box clip = intersect(clip_, item.clip);
    float x0 = v[0].x, y0 = v[0].y, x1 = v[0].x, y1 = v[0].y;
    for (size_t i = 1; i < count; ++i) {
        x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
    }
    shown.box = pixelsAround(x0, y0, x1, y1, clip);
    if (count == 6 && !item.texels.pixels) shown.cover = opaqueRect(v, clip);
    shown.solid = !shown.cover.empty();
    return shown;
}

void CpuDrawer::describe(const sk::DrawList& list, const PixelItems* over) {
    next_.clear();
    for (const sk::DrawItem& item : list.items) {
        const Box cover = coverBox(list, item);
        const bool solid = !cover.empty() && (!item.texture || item.texture->isResident());
        next_.push_back({itemHash(list, item), pixelBox(list, item), cover, true, solid});
    }
    if (over)
        for (const PixelItem& item : over->items) next_.push_back(describePixelItem(item, *over));
}

namespace {

bool overlaps(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }
bool holds(const Box& outer, const Box& inner) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}
Box hull(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
int64_t area(const Box& b) { return int64_t(b.x1 - b.x0) * int64_t(b.y1 - b.y0); }

// Merges boxes that overlap, or whose hull costs no more than the two, then the cheapest
// pairs until at most `most` are left.
void mergeBoxes(std::vector<Box>& boxes, size_t most) {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i)
            for (size_t j = i + 1; j < boxes.size() && !merged; ++j) {
                const Box h = hull(boxes[i], boxes[j]);
                if (overlaps(boxes[i], boxes[j]) || area(h) <= area(boxes[i]) + area(boxes[j])) {
                    boxes[i] = h;
                    boxes.erase(boxes.begin() + ptrdiff_t(j));
                    merged = true;
                }
            }
    }
    while (boxes.size() > most) {
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const int64_t cost = area(hull(boxes[i], boxes[j])) - area(boxes[i]) - area(boxes[j]);
                if (cost < best) best = cost, bi = i, bj = j;
            }
        boxes[bi] = hull(boxes[bi], boxes[bj]);
        boxes.erase(boxes.begin() + ptrdiff_t(bj));
        mergeBoxes(boxes, boxes.size());
    }
}

} // namespace

void CpuDrawer::findChanges() {
    // Items matched in order between the frames draw the same pixels in the same order; a pixel
    // covered by none of the others (those that went, came, or missed texels) is unchanged.
    changed_.clear();
    constexpr size_t kNone = SIZE_MAX;
    std::unordered_multimap<uint64_t, size_t>& byHash = shownByHash_;
    byHash.clear();
    for (size_t i = 0; i < shown_.size(); ++i) byHash.emplace(shown_[i].hash, i);
    matches_.assign(next_.size(), kNone);
    for (size_t i = 0, from = 0; i < next_.size(); ++i) {  // shown_ items before `from` are matched or gone
        auto [first, last] = byHash.equal_range(next_[i].hash);
        for (auto it = first; it != last; ++it)
            if (it->second >= from && it->second < matches_[i]) matches_[i] = it->second;
        if (matches_[i] != kNone) from = matches_[i] + 1;
    }
    // Opaque rectangles in both frames, drawn whole last time: what changes under one of them,
    // inside it, does not show.
    covers_.clear();
    for (size_t i = 0; i < next_.size(); ++i)
        if (!next_[i].cover.empty() && matches_[i] != kNone && shown_[matches_[i]].complete)
            covers_.push_back({i, matches_[i], next_[i].cover});
    // Whether `box` of an item at `index` in the frame (next_ or shown_) lies under a cover.
    auto hidden = [this](const Box& box, size_t index, bool inNext) {
        for (const Cover& c : covers_)
            if ((inNext ? c.next : c.shown) > index && holds(c.box, box)) return true;
        return false;
    };
    auto add = [&](const Box& box, size_t index, bool inNext) {
        if (!box.empty() && !hidden(box, index, inNext)) changed_.push_back(box);
    };
    size_t from = 0;
    for (size_t i = 0; i < next_.size(); ++i) {
        Shown& item = next_[i];
        const size_t match = matches_[i];
        if (match == kNone) {
            add(item.box, i, true);
            continue;
        }
        for (; from < match; ++from) add(shown_[from].box, from, false);
        from = match + 1;
        if (!shown_[match].complete) add(item.box, i, true);
        item.complete = shown_[match].complete;
    }
    for (; from < shown_.size(); ++from) add(shown_[from].box, from, false);
    // Merging costs the cube of the boxes: a frame changed all over is drawn in one.
    constexpr size_t kMostBoxes = 8, kMostToMerge = 256;
    if (changed_.size() > kMostToMerge) {
        Box all = changed_.front();
        for (const Box& box : changed_) all = hull(all, box);
        changed_.assign(1, all);
    }
    mergeBoxes(changed_, kMostBoxes);
}

void CpuDrawer::drawBox(const sk::DrawList& list, const PixelItems* over, const Target& target, const Box& box) {
    size_t from = 0;
    bool covered = false;
    solidIn_.clear();
    for (size_t i = 0; i < next_.size(); ++i) {
        if (!next_[i].solid || !overlaps(next_[i].cover, box)) continue;
        solidIn_.push_back(i);
        if (holds(next_[i].cover, box)) from = i, covered = true;
    }
    clip_ = box;
    if (!covered) fillBackground(list, target, box);
    for (size_t i = from; i < next_.size(); ++i) {
        if (!overlaps(next_[i].box, box)) continue;
        const Box part = intersect(next_[i].box, box);
        if (std::any_of(solidIn_.begin(), solidIn_.end(), [&](size_t j) { return j > i && holds(next_[j].cover, part); }))
            continue;
        complete_ = true;
        if (i >= list.items.size()) {
            drawPixelItem(over->items[i - list.items.size()], *over, target);
        } else {
            const sk::DrawItem& item = list.items[i];
            if (item.layer >= 0) drawLayer(list, list.layers[size_t(item.layer)], target, 0);
            else drawItem(list, item, target, false);
        }
        // An item drawn in part was complete before (one that was not lies inside one box):
        // it is now if each of its draws was.
        next_[i].complete = (drawnNow_[i] ? next_[i].complete : true) && complete_;
        drawnNow_[i] = 1;
    }
}

const std::vector<CpuDrawer::Box>& CpuDrawer::drawChanged(const sk::DrawList& list, const Target& target, const Box& viewport,
                                                          const PixelItems* over) {
    begin(list, target, viewport);
    useSamples(list);
    marking_ = true;
    DrawHash key;
    key.add(reinterpret_cast<uintptr_t>(target.pixels));
    key.add(uint64_t(uint32_t(target.width)) << 32 | uint32_t(target.height));
    key.add(uint64_t(uint32_t(target.stride)));
    key.addBytes(&viewport, sizeof viewport);
    key.addBytes(&toPixels_, sizeof toPixels_);
    key.addBytes(&list.background, sizeof list.background);
    describe(list, over);
    drewAll_ = key.value() != shownKey_;
    if (drewAll_) changed_.assign(1, clip_);
    else findChanges();
    drawnNow_.assign(next_.size(), 0);
    const Box whole = clip_;
    for (const Box& box : changed_) drawBox(list, over, target, box);
    clip_ = whole;
    marking_ = false;
    images_.clear();
    texels_.clear();
    std::swap(shown_, next_);
    shownKey_ = key.value();
    return changed_;
}

void CpuDrawer::drawItems(const sk::DrawList& list, const std::vector<sk::DrawItem>& items, const Target& target,
                          size_t depth, bool forceAlpha) {
    for (const sk::DrawItem& item : items) {
        if (item.layer >= 0) drawLayer(list, list.layers[size_t(item.layer)], target, depth);
        else drawItem(list, item, target, forceAlpha);
    }
}

void CpuDrawer::drawItem(const sk::DrawList& list, const sk::DrawItem& item, const Target& target, bool forceAlpha) {
    if (item.vertexCount < 3 || clip_.empty()) return;
    vertices_.clear();
    const uint32_t end = std::min<uint32_t>(item.firstVertex + item.vertexCount, uint32_t(list.vertices.size()));
    for (uint32_t i = item.firstVertex; i < end; ++i) vertices_.push_back(pixelVertex(list.vertices[i]));
    if (vertices_.size() < 3) return;
    const Texels* t = nullptr;
    if (item.texture) {
        const auto deadline = textureDeadline(textureWait_, stats_);
        t = smooth_ ? sampledTexels(item.texture, deadline) : texelsFor(item.texture, deadline);
        if (!t) {
            if (!item.texture->empty()) complete_ = false;
            return;
        }
    }
    switch (forceAlpha ? sk::BlendMode::Alpha : item.blend) {
        case sk::BlendMode::Alpha: drawTriangles<sk::BlendMode::Alpha>(target, clip_, vertices_, t, columns_); break;
        case sk::BlendMode::Add:
        case sk::BlendMode::Screen: drawTriangles<sk::BlendMode::Add>(target, clip_, vertices_, t, columns_); break;
        case sk::BlendMode::Multiply: drawTriangles<sk::BlendMode::Multiply>(target, clip_, vertices_, t, columns_); break;
        case sk::BlendMode::Replace: drawTriangles<sk::BlendMode::Replace>(target, clip_, vertices_, t, columns_); break;
    }
}

void CpuDrawer::drawPixelItem(const PixelItem& item, const PixelItems& over, const Target& target) {
    const size_t end = std::min(size_t(item.firstVertex) + item.vertexCount, over.vertices.size());
    const Box clip = intersect(clip_, item.clip);
    if (clip.empty() || item.firstVertex + 3 > end) return;
    vertices_.assign(over.vertices.begin() + ptrdiff_t(item.firstVertex), over.vertices.begin() + ptrdiff_t(end));
    drawTriangles<sk::BlendMode::Alpha>(target, clip, vertices_, item.texels.pixels ? &item.texels : nullptr, columns_);
}

void CpuDrawer::drawLayer(const sk::DrawList& list, const sk::CropLayer& layer, const Target& target, size_t depth) {
    if (!layer.masked) {
        drawItems(list, layer.content, target, depth, false);
        return;
    }
    const Box saved = clip_;
    if (layer.clipRect) {
        sk::Rect px = toPixels_.applyToRect(*layer.clipRect);
        Box box{int(std::lround(px.minX())), int(std::lround(px.minY())), int(std::lround(px.maxX())),
                int(std::lround(px.maxY()))};
        clip_ = intersect(clip_, box);
        if (!clip_.empty()) drawItems(list, layer.content, target, depth, false);
        clip_ = saved;
        return;
    }
    if (clip_.empty() || layer.content.empty() || layer.mask.empty()) return;

    // Content, then coverage, each on transparent pixels (colour ends up premultiplied).
    if (scratch_.size() <= depth) scratch_.resize(depth + 1);
    const size_t size = size_t(target.width) * size_t(target.height);
    Scratch& s = scratch_[depth];
    if (s.content.size() != size) s.content.assign(size, 0), s.mask.assign(size, 0);
    Target content{s.content.data(), target.width, target.height, target.width};
    Target mask{s.mask.data(), target.width, target.height, target.width};
    clear(content, clip_);
    drawItems(list, layer.content, content, depth + 1, false);
    clip_ = saved;
    clear(mask, clip_);
    drawItems(list, layer.mask, mask, depth + 1, true);
    clip_ = saved;

    // Premultiplied content times coverage, back to straight alpha, over the target.
    for (int y = clip_.y0; y < clip_.y1; ++y) {
        const uint32_t* c = content.pixels + size_t(y) * size_t(content.stride);
        const uint32_t* m = mask.pixels + size_t(y) * size_t(mask.stride);
        uint32_t* d = target.pixels + size_t(y) * size_t(target.stride);
        for (int x = clip_.x0; x < clip_.x1; ++x) {
            unsigned a = c[x] >> 24, out = (a * (m[x] >> 24) + 127) / 255;
            if (out == 0) continue;
            auto straight = [&](unsigned v) { return std::min(255u, (v * 255u + a / 2) / a); };
            blend<sk::BlendMode::Alpha>(d + x, straight(c[x] & 0xff), straight(c[x] >> 8 & 0xff),
                                    straight(c[x] >> 16 & 0xff), out);
        }
    }
}

} // namespace backend::software
