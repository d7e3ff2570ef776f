#pragma once
#include "Platform/UIKit/Application.h"

// The SDK's base of the application delegate; it adds nothing to the platform's.
class SMAppDelegate : public ui::ApplicationDelegate {};
