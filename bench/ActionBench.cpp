// One frame of actions (Node::updateActionsInTree at 1/60 s) over N nodes in groups of 100
// under one root. "Busy": every node runs a forever loop of an eased move, a wait and a
// scale inside a group; "Idle": the same tree without actions (the cost of the walk alone);
// "Sparse": only the last node of each group runs the loop, as in a game scene where a few
// labels and sprites move among many still nodes. Reported per node.
#include <benchmark/benchmark.h>

#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/Node.h"

namespace {

enum class Load { Busy, Idle, Sparse };

sk::NodePtr makeTree(int n, Load load) {
    auto root = sk::Node::create();
    auto loop = sk::Action::repeatForever(sk::Action::sequence({
        sk::Action::moveBy(10, 0, 0.5)->withTimingMode(sk::TimingMode::EaseInEaseOut),
        sk::Action::wait(0.1),
        sk::Action::group({sk::Action::scaleTo(1.2, 0.2), sk::Action::fadeAlphaTo(0.5, 0.2)}),
        sk::Action::moveBy(-10, 0, 0.5),
        sk::Action::scaleTo(1.0, 0.2),
    }));
    sk::NodePtr group;
    for (int i = 0; i < n; ++i) {
        if (i % 100 == 0) {
            group = sk::Node::create();
            root->addChild(group);
        }
        auto node = sk::Node::create();
        group->addChild(node);
        if (load == Load::Busy || (load == Load::Sparse && i % 100 == 99)) node->runAction(loop);
    }
    return root;
}

void run(benchmark::State& state, Load load) {
    const int n = int(state.range(0));
    auto root = makeTree(n, load);
    for (int i = 0; i < 120; ++i) root->updateActionsInTree(1.0 / 60);  // past the first allocations
    for (auto _ : state) root->updateActionsInTree(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_ActionsBusy(benchmark::State& state) { run(state, Load::Busy); }
void BM_ActionsIdle(benchmark::State& state) { run(state, Load::Idle); }
void BM_ActionsSparse(benchmark::State& state) { run(state, Load::Sparse); }

} // namespace

BENCHMARK(BM_ActionsBusy)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActionsIdle)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActionsSparse)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
