/*
 * Runs a navigation stack of view controllers with a bar of buttons and keyboard focus. The root
 * view holds a content view with a bar across its top. showTop swaps the content to the top
 * controller's view and rebuilds the bar, adding a back button when more than one controller is
 * stacked. Push and pop wrap that swap in appearance calls when the stack is on screen, and both
 * clear focus. Focus moves through the bar buttons, then the top view's focusable controls and
 * selectable cells, and wraps at the ends; the focused view receives activation, arrow adjustment
 * and typed text.
 */
#include "Platform/UIKit/NavigationController.h"

#include <algorithm>

#include "Platform/UIKit/PickerView.h"
#include "Platform/UIKit/TableView.h"
#include "Platform/UIKit/TextField.h"
#include "Platform/UIKit/TextMetrics.h"

namespace ui {

namespace {

const sk::Color kBackground = sk::Color::rgb255(243, 233, 216);
constexpr double kBarSide = 8, kBarButtonGap = 4, kBarButtonHeight = 40, kSystemButtonWidth = 44;
constexpr double kBarFontSize = 17;
constexpr int kLeftTag = 1;  // a bar button on the left side

// The stack's root view: a tap outside the controls ends keyboard focus.
class NavigationView : public View {
public:
    using View::View;
    std::weak_ptr<NavigationController> owner;
    std::shared_ptr<View> hitTest(sk::Point p) override {
        auto hit = View::hitTest(p);
        // Any hit that is not a control, such as a cell or the background, clears focus; a miss,
        // with a null hit, leaves focus as it is.
        if (auto nav = owner.lock(); nav && hit && !dynamic_cast<Control*>(hit.get())) nav->focusView(nullptr);
        return hit;
    }
    std::string className() const override { return "UILayoutContainerView"; }
};

double buttonWidth(const BarButton& b) {
    // An untitled system item gets the fixed 44-point width. Other buttons fit their title plus
    // padding, 34 for back buttons and 22 otherwise, and are never narrower than 44; a 60-point
    // title gives 82, or 94 as a back button.
    if (b.item && b.item->systemItem != BarButtonSystemItem::None && b.title.empty()) return kSystemButtonWidth;
    const double text = measureText(Label::kDefaultFont, kBarFontSize, b.title, 0).width;
    return std::max(kSystemButtonWidth, text + (b.isBackButton ? 34 : 22));
}

void collectFocusable(const ViewPtr& view, std::vector<ViewPtr>& out) {
    if (view->hidden) return;
    if (auto cell = std::dynamic_pointer_cast<TableViewCell>(view)) {
        // A cell counts only when it is selectable, and its subviews are still searched.
        if (cell->selectionStyle != CellSelectionStyle::None) out.push_back(cell);
    } else if (auto control = std::dynamic_pointer_cast<Control>(view)) {
        if (control->canTakeFocus()) out.push_back(control);
        // A control's subviews are not searched, because the control itself is the focus target.
        return;
    }
    // Table rows in their order on screen, whatever their order among the subviews.
    auto subviews = view->subviews();
    if (std::dynamic_pointer_cast<TableView>(view))
        std::stable_sort(subviews.begin(), subviews.end(),
                         [](const ViewPtr& a, const ViewPtr& b) { return a->frame().minY() < b->frame().minY(); });
    for (const auto& sub : subviews) collectFocusable(sub, out);
}

} // namespace

// --- BarButtonItem, NavigationBar ------------------------------------------------------------

std::shared_ptr<BarButtonItem> BarButtonItem::make(std::string identifier, BarButtonSystemItem item, std::string title,
                                                   std::function<void()> action) {
    auto b = std::make_shared<BarButtonItem>();
    b->identifier = std::move(identifier);
    b->systemItem = item;
    b->title = std::move(title);
    b->action = std::move(action);
    return b;
}

std::vector<std::shared_ptr<BarButton>> NavigationBar::buttons() const {
    std::vector<std::shared_ptr<BarButton>> out;
    for (const auto& sub : subviews())
        if (auto b = std::dynamic_pointer_cast<BarButton>(sub)) out.push_back(b);
    return out;
}

void NavigationBar::layoutSubviews() {
    const sk::Rect b = bounds();
    // Left-side buttons fill from the left edge in the order they were added. The others fill from
    // the right edge in reverse order, so the last one added sits rightmost.
    double left = kBarSide, right = b.width() - kBarSide;
    const double y = (b.height() - kBarButtonHeight) / 2;
    auto all = buttons();
    for (const auto& button : all) {
        const double w = buttonWidth(*button);
        if (button->isBackButton || button->tag == kLeftTag) {
            button->setFrame({left, y, w, kBarButtonHeight});
            left += w + kBarButtonGap;
        }
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const auto& button = *it;
        if (button->isBackButton || button->tag == kLeftTag) continue;
        const double w = buttonWidth(*button);
        right -= w;
        button->setFrame({right, y, w, kBarButtonHeight});
        right -= kBarButtonGap;
    }
}

// --- NavigationController --------------------------------------------------------------------

namespace {
// Every navigation stack alive, to find the one a controller below the top belongs to.
std::vector<NavigationController*>& liveStacks() {
    // Holds raw pointers. Each stack adds itself when it is constructed and removes itself in its
    // destructor, so the list holds only live stacks.
    static std::vector<NavigationController*> stacks;
    return stacks;
}
} // namespace

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    if (root) stack_.push_back(std::move(root));
    liveStacks().push_back(this);
}

NavigationController::~NavigationController() {
    auto& stacks = liveStacks();
    stacks.erase(std::remove(stacks.begin(), stacks.end(), this), stacks.end());
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

void NavigationController::loadView() {
    auto root = std::make_shared<NavigationView>();
    // The root view holds its controller only weakly, so it does not keep the controller alive.
    root->owner = std::static_pointer_cast<NavigationController>(shared_from_this());
    root->backgroundColor = kBackground;
    bar_ = std::make_shared<NavigationBar>();
    content_ = View::create();
    root->addSubview(content_);
    root->addSubview(bar_);
    setView(root);
    // Shows the root controller now that the content view exists; pushes made before this only
    // changed the stack.
    showTop();
}

void NavigationController::placeView(sk::Rect space) {
    view()->setFrame(space);
    layoutContent();
}

void NavigationController::layoutContent() {
    // Before loadView neither view exists, so there is nothing to place.
    if (!bar_ || !content_) return;
    const sk::Rect b = view()->bounds();
    bar_->setFrame({0, 0, b.width(), NavigationBar::kHeight});
    // The content height is clamped at zero when the view is shorter than the bar.
    content_->setFrame({0, NavigationBar::kHeight, b.width(), std::max(0.0, b.height() - NavigationBar::kHeight)});
    if (auto top = topViewController()) top->layoutIn(content_->bounds());
}

void NavigationController::showTop() {
    if (!content_) return;
    // Walks a copy, because removing a subview changes the list being walked.
    for (const auto& sub : std::vector<ViewPtr>(content_->subviews())) sub->removeFromSuperview();
    if (auto top = topViewController()) content_->addSubview(top->view());
    layoutContent();
    updateNavigationBar();
}

void NavigationController::updateNavigationBar() {
    if (!bar_) return;
    for (const auto& b : bar_->buttons()) b->removeFromSuperview();
    auto top = topViewController();
    if (!top) {
        bar_->title.clear();
        return;
    }
    auto* owner = dynamic_cast<NavigationItemOwner*>(top.get());
    // A controller without a navigation item gets an empty one, so the bar falls back to the
    // controller's title and shows no custom buttons.
    const NavigationItem item = owner ? owner->navigationItem : NavigationItem{};
    bar_->title = item.title.empty() ? top->title : item.title;
    auto add = [this](const BarButtonItemPtr& barItem, bool left) {
        auto button = std::make_shared<BarButton>();
        button->item = barItem;
        button->identifier = barItem->identifier;
        button->title = barItem->title;
        button->enabled = barItem->enabled;
        button->style = ButtonStyle::Plain;
        button->tag = left ? kLeftTag : 0;
        // The action holds the item weakly and reads its enabled flag and action at tap time.
        // Later changes to the item therefore apply, and a released item does nothing.
        std::weak_ptr<BarButtonItem> weakItem = barItem;
        button->action = [weakItem] {
            auto i = weakItem.lock();
            if (i && i->enabled && i->action) {
                auto run = i->action;
                run();
            }
        };
        bar_->addSubview(button);
    };
    // A left item takes the place of the back button.
    if (item.leftBarButtonItem) {
        add(item.leftBarButtonItem, true);
    } else if (stack_.size() > 1) {
        auto back = std::make_shared<BarButton>();
        back->isBackButton = true;
        back->identifier = "back";
        const auto& previous = stack_[stack_.size() - 2];
        auto* previousOwner = dynamic_cast<NavigationItemOwner*>(previous.get());
        std::string title = previousOwner && !previousOwner->navigationItem.title.empty()
                                ? previousOwner->navigationItem.title
                                : previous->title;
        // The back button shows the previous controller's title, or "Back" when that title is
        // empty or longer than 14 characters.
        back->title = title.empty() || title.size() > 14 ? "Back" : title;
        back->style = ButtonStyle::Plain;
        // Weak, so the bar's own button does not keep the stack alive.
        std::weak_ptr<NavigationController> weakSelf =
            std::static_pointer_cast<NavigationController>(shared_from_this());
        back->action = [weakSelf] {
            if (auto nav = weakSelf.lock()) nav->popViewController(true);
        };
        bar_->addSubview(back);
    }
    for (const auto& right : item.rightBarButtonItems)
        if (right) add(right, false);
    bar_->layoutSubviews();
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
    // A null controller, or one already on the stack, is ignored, so a controller never appears
    // twice.
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    // Keeps the stack alive through appearance callbacks that may release it.
    auto self = shared_from_this();
    auto old = topViewController();
    // Appearance calls go out only when the stack's view is loaded, in a window and visible.
    const bool shown = isViewLoaded() && view()->window() && isVisible();
    controller->view();  // loaded before it appears
    if (shown) {
        if (old) old->beginAppearance(false, animated);
        controller->beginAppearance(true, animated);
    }
    stack_.push_back(controller);
    focusView(nullptr);
    showTop();
    if (shown) {
        if (old) old->endAppearance(animated);
        controller->endAppearance(animated);
    }
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    // The root is never popped: returns null when the stack holds one controller or none.
    if (stack_.size() <= 1) return nullptr;
    auto self = shared_from_this();
    auto popped = stack_.back();
    auto below = stack_[stack_.size() - 2];
    const bool shown = isViewLoaded() && view()->window() && isVisible();
    if (shown) {
        popped->beginAppearance(false, animated);
        below->beginAppearance(true, animated);
    }
    stack_.pop_back();
    focusView(nullptr);
    showTop();
    if (shown) {
        popped->endAppearance(animated);
        below->endAppearance(animated);
    }
    return popped;
}

// Each pop runs its own appearance calls, so every controller in between is shown and hidden in
// turn.
void NavigationController::popToRootViewController(bool animated) {
    while (stack_.size() > 1) popViewController(animated);
}

void NavigationController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // The bar is rebuilt before the top controller is told it will appear.
    updateNavigationBar();
    if (auto top = topViewController()) top->beginAppearance(true, animated);
}

void NavigationController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    if (auto top = topViewController()) top->endAppearance(animated);
}

void NavigationController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    focusView(nullptr);
    if (auto top = topViewController()) top->beginAppearance(false, animated);
}

void NavigationController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    if (auto top = topViewController()) top->endAppearance(animated);
}

bool NavigationController::goBack() {
    if (stack_.size() > 1) {
        popViewController(true);
        return true;
    }
    // At the root, Back falls through to the action of an enabled left bar item, if there is one;
    // false means nothing handled it.
    auto* owner = dynamic_cast<NavigationItemOwner*>(topViewController().get());
    if (owner && owner->navigationItem.leftBarButtonItem) {
        auto item = owner->navigationItem.leftBarButtonItem;
        if (item->enabled && item->action) {
            auto self = shared_from_this();
            // Calls a copy, so the running function survives if it replaces the item's action.
            auto run = item->action;
            run();
            return true;
        }
    }
    return false;
}

std::vector<ViewPtr> NavigationController::focusableViews() {
    std::vector<ViewPtr> out;
    // Without a loaded view there is no bar to read, so the list is empty.
    if (!isViewLoaded()) return out;
    for (const auto& b : bar_->buttons())
        if (b->canTakeFocus()) out.push_back(b);
    if (auto top = topViewController(); top && top->isViewLoaded()) collectFocusable(top->view(), out);
    return out;
}

void NavigationController::setFocusMarks(const ViewPtr& focused) {
    auto mark = [](const ViewPtr& view, bool on) {
        if (auto control = std::dynamic_pointer_cast<Control>(view)) control->focused = on;
        if (auto cell = std::dynamic_pointer_cast<TableViewCell>(view)) cell->focused = on;
    };
    if (auto old = focus_.lock()) mark(old, false);
    if (focused) mark(focused, true);
}

ViewPtr NavigationController::focusedView() const {
    auto view = focus_.lock();
    // A remembered cell whose focused flag is off counts as no focus.
    if (auto cell = std::dynamic_pointer_cast<TableViewCell>(view); cell && !cell->focused) return nullptr;
    return view;
}

void NavigationController::focusView(const ViewPtr& view) {
    // Focusing the view that already has focus does nothing, so no row is scrolled.
    if (focus_.lock() == view) return;
    setFocusMarks(view);
    focus_ = view;
    if (!view) return;
    // Scroll the row that holds the view into sight.
    for (View* v = view.get(); v; v = v->superview())
        if (auto* cell = dynamic_cast<TableViewCell*>(v)) {
            // Only the row of the nearest enclosing cell is scrolled.
            if (auto* table = cell->tableView()) table->scrollToRow(cell->indexPath());
            break;
        }
}

void NavigationController::moveFocus(int step) {
    auto current = focusedView();
    // Before the targets are listed, a neighbouring row in the step's direction that has no cell
    // yet is scrolled to, so that its cell exists and can be focused.
    if (auto cell = std::dynamic_pointer_cast<TableViewCell>(current); cell && step != 0)
        if (auto* table = cell->tableView())
            if (auto beside = table->indexPathBeside(cell->indexPath(), step > 0 ? 1 : -1);
                beside && !table->cellForRowAtIndexPath(*beside))
                table->scrollToRow(*beside);
    auto views = focusableViews();
    if (views.empty() || step == 0) return;
    auto it = std::find(views.begin(), views.end(), current);
    const int n = int(views.size());
    int index;
    // With nothing focused, a forward step starts at the first view and a backward step at the
    // last.
    if (it == views.end()) index = step > 0 ? 0 : n - 1;
    else index = ((int(it - views.begin()) + step) % n + n) % n;
    focusView(views[size_t(index)]);
}

void NavigationController::activateFocus() {
    auto focused = focusedView();
    if (!focused) return;
    // Keeps the stack alive while the control's action runs.
    auto self = shared_from_this();
    // Activating a text field moves focus to the next view instead of acting on the field.
    if (std::dynamic_pointer_cast<TextField>(focused)) {
        moveFocus(1);
    } else if (auto control = std::dynamic_pointer_cast<Control>(focused)) {
        control->activate();
    } else if (auto cell = std::dynamic_pointer_cast<TableViewCell>(focused)) {
        if (auto* table = cell->tableView()) table->selectRow(cell->indexPath());
    }
}

bool NavigationController::adjustFocus(int step) {
    auto control = std::dynamic_pointer_cast<Control>(focusedView());
    return control && control->adjust(step);
}

bool NavigationController::typeText(const std::string& text) {
    auto field = std::dynamic_pointer_cast<TextField>(focusedView());
    if (!field) return false;
    field->insertText(text);
    return true;
}

bool NavigationController::deleteBackward() {
    auto field = std::dynamic_pointer_cast<TextField>(focusedView());
    if (!field) return false;
    field->deleteBackward();
    return true;
}

std::shared_ptr<NavigationController> navigationControllerOf(const ViewController& controller) {
    // Finds the stack that holds the controller anywhere in its list, not only on top; a stack not
    // owned by a shared_ptr is skipped.
    for (NavigationController* nav : liveStacks())
        for (const auto& c : nav->viewControllers())
            if (c.get() == &controller) {
                auto shared = nav->weak_from_this().lock();
                if (shared) return std::static_pointer_cast<NavigationController>(shared);
            }
    return nullptr;
}

} // namespace ui
