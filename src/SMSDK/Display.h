#pragma once

enum class DisplayType { unknown, iphone4, iphone5, iphone6, iphone6plus, iphoneX, iphoneXSMax };

// The phone's size class, from the longer side of the main screen in points.
class Display {
public:
    static DisplayType displayType();
};
