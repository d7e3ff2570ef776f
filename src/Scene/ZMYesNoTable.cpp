/*
 * Sets up the resume prompt once; each show then fills the question and rebinds both buttons.
 */
#include "Scene/ZMYesNoTable.h"

#include "Platform/SpriteKit/BitmapLabelNode.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Scene/ZMUserDataLayout.h"

void ZMYesNoTable::setup() {
    if (!findBaseNode()) return;
    blockTouches();
    prepareAnimatedNode(baseNode);
    yesBtn = sk::nodeCast<ZMButton>(baseNode->childNodeWithName("//yesBtn"));
    noBtn = sk::nodeCast<ZMButton>(baseNode->childNodeWithName("//noBtn"));
    keyboardFocus().addButton(yesBtn);  // the default
    keyboardFocus().addButton(noBtn);
    levelLb = baseNode->childNodeWithName("//levelLb");
    // levelLb becomes the bitmap label that replaced it. It becomes null when it asks for a bitmap
    // font but is not a plain label, and show then writes the question nowhere.
    if (levelLb && levelLb->userValue("bitmapFont").isString()) {
        if (sk::nodeCast<sk::LabelNode>(levelLb)) levelLb = ZMUserDataLayout::applyBitmapFont(levelLb);
        else levelLb = nullptr;
    }
    if (auto label = sk::nodeCast<sk::LabelNode>(baseNode->childNodeWithName("//label")))
        ZMUserDataLayout::applyBitmapFont(label);
}

void ZMYesNoTable::show(int level, std::function<void()> yes, std::function<void()> no) {
    showPopup();
    if (auto label = sk::nodeCast<sk::LabelNode>(levelLb)) label->text = question(level);
    else if (auto bitmap = sk::nodeCast<sk::BitmapLabelNode>(levelLb)) bitmap->text = question(level);
    // The buttons are rebound on every show, with the actions moved in, so earlier closures are
    // dropped.
    if (yesBtn) yesBtn->setupButtonWithSound(std::nullopt, true, std::move(yes));
    if (noBtn) noBtn->setupButtonWithSound(std::nullopt, true, std::move(no));
}
