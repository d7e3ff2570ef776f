/*
 * Greys a node tree out or back in by walking it depth-first. Sprites use their own grey switch. A
 * label's font colour is swapped for its luminance grey, and the colour it had is kept as a hex
 * string in its user data so that the restoring pass can put it back.
 */
#include "SMSDK/SKNodeGrayScale.h"

#include <vector>

#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "SMSDK/UIColor.h"

namespace {
constexpr const char* kOriginalColor = "GrayScale_originalColor";
} // namespace

void setGrayScale(sk::Node& node, bool gray) {
    if (auto* sprite = dynamic_cast<sk::SpriteNode*>(&node)) sprite->setGrayScale(gray);
    if (auto* label = dynamic_cast<sk::LabelNode*>(&node)) {
        if (!gray) {
            if (label->userData) {
                auto it = label->userData->find(kOriginalColor);
                if (it != label->userData->end() && it->second.isString()) {
                    label->fontColor = UIColor::colorFromHexString(*it->second.asString());
                    // Forgotten once restored: a colour set later is the one the next greying keeps.
                    label->userData->erase(it);
                }
            }
        } else {
            if (!label->userData) label->userData = std::make_shared<fnd::Dictionary>();
            sk::Color c = label->fontColor;
            // A colour already stored means the label is grey already, so that colour is kept.
            // Otherwise a second greying would store the grey itself and lose the real colour.
            if (const std::string* stored = label->userValue(kOriginalColor).asString())
                c = UIColor::colorFromHexString(*stored);
            (*label->userData)[kOriginalColor] = UIColor::hexString(c);
            // These are the BT.601 luma weights. Pure red (1, 0, 0) becomes grey 0.299, and alpha
            // is kept.
            const float g = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
            label->fontColor = {g, g, g, c.a};
        }
    }
    for (const sk::NodePtr& child : std::vector<sk::NodePtr>(node.children())) setGrayScale(*child, gray);
}
