// The desktop input map: keys and controller buttons to commands, the focus order of buttons on
// a popup, and the window's placement kept in the store.
#include <gtest/gtest.h>

#include "Platform/Desktop/FocusOrder.h"
#include "Platform/Desktop/InputMap.h"
#include "Platform/Desktop/WindowPlacement.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Support/ScopedDataDir.h"

namespace {

using input::Command;
using input::InputMap;

sk::KeyEvent key(sk::Key k, const std::string& name = "", bool down = true) {
    sk::KeyEvent e;
    e.key = k;
    e.name = name;
    e.down = down;
    return e;
}

} // namespace

TEST(InputMapTest, KeysMapToCommandsOnPressOnly) {
    struct Case {
        sk::KeyEvent event;
        std::optional<Command> expected;
    };
    sk::KeyEvent shiftTab = key(sk::Key::Tab), repeatedEnter = key(sk::Key::Enter), repeatedDown = key(sk::Key::Down);
    shiftTab.shift = true;
    repeatedEnter.repeat = repeatedDown.repeat = true;
    sk::KeyEvent altEnter = key(sk::Key::Enter, "Return"), ctrlSpace = key(sk::Key::Space);
    altEnter.alt = true;
    ctrlSpace.ctrl = true;
    const Case cases[] = {
        {key(sk::Key::Space), Command::Throw},       {key(sk::Key::Enter), Command::Press},
        {key(sk::Key::Escape), Command::Back},       {key(sk::Key::Pause), Command::Pause},
        {key(sk::Key::Tab), Command::Next},          {shiftTab, Command::Previous},
        {key(sk::Key::Right), Command::Right},       {key(sk::Key::Down), Command::Down},
        {key(sk::Key::Left), Command::Left},         {key(sk::Key::Up), Command::Up},
        {key(sk::Key::PageDown), Command::PageDown}, {key(sk::Key::PageUp), Command::PageUp},
        {repeatedDown, Command::Down},               // holding an arrow walks on
        {repeatedEnter, std::nullopt},               // holding Enter presses once
        {key(sk::Key::Enter, "Return", false), std::nullopt},  // releases are no command
        {altEnter, std::nullopt},                    // fullscreen, never a throw
        {ctrlSpace, std::nullopt},
        {key(sk::Key::Other, "A"), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(InputMap::commandFor(c.event), c.expected) << c.event.name << int(c.event.key);

    EXPECT_TRUE(InputMap::isFullscreenToggle(key(sk::Key::Other, "F11")));
    EXPECT_TRUE(InputMap::isFullscreenToggle(altEnter));
    EXPECT_FALSE(InputMap::isFullscreenToggle(key(sk::Key::Enter, "Return")));
    EXPECT_FALSE(InputMap::isFullscreenToggle(key(sk::Key::Other, "F11", false)));
}

TEST(InputMapTest, ControllerButtonsStandForKeys) {
    using B = input::ControllerButton;
    const std::pair<B, sk::Key> cases[] = {{B::A, sk::Key::Enter},       {B::B, sk::Key::Escape},
                                           {B::Start, sk::Key::Pause},   {B::DPadUp, sk::Key::Up},
                                           {B::DPadDown, sk::Key::Down}, {B::DPadLeft, sk::Key::Left},
                                           {B::DPadRight, sk::Key::Right}};
    for (auto [button, expected] : cases) {
        auto event = InputMap::keyForControllerButton(button, true);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->key, expected);
        EXPECT_TRUE(event->down);
        EXPECT_FALSE(InputMap::keyForControllerButton(button, false)->down);
    }
    EXPECT_FALSE(InputMap::keyForControllerButton(B::X, true));
    EXPECT_FALSE(InputMap::keyForControllerButton(B::Guide, true));
}

TEST(InputMapTest, CommandsReachTheResponderAndShowTheFocus) {
    auto& map = InputMap::shared();
    std::vector<Command> seen;
    map.responder = [&](Command c) {
        seen.push_back(c);
        return true;
    };
    map.notePointerUse();
    EXPECT_FALSE(map.focusVisible());
    EXPECT_FALSE(map.handleKey(key(sk::Key::Other, "A")));
    EXPECT_FALSE(map.focusVisible());  // only a command shows the focus
    EXPECT_TRUE(map.handleKey(key(sk::Key::Escape)));
    EXPECT_TRUE(map.focusVisible());
    map.notePointerUse();
    EXPECT_FALSE(map.focusVisible());
    EXPECT_EQ(seen, std::vector<Command>{Command::Back});
    map.responder = nullptr;
    EXPECT_FALSE(map.handleKey(key(sk::Key::Enter)));
}

TEST(FocusOrderTest, ButtonsAreVisitedInReadingOrder) {
    // y up: a row at the top, a row of two below it (given right first), one at the bottom.
    const std::vector<sk::Rect> rects = {
        {100, -120, 200, 90},  // 0: lower row, right
        {-50, 100, 200, 90},   // 1: top
        {-300, -100, 200, 80}, // 2: lower row, left (a little higher, same row)
        {-100, -400, 200, 90}, // 3: bottom
    };
    EXPECT_EQ(input::readingOrder(rects), (std::vector<size_t>{1, 2, 0, 3}));
    EXPECT_TRUE(input::readingOrder({}).empty());

    EXPECT_EQ(input::stepFocus(0, 3, 1), 1u);
    EXPECT_EQ(input::stepFocus(2, 3, 1), 0u);  // round the end
    EXPECT_EQ(input::stepFocus(0, 3, -1), 2u);
    EXPECT_EQ(input::stepFocus(9, 3, 1), 0u);  // from nowhere: the first
    EXPECT_EQ(input::stepFocus(9, 3, -1), 2u); // or the last
    EXPECT_EQ(input::stepFocus(0, 0, 1), 0u);
}

TEST(WindowPlacementTest, KeptInTheStoreAndCheckedWhenRead) {
    zmtest::ScopedDataDir data;
    EXPECT_FALSE(input::WindowPlacement::load());
    input::WindowPlacement{40, -10, 500, 900, true}.save();
    auto back = input::WindowPlacement::load();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, 40);
    EXPECT_EQ(back->y, -10);
    EXPECT_EQ(back->width, 500);
    EXPECT_EQ(back->height, 900);
    EXPECT_TRUE(back->fullscreen);

    auto& store = fnd::UserDefaults::standard();
    const fnd::Value bad[] = {
        fnd::Value("500x900"),
        fnd::Value(fnd::Dictionary{{"x", 0}, {"y", 0}, {"width", 10}, {"height", 900}}),      // too small
        fnd::Value(fnd::Dictionary{{"x", 0}, {"y", 0}, {"width", 500}, {"height", 1e9}}),     // too large
        fnd::Value(fnd::Dictionary{{"x", "0"}, {"y", 0}, {"width", 500}, {"height", 900}}),   // not a number
        fnd::Value(fnd::Dictionary{{"y", 0}, {"width", 500}, {"height", 900}}),               // missing
    };
    for (const auto& value : bad) {
        store.setObject(value, input::WindowPlacement::storeKey);
        EXPECT_FALSE(input::WindowPlacement::load());
    }
}

// The window manager opens a window with its frame at the place asked for, the client area
// inside the borders; the place kept is read back from the client area. Opened, closed and
// reopened five times, with or without a frame, the window stays where it was.
TEST(WindowPlacementTest, AReopenedWindowStaysWhereItWas) {
    zmtest::ScopedDataDir data;
    struct Frame {
        int top, left;
    };
    for (const Frame borders : {Frame{20, 1}, Frame{0, 0}, Frame{37, 4}}) {
        SCOPED_TRACE(std::to_string(borders.top) + " " + std::to_string(borders.left));
        int clientX = 416, clientY = 132;  // where the player left it
        input::WindowPlacement::ofClientArea(clientX, clientY, 450, 800, borders.top, borders.left).save();
        for (int launch = 0; launch < 5; ++launch) {
            const auto place = input::WindowPlacement::load();
            ASSERT_TRUE(place);
            clientX = place->x + borders.left;  // opened there by its frame
            clientY = place->y + borders.top;
            EXPECT_EQ(clientX, 416);
            EXPECT_EQ(clientY, 132);
            EXPECT_EQ(place->width, 450);
            input::WindowPlacement::ofClientArea(clientX, clientY, place->width, place->height, borders.top,
                                                 borders.left).save();
        }
    }
}

TEST(WindowPlacementTest, FittedIntoTheUsableArea) {
    struct Case {
        const char* name;
        input::WindowPlacement stored;
        input::WindowPlacement fitted;
    } cases[] = {
        {"inside: kept", {100, 50, 500, 900, false}, {100, 50, 500, 900, false}},
        {"huge: the area", {0, 0, 16384, 16384, true}, {-1920, 30, 3840, 2130, true}},
        {"too tall: shrinks and moves up", {200, 1500, 600, 3000, false}, {200, 30, 600, 2130, false}},
        {"past the right edge: moves in", {1800, 100, 500, 900, false}, {1420, 100, 500, 900, false}},
        {"past the top-left: moves in", {-5000, -300, 500, 900, false}, {-1920, 30, 500, 900, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto f = c.stored.fittedTo(-1920, 30, 3840, 2130);
        EXPECT_EQ(std::vector<int>({f.x, f.y, f.width, f.height}),
                  std::vector<int>({c.fitted.x, c.fitted.y, c.fitted.width, c.fitted.height}));
        EXPECT_EQ(f.fullscreen, c.fitted.fullscreen);
    }
    // An area below the minimum size keeps the minimum.
    const auto tiny = input::WindowPlacement{0, 0, 500, 900, false}.fittedTo(0, 0, 100, 100);
    EXPECT_EQ(tiny.width, input::WindowPlacement::minimumWidth);
    EXPECT_EQ(tiny.height, input::WindowPlacement::minimumHeight);
}
