/*
 * Keeps a process-wide list of live SpriteViews, each added by its constructor and removed by its
 * destructor, so forView can find by linear search the first one showing a given sk::View.
 */
#include "Platform/UIKit/SpriteView.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {
std::vector<SpriteView*>& liveViews() {
    static std::vector<SpriteView*> views;
    return views;
}
} // namespace

SpriteView::SpriteView(sk::View& view, sk::Rect frame) : View(frame), view_(&view) { liveViews().push_back(this); }

SpriteView::~SpriteView() {
    auto& views = liveViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

SpriteView* SpriteView::forView(const sk::View& view) {
    for (SpriteView* v : liveViews())
        if (v->view_ == &view) return v;
    return nullptr;
}

} // namespace ui
