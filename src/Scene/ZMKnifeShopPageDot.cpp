/*
 * Keeps a row of page dots. addDot appends a sprite named by its index, gives it a lit overlay
 * child and spaces all dots around the origin. setCurPage shows only the overlay of the dot whose
 * name matches the page. configure sets the images and the step before it adds dots, because
 * addDot reads them.
 */
#include "Scene/ZMKnifeShopPageDot.h"

#include "Platform/Foundation/EventLog.h"
#include "Platform/SpriteKit/SpriteNode.h"

ZMKnifeShopPageDot::~ZMKnifeShopPageDot() { fnd::consoleLog("Deinit page dot"); }

void ZMKnifeShopPageDot::setCurPage(int page) {
    const std::string wanted = std::to_string(page);
    bool found = false;
    for (const auto& dot : children()) {
        const bool lit = dot->name == wanted;
        found = found || lit;
        if (auto on = dot->childNodeWithName(dotOnName)) on->hidden = !lit;
    }
    // A page that has no dot hides every overlay but leaves curPage_ as it was.
    if (found) curPage_ = page;
}

void ZMKnifeShopPageDot::addDot() {
    const int m = int(children().size());
    const double half = m / 2.0;
    for (int i = 0; i <= m; ++i) {
        // With m dots already there the row grows to m + 1, so the offsets run from -m/2 to +m/2
        // steps. For m = 2, dots 0, 1 and the new dot 2 sit at -1, 0 and +1 times dotDistance.
        const sk::Point at{(i - half) * dotDistance.width, (i - half) * dotDistance.height};
        if (i < m) {
            if (auto dot = childNodeWithName(std::to_string(i))) dot->position = at;
            continue;
        }
        auto dot = sk::SpriteNode::withImageNamed(dotOff.value_or(""));
        dot->name = std::to_string(m);
        dot->position = at;
        auto on = sk::SpriteNode::withImageNamed(dotOn.value_or(""));
        on->name = dotOnName;
        on->zPosition = 0.1;
        dot->addChild(on);
        addChild(dot);
    }
}

void ZMKnifeShopPageDot::configure(const std::string& lit, const std::string& plain, int count, sk::Size step) {
    dotOn = lit;
    dotOff = plain;
    dotDistance = step;
    for (int i = 0; i < count; ++i) addDot();
    setCurPage(0);
}
