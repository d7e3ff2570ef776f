// artgen: renders every registered image to <out>/<name>.png (kScale pixels per point) and
// writes the data files drawn from the same shapes (knife outlines).
//
//   artgen --out DIR [--data DIR] [--only TEXT]... [--jobs N] [--contact-sheet FILE [--cell PIXELS]] [--list]
//          [--app-icons DIR]
//
// --app-icons writes the application icon at the icon theme's sizes: DIR/<n>x<n>/apps/zmknife.png.

#include "KnifeShapes.h"
#include "Registry.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Command-line settings. An empty string means that output was not asked for, and jobs 0 means the
// thread count is taken from the hardware.
struct Options {
    std::string out;
    std::string data;
    std::string sheet;
    std::string appIcons;
    std::vector<std::string> only;
    unsigned jobs = 0;
    bool list = false;
};

// Returns 2 so that main can hand it straight back as the exit status.
int usage() {
    std::fprintf(stderr,
                 "usage: artgen --out DIR [--data DIR] [--only TEXT]... [--jobs N] [--contact-sheet FILE [--cell PIXELS]] [--list]\n"
                 "              [--app-icons DIR]\n");
    return 2;
}

// With no --only every image is chosen; otherwise a name is chosen when it contains any of the
// given texts, e.g. --only Boss picks ZM_BossElert_Skull.
bool selected(const Options& o, const std::string& name) {
    if (o.only.empty())
        return true;
    return std::any_of(o.only.begin(), o.only.end(),
                       [&](const std::string& s) { return name.find(s) != std::string::npos; });
}

// One cell of the contact sheet: a small copy of the image.
struct Thumb {
    std::string name;
    // Owned by the Thumb's holder; main destroys it after the sheet is written.
    cairo_surface_t* surface = nullptr;
    // Size of the scaled copy, never above kCell on either side.
    int pixelWidth = 0, pixelHeight = 0;
};

// Not constexpr because --cell overwrites it, clamped to 32..1024, while the arguments are read
// and before any thumbnail is made.
int kCell = 150;               // thumbnail box, pixels (--cell)
constexpr int kLabel = 26;     // name strip under it
constexpr int kColumns = 12;

// The pixel size is points times scale, rounded, with at least 1 pixel, e.g. 560×360 points at
// scale 2 gives 1120×720. The context is scaled so the drawing works in points. Drawing errors are
// only reported, and the caller still gets the surface and must destroy it.
cairo_surface_t* render(const art::Art& a, double scale = art::kScale) {
    const int pw = std::max(1, int(std::lround(a.width * scale)));
    const int ph = std::max(1, int(std::lround(a.height * scale)));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, scale, scale);
    art::Canvas canvas(cr, a.width, a.height, scale);
    a.draw(canvas);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        std::fprintf(stderr, "artgen: %s: %s\n", a.name.c_str(), cairo_status_to_string(cairo_status(cr)));
    cairo_destroy(cr);
    // Flushed so the pixels are complete before they are written out or used as a paint source.
    cairo_surface_flush(s);
    return s;
}

Thumb thumbnail(const std::string& name, cairo_surface_t* s) {
    const int pw = cairo_image_surface_get_width(s);
    const int ph = cairo_image_surface_get_height(s);
    // k fits the image inside a kCell square without enlarging it: 1120×720 with kCell 150 gives
    // k≈0.134, so the thumbnail is 150×96 after truncation.
    const double k = std::min(1.0, std::min(double(kCell) / pw, double(kCell) / ph));
    Thumb t{name, nullptr, std::max(1, int(pw * k)), std::max(1, int(ph * k))};
    t.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, t.pixelWidth, t.pixelHeight);
    cairo_t* cr = cairo_create(t.surface);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    return t;
}

bool writeSheet(const std::string& path, std::vector<Thumb>& thumbs) {
    // Rows round up, e.g. 30 thumbs give 3 rows of 12; fewer than 12 thumbs narrow the sheet to
    // that many columns, and an empty list still gives a 1×1-cell sheet.
    const int rows = std::max(1, int((thumbs.size() + kColumns - 1) / kColumns));
    const int cw = kCell + 10, ch = kCell + kLabel + 10;
    const int columns = std::max(1, std::min<int>(kColumns, int(thumbs.size())));
    // An opaque format: the dark fill below covers everything not painted later.
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * cw,
                                                        std::max(1, rows * ch));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
    cairo_paint(cr);
    for (size_t i = 0; i < thumbs.size(); ++i) {
        const int x = int(i % kColumns) * cw + 5, y = int(i / kColumns) * ch + 5;
        // Checkerboard behind the image shows its transparency.
        for (int cy = 0; cy < kCell; cy += 10)
            for (int cx = 0; cx < kCell; cx += 10) {
                // Squares alternate every 10 pixels, e.g. cx=10, cy=0 gives 1, a dark square.
                const bool dark = ((cx + cy) / 10) % 2;
                cairo_set_source_rgb(cr, dark ? 0.62 : 0.74, dark ? 0.64 : 0.76, dark ? 0.68 : 0.8);
                cairo_rectangle(cr, x + cx, y + cy, 10, 10);
                cairo_fill(cr);
            }
        const Thumb& t = thumbs[i];
        // Centres the thumbnail in its kCell box.
        cairo_set_source_surface(cr, t.surface, x + (kCell - t.pixelWidth) / 2, y + (kCell - t.pixelHeight) / 2);
        cairo_paint(cr);
        // Name, shrunk to fit; the common prefix "ZM_" is dropped.
        std::string label = t.name.rfind("ZM_", 0) == 0 ? t.name.substr(3) : t.name;
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        double size = 11;
        cairo_text_extents_t ext;
        for (;;) {
            cairo_set_font_size(cr, size);
            cairo_text_extents(cr, label.c_str(), &ext);
            // Shrinks by half a point from 11 until the label's advance fits the box, stopping at
            // 6 even if it is still wider.
            if (ext.x_advance <= kCell || size <= 6)
                break;
            size -= 0.5;
        }
        cairo_set_source_rgb(cr, 0.93, 0.94, 0.96);
        // Centred on its advance width, with the baseline 16 pixels below the box, inside the
        // kLabel strip.
        cairo_move_to(cr, x + (kCell - ext.x_advance) / 2, y + kCell + 16);
        cairo_show_text(cr, label.c_str());
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return ok;
}

// The application icon, drawn afresh at each size the desktop's icon theme looks for.
bool writeAppIcons(const std::string& dir) {
    // If several images carry that name, the last one in registry order is used.
    const art::Art* icon = nullptr;
    for (const art::Art& a : art::all())
        if (a.name == "AppIcon")
            icon = &a;
    if (!icon)
        return false;
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const fs::path folder = fs::path(dir) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        // Errors are ignored here; a missing folder then shows up as a failed PNG write below.
        fs::create_directories(folder, ec);
        // Scale is pixels per point of width, so a 256 size gives a PNG 256 pixels wide; each size
        // is drawn afresh rather than shrunk from a larger one.
        cairo_surface_t* s = render(*icon, size / icon->width);
        const bool ok = cairo_surface_write_to_png(s, (folder / "zmknife.png").c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(s);
        if (!ok) {
            std::fprintf(stderr, "artgen: cannot write the application icon into %s\n", folder.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument and advances past it; when the flag is last it yields an
        // empty string, which leaves that option unset.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--out")
            o.out = value();
        else if (a == "--data")
            o.data = value();
        else if (a == "--only")
            o.only.push_back(value());
        else if (a == "--jobs")
            o.jobs = unsigned(std::max(1, std::atoi(value().c_str())));
        else if (a == "--contact-sheet")
            o.sheet = value();
        else if (a == "--cell")
            kCell = std::clamp(std::atoi(value().c_str()), 32, 1024);
        else if (a == "--list")
            o.list = true;
        else if (a == "--app-icons")
            o.appIcons = value();
        else
            return usage();
    }
    // Nothing to do at all counts as a usage error.
    if (o.out.empty() && o.sheet.empty() && !o.list && o.data.empty() && o.appIcons.empty())
        return usage();
    if (!o.appIcons.empty() && !writeAppIcons(o.appIcons))
        return 1;
    // Only --app-icons was asked for, so the run ends here.
    if (o.out.empty() && o.sheet.empty() && !o.list && o.data.empty())
        return 0;

    // Kept in registry order; thumbs uses the same indexes.
    std::vector<const art::Art*> todo;
    for (const art::Art& a : art::all())
        if (selected(o, a.name))
            todo.push_back(&a);

    // Prints name, width and height in points, then ends the run before any other output, even
    // when other options were given.
    if (o.list) {
        for (const art::Art* a : todo)
            std::printf("%s %g %g\n", a->name.c_str(), a->width, a->height);
        return 0;
    }

    if (!o.data.empty()) {
        fs::create_directories(o.data);
        // The outline file does not depend on --only.
        if (!art::writeKnifeOutlines((fs::path(o.data) / "KnifeOutlines.json").string())) {
            std::fprintf(stderr, "artgen: cannot write the knife outlines into %s\n", o.data.c_str());
            return 1;
        }
    }
    if (!o.out.empty())
        fs::create_directories(o.out);

    // Sized only when a sheet is wanted. Each worker fills only the indexes it claims, so no lock
    // guards this vector.
    std::vector<Thumb> thumbs(o.sheet.empty() ? 0 : todo.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex logMutex;
    auto worker = [&] {
        // The atomic increment hands each index to one thread; a thread stops once the index it
        // draws passes the end.
        for (size_t i = next++; i < todo.size(); i = next++) {
            const art::Art& a = *todo[i];
            cairo_surface_t* s = render(a);
            if (!o.out.empty()) {
                const fs::path final = fs::path(o.out) / (a.name + ".png");
                // Written under a temporary name and then renamed, so an existing PNG is replaced
                // only by a complete file.
                const fs::path tmp = fs::path(o.out) / (a.name + ".png.tmp");
                if (cairo_surface_write_to_png(s, tmp.c_str()) != CAIRO_STATUS_SUCCESS) {
                    // Serialises the message so lines from different threads don't interleave.
                    std::lock_guard<std::mutex> lock(logMutex);
                    std::fprintf(stderr, "artgen: cannot write %s\n", final.c_str());
                    failed = true;
                } else {
                    std::error_code ec;
                    fs::rename(tmp, final, ec);
                    // A failed rename marks the run failed without a message.
                    if (ec)
                        failed = true;
                }
            }
            if (!o.sheet.empty())
                thumbs[i] = thumbnail(a.name, s);
            cairo_surface_destroy(s);
        }
    };
    // hardware_concurrency may return 0, hence the max with 1. The count is then capped at the
    // number of images, so 3 images on 8 cores use 3 threads, and an empty list still uses one.
    unsigned jobs = o.jobs ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
    jobs = std::min<unsigned>(jobs, unsigned(std::max<size_t>(1, todo.size())));
    std::vector<std::thread> threads;
    // Starts at 1 because the main thread runs the worker too.
    for (unsigned j = 1; j < jobs; ++j)
        threads.emplace_back(worker);
    worker();
    for (auto& t : threads)
        t.join();

    // Every thread has joined by now, so all thumbs are filled.
    if (!o.sheet.empty()) {
        if (!writeSheet(o.sheet, thumbs)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", o.sheet.c_str());
            failed = true;
        }
        for (Thumb& t : thumbs)
            cairo_surface_destroy(t.surface);
    }
    // Exit status 1 if any image, rename or sheet write failed.
    return failed ? 1 : 0;
}
