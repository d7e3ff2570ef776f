#pragma once
#include <memory>
#include <string>

#include "Platform/SpriteKit/LabelNode.h"

// Copies the look of one label to another: font name, blend mode, colour, font size, font
// colour, text, colour blend factor, alignments, x and y scale, z rotation, user data (the same
// dictionary), number of lines and preferred maximum layout width.
void copyLabelProperties(const sk::LabelNode& from, sk::LabelNode& to);

// A label with a drop shadow: a second label, its child, just behind it (z -0.001) at the
// shadow offset in the shadow colour, at scale 1 and no turn of its own (it inherits the
// label's). setText and setFontSize keep the shadow in step at once;
// a text or font size assigned directly reaches it at the next frame; other properties reach
// the shadow only at setShadow.
class SKDropShadowLabelNode : public sk::LabelNode {
public:
    SKDropShadowLabelNode();
    static std::shared_ptr<SKDropShadowLabelNode> create() { return std::make_shared<SKDropShadowLabelNode>(); }
    static std::shared_ptr<SKDropShadowLabelNode> withFontNamed(const std::string& fontName);

    std::shared_ptr<sk::LabelNode> shadowLabel;

    void setText(const std::string& text);
    void setFontSize(double size);

    // Creates or refreshes the shadow from this label's look.
    virtual void setShadow(sk::Color color, sk::Point offset);
    // A detached label looking like this one, shadow included (black at the same offset when
    // this one has none), without children.
    virtual std::shared_ptr<SKDropShadowLabelNode> cloneLabel() const;

    // A shadowed label in place of the given one: same look, position, z, name and hidden
    // state, in the same parent (last), with its children moved over after the shadow.
    static std::shared_ptr<SKDropShadowLabelNode> initWithLabel(const sk::LabelNodePtr& label, sk::Color color,
                                                                sk::Point offset);
    // The label to use for a scene-file label: a shadowed one when the label has a direct child
    // of that name (its position the offset; the colour from "shadowColor" of the label, else
    // of the child, else black at 0.6), the label itself otherwise.
    static sk::LabelNodePtr convertShadowConfig(const sk::LabelNodePtr& label, const std::string& configName);

    void updateFrame(double dt) override;
    std::string className() const override { return "SKDropShadowLabelNode"; }

protected:
    // A copy finds its copied shadow among its children when it is first needed.
    sk::NodePtr makeCopy() const override;

private:
    sk::LabelNode* shadow();
    long copiedShadowIndex_ = -1;
};

using SKDropShadowLabelNodePtr = std::shared_ptr<SKDropShadowLabelNode>;
