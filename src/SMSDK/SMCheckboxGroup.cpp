/*
 * Lets a plain node act as a radio group by switching off its checkbox children; its copies carry
 * only the plain node properties.
 */
#include "SMSDK/SMCheckboxGroup.h"

#include <vector>

#include "SMSDK/SMCheckbox.h"

void SMCheckboxGroup::uncheckAll() {
    for (const sk::NodePtr& child : std::vector<sk::NodePtr>(children()))
        if (auto box = std::dynamic_pointer_cast<SMCheckbox>(child)) box->setIsOn(false);
}

sk::NodePtr SMCheckboxGroup::makeCopy() const {
    auto copy = std::make_shared<SMCheckboxGroup>();
    copyNodePropertiesTo(*copy);
    return copy;
}
