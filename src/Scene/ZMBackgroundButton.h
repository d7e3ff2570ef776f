#pragma once
#include <string>

#include "SMSDK/SMButton.h"

// A button without a pressed look or a press sound: a popup's full-screen background. It runs
// its action when a touch ends, or is cancelled, inside it.
class ZMBackgroundButton : public SMButton {
public:
    void highlight() override {}
    void unhighlight() override {}
    std::string className() const override { return "ZMBackgroundButton"; }

protected:
    sk::NodePtr makeCopy() const override { return copyAs<ZMBackgroundButton>(); }
};
