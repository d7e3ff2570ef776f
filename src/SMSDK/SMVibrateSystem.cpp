#include "SMSDK/SMVibrateSystem.h"

bool SMVibrateSystem::isSupportHaptic() { return false; }
