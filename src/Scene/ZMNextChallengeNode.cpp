#include "Scene/ZMNextChallengeNode.h"

#include <utility>

void ZMNextChallengeNode::show(std::function<void()> completion) {
    completion_ = std::move(completion);
    wireButton("nextButton", calling(&ZMNextChallengeNode::next));
    present();
}

void ZMNextChallengeNode::next() {
    if (!isShowing()) return;
    park();
    if (auto completion = std::exchange(completion_, nullptr)) completion();
}
