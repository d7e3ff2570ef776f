// fontgen: turns each entry of the "bitmapFonts" section of the font table into a glyph atlas
// (<out>/<name>.png) and its metrics (<out>/<name>.json).
//
// An entry:
//   "<name>": { "font": "<alias of the fonts section, or a font file>", "size": 50,
//               "scale": 2, "fill": "#FFFFFF" or ["#top", "#bottom"], "outline": "#3B2314",
//               "outlineWidth": 4, "shadow": "#3B2314", "shadowOffset": [0, -4] }
// size, outlineWidth and shadowOffset are points (y up); scale is pixels per point.
//
// Metrics (points, y up, relative to the pen on the baseline):
//   { "size", "scale", "ascent", "descent", "lineHeight", "image",
//     "glyphs": { "<code point>": { "x", "y", "w", "h" (atlas pixels, y down),
//                                   "left", "top" (quad's top-left), "width", "height", "advance" } } }

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Channels run from 0 to 1, and the defaults give opaque white, which readStyle uses as its
// fallback fill.
struct Rgba {
    double r = 1, g = 1, b = 1, a = 1;
};

// Takes an optional leading '#' and then 6 or 8 hex digits; only the 8-digit form sets alpha,
// otherwise alpha stays 255. For example, "#FF000080" gives r=1, g=0, b=0, a=128/255≈0.502.
std::optional<Rgba> parseColor(const std::string& hex) {
    std::string h = hex.rfind('#', 0) == 0 ? hex.substr(1) : hex;
    if (h.size() != 6 && h.size() != 8) return std::nullopt;
    unsigned v[4] = {0, 0, 0, 255};
    // Reads one byte per pair of digits, so 3 pairs for the 6-digit form and 4 for the 8-digit
    // form.
    for (size_t i = 0; i < h.size() / 2; ++i) {
        try {
            v[i] = unsigned(std::stoul(h.substr(i * 2, 2), nullptr, 16));
        } catch (...) {
            return std::nullopt;
        }
    }
    return Rgba{v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v[3] / 255.0};
}

// The sizes are in points and scale is pixels per point. With a single fill colour, fillBottom
// equals fillTop and the gradient is flat.
struct Style {
    std::string fontFile;
    double size = 50;
    double scale = 2;
    Rgba fillTop, fillBottom;
    std::optional<Rgba> outline;
    double outlineWidth = 0;
    std::optional<Rgba> shadow;
    double shadowX = 0, shadowY = 0;  // points, y up
};

// A glyph with no ink, such as the space, keeps cellW and cellH at 0. It is then neither packed
// nor drawn, and its JSON entry holds only its advance.
struct Glyph {
    char32_t code = 0;
    double xBearing = 0, yBearing = 0, width = 0, height = 0, advance = 0;  // pixels, cairo space
    int cellW = 0, cellH = 0;
    int x = 0, y = 0;  // atlas position
};

// Encodes at most three UTF-8 bytes. generate only passes 32...126, so only the one-byte branch is
// reached here.
std::string utf8(char32_t c) {
    std::string s;
    if (c < 0x80) s += char(c);
    else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

// Returns nullopt and prints a message if the font file does not exist or if size or scale is not
// positive. The colour fields fall back to defaults instead of failing.
std::optional<Style> readStyle(const std::string& name, const json& entry, const json& table) {
    Style s;
    std::string font = entry.value("font", "");
    // A name is looked up in the "fonts" section first. If it maps to a string, that string
    // becomes the path; otherwise the name itself is used as the path.
    if (table.contains("fonts") && table["fonts"].contains(font) && table["fonts"][font].is_string())
        font = table["fonts"][font].get<std::string>();
    if (font.empty() || !fs::is_regular_file(font)) {
        std::cerr << "fontgen: " << name << ": font file not found: " << font << "\n";
        return std::nullopt;
    }
    s.fontFile = font;
    s.size = entry.value("size", 50.0);
    s.scale = entry.value("scale", 2.0);
    if (!(s.size > 0) || !(s.scale > 0)) {
        std::cerr << "fontgen: " << name << ": size and scale must be positive\n";
        return std::nullopt;
    }
    // A colour that is not a string, or that cannot be parsed, takes the given fallback.
    auto color = [&](const json& j, Rgba fallback) {
        if (!j.is_string()) return fallback;
        return parseColor(j.get<std::string>()).value_or(fallback);
    };
    const json fill = entry.value("fill", json("#FFFFFF"));
    // Only a two-element array makes a gradient, and its bottom falls back to the top colour. Any
    // other array is not a string, so it gives white.
    if (fill.is_array() && fill.size() == 2) {
        s.fillTop = color(fill[0], Rgba{});
        s.fillBottom = color(fill[1], s.fillTop);
    } else {
        s.fillTop = s.fillBottom = color(fill, Rgba{});
    }
    if (entry.contains("outline")) s.outline = color(entry["outline"], Rgba{0, 0, 0, 1});
    // outlineWidth is only read when an outline colour is given. It defaults to 3 points, and
    // negative values are clamped to 0.
    s.outlineWidth = s.outline ? std::max(0.0, entry.value("outlineWidth", 3.0)) : 0.0;
    if (entry.contains("shadow")) {
        s.shadow = color(entry["shadow"], Rgba{0, 0, 0, 1});
        // The default offset of (0, -3) points puts the shadow 3 points below the glyph. A
        // malformed offset leaves the shadow at (0, 0).
        json off = entry.value("shadowOffset", json::array({0, -3}));
        if (off.is_array() && off.size() == 2 && off[0].is_number() && off[1].is_number()) {
            s.shadowX = off[0].get<double>();
            s.shadowY = off[1].get<double>();
        }
    }
    return s;
}

// Draws one glyph with its pen at (penX, baseline) in pixels: shadow, then outline, then fill.
void drawGlyph(cairo_t* cr, const Style& s, const std::string& text, double penX, double baseline, double top,
               double bottom) {
    const double px = s.scale;
    const double ow = s.outlineWidth * px;
    // Rebuilds the glyph outline each time with the pen offset by (dx, dy). The shadow and the
    // fill need separate paths because each fill or stroke consumes its path.
    auto path = [&](double dx, double dy) {
        cairo_new_path(cr);
        cairo_move_to(cr, penX + dx, baseline + dy);
        cairo_text_path(cr, text.c_str());
    };
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (s.shadow) {
        // The offset is y up in points, while cairo is y down in pixels. For example, shadowOffset
        // [0, -4] at scale 2 gives dy = +8 pixels, that is, downward.
        path(s.shadowX * px, -s.shadowY * px);
        cairo_set_source_rgba(cr, s.shadow->r, s.shadow->g, s.shadow->b, s.shadow->a);
        cairo_fill_preserve(cr);
        if (ow > 0) {
            // The stroke is centred on the path, so a width of 2*ow reaches ow pixels outside the
            // glyph. The shadow gets the same width so it matches the outlined silhouette.
            cairo_set_line_width(cr, 2 * ow);
            cairo_stroke(cr);
        }
    }
    if (s.outline && ow > 0) {
        path(0, 0);
        cairo_set_source_rgba(cr, s.outline->r, s.outline->g, s.outline->b, s.outline->a);
        cairo_set_line_width(cr, 2 * ow);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    path(0, 0);
    // The gradient spans from the font's ascent to its descent rather than each glyph's own box.
    // Every glyph is therefore shaded the same way relative to the baseline.
    cairo_pattern_t* grad = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgba(grad, 0, s.fillTop.r, s.fillTop.g, s.fillTop.b, s.fillTop.a);
    cairo_pattern_add_color_stop_rgba(grad, 1, s.fillBottom.r, s.fillBottom.g, s.fillBottom.b, s.fillBottom.a);
    cairo_set_source(cr, grad);
    cairo_fill(cr);
    cairo_pattern_destroy(grad);
}

// Opens the face, measures printable ASCII, packs the cells onto shelves, draws them into the
// atlas, and writes the PNG and then the JSON. Returns false if the font cannot be opened or
// either file cannot be written.
bool generate(const std::string& name, const Style& s, const fs::path& outDir) {
    FT_Library ft = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&ft) != 0 || FT_New_Face(ft, s.fontFile.c_str(), 0, &face) != 0) {
        std::cerr << "fontgen: " << name << ": cannot open " << s.fontFile << "\n";
        if (ft) FT_Done_FreeType(ft);
        return false;
    }
    cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    const double px = s.scale;
    const double em = s.size * px;
    const double ow = s.outlineWidth * px;
    const double shadowX = s.shadow ? s.shadowX * px : 0, shadowDown = s.shadow ? -s.shadowY * px : 0;
    // Margin around the ink for the outline and shadow, plus 2 pixels. For example, outlineWidth 4
    // and shadowOffset [0, -4] at scale 2 give ow=8 and shadowDown=8, so pad = ceil(16) + 2 = 18.
    const int pad = int(std::ceil(ow + std::max(std::abs(shadowX), std::abs(shadowDown)))) + 2;

    // Measure.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* mc = cairo_create(scratch);
    cairo_set_font_face(mc, fontFace);
    cairo_set_font_size(mc, em);
    cairo_font_extents_t fe;
    cairo_font_extents(mc, &fe);
    std::vector<Glyph> glyphs;
    for (char32_t c = 32; c < 127; ++c) {
        std::string t = utf8(c);
        cairo_text_extents_t te;
        cairo_text_extents(mc, t.c_str(), &te);
        Glyph g;
        g.code = c;
        g.xBearing = te.x_bearing;
        g.yBearing = te.y_bearing;
        g.width = te.width;
        g.height = te.height;
        // The advance grows by ow, so neighbouring outlines have room to touch without
        // overlapping.
        g.advance = te.x_advance + ow;  // room for the outline between neighbours
        if (te.width > 0 && te.height > 0) {
            // The cell is the ink box rounded up, plus pad on each side. For example, a width of
            // 30.2 with pad 18 gives 31 + 36 = 67.
            g.cellW = int(std::ceil(te.width)) + 2 * pad;
            g.cellH = int(std::ceil(te.height)) + 2 * pad;
        }
        glyphs.push_back(g);
    }
    cairo_destroy(mc);
    cairo_surface_destroy(scratch);

    // Shelf packing, tallest first, into a fixed width.
    const int atlasW = 1024;
    // These pointers into glyphs stay valid because the vector is not resized after this point.
    std::vector<Glyph*> order;
    for (auto& g : glyphs)
        if (g.cellW > 0) order.push_back(&g);
    // Sorting tallest first keeps the shelves tight. The stable sort keeps code-point order among
    // cells of equal height.
    std::stable_sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) { return a->cellH > b->cellH; });
    int x = 0, y = 0, rowH = 0;
    for (Glyph* g : order) {
        // Starts a new shelf when the cell would pass the atlas width. Cells and shelves are
        // separated by a 1-pixel gap.
        if (x + g->cellW > atlasW) {
            x = 0;
            y += rowH + 1;
            rowH = 0;
        }
        g->x = x;
        g->y = y;
        x += g->cellW + 1;
        rowH = std::max(rowH, g->cellH);
    }
    // The height is the bottom of the last shelf, and at least 1 pixel when no glyph has ink.
    const int atlasH = std::max(1, y + rowH);

    // Draw.
    cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, atlasW, atlasH);
    cairo_t* cr = cairo_create(atlas);
    cairo_set_font_face(cr, fontFace);
    cairo_set_font_size(cr, em);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, fo);
    json jglyphs = json::object();
    for (const auto& g : glyphs) {
        json j;
        j["advance"] = g.advance / px;
        if (g.cellW > 0) {
            // The ink begins at the pen plus the bearings (yBearing is negative above the
            // baseline). Placing the pen this way puts the ink's top-left corner exactly pad
            // pixels inside the cell.
            double penX = g.x + pad - g.xBearing;
            double baseline = g.y + pad - g.yBearing;
            cairo_save(cr);
            // The clip keeps a glyph's outline and shadow from spilling into neighbouring cells.
            cairo_rectangle(cr, g.x, g.y, g.cellW, g.cellH);
            cairo_clip(cr);
            drawGlyph(cr, s, utf8(g.code), penX, baseline, baseline - fe.ascent, baseline + fe.descent);
            cairo_restore(cr);
            j["x"] = g.x;
            j["y"] = g.y;
            j["w"] = g.cellW;
            j["h"] = g.cellH;
            // left works out to (xBearing - pad)/px and top to (pad - yBearing)/px. They give the
            // quad's top-left corner relative to the pen, in points with y up.
            j["left"] = (g.x - penX) / px;
            j["top"] = (baseline - g.y) / px;
            j["width"] = g.cellW / px;
            j["height"] = g.cellH / px;
        }
        // Entries are keyed by the decimal code point, so "A" is stored as "65".
        jglyphs[std::to_string(uint32_t(g.code))] = j;
    }
    cairo_font_options_destroy(fo);
    cairo_destroy(cr);
    cairo_surface_flush(atlas);

    fs::create_directories(outDir);
    std::string png = (outDir / (name + ".png")).string();
    bool ok = cairo_surface_write_to_png(atlas, png.c_str()) == CAIRO_STATUS_SUCCESS;
    // Everything is released before the write result is checked, so the failure path frees the
    // same resources.
    cairo_surface_destroy(atlas);
    cairo_font_face_destroy(fontFace);
    FT_Done_Face(face);
    FT_Done_FreeType(ft);
    if (!ok) {
        std::cerr << "fontgen: cannot write " << png << "\n";
        return false;
    }

    json metrics;
    metrics["size"] = s.size;
    metrics["scale"] = s.scale;
    // Ascent and descent are widened by the outline, and descent also by a downward shadow.
    // lineHeight adds the outline on both sides.
    metrics["ascent"] = (fe.ascent + ow) / px;
    metrics["descent"] = (fe.descent + ow + std::max(0.0, shadowDown)) / px;
    metrics["lineHeight"] = (fe.height + 2 * ow) / px;
    metrics["image"] = name + ".png";
    metrics["glyphs"] = jglyphs;
    std::ofstream out(outDir / (name + ".json"));
    out << metrics.dump(1) << "\n";
    // The stream state reports any failure to open or write the JSON file.
    return bool(out);
}

} // namespace

int main(int argc, char** argv) {
    std::string tablePath, outDir;
    // Arguments are read in pairs. Unknown flags are skipped along with their value, and a
    // trailing unpaired argument is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--table") tablePath = argv[i + 1];
        else if (arg == "--out") outDir = argv[i + 1];
    }
    if (tablePath.empty() || outDir.empty()) {
        std::cerr << "usage: fontgen --table fonts.json --out DIR\n";
        return 2;
    }
    std::ifstream in(tablePath);
    // Parses without exceptions; bad JSON comes back as a discarded value.
    json table = json::parse(in, nullptr, false);
    if (table.is_discarded() || !table.is_object()) {
        std::cerr << "fontgen: cannot read " << tablePath << "\n";
        return 1;
    }
    int failures = 0;
    // If the "bitmapFonts" section is missing, nothing is generated and the exit code is 0.
    const json fonts = table.value("bitmapFonts", json::object());
    for (auto it = fonts.begin(); it != fonts.end(); ++it) {
        auto style = readStyle(it.key(), it.value(), table);
        // generate runs only for a valid style. Each failing entry is counted, and the remaining
        // entries are still processed.
        if (!style || !generate(it.key(), *style, outDir)) ++failures;
    }
    // Exits with 1 if any entry failed; a usage error exits earlier with 2.
    return failures == 0 ? 0 : 1;
}
