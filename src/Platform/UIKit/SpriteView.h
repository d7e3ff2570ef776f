#pragma once
#include <memory>

#include "Platform/UIKit/View.h"

namespace sk {
class View;
}

namespace ui {

// The 2D view as a view of the application: it covers the window, shows the scene of its
// sk::View and lets touches that land on it (not on a subview) go to that scene.
class SpriteView : public View {
public:
    SpriteView(sk::View& view, sk::Rect frame);
    ~SpriteView() override;

    sk::View& skView() const { return *view_; }
    // The application view that shows an sk::View, if any.
    static SpriteView* forView(const sk::View& view);

    std::string className() const override { return "SKView"; }

private:
    sk::View* view_;
};

} // namespace ui
