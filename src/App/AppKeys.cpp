/*
 * Matches F2 in any case against the editor's opener, and returns true only if it opened; any
 * other name goes unchanged to the scene keys.
 */
#include "App/AppKeys.h"

#include <algorithm>
#include <cctype>

#include "Editor/View/ZMEStoryboard.h"
#include "Scene/ZMSceneKeys.h"

bool AppKeys::handleKey(const std::string& name) {
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (key == "f2") return ZMEStoryboard::openFromHomeScene() != nullptr;
    return ZMSceneKeys::handleKey(name);
}
