#include "Scene/ZMGameoverNode.h"

#include "GameItem/ZMGameNode.h"
#include "GameItem/ZMUserData.h"

void ZMGameoverNode::show() {
    refresh();
    wireButton("restartButton", calling(&ZMGameoverNode::performRestart));
    present();
}

void ZMGameoverNode::refresh() {
    auto node = gameNode();
    if (!node) return;
    const auto& data = ZMUserData::shared();
    setText("score", std::to_string(node->currentScore()));
    setText("best", "BEST " + std::to_string(data.bestScore()));
    setText("level", levelBestText(node->currentLevel, data.bestLevel()));
}

void ZMGameoverNode::performRestart() { restartRun(); }
