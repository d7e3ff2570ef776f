#include "Scene/ZMFailedChallengeNode.h"

void ZMFailedChallengeNode::show() {
    wireButton("restartButton", calling(&ZMFailedChallengeNode::performRestart));
    present();
}

void ZMFailedChallengeNode::performRestart() { restartRun(); }
