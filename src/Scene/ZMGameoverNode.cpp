#include "Scene/ZMGameoverNode.h"

#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMUserData.h"
#include "Scene/ZMPopupLog.h"

void ZMGameoverNode::setup() {
    if (!findBaseNode()) return;
    blockTouches();
    prepareAnimatedNode(baseNode);
    setupButton("restartButton", calling(&ZMGameoverNode::performRestart));
}

void ZMGameoverNode::show(std::function<void()> completion) {
    ZMPopupLog::record(className());
    showPopup(std::move(completion));
}

void ZMGameoverNode::updateContent() {
    auto node = gameNode();
    if (!node) return;
    const auto& data = ZMUserData::shared();
    setText("score", std::to_string(node->currentScore()));
    setText("best", "BEST " + std::to_string(data.bestScore()));
    setText("level", levelBestText(node->currentLevel, data.bestLevel()));
}

void ZMGameoverNode::performRestart() { restartRun(); }
