/*
 * Keeps the keyboard focus of one popup. Buttons are held weakly and, on each query, filtered to
 * those that take touches, are shown, lie under the popup and on the visible part of the scene,
 * then sorted into reading order by their frames in the popup's coordinates. focused() picks from
 * that order: the button moved to since the last pointer use, else the first default shown, else
 * the first in order, passing over spending buttons while the scene guards spending. handle()
 * turns a command into a synthetic tap or a one-step focus move and then calls updateRing(). The
 * ring runs a repeating action that calls updateRing() itself, so it follows the button while it
 * moves.
 */
#include "Scene/ZMPopupFocus.h"

#include <algorithm>
#include <cmath>

#include "Platform/Desktop/FocusOrder.h"
#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/Scene.h"
#include "Platform/SpriteKit/ShapeNode.h"
#include "SMSDK/SMToggle.h"
#include "Scene/ZMPScene.h"

namespace {

const sk::Color kRingInk = sk::Color::rgb255(255, 196, 28);
// The glow stroke is drawn first and wider, so the thin solid ring sits on top of it.
constexpr double kRingWidth = 7;
constexpr double kGlowWidth = 16;
// One full pulse: fading to 0.55 alpha takes half of it, and coming back to 1 takes the other
// half.
constexpr double kPulseSeconds = 0.9;

// A rounded rectangle centred on the origin.
sk::Path roundedRect(sk::Size size, double radius) {
    const double w = size.width / 2, h = size.height / 2;
    // The radius is clamped to half the smaller side: a 40×20 size with radius 12 uses 10, so the
    // short sides become semicircles.
    radius = std::min({radius, w, h});
    sk::Path path;
    // One quarter arc per corner (top-right, top-left, bottom-left, bottom-right), with the angles
    // rising by π/2 each time.
    path.addArc({w - radius, h - radius}, radius, 0, M_PI / 2, true);
    path.addArc({-w + radius, h - radius}, radius, M_PI / 2, M_PI, true);
    path.addArc({-w + radius, -h + radius}, radius, M_PI, 1.5 * M_PI, true);
    path.addArc({w - radius, -h + radius}, radius, 1.5 * M_PI, 2 * M_PI, true);
    path.close();
    return path;
}

// The button's accumulated frame in the popup's coordinates.
sk::Rect frameIn(const SMButton& button, const sk::Node& owner) {
    auto parent = button.parent();
    // The accumulated frame is in the parent's coordinates, so its corners are converted from the
    // parent rather than from the button.
    sk::Rect f = button.calculateAccumulatedFrame();
    // A button without a parent, or with a null frame, has no frame in the popup.
    if (!parent || f.isNull) return sk::Rect::null();
    // The bounds start inverted so that the first converted corner sets all four.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (sk::Point c : {sk::Point{f.minX(), f.minY()}, sk::Point{f.maxX(), f.minY()}, sk::Point{f.minX(), f.maxY()},
                        sk::Point{f.maxX(), f.maxY()}}) {
        sk::Point p = parent->convertPointToNode(c, owner);
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    // This is the bounding box of the four converted corners, so a rotated or scaled ancestor
    // yields the enclosing axis-aligned rectangle.
    return {minX, minY, maxX - minX, maxY - minY};
}

// Whether some of the button lies on the part of its scene the screen shows.
bool isOnScreen(const SMButton& button) {
    const sk::Scene* scene = button.scene();
    if (!scene) return false;
    // The frame is measured in scene coordinates to match visibleRect.
    const sk::Rect frame = frameIn(button, *scene);
    if (frame.isNull) return false;
    const sk::Rect shown = frame.intersect(scene->visibleRect());
    // A zero-area overlap, such as a shared edge, counts as off screen.
    return !shown.isNull && !shown.isEmpty();
}

// Shown on the screen, taking touches, inside the popup.
bool canFocus(const SMButton& button, const sk::Node& owner) {
    // The cheap flags are checked first; the frame conversion in isOnScreen runs only for buttons
    // that pass them and lie under owner.
    if (!button.userInteractionEnabled || button.isHiddenInTree() || button.effectiveAlpha() <= 0) return false;
    return button.inParentHierarchy(owner) && isOnScreen(button);
}

// Next, Down and Right step forward; Previous, Up and Left step back.
bool isForward(input::Command command) {
    return command == input::Command::Next || command == input::Command::Down || command == input::Command::Right;
}

} // namespace

// The ring's repeating custom action captures this, so its actions are stopped and the ring is
// taken out of the tree before the focus object goes.
ZMPopupFocus::~ZMPopupFocus() {
    if (!ring_) return;
    ring_->removeAllActions();
    ring_->removeFromParent();
}

void ZMPopupFocus::addButton(const std::shared_ptr<SMButton>& button) {
    if (!button) return;
    // Duplicates are ignored by identity; expired entries stay in the list and are skipped later
    // by order().
    for (const auto& weak : buttons_)
        if (weak.lock() == button) return;
    buttons_.push_back(button);
    // Only the first button added becomes the default, and only if no default was set before it.
    if (defaults_.empty()) defaults_ = {button};
}

void ZMPopupFocus::addSpendingButton(const std::shared_ptr<SMButton>& button) {
    if (!button) return;
    // The button goes through addButton first, so it can also take the focus and may become the
    // default; spending_ only marks it for isGuarded.
    addButton(button);
    spending_.push_back(button);
}

bool ZMPopupFocus::guardsSpending() const {
    // A scene that is not a ZMPScene, or no scene at all, means nothing is guarded.
    auto* owner = dynamic_cast<const ZMPScene*>(owner_.scene());
    return owner && owner->holdsRunPopups();
}

bool ZMPopupFocus::isGuarded(const std::shared_ptr<SMButton>& button, bool guarded) const {
    if (!guarded || !button) return false;
    return std::any_of(spending_.begin(), spending_.end(), [&](const auto& weak) { return weak.lock() == button; });
}

void ZMPopupFocus::moveTo(const std::shared_ptr<SMButton>& button) {
    moved_ = button;
    // The pointer-use count is stored; any later mouse use changes pointerUses() and so voids the
    // move in movedSincePointerUse.
    movedAtPointerUses_ = input::InputMap::shared().pointerUses();
}

std::vector<std::shared_ptr<SMButton>> ZMPopupFocus::order() const {
    std::vector<std::shared_ptr<SMButton>> live;
    std::vector<sk::Rect> frames;
    for (const auto& weak : buttons_) {
        auto button = weak.lock();
        // Skips expired buttons, buttons that cannot take the focus, buttons the popup's filter
        // rejects and buttons with no frame in the popup.
        if (!button || !canFocus(*button, owner_) || (filter && !filter(*button))) continue;
        sk::Rect frame = frameIn(*button, owner_);
        if (frame.isNull) continue;
        live.push_back(button);
        frames.push_back(frame);
    }
    std::vector<std::shared_ptr<SMButton>> sorted;
    // readingOrder returns indices into frames, which line up with live because both were pushed
    // together.
    for (size_t i : input::readingOrder(frames)) sorted.push_back(live[i]);
    return sorted;
}

bool ZMPopupFocus::movedSincePointerUse() const {
    return !moved_.expired() && movedAtPointerUses_ == input::InputMap::shared().pointerUses();
}

std::shared_ptr<SMButton> ZMPopupFocus::focused() const {
    const auto buttons = order();
    if (buttons.empty()) return nullptr;
    auto shown = [&](const std::shared_ptr<SMButton>& button) {
        // A button counts only when it is in the current order, so a default that is hidden, off
        // screen or filtered out is passed over.
        return button && std::find(buttons.begin(), buttons.end(), button) != buttons.end();
    };
    // A moved-to button wins even when it spends: moving onto it is what lifts the guard.
    if (movedSincePointerUse())
        if (auto moved = moved_.lock(); shown(moved)) return moved;
    const bool guarded = guardsSpending();
    for (const auto& weak : defaults_)
        if (auto candidate = weak.lock(); shown(candidate) && !isGuarded(candidate, guarded)) return candidate;
    // If every shown button is guarded, the loop finds none and the result is null.
    for (const auto& button : buttons)
        if (!isGuarded(button, guarded)) return button;
    return nullptr;
}

void ZMPopupFocus::reset() {
    // Forgetting the move sends the focus back to the defaults, and clearing leaving_ lets
    // updateRing show the ring again.
    moved_.reset();
    leaving_ = false;
    hideRing();
}

void ZMPopupFocus::leave() {
    // leaving_ keeps updateRing from showing the ring again until reset.
    leaving_ = true;
    hideRing();
}

void ZMPopupFocus::press(const std::shared_ptr<SMButton>& button) {
    auto parent = button ? button->parent() : nullptr;
    sk::Scene* scene = button ? button->scene() : nullptr;
    if (!parent || !scene) return;
    // The touch point is the button's position converted into its scene's coordinates.
    const sk::Point at = parent->convertPointToNode(button->position, *scene);
    const sk::Touches touches{sk::Touch{1, at, at, 0}};
    // The same touch is used for began and ended, so the button sees a tap that never left it.
    button->touchesBegan(touches);
    button->touchesEnded(touches);
}

void ZMPopupFocus::handle(input::Command command) {
    switch (command) {
        // With no focused button, press receives null and returns at once.
        case input::Command::Press: press(focused()); break;
        case input::Command::Back:
            // The back button is pressed only when it can take the focus now; otherwise the
            // popup's back action runs, if one is set.
            if (auto back = back_.lock(); back && canFocus(*back, owner_)) press(back);
            else if (backAction_) backAction_();
            break;
        case input::Command::Next:
        case input::Command::Previous:
        case input::Command::Down:
        case input::Command::Up:
        case input::Command::Right:
        case input::Command::Left: {
            const auto buttons = order();
            // Only spending buttons shown (the others still coming in): the focus waits.
            const bool guarded = guardsSpending();
            if (std::none_of(buttons.begin(), buttons.end(), [&](const auto& b) { return !isGuarded(b, guarded); }))
                break;
            // When focused() is null, find yields end, and the current index passed to stepFocus
            // equals buttons.size().
            auto current = std::find(buttons.begin(), buttons.end(), focused());
            size_t index = input::stepFocus(size_t(current - buttons.begin()), buttons.size(),
                                            isForward(command) ? 1 : -1);
            // The step can land on a spending button; this is how the guard is lifted for that
            // button.
            moveTo(buttons[index]);
            break;
        }
        case input::Command::Throw:
        case input::Command::Pause:
        case input::Command::PageNext:
        case input::Command::PagePrevious:
        case input::Command::PageDown:
        case input::Command::PageUp: break;
    }
    // Every command, even one that is ignored, refreshes the ring, so a tap that changes what is
    // shown is followed.
    updateRing();
}

void ZMPopupFocus::updateRing() {
    // The ring shows only while the input map reports visible focus and the popup is not leaving.
    const bool visible = input::InputMap::shared().focusVisible() && !leaving_;
    if (auto button = visible ? focused() : nullptr) {
        showRingOn(button);
        return;
    }
    // Nothing to focus yet (a button still coming in): the ring waits, hidden, to come on it.
    if (visible && !ring_) owner_.addChild(makeRing());
    hideRing();
}

const std::shared_ptr<sk::Node>& ZMPopupFocus::makeRing() {
    if (ring_) return ring_;
    ring_ = std::make_shared<sk::Node>();
    ring_->name = ringName;
    ring_->hidden = true;
    // The glow is added first, and among siblings of equal z, tree order is draw order.
    for (double width : {kGlowWidth, kRingWidth}) {
        auto stroke = sk::ShapeNode::create();
        // Widths tell the strokes apart: full alpha for the ring, 0.35 for the glow.
        stroke->strokeColor = kRingInk.withAlpha(width == kRingWidth ? 1.0f : 0.35f);
        stroke->lineWidth = width;
        ring_->addChild(stroke);
    }
    ring_->runAction(sk::Action::repeatForever(sk::Action::sequence(
        {sk::Action::fadeAlphaTo(0.55, kPulseSeconds / 2), sk::Action::fadeAlphaTo(1, kPulseSeconds / 2)})));
    // Keeps up with the button while it moves, grows or comes and goes.
    ring_->runAction(sk::Action::repeatForever(sk::Action::customAction(1, [this](sk::Node&, double) { updateRing(); })));
    return ring_;
}

void ZMPopupFocus::showRingOn(const std::shared_ptr<SMButton>& button) {
    auto parent = button->parent();
    if (!parent) return;
    makeRing();
    // The ring is reparented under the button's parent, so its position and z are in the button's
    // space.
    if (ring_->parent() != parent) {
        ring_->removeFromParent();
        parent->addChild(ring_);
    }
    // Behind the button, in front of what lies behind it.
    ring_->zPosition = button->zPosition - 0.01;
    ring_->position = button->position;
    ring_->hidden = false;
    // A toggle's strip slides beyond its track, out of sight: the ring takes the track.
    sk::Rect frame = sk::nodeCast<SMToggle>(button) ? button->frame() : button->calculateAccumulatedFrame();
    // ringMargin 9 on each side: an 80×40 frame gives a 98×58 ring, drawn with a corner radius of
    // 0.3 × 58 = 17.4.
    sk::Size size{frame.width() + 2 * ringMargin, frame.height() + 2 * ringMargin};
    // The paths are rebuilt only when a side changes by more than half a point, so the per-frame
    // update does not redraw them every frame.
    if (std::abs(size.width - ringSize_.width) > 0.5 || std::abs(size.height - ringSize_.height) > 0.5) {
        ringSize_ = size;
        for (const auto& child : ring_->children())
            if (auto stroke = sk::nodeCast<sk::ShapeNode>(child)) stroke->setPath(roundedRect(size, size.height * 0.3));
    }
    // The frame may not be centred on the position (anchor points).
    for (const auto& child : ring_->children())
        child->position = {frame.midX() - button->position.x, frame.midY() - button->position.y};
}

void ZMPopupFocus::hideRing() {
    // The ring stays in the tree, so its repeating actions keep running while it is hidden.
    if (ring_) ring_->hidden = true;
}
