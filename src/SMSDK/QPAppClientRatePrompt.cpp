// QPAppClient's rate request at the start of a play.
#include "Platform/Foundation/UserDefaults.h"
#include "SMSDK/QPAppClient.h"

int QPAppClient::playCount() { return int(fnd::UserDefaults::standard().integerForKey(userKeyPlayCount)); }

bool QPAppClient::checkRatePrompt(std::function<void()> continuation) {
    auto& store = fnd::UserDefaults::standard();
    store.setInteger(playCount() + 1, userKeyPlayCount);
    store.synchronize();
    // No rating overlay in this build: the play goes on at once.
    if (continuation) continuation();
    return false;
}
