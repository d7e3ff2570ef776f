/*
 * Checks whether a rewarded video is ready and draws its pay in steps of 5; a draw of 4 pays 50.
 */
#include "Scene/ZMVideoGift.h"

#include "Platform/SpriteKit/Random.h"
#include "SMSDK/QPAppClient.h"

bool ZMVideoGift::available() {
    auto* client = QPAppClient::shared();
    return client && client->isRewardVideoAvailable();
}

int ZMVideoGift::drawCount() { return 30 + 5 * int(sk::Random::shared().uniform(11)); }
