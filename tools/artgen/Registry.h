#pragma once
#include "Canvas.h"

#include <functional>
#include <string>
#include <vector>

// Every image artgen makes is registered here, by name, with its size in points and a draw
// function. The renderer gives the function a Canvas of that size (in points) backed by a
// transparent surface of kScale pixels per point, and writes <out>/<name>.png.
//
//   ART("ZM_Home_Play", 220, 90) {
//       c.glossy([&] { c.roundedRect(4, 4, 212, 76, 30); }, art::style::green, 4, 4, 212, 76);
//   }
//
// Families of images made in a loop register from one ART_GROUP block with art::add().

namespace art {

inline constexpr double kScale = 2.0; // pixels per point of every generated PNG

using DrawFn = std::function<void(Canvas&)>;

struct Art {
    std::string name;
    double width = 0, height = 0; // points
    DrawFn draw;
};

void add(std::string name, double width, double height, DrawFn draw);
// Every registered image, sorted by name. Aborts with a message on a duplicate name.
const std::vector<Art>& all();

struct Registrar {
    Registrar(const char* name, double width, double height, void (*draw)(Canvas&));
    explicit Registrar(void (*group)());
};

} // namespace art

#define ZM_ART_CAT2(a, b) a##b
#define ZM_ART_CAT(a, b) ZM_ART_CAT2(a, b)

// ART("Name", widthPoints, heightPoints) { ...draw on `c`... }
#define ART(name, w, h)                                                                              \
    static void ZM_ART_CAT(zmArtDraw_, __LINE__)(::art::Canvas & c);                                 \
    static const ::art::Registrar ZM_ART_CAT(zmArtReg_, __LINE__)(name, w, h,                       \
                                                                  ZM_ART_CAT(zmArtDraw_, __LINE__)); \
    static void ZM_ART_CAT(zmArtDraw_, __LINE__)([[maybe_unused]] ::art::Canvas & c)

// ART_GROUP { for (...) art::add(name, w, h, [=](art::Canvas& c) { ... }); }
#define ART_GROUP                                                                                    \
    static void ZM_ART_CAT(zmArtGroup_, __LINE__)();                                                 \
    static const ::art::Registrar ZM_ART_CAT(zmArtGroupReg_, __LINE__)(ZM_ART_CAT(zmArtGroup_, __LINE__)); \
    static void ZM_ART_CAT(zmArtGroup_, __LINE__)()
