#pragma once
#include <optional>
#include <string>

#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/Node.h"

// The row of page dots under the knife shop's page window ("pageDot" in the shop's "node").
// Each dot is a sprite named by its index holding its lit overlay (named dotOnName); the row
// stays centred on the node's origin as dots are added.
class ZMKnifeShopPageDot : public sk::Node {
public:
    ~ZMKnifeShopPageDot() override;

    std::optional<std::string> dotOn;   // image of a dot's lit overlay
    std::optional<std::string> dotOff;  // image of a dot
    sk::Size dotDistance;               // step from one dot to the next
    std::string dotOnName = "DotOn";

    int curPage() const { return curPage_; }
    // Lights the dot of that page only; the page is kept when some dot has that index.
    void setCurPage(int page);
    // Adds one dot at the end and re-centres the row.
    void addDot();
    // Stores the images and the step, adds `count` dots and lights the first.
    void configure(const std::string& lit, const std::string& plain, int count, sk::Size step);

    std::string className() const override { return "ZMKnifeShopPageDot"; }

private:
    int curPage_ = 0;
};
