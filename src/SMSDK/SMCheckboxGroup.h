#pragma once
#include <memory>

#include "Platform/SpriteKit/Node.h"

// A plain node whose SMCheckbox children act as one radio group.
class SMCheckboxGroup : public sk::Node {
public:
    static std::shared_ptr<SMCheckboxGroup> create() { return std::make_shared<SMCheckboxGroup>(); }

    // Turns every SMCheckbox child off, in child order.
    void uncheckAll();

    std::string className() const override { return "SMCheckboxGroup"; }

protected:
    sk::NodePtr makeCopy() const override;
};
