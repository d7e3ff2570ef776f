#include "Scene/ZMFailedChallengeNode.h"

#include "Scene/ZMPopupLog.h"

void ZMFailedChallengeNode::setup() {
    if (!findBaseNode()) return;
    blockTouches();
    prepareAnimatedNode(baseNode);
    setupButton("restartButton", calling(&ZMFailedChallengeNode::performRestart));
}

void ZMFailedChallengeNode::show() {
    ZMPopupLog::record(className());
    showPopup();
}

void ZMFailedChallengeNode::performRestart() { restartRun(); }
