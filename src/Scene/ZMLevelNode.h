#pragma once
#include <memory>
#include <utility>

#include "Platform/Desktop/InputMap.h"
#include "Platform/SpriteKit/CropNode.h"
#include "Platform/SpriteKit/Node.h"
#include "SMSDK/SMScrollView.h"

class JJLevelButton;
class SMButton;
class ZMPopupFocus;

// The level chooser over the game scene: a vertically scrolling grid of 101 numbered level
// buttons (5 a row, 120 apart) seen through a crop window 650 high; a tap starts a fresh game
// at that level. Made in code only, once per game scene, hidden at once; the key L shows it.
// Its crop node hangs on the scene itself (z 305), and the shared scroll view moves the grid.
//
// Keys while it shows: the arrows move a focus over the level buttons (Up and Down a row, Tab
// and Shift+Tab one on or back), Page Down and Page Up a window's rows, and the focused button
// is scrolled into the window; the wheel scrolls a row and the focus follows into the window;
// Enter starts the focused level. The focus starts on the chosen level.
class ZMLevelNode : public sk::Node {
public:
    static constexpr int levelCount = 101;
    static constexpr int columns = 5;
    static constexpr double columnSpacing = 112.5;
    static constexpr double rowSpacing = 120;
    static constexpr double firstX = -225;
    static constexpr double firstY = 265;
    static constexpr int lastTopRow = 16;  // the grid scrolls no further than this row to the top

    // A hidden chooser with its background, its back button and its grid; needs a current game
    // scene for the grid.
    static std::shared_ptr<ZMLevelNode> create();
    ~ZMLevelNode() override;

    std::shared_ptr<SMScrollView> scrollView;  // the view controller's shared scroll view
    sk::NodePtr moveableNode = sk::Node::create();
    double cropHeight = 650;
    std::shared_ptr<sk::CropNode> cropNode;
    sk::Size size{768, 1024};

    virtual void setupBackground();
    virtual void setupScrollArea();
    virtual void buildLevelGrid();
    // The overlay, its crop node and the shared scroll view hidden.
    virtual void hide();
    virtual void teardown();
    // The overlay, its window and the shared scroll view shown, the grid on the chosen level's row.
    void show();
    bool isShowing() const { return !hidden; }

    // A key's or a controller's command while it shows. Enter presses only a level the ring
    // shows: after a click a key first brings the ring back.
    void handleCommand(input::Command command);
    // The level whose button has the keys' focus.
    int focusedLevel() const { return focusedLevel_; }
    // The first and the last level whose rows lie wholly in the window.
    std::pair<int, int> visibleLevels() const;

    // Starts a fresh classic run at the tapped button's level (ends editor play).
    void levelButtonTapped(JJLevelButton& button);

    // The content offset (scene units) that brings the chosen level's row to the top.
    static double contentOffsetFor(int chosenLevel);

    std::string className() const override { return "ZMLevelNode"; }

private:
    // Points the shared scroll view at the grid: direction, frame, content and offset.
    void attachScrollView();
    std::shared_ptr<SMButton> buttonFor(int level) const;
    // The grid's scroll in scene units, and the rows wholly in the window at a scroll.
    double scrollOffset() const;
    std::pair<int, int> visibleRows(double offset) const;
    void scrollTo(double offset);
    // Moves the focus to a level (1 to levelCount) and scrolls its row into the window.
    void focusLevel(int level);

    std::unique_ptr<ZMPopupFocus> focus_;
    int focusedLevel_ = 1;
};
