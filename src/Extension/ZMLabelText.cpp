/*
 * Sets a label's text by trying each label kind in turn.
 */
#include "Extension/ZMLabelText.h"

#include "Platform/SpriteKit/BitmapLabelNode.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "SMSDK/SKDropShadowLabelNode.h"

void setLabelText(const sk::NodePtr& label, const std::string& text) {
    // The shadowed kind is tried first, so it goes through setText, which keeps its shadow in
    // step.
    if (auto shadow = sk::nodeCast<SKDropShadowLabelNode>(label)) shadow->setText(text);
    else if (auto plain = sk::nodeCast<sk::LabelNode>(label)) plain->text = text;
    else if (auto bitmap = sk::nodeCast<sk::BitmapLabelNode>(label)) bitmap->text = text;
}
