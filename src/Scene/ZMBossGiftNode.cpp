/*
 * Writes one console line whenever a boss gift panel is destroyed.
 */
#include "Scene/ZMBossGiftNode.h"

#include "Platform/Foundation/EventLog.h"

ZMBossGiftNode::~ZMBossGiftNode() { fnd::consoleLog("Deinit Boss gift"); }
