#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/SpriteKit/Action.h"

namespace sk {

// The action file: a JSON object from names to action trees, e.g.
//   {"PopupAppear": {"type": "sequence", "actions": [
//       {"type": "scaleTo", "scale": 1.2, "duration": 0.2, "timing": "easeOut"},
//       {"type": "scaleTo", "scale": 1.0, "duration": 0.1}]}}
// Types and their fields (durations in seconds, angles in radians; any action may carry
// "timing": linear, easeIn, easeOut or easeInEaseOut):
//   wait (duration, range), sequence and group (actions), repeat (action, count),
//   repeatForever (action), moveBy (x, y, duration), moveTo (x, y), moveToX (x), moveToY (y),
//   rotateBy and rotateTo (angle), scaleTo (scale, or x and y), scaleBy (scale), scaleXTo (x),
//   scaleYTo (y), resizeToWidth (width), resizeToHeight (height), fadeIn, fadeOut,
//   fadeAlphaTo and fadeAlphaBy (alpha), colorize (color "#RRGGBB", blendFactor),
//   setTexture (texture, resize), animate (textures, timePerFrame, resize, restore),
//   speedTo (speed), hide, unhide, removeFromParent.
// Every entry is checked when the file is read; a bad entry is reported as an "error" event
// naming the file and the entry's path, and is left out. Actions are built on first request.
class ActionFile {
public:
    ~ActionFile();

    // The bundle's Actions.json, read on first use and kept.
    static std::shared_ptr<const ActionFile> shared();
    // Replaces the shared file; null makes the next use read the bundle's file again.
    static void setShared(std::shared_ptr<const ActionFile> file);

    // A missing or unreadable file, or one that is not a JSON object, gives an empty set
    // (reported, except for a missing file).
    static std::shared_ptr<const ActionFile> load(const std::string& path);
    static std::shared_ptr<const ActionFile> fromString(const std::string& text, const std::string& fileLabel);

    // The named action, or null when the file has no (good) entry of that name.
    ActionPtr action(const std::string& name) const;
    // The same action stretched to last `duration` seconds (every duration scaled alike).
    // Actions of no or endless length come back unchanged.
    ActionPtr action(const std::string& name, double duration) const;
    std::vector<std::string> names() const;

private:
    struct Impl;
    explicit ActionFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace sk
