#include "Scene/ZMFailedChallengeNode.h"

void ZMFailedChallengeNode::show() { present(); }

void ZMFailedChallengeNode::performRestart() { restartRun(); }
