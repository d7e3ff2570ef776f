#pragma once
#include "SMSDK/SMAppDelegate.h"

// The game's application delegate: at launch it creates the sound player, preloads every
// sound and applies the stored sound switches; at each activation it lets the base view
// controller lift its waiting overlay and counts the session.
class AppDelegate : public SMAppDelegate {
public:
    bool didFinishLaunching(ui::Application& application) override;
    void applicationDidBecomeActive(ui::Application& application) override;
};
