/*
 * Builds and drives the level chooser. create makes the background and back button, then the crop
 * window on the current game scene with the level buttons inside moveableNode, then hides the
 * chooser. The shared scroll view moves moveableNode, and show re-points the view at it each time.
 * Buttons are named by their level number, which buttonFor, show and levelButtonTapped read back.
 * focus_ and focusedLevel_ hold the keyboard focus, and focusLevel scrolls so the focused row
 * stays in the window.
 */
#include "Scene/ZMLevelNode.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMRunState.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/SpriteKit/Texture.h"
#include "Scene/GameViewController.h"
#include "Scene/JJLevelButton.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMPopupFocus.h"

namespace {

// The chosen level's hole uses the hover image so it stands out in the grid.
const char* holeTexture(int level) { return level == ZMRunState::shared().chosenLevel ? "JJ_hole_hover" : "JJ_hole"; }

// Levels are 1-based: levels 1 to 5 are row 0, 6 to 10 are row 1, and level 101 is row 20.
int rowOf(int level) { return (level - 1) / ZMLevelNode::columns; }
double rowY(int row) { return ZMLevelNode::firstY - ZMLevelNode::rowSpacing * row; }

} // namespace

std::shared_ptr<ZMLevelNode> ZMLevelNode::create() {
    auto node = std::make_shared<ZMLevelNode>();
    // setupScrollArea reads zPosition, so z 300 must be set before it runs; the crop node then
    // sits at 305.
    node->zPosition = 300;
    node->name = "LevelNode";
    node->setupBackground();
    node->setupScrollArea();
    node->hide();
    return node;
}

ZMLevelNode::~ZMLevelNode() {
    ZMLevelNode::teardown();
    fnd::consoleLog("deinit JJ Level Node");
}

double ZMLevelNode::contentOffsetFor(int chosenLevel) {
    // The row of the level times the row spacing, capped at lastTopRow. Level 12 is row 2, giving
    // 240; level 100 is row 19, capped to 16, giving 1920; levels below 1 give 0.
    return rowSpacing * std::min(std::max(chosenLevel - 1, 0) / columns, lastTopRow);
}

void ZMLevelNode::setupBackground() {
    auto bg = sk::SpriteNode::withImageNamed("ZM_KnifeShop_Bg");
    bg->zPosition = -10;
    addChild(bg);
    auto texture = sk::Texture::named("JJ_btn_back");
    auto back = SMButton::create(texture, sk::Color::clear(), texture ? texture->size() : sk::Size{112, 122});
    back->name = "backBtn";
    back->position = {-0.3 * size.width, 0.4 * size.height};
    back->zPosition = 25;
    // The back button is a child of this node, so its closure holds only a weak reference to avoid
    // a reference cycle.
    std::weak_ptr<sk::Node> weak = weak_from_this();
    back->setupButton(std::nullopt, [weak] {
        if (auto self = std::dynamic_pointer_cast<ZMLevelNode>(weak.lock())) self->hide();
    });
    addChild(back);
}

void ZMLevelNode::setupScrollArea() {
    auto scene = ZMGameScene::current();
    // Without a current game scene no crop node, focus or grid is made; hide, buttonFor and
    // focusLevel check for these.
    if (!scene) return;
    cropNode = std::make_shared<sk::CropNode>();
    cropNode->maskNode = sk::SpriteNode::withColor(sk::Color::white(), {576, cropHeight});
    cropNode->addChild(moveableNode);
    cropNode->zPosition = zPosition + 5;
    cropNode->position = moveableNode->position = {0, 0};
    // The crop node hangs on the scene and not on this node, so hide and show toggle it
    // separately.
    scene->addChild(cropNode);
    // focus_ must exist before buildLevelGrid, which registers each button with it.
    focus_ = std::make_unique<ZMPopupFocus>(*cropNode);
    if (auto controller = GameViewController::shared()) scrollView = controller->scrollView;
    buildLevelGrid();
    attachScrollView();
}

void ZMLevelNode::attachScrollView() {
    auto view = SMScrollView::sharedScrollView();
    if (!view) return;
    view->scrollDirection = ScrollDirection::vertical;
    if (scrollView) scrollView->setFrame(scrollView->size().width, scrollView->size().height, 0, 0);
    view->pagingEnabled = false;
    view->smDelegate.reset();
    // The content height covers every row: 120 × ceil(101 / 5) = 120 × 21 = 2520.
    SMScrollView::setContentSize(size.width, rowSpacing * ((levelCount + columns - 1) / columns));
    SMScrollView::setContentOffset(true, 0, contentOffsetFor(ZMRunState::shared().chosenLevel));
    view->moveableNode = moveableNode;
    view->scrollViewDidScroll(*view);
}

void ZMLevelNode::buildLevelGrid() {
    std::weak_ptr<sk::Node> weak = weak_from_this();
    for (int k = 0; k < levelCount; ++k) {
        const int n = k + 1;
        auto texture = sk::Texture::named(holeTexture(n));
        auto button = JJLevelButton::create(texture, sk::Color::clear(), texture ? texture->size() : sk::Size{100, 100});
        // Buttons are laid out row by row. For k = 7 that is column 2, row 1, at (-225 + 225, 265
        // - 120) = (0, 145).
        button->position = {firstX + (k % columns) * columnSpacing, firstY - rowSpacing * (k / columns)};
        button->zPosition = 1;
        button->name = std::to_string(n);
        auto label = sk::LabelNode::create();
        label->fontName = "Orbitron Bold";
        label->text = std::to_string(n);
        label->verticalAlignmentMode = sk::LabelVerticalAlignment::Center;
        label->horizontalAlignmentMode = sk::LabelHorizontalAlignment::Center;
        label->fontColor = sk::Color::yellow();
        label->zPosition = -0.1;
        label->name = "LevelLabel";
        label->userInteractionEnabled = false;
        button->addChild(label);
        auto lock = sk::SpriteNode::withImageNamed("JJ_lockedlevel");
        lock->zPosition = 0.2;
        lock->name = "LevelLock";
        button->addChild(lock);
        // The closure is owned by the button inside this node's grid, so both the node and the
        // button are captured weakly.
        std::weak_ptr<JJLevelButton> weakButton = button;
        button->setupButton(std::nullopt, [weak, weakButton] {
            auto self = std::dynamic_pointer_cast<ZMLevelNode>(weak.lock());
            auto tapped = weakButton.lock();
            if (self && tapped) self->levelButtonTapped(*tapped);
        });
        moveableNode->addChild(button);
        if (focus_) focus_->addButton(button);
    }
}

void ZMLevelNode::hide() {
    hidden = true;
    if (cropNode) cropNode->hidden = true;
    if (auto view = SMScrollView::sharedScrollView()) view->hidden = true;
}

void ZMLevelNode::show() {
    if (!moveableNode) return;
    // Textures are redone on each show because the chosen level, and so the hovered hole, may have
    // changed. A name that does not parse leaves level 0.
    for (const auto& child : moveableNode->children())
        if (auto button = sk::nodeCast<SMButton>(child)) {
            int level = 0;
            std::from_chars(button->name.data(), button->name.data() + button->name.size(), level);
            button->texture = button->textureNormal = sk::Texture::named(holeTexture(level));
        }
    hidden = false;
    if (cropNode) cropNode->hidden = false;
    attachScrollView();
    if (auto view = SMScrollView::sharedScrollView()) view->hidden = false;
    focusLevel(ZMRunState::shared().chosenLevel);
}

std::shared_ptr<SMButton> ZMLevelNode::buttonFor(int level) const {
    return moveableNode ? sk::nodeCast<SMButton>(moveableNode->childNodeWithName(std::to_string(level))) : nullptr;
}

double ZMLevelNode::scrollOffset() const {
    auto view = SMScrollView::sharedScrollView();
    // The view's offset is in points; dividing by pointsPerSceneUnit gives scene units. With no
    // view the offset is 0.
    return view ? view->contentOffset().y / SMScrollView::pointsPerSceneUnit() : 0;
}

std::pair<int, int> ZMLevelNode::visibleRows(double offset) const {
    auto button = buttonFor(1);
    const double half = button ? button->frame().height() / 2 : 0;
    // Row r lies in the window while |rowY(r) + offset| + half <= cropHeight / 2.
    const double slack = 1e-6;
    // Example with offset 0 and a 100-high button (half 50): first = ceil((265 + 50 - 325) / 120)
    // = 0 and last = floor((265 - 50 + 325) / 120) = 4, so rows 0 to 4 are shown. The slack keeps
    // rounding from dropping a row that lies exactly on the edge.
    const int first = int(std::ceil((firstY + offset + half - cropHeight / 2) / rowSpacing - slack));
    const int last = int(std::floor((firstY + offset - half + cropHeight / 2) / rowSpacing + slack));
    return {std::max(first, 0), std::min(last, rowOf(levelCount))};
}

std::pair<int, int> ZMLevelNode::visibleLevels() const {
    auto [first, last] = visibleRows(scrollOffset());
    // Rows 0 to 4 give levels 1 to 25; the last level is capped at 101.
    return {first * columns + 1, std::min((last + 1) * columns, levelCount)};
}

void ZMLevelNode::scrollTo(double offset) {
    auto view = SMScrollView::sharedScrollView();
    if (!view) return;
    const double s = SMScrollView::pointsPerSceneUnit();
    // Clamped to the range from 0 to the view's largest offset, converted to scene units.
    offset = std::clamp(offset, 0.0, std::max(view->maxContentOffset().y / s, 0.0));
    SMScrollView::setContentOffset(false, 0, offset);
    view->scrollViewDidScroll(*view);
}

void ZMLevelNode::focusLevel(int level) {
    focusedLevel_ = std::clamp(level, 1, levelCount);
    auto button = buttonFor(focusedLevel_);
    if (!focus_ || !button) return;
    focus_->moveTo(button);
    // The least scroll that brings the row wholly into the window.
    const double offset = scrollOffset();
    const double half = button->frame().height() / 2, y = rowY(rowOf(focusedLevel_));
    // The row's on-screen y is y + offset, and it must stay within ±(325 - half). Level 36 (row 7,
    // y -575) at offset 0 with half 50 needs an offset in [300, 850], so the grid scrolls to 300.
    // A row that is already in the window keeps the offset unchanged.
    const double wanted = std::clamp(offset, -cropHeight / 2 + half - y, cropHeight / 2 - half - y);
    if (wanted != offset) scrollTo(wanted);
    focus_->updateRing();
}

void ZMLevelNode::handleCommand(input::Command command) {
    using input::Command;
    const int level = focusedLevel_, rowsPerWindow = int(cropHeight / rowSpacing);
    // The level `rows` rows away in the same column, stopping at the grid's first or last row.
    auto rowsAway = [&](int rows) {
        // rowsPerWindow is int(650 / 120) = 5. From level 98, one row down gives 103, which is
        // pulled back to 98. From level 3, one row up gives -2, which is pushed up to 3. Page Down
        // from 90 gives 115, then 110 and 105, ending at 100.
        int to = level + rows * columns;
        while (to > levelCount) to -= columns;
        while (to < 1) to += columns;
        return to;
    };
    // After a click the ring is out of sight: a key first brings it back on the focused level,
    // and Enter presses only a level the ring showed.
    const bool inSight = focus_ && focus_->movedSincePointerUse();
    // When the ring is out of sight the current level is refocused first, and the command is still
    // applied after that.
    if (!inSight) focusLevel(level);
    switch (command) {
        case Command::Next:
        case Command::Right: focusLevel(level + 1); break;
        case Command::Previous:
        case Command::Left: focusLevel(level - 1); break;
        case Command::Down: focusLevel(rowsAway(1)); break;
        case Command::Up: focusLevel(rowsAway(-1)); break;
        case Command::PageDown: focusLevel(rowsAway(rowsPerWindow)); break;
        case Command::PageUp: focusLevel(rowsAway(-rowsPerWindow)); break;
        case Command::PageNext:
        case Command::PagePrevious: {
            scrollTo(scrollOffset() + (command == Command::PageNext ? rowSpacing : -rowSpacing));
            // The focus follows into the window, in its column.
            auto [first, last] = visibleRows(scrollOffset());
            // Shifts the focus by the rows needed to bring its old row into the scrolled window.
            // If row 3 was focused and rows 4 to 8 are now visible, it moves one row down in its
            // column.
            focusLevel(rowsAway(std::clamp(rowOf(level), first, last) - rowOf(level)));
            break;
        }
        case Command::Press:
            if (inSight) ZMPopupFocus::press(buttonFor(level));
            break;
        case Command::Throw:
        case Command::Back:
        case Command::Pause: break;
    }
}

void ZMLevelNode::levelButtonTapped(JJLevelButton& button) {
    if (button.name.empty()) return;
    auto scene = ZMGameScene::current();
    if (!scene) return;
    int level = 0;
    const auto [end, error] = std::from_chars(button.name.data(), button.name.data() + button.name.size(), level);
    // Names that are not a positive number are ignored.
    if (error != std::errc() || level < 1) return;
    ZMRunState::shared().playAsEditor = false;
    scene->createGameNode();
    ZMRunState::shared().chosenLevel = level;
    auto node = scene->gameNode;
    if (!node) return;
    node->currentLevel = level;
    node->updateLevelLabel();
    hide();
    node->setupLevel(level);
}

// Empties and detaches the grid and drops the scroll view and focus references; the destructor
// calls this class's version by its qualified name.
void ZMLevelNode::teardown() {
    if (moveableNode) {
        moveableNode->removeAllChildren();
        moveableNode->removeFromParent();
        moveableNode.reset();
    }
    scrollView.reset();
    focus_.reset();
    removeAllActions();
    removeAllChildren();
}
