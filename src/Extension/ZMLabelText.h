#pragma once
#include <string>

#include "Platform/SpriteKit/Node.h"

// Writes a label's text whatever it has become: a plain label, a shadowed label (its shadow kept
// in step) or a bitmap-font label. Nothing for null or another kind of node.
void setLabelText(const sk::NodePtr& label, const std::string& text);
