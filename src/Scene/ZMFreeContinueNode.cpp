#include "Scene/ZMFreeContinueNode.h"

#include "Platform/SpriteKit/Action.h"
#include "Scene/ZMPopupLog.h"

void ZMFreeContinueNode::setup() {
    if (!findBaseNode()) return;
    blockTouches();
}

void ZMFreeContinueNode::show(std::function<void()> completion) {
    ZMPopupLog::record(className());
    removeAllActions();
    showImmediately();
    alpha = 0;
    runAction(sk::Action::fadeIn(fadeInDuration));
    const double slideFrom[] = {-700, 700};
    int side = 0;
    for (const char* name : {"text_1", "text_2"}) {
        auto text = baseNode ? baseNode->childNodeWithName(name) : nullptr;
        if (!text) continue;
        const sk::Point rest{0, text->position.y};
        text->removeAllActions();
        text->position = {slideFrom[side++], rest.y};
        text->runAction(sk::Action::moveTo(rest, slideDuration)->withTimingMode(sk::TimingMode::EaseOut));
    }
    std::weak_ptr<sk::Node> weak = weak_from_this();
    runAction(sk::Action::sequence({
        sk::Action::wait(slideDuration + holdDuration),
        sk::Action::fadeOut(fadeDuration),
        sk::Action::run([weak] {
            if (auto banner = std::static_pointer_cast<ZMFreeContinueNode>(weak.lock())) banner->hideImmediately();
        }),
        sk::Action::run([completion = std::move(completion)] {
            if (completion) completion();
        }),
    }));
}
