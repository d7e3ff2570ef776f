// The generated textures: every knife and target image exists and is distinct, the knife
// outline data follows its rules, lies on its knife's opaque pixels, and keeps the fixed rows;
// artgen draws the same bytes on every run.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "GameItem/ZMKnifeType.h"
#include "GameItem/ZMMainCircleType.h"
#include "Platform/Foundation/Image.h"
#include "Support/TempDir.h"

// Declared for posix_spawn, which passes it so artgen runs with this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// ZM_BINARY_DIR is the build folder, given at compile time; the tests read artgen's output from
// there.
const fs::path kGenerated = fs::path(ZM_BINARY_DIR) / "generated";
const fs::path kTextures = kGenerated / "Textures";
// The images hold two pixels per point; outlines and the size limits are in points.
constexpr double kPixelsPerPoint = 2;

using Outline = std::vector<std::pair<int, int>>;

// One knife's entry in KnifeOutlines.json; index stays -1 when the entry has none.
struct KnifeRow {
    int index = -1;
    Outline blade, main;
};

std::map<std::string, KnifeRow> loadOutlines() {
    std::ifstream in(kGenerated / "Data" / "KnifeOutlines.json");
    // With exceptions off, bad or missing input parses to a discarded value, which is not an
    // object, so an empty map comes back and the count test reports it.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    std::map<std::string, KnifeRow> rows;
    if (!doc.is_object()) return rows;
    for (const auto& [name, row] : doc.items()) {
        KnifeRow r;
        r.index = row.value("index", -1);
        for (const auto& p : row["blade"]) r.blade.emplace_back(p[0].get<int>(), p[1].get<int>());
        for (const auto& p : row["main"]) r.main.emplace_back(p[0].get<int>(), p[1].get<int>());
        rows[name] = r;
    }
    return rows;
}

const std::map<std::string, KnifeRow>& outlines() {
    // Parsed once on first use and shared by every test.
    static const auto rows = loadOutlines();
    return rows;
}

std::vector<uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Shoelace formula, positive when the points run counter-clockwise with y up: (0,0), (2,0), (0,2)
// sums 0 + 4 + 0, giving 2.
double signedArea(const Outline& o) {
    double a = 0;
    for (size_t i = 0; i < o.size(); ++i) {
        const auto& [x0, y0] = o[i];
        const auto& [x1, y1] = o[(i + 1) % o.size()];
        a += double(x0) * y1 - double(x1) * y0;
    }
    return a / 2;
}

bool inside(const Outline& o, double x, double y) {
    bool in = false;
    // Even-odd rule: a ray running right from (x, y) is tested against each edge, with j trailing
    // i and starting at the last point so the closing edge counts; each crossing flips the result.
    for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
        const double xi = o[i].first, yi = o[i].second, xj = o[j].first, yj = o[j].second;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
}

double distanceToEdges(const Outline& o, double x, double y) {
    double best = 1e9;
    for (size_t i = 0; i < o.size(); ++i) {
        const double ax = o[i].first, ay = o[i].second;
        const double bx = o[(i + 1) % o.size()].first, by = o[(i + 1) % o.size()].second;
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        // t projects the point onto the edge and is clamped to [0, 1], so the nearest point stays
        // on the segment; a zero-length edge measures to its start.
        const double t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(x - (ax + t * dx), y - (ay + t * dy)));
    }
    return best;
}

// 64-bit FNV-1a over the RGBA bytes, with width and height folded in so equal bytes in different
// shapes differ.
uint64_t pixelHash(const fnd::Image& img) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : img.rgba) h = (h ^ b) * 1099511628211ull;
    return h ^ (uint64_t(img.width) << 32) ^ uint64_t(img.height);
}

std::vector<std::string> knifeTextures() {
    std::vector<std::string> names;
    // Raw values 0 to caseCount - 1 each give one knife, and the list keeps that order.
    for (int i = 0; i < ZMKnifeType::caseCount(); ++i) names.push_back(ZMKnifeType::initRawValue(i)->textureName());
    return names;
}

std::vector<std::string> targetTextures() {
    std::vector<std::string> names;
    for (int i = 0; i < ZMMainCircleType::caseCount(); ++i) names.push_back(ZMMainCircleType::initRawValue(i)->textureName());
    return names;
}

// Every knife has exactly one entry, named by its case name, whose index equals its raw value.
TEST(ArtgenOutlines, OneRowPerKnifeUnderItsCaseName) {
    ASSERT_EQ(outlines().size(), size_t(ZMKnifeType::caseCount()));
    for (int i = 0; i < ZMKnifeType::caseCount(); ++i) {
        const std::string name = ZMKnifeType::initRawValue(i)->caseName();
        auto it = outlines().find(name);
        ASSERT_NE(it, outlines().end()) << name;
        EXPECT_EQ(it->second.index, i) << name;
    }
}

// These four entries must match the given points exactly and in order.
TEST(ArtgenOutlines, FixedRowsStandAsGiven) {
    const std::map<std::string, std::pair<Outline, Outline>> fixed = {
        {"normal",
         {{{22, 192}, {14, 162}, {11, 125}, {9, 96}, {34, 98}, {32, 139}, {28, 163}},
          {{5, 74}, {5, 68}, {11, 64}, {10, 19}, {13, 16}, {13, 7}, {22, 4}, {33, 9}, {32, 15}, {35, 18}, {32, 65},
           {39, 66}, {39, 73}}}},
        {"blood",
         {{{27, 188}, {20, 161}, {20, 88}, {36, 89}, {35, 160}},
          {{18, 70}, {20, 62}, {19, 25}, {16, 17}, {21, 9}, {33, 9}, {37, 17}, {35, 24}, {35, 61}, {36, 70}}}},
        {"plane", {{{22, 179}, {10, 94}, {35, 94}}, {{9, 83}, {0, 29}, {16, 28}, {22, 7}, {29, 29}, {45, 29}, {37, 83}}}},
        {"tripleHeart",
         {{{32, 194}, {26, 182}, {23, 152}, {19, 105}, {18, 88}, {45, 88}, {44, 104}, {41, 152}, {37, 183}},
          {{19, 70}, {21, 11}, {42, 11}, {45, 70}}}},
    };
    for (const auto& [name, rows] : fixed) {
        ASSERT_TRUE(outlines().count(name)) << name;
        EXPECT_EQ(outlines().at(name).blade, rows.first) << name;
        EXPECT_EQ(outlines().at(name).main, rows.second) << name;
    }
}

// Checks each entry's limits: point counts, counter-clockwise order, coordinates inside fixed
// boxes, a blade above its main part, and no outline shared by two knives. It then checks the
// extremes across all entries.
TEST(ArtgenOutlines, EveryRowKeepsThePhysicsRules) {
    std::set<Outline> blades, mains;
    size_t longestBlade = 0, longestMain = 0;
    std::set<std::string> threePointBlades;
    for (const auto& [name, r] : outlines()) {
        SCOPED_TRACE(name);
        ASSERT_GE(r.blade.size(), 3u);
        ASSERT_LE(r.blade.size(), 23u);
        ASSERT_GE(r.main.size(), 4u);
        ASSERT_LE(r.main.size(), 19u);
        EXPECT_GT(signedArea(r.blade), 0);
        EXPECT_GT(signedArea(r.main), 0);
        int bladeLow = 1000, mainHigh = -1000;
        for (const auto& [x, y] : r.blade) {
            EXPECT_TRUE(x >= 8 && x <= 51 && y >= 83 && y <= 195) << x << "," << y;
            EXPECT_LE(y, r.blade[0].second); // starts at its top
            bladeLow = std::min(bladeLow, y);
        }
        for (const auto& [x, y] : r.main) {
            EXPECT_TRUE(x >= 0 && x <= 53 && y >= 4 && y <= 87) << x << "," << y;
            mainHigh = std::max(mainHigh, y);
        }
        // The blade's lowest point must sit 10 to 37 points above the main part's highest: a blade
        // low of 90 over a main high of 70 is a gap of 20.
        EXPECT_GE(bladeLow - mainHigh, 10);
        EXPECT_LE(bladeLow - mainHigh, 37);
        EXPECT_TRUE(blades.insert(r.blade).second) << "blade shared";
        EXPECT_TRUE(mains.insert(r.main).second) << "main shared";
        longestBlade = std::max(longestBlade, r.blade.size());
        longestMain = std::max(longestMain, r.main.size());
        if (r.blade.size() == 3) threePointBlades.insert(name);
    }
    EXPECT_EQ(outlines().at("gecko").blade.size(), 22u);
    EXPECT_EQ(outlines().at("gecko").main.size(), 19u);
    EXPECT_EQ(longestBlade, 22u);
    EXPECT_EQ(longestMain, 19u);
    // Exactly these two knives have three-point blades.
    EXPECT_EQ(threePointBlades, (std::set<std::string>{"candy", "plane"}));
}

// Points well inside each outline (1.5 points from its edges) fall on opaque pixels of the
// knife's image, so the bodies never reach past what the player sees.
TEST(ArtgenOutlines, OutlinesLieOnTheKnifesOpaquePixels) {
    for (int i = 0; i < ZMKnifeType::caseCount(); ++i) {
        const ZMKnifeType knife = *ZMKnifeType::initRawValue(i);
        SCOPED_TRACE(knife.caseName());
        auto img = fnd::Image::readPNG((kTextures / (knife.textureName() + ".png")).string());
        ASSERT_TRUE(img);
        const double heightPoints = img->height / kPixelsPerPoint;
        const KnifeRow& row = outlines().at(knife.caseName());
        int samples = 0;
        for (const Outline* o : {&row.blade, &row.main}) {
            for (double y = 0; y <= heightPoints; y += 1)
                for (double x = 0; x <= img->width / kPixelsPerPoint; x += 1) {
                    // Scans a one-point grid over the image's size in points, skipping points
                    // outside the outline or within 1.5 points of an edge.
                    if (!inside(*o, x, y) || distanceToEdges(*o, x, y) < 1.5) continue;
                    const int px = std::min(img->width - 1, int(x * kPixelsPerPoint));
                    // Outline y grows upward and image rows grow downward, so y is flipped. An
                    // image 120 pixels high is 60 points tall, and y = 10 reads row (60 - 10) * 2
                    // = 100.
                    const int py = std::min(img->height - 1, int((heightPoints - y) * kPixelsPerPoint));
                    ++samples;
                    // Alpha, the fourth byte, must be at least 200.
                    ASSERT_GE(img->pixel(px, py)[3], 200) << "transparent at (" << x << ", " << y << ")";
                }
        }
        // Needs more than 50 samples across both bodies, so an outline too thin to sample cannot
        // pass unchecked.
        EXPECT_GT(samples, 50);
    }
}

TEST(ArtgenImages, EveryKnifeAndTargetImageExistsAndIsDistinct) {
    std::map<uint64_t, std::string> seen;
    // Reads one image, checks its width in points and records its pixel hash; a hash seen before
    // names the image it matches.
    auto check = [&](const std::string& name, double minPoints, double maxPoints) {
        auto img = fnd::Image::readPNG((kTextures / (name + ".png")).string());
        ASSERT_TRUE(img) << name;
        EXPECT_GE(img->width / kPixelsPerPoint, minPoints) << name;
        EXPECT_LE(img->width / kPixelsPerPoint, maxPoints) << name;
        auto [it, fresh] = seen.emplace(pixelHash(*img), name);
        EXPECT_TRUE(fresh) << name << " looks like " << it->second;
    };
    for (const auto& name : knifeTextures()) check(name, 40, 70);
    for (const auto& name : targetTextures()) check(name, 280, 295);
    // Only knife and target images are recorded at this point, and a repeated hash is not
    // inserted, so this count also fails on any duplicate.
    EXPECT_EQ(seen.size(), 81u + 123u);
    // The broken-wood pieces get wide width limits and must also differ from every image recorded
    // before them.
    for (const char* piece : {"1a", "1b", "1c", "2a", "2b", "2c", "2d", "3a", "3b", "3c", "3d", "4a", "4b", "4c", "4d"})
        check(std::string("ZM_Gameplay_Planet_Wood_Broken_") + piece, 20, 290);
}

// Runs artgen for three images into a temporary folder and compares the bytes with the build's
// copies, so the drawing must not change between runs.
TEST(ArtgenImages, SameBytesOnEveryRun) {
    zmtest::TempDir dir;
    const std::string artgen = (fs::path(ZM_BINARY_DIR) / "tools" / "artgen" / "artgen").string();
    const std::string out = dir.path();
    std::vector<std::string> args{artgen, "--out", out, "--only", "Knife_Gecko", "--only", "Planet_Sun", "--only",
                                  "Planet_Wood_Broken_2c"};
    std::vector<char*> argv;
    // posix_spawn takes a null-terminated array of mutable char pointers; args outlives the call.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The child must exit normally with status 0, not be stopped by a signal.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const char* name : {"ZM_Gameplay_Knife_Gecko", "ZM_Gameplay_Planet_Sun", "ZM_Gameplay_Planet_Wood_Broken_2c"}) {
        const auto fresh = readBytes(dir.file(std::string(name) + ".png"));
        EXPECT_FALSE(fresh.empty()) << name;
        EXPECT_EQ(fresh, readBytes(kTextures / (std::string(name) + ".png"))) << name;
    }
}

} // namespace
