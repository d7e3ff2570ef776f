#include "Scene/ZMNextChallengeNode.h"

#include <utility>

#include "Scene/ZMPopupLog.h"

void ZMNextChallengeNode::setup() {
    if (!findBaseNode()) return;
    blockTouches();
    prepareAnimatedNode(baseNode);
    setupButton("nextButton", calling(&ZMNextChallengeNode::next));
}

void ZMNextChallengeNode::show(std::function<void()> completion) {
    completion_ = std::move(completion);
    ZMPopupLog::record(className());
    showPopup();
}

void ZMNextChallengeNode::next() {
    if (!isShowing()) return;
    hideImmediately();
    if (auto completion = std::exchange(completion_, nullptr)) completion();
}
