// The driver's built-in commands. Touch commands queue their input and run one frame
// (1/60 s), so that its effects show at once; `advance` runs whole frames. A tap is a click:
// it hides the keys' focus ring.
#include "CommandTable.h"
#include "Host.h"
#include "NodeDump.h"
#include "Output.h"
#include "Platform/Desktop/InputMap.h"
#include "Platform/SpriteKit/Scene.h"

namespace drive {
namespace {

constexpr double kMaxAdvance = 3600;  // seconds in one command

sk::Scene& presentedScene(Host& host) {
    auto scene = host.view().scene();
    if (!scene) throw CommandError("no scene is presented");
    return *scene;
}

void tapAt(Host& host, sk::Point scenePoint) {
    input::InputMap::shared().notePointerUse();  // as a click in the window
    host.view().touchDownAtScene(scenePoint);
    host.view().touchUpAtScene(scenePoint);
    host.view().step();
}

Registration advance("advance", "SECONDS", [](Host& host, const Command& c) {
    c.expectCount(1);
    double seconds = c.number(0);
    if (seconds < 0 || seconds > kMaxAdvance)
        throw CommandError("'advance' takes 0 to " + std::to_string(int(kMaxAdvance)) + " seconds");
    host.view().advance(seconds);
});

Registration tap("tap", "X Y", [](Host& host, const Command& c) {
    c.expectCount(2);
    tapAt(host, c.point(0));
});

Registration touchDown("touch-down", "X Y", [](Host& host, const Command& c) {
    c.expectCount(2);
    host.view().touchDownAtScene(c.point(0));
    host.view().step();
});

Registration touchMove("touch-move", "X Y", [](Host& host, const Command& c) {
    c.expectCount(2);
    host.view().touchMoveAtScene(c.point(0));
    host.view().step();
});

Registration touchUp("touch-up", "X Y", [](Host& host, const Command& c) {
    c.expectCount(2);
    host.view().touchUpAtScene(c.point(0));
    host.view().step();
});

// Taps the centre of the node's accumulated frame, in scene coordinates.
Registration tapNode("tap-node", "NAME", [](Host& host, const Command& c) {
    if (c.rest.empty()) c.expectCount(1);
    auto& scene = presentedScene(host);
    auto node = findNode(scene, c.rest);
    if (!node) throw CommandError("no node named '" + c.rest + "'");
    const auto centre = centreInScene(*node, scene);
    if (!centre) throw CommandError("node '" + c.rest + "' covers no area");
    tapAt(host, *centre);
});

Registration screenshot("screenshot", "FILE", [](Host& host, const Command& c) {
    if (c.rest.empty()) c.expectCount(1);
    auto image = host.view().screenshot(2.0);
    if (image.empty()) throw CommandError("the frame is empty");
    if (!image.writePNG(c.rest)) throw CommandError("cannot write '" + c.rest + "'");
});

Registration tree("tree", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    printEvent("tree", {{"root", dumpNode(presentedScene(host))}});
});

} // namespace
} // namespace drive
