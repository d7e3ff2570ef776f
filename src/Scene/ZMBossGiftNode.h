#pragma once
#include <string>

#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Scene/ZMButton.h"

// A boss gift panel that only holds its parts: nothing makes it, shows it or wires it, and it
// takes no part in the game.
class ZMBossGiftNode : public sk::Node {
public:
    ~ZMBossGiftNode() override;

    bool hasInit = false;
    sk::NodePtr bg;
    sk::NodePtr baseNode;
    sk::SpriteNodePtr giftImage;
    ZMButtonPtr claimBtn;
    ZMButtonPtr closeBtn;
    sk::LabelNodePtr bossTitle;
    bool claimed = false;

    std::string className() const override { return "ZMBossGiftNode"; }
};
