#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/Node.h"
#include "SMSDK/SKNodeLayout.h"

// The user-data keys with which scene files lay out popups and screens. A value of the wrong
// kind counts as absent.
class ZMUserDataLayout {
public:
    ZMUserDataLayout() = delete;

    // "anchorHori" -1, 0 or 1 (a whole number): left, center or right; any other value none.
    static std::optional<HorizontalAnchorType> anchorHori(const sk::Node& node);
    // Keeps the node at its "anchorHori" edge of the screen (vertical centre); else leaves it.
    static void alignByAnchorHori(sk::Node& node);
    // "limitWidth" above 0: scale 1 while the node's width at scale 1 is below it, else the
    // limit divided by that width. Without a limit the scale stays. A bitmap-font label's
    // scale 1 is its laid-out scale, "coreScale" (without it the scale stays).
    static void fitToLimitWidth(sk::Node& node);
    // "parent": when the node's parent has a child of that name, the node moves under it
    // keeping its place on screen and its depth among what is drawn (its z less the child's).
    static void moveUnderNamedSibling(const sk::NodePtr& node);
    // "unparent" true: the node moves under `base` keeping its place on screen.
    static void unparentToBase(const sk::NodePtr& node, const sk::NodePtr& base);
    // "bitmapFont" on a label: the label replaced by a bitmap-font label of that font; returns
    // what now stands in its place (the node itself when nothing was replaced).
    static sk::NodePtr applyBitmapFont(const sk::NodePtr& node);
    // The action named by `key` ("anim", "animDown") in the action file; null when absent.
    static sk::ActionPtr namedAction(const sk::Node& node, const std::string& key = "anim");
};
