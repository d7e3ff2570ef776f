#include "KnifeShapes.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <fstream>

namespace art {

namespace {

const char* const kNames[] = {
    "normal", "blood", "bone", "darkLight", "diamond", "doubleSide", "eropi", "gold", "goldWing", "green",
    "heart", "holy", "ice", "lightGreen", "lightOrange", "lightWing", "native", "purple", "quadraSide",
    "redDevil", "redJew", "ruby", "star", "sword", "thorn", "tripleBlade", "winding", "aqua", "bigHilt",
    "brain", "fish", "lightCore", "ring", "spiral", "wire", "zigzag", "feathers", "missile", "tripleHeart",
    "bird", "wolverine", "scissors", "globeThorn", "saw", "torch", "pen", "medicine", "axe", "plane",
    "candy", "glass", "moss", "landmark", "awry", "katana", "jade", "freeze", "hole", "carving", "hammer",
    "shuttle", "mushroom", "wind", "spaceship", "ocean", "twoBlock", "doubleBlade", "iceFire", "kiwi",
    "circus", "blueEnergy", "rubyThorn", "tripleSlice", "spine", "godEye", "sacredFire", "fang", "curtains",
    "octopus", "seahorse", "gecko"};

std::vector<KnifeShape> build() {
    std::vector<KnifeShape> out;
    int i = 0;
    for (const char* n : kNames) {
        KnifeShape k;
        k.index = i++;
        k.name = n;
        std::string cap = n;
        cap[0] = char(std::toupper(static_cast<unsigned char>(cap[0])));
        k.texture = "ZM_Gameplay_Knife_" + cap;
        k.width = 44;
        k.height = 200;
        k.blade = {{22, 192}, {14, 162}, {11, 125}, {9, 96}, {34, 98}, {32, 139}, {28, 163}};
        k.main = {{5, 74}, {5, 68}, {11, 64}, {10, 19}, {13, 16}, {13, 7}, {22, 4},
                  {33, 9}, {32, 15}, {35, 18}, {32, 65}, {39, 66}, {39, 73}};
        out.push_back(std::move(k));
    }
    return out;
}

} // namespace

const std::vector<KnifeShape>& knifeShapes() {
    static const std::vector<KnifeShape> shapes = build();
    return shapes;
}

bool writeKnifeOutlines(const std::string& path) {
    // One knife per line, in raw-value order.
    auto points = [](const std::vector<IPt>& pts) {
        nlohmann::json a = nlohmann::json::array();
        for (const IPt& p : pts)
            a.push_back({p.x, p.y});
        return a.dump();
    };
    std::string text = "{\n";
    const auto& shapes = knifeShapes();
    for (size_t i = 0; i < shapes.size(); ++i) {
        const KnifeShape& k = shapes[i];
        text += " " + nlohmann::json(k.name).dump() + ": {\"index\": " + std::to_string(k.index) +
                ", \"blade\": " + points(k.blade) + ", \"main\": " + points(k.main) + "}";
        text += i + 1 < shapes.size() ? ",\n" : "\n";
    }
    text += "}\n";
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f)
            return false;
        f << text;
        if (!f)
            return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

} // namespace art
