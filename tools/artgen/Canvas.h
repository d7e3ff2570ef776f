#pragma once
#include "Style.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace art {

struct Pt {
    double x = 0, y = 0;
};

// A colour source: solid, linear or radial gradient, in the canvas's current coordinates.
class Paint {
public:
    struct Stop {
        double offset;
        RGBA color;
    };

    Paint(RGBA color); // NOLINT: a colour is a paint
    static Paint linear(Pt from, Pt to, std::vector<Stop> stops);
    static Paint radial(Pt centre, double radius, std::vector<Stop> stops);
    static Paint radial(Pt innerCentre, double innerRadius, Pt outerCentre, double outerRadius,
                        std::vector<Stop> stops);
    // Top-to-bottom gradient between y0 and y1.
    static Paint vertical(double y0, double y1, std::vector<Stop> stops);
    static Paint vertical(double y0, double y1, RGBA top, RGBA bottom);
    // Left-to-right gradient between x0 and x1.
    static Paint horizontal(double x0, double x1, std::vector<Stop> stops);

    cairo_pattern_t* make() const; // a new cairo pattern; the caller destroys it

private:
    enum class Kind { solid, linear, radial };
    Paint() = default;
    Kind kind_ = Kind::solid;
    RGBA color_;
    Pt p0_, p1_;
    double r0_ = 0, r1_ = 0;
    std::vector<Stop> stops_;
};

enum class Align { left, center, right };

// Drawing helpers over one cairo context. Coordinates are points, origin at the top-left,
// y down. Path builders append to the current path; painters consume it unless they say
// they keep it.
class Canvas {
public:
    // A function that builds a path on this canvas (used by effects that draw a shape twice).
    using Shape = std::function<void()>;

    Canvas(cairo_t* cr, double width, double height, double pixelsPerPoint);

    cairo_t* cr() const { return cr_; }
    double width() const { return width_; }
    double height() const { return height_; }
    Pt centre() const { return {width_ / 2, height_ / 2}; }
    double pixelsPerPoint() const { return ppp_; }

    // Transform and state.
    void save();
    void restore();
    void translate(double dx, double dy);
    void rotate(double radians);
    void scale(double sx, double sy);
    // Runs body between save() and restore().
    void scoped(const std::function<void()>& body);

    // Paths.
    void newPath();
    void moveTo(Pt p);
    void lineTo(Pt p);
    void curveTo(Pt c1, Pt c2, Pt p);
    void quadTo(Pt c, Pt p);
    void closePath();
    void arc(Pt centre, double radius, double fromRadians, double toRadians);
    void arcNegative(Pt centre, double radius, double fromRadians, double toRadians);
    void rect(double x, double y, double w, double h);
    void roundedRect(double x, double y, double w, double h, double radius);
    void circle(Pt centre, double radius);
    void ellipse(Pt centre, double rx, double ry);
    void polygon(const std::vector<Pt>& points);
    // Closed curve through every point (Catmull-Rom turned into Béziers).
    void smoothPolygon(const std::vector<Pt>& points, double tension = 0.5);
    // n-pointed star; rotation 0 puts the first point straight up; roundness rounds the tips.
    void star(Pt centre, double outer, double inner, int points, double rotationRadians = 0,
              double roundness = 0);
    // A heart whose bounding box is centred on centre, width w.
    void heart(Pt centre, double w);
    // A fat cartoon bolt of lightning in the box.
    void bolt(double x, double y, double w, double h);

    // Painters (they consume the path unless "Preserve").
    void fill(const Paint& paint);
    void fillPreserve(const Paint& paint);
    void stroke(const Paint& paint, double width);
    void strokePreserve(const Paint& paint, double width);
    void clip();
    void clipPreserve();
    void paintAll(const Paint& paint, double alpha = 1.0);

    // Fill with the paint, then the house outline around it.
    void fillOutlined(const Paint& paint, double outlineWidth = style::outline, RGBA outline = style::ink);

    // Effects drawn with a shape function.
    // A blurred copy of the shape below it (draw this before the shape).
    void shadow(const Shape& shape, double dx = style::shadowDx, double dy = style::shadowDy,
                double blur = style::shadowBlur, RGBA color = style::shadow);
    // A soft glow of the shape's silhouette (blurred, no offset).
    void glow(const Shape& shape, double blur, RGBA color);
    // Base colour with the house gradient, top highlight and outline; bounds give the shape's box.
    void glossy(const Shape& shape, RGBA base, double x, double y, double w, double h,
                double outlineWidth = style::outline);
    // Only the white highlight over the top part of a shape within its box.
    void highlight(const Shape& shape, double x, double y, double w, double h,
                   double alpha = style::highlightAlpha, double heightFraction = style::highlightHeight);
    // Inner shade: darkens the shape's edge inside it (blurred inverse), for depth.
    void innerShade(const Shape& shape, double blur, RGBA color);

    // Text. y is the vertical centre of the capital letters.
    struct TextStyle {
        const char* family = style::fontLabel;
        double size = 24;
        bool bold = true;
        bool italic = false;
        RGBA color = style::white;
        double outlineWidth = 0; // 0: no outline
        RGBA outline = style::ink;
        Align align = Align::center;
        double shadowDy = 0;     // a hard drop of the outline colour below the text
    };
    void text(const std::string& utf8, Pt at, const TextStyle& ts);
    // Width of the text in points.
    double textWidth(const std::string& utf8, const TextStyle& ts);

private:
    void applySource(const Paint& paint);
    void selectFont(const TextStyle& ts);
    void maskBlurred(const Shape& shape, double dx, double dy, double blur, RGBA color, bool inverse);

    cairo_t* cr_;
    double width_, height_, ppp_;
};

// Small deterministic random source for textures (grain, speckles); same seed, same image.
class Rand {
public:
    explicit Rand(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t next();
    double uniform(double lo = 0, double hi = 1);
    int range(int lo, int hiInclusive);

private:
    uint64_t s_;
};

constexpr double kPi = 3.14159265358979323846;
inline double deg(double degrees) { return degrees * kPi / 180.0; }

} // namespace art
