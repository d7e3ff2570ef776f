#include "SMSDK/RatePrompter.h"

#include "Platform/Foundation/UserDefaults.h"

std::string RatePrompter::appId = "0";

void RatePrompter::appEnteredForeground(bool) {
    auto& store = fnd::UserDefaults::standard();
    store.setInteger(store.integerForKey(kUseCount) + 1, kUseCount);
    store.synchronize();
}
