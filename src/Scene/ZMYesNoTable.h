#pragma once
#include <functional>

#include "Scene/ZMPopupNode.h"

// The home scene's resume prompt ("YesNoNode"): "the level N ?" with a yes and a no button whose
// actions the caller gives. Its "bg" and base node swallow every touch; the base node pops in.
// It never hides itself: it stays until its scene is replaced. Keys: yes first, then no.
class ZMYesNoTable : public ZMPopupNode {
public:
    ZMButtonPtr yesBtn;
    ZMButtonPtr noBtn;
    sk::NodePtr levelLb;  // the question (a plain or bitmap-font label)

    // The question for `level`; each show replaces the buttons' earlier actions.
    virtual void show(int level, std::function<void()> yes, std::function<void()> no);

    static std::string question(int level) { return "the level " + std::to_string(level) + " ?"; }

    std::string className() const override { return "ZMYesNoTable"; }

protected:
    void setup() override;
};
