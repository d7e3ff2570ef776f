/*
 * Tests the action engine with time driven by hand, where each updateActionsInTree call on a root
 * is one frame of a given length. The groups cover how composites share out time and apply timing
 * curves; keys, completions, pausing and speed; and how actions behave when the tree changes
 * during or between frames, including which nodes are stepped and in what order. The rest checks
 * the end values of property and sprite actions. Most tests use the root-and-child Tree and
 * advance in 1/60 s frames or larger fixed steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "Platform/SpriteKit/Action.h"
#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/Path.h"
#include "Platform/SpriteKit/Random.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/SpriteKit/Texture.h"

using namespace sk;

namespace {

constexpr double kFrame = 1.0 / 60;

// Each iteration is one tree walk of dt seconds.
void frames(Node& root, int count, double dt = kFrame) {
    for (int i = 0; i < count; ++i) root.updateActionsInTree(dt);
}

// A root with one child that runs the actions under test.
struct Tree {
    // Actions run on node, and frames are driven through root, so node is stepped only as part of
    // a tree walk.
    NodePtr root = Node::create();
    NodePtr node = Node::create();
    Tree() { root->addChild(node); }
};

// An opaque white texture of w by h; the sizes used differ, so a resize to one texture's size can
// be told apart from another.
TexturePtr solidTexture(int w, int h) {
    fnd::Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(size_t(w * h * 4), 255);
    return Texture::fromImage(image);
}

} // namespace

// MARK: - Timing of composites

TEST(ActionTiming, SequenceHandsUnusedTimeToTheNextAction) {
    Tree t;
    // The 0.1 s left over after the first move must go into the second, which gives y = 10 × 0.1 /
    // 0.5 = 2.
    t.node->runAction(Action::sequence({Action::moveBy(10, 0, 0.5), Action::moveBy(0, 10, 0.5)}));
    frames(*t.root, 2, 0.3);  // 0.6 s: the first move done, 0.1 s into the second
    EXPECT_DOUBLE_EQ(t.node->position.x, 10);
    EXPECT_NEAR(t.node->position.y, 2, 1e-9);
}

TEST(ActionTiming, WholeSecondChainsEndOnTheSixtiethFrame) {
    // Thirds of a second in a row do not drift past frame 60 through rounding.
    for (auto action : {Action::wait(1.0), Action::sequence({Action::wait(1.0 / 3), Action::wait(1.0 / 3),
                                                             Action::wait(1.0 / 3)})}) {
        Tree t;
        // The loop stops after the frame that ran the completion; 70 frames bound it if the
        // completion never comes.
        int doneAt = 0, frame = 0;
        t.node->runAction(action, [&] { doneAt = frame; });
        for (frame = 1; frame <= 70 && !doneAt; ++frame) t.root->updateActionsInTree(kFrame);
        EXPECT_EQ(doneAt, 60);
    }
}

// A zero wait does not finish inside runAction. Both actions complete at the first step, and the
// completion of the first-run action comes before the block of the second.
TEST(ActionTiming, ZeroLengthWaitFinishesAtTheNextStep) {
    Tree t;
    std::vector<std::string> log;
    t.node->runAction(Action::wait(0), [&] { log.push_back("wait done"); });
    t.node->runAction(Action::sequence({Action::wait(0), Action::run([&] { log.push_back("block"); })}));
    EXPECT_TRUE(log.empty());
    frames(*t.root, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"wait done", "block"}));
    EXPECT_FALSE(t.node->hasActions());
}

TEST(ActionTiming, GroupEndsWithItsLongestMemberAndPassesTheRestOn) {
    Tree t;
    auto group = Action::group({Action::moveBy(10, 0, 0.2), Action::wait(0.5)});
    EXPECT_DOUBLE_EQ(group->duration, 0.5);
    // The group lasts 0.5 s even though its move ends at 0.2 s. After 0.6 s the 1 s move has had
    // 0.1 s, so y is 1.
    t.node->runAction(Action::sequence({group, Action::moveBy(0, 10, 1.0)}));
    frames(*t.root, 3, 0.2);  // 0.6 s
    EXPECT_DOUBLE_EQ(t.node->position.x, 10);
    EXPECT_NEAR(t.node->position.y, 1, 1e-9);
}

TEST(ActionTiming, RepeatRunsTheCountAndForeverOncePerFrameForInstants) {
    Tree t;
    // 0.5 s of steps against three 0.1 s repeats stops at x 3.
    t.node->runAction(Action::repeat(Action::moveBy(1, 0, 0.1), 3));
    frames(*t.root, 5, 0.1);
    EXPECT_NEAR(t.node->position.x, 3, 1e-9);

    int calls = 0;
    // Repeating an instant action forever runs it once per frame, not in a loop within the frame:
    // four frames give four calls.
    t.node->runAction(Action::repeatForever(Action::run([&] { ++calls; })));
    frames(*t.root, 4);
    EXPECT_EQ(calls, 4);

    // So does a huge count of an instant: a frame never freezes on it.
    Tree v;
    int counted = 0;
    v.node->runAction(Action::repeat(Action::run([&] { ++counted; }), 2'000'000'000));
    frames(*v.root, 3);
    EXPECT_EQ(counted, 3);

    // A forever loop of a timed action keeps its phase across repetitions.
    Tree u;
    // Steps of 0.2 s cross the 0.25 s repetition boundaries mid-step, and the leftover carries
    // into the next repetition, so 1.0 s gives exactly four moves of 1.
    u.node->runAction(Action::repeatForever(Action::moveBy(1, 0, 0.25)));
    frames(*u.root, 5, 0.2);  // 1.0 s = four whole repetitions
    EXPECT_NEAR(u.node->position.x, 4, 1e-9);
}

TEST(ActionTiming, TimingModeOnACompositeEasesItsChildren) {
    Tree t;
    // The curve is applied to the sequence's overall progress: half the time in, eased progress
    // under 0.4 puts x below 40, still inside the first child, rather than at 50.
    auto eased = Action::sequence({Action::moveBy(50, 0, 0.5), Action::moveBy(50, 0, 0.5)})
                     ->withTimingMode(TimingMode::EaseIn);
    t.node->runAction(eased);
    frames(*t.root, 1, 0.5);
    double expected = 100 * applyTimingMode(TimingMode::EaseIn, 0.5);
    EXPECT_LT(expected, 40);
    EXPECT_NEAR(t.node->position.x, expected, 1e-9);
    frames(*t.root, 1, 0.5);
    EXPECT_NEAR(t.node->position.x, 100, 1e-9);
    EXPECT_FALSE(t.node->hasActions());
}

// Each curve starts at 0, reaches 1 and never falls across 100 samples. At the midpoint easeIn
// lags the line, easeOut leads it and easeInEaseOut crosses it.
TEST(ActionTiming, TimingCurvesAreMonotonicWithFixedEnds) {
    for (auto mode : {TimingMode::Linear, TimingMode::EaseIn, TimingMode::EaseOut, TimingMode::EaseInEaseOut}) {
        EXPECT_DOUBLE_EQ(applyTimingMode(mode, 0), 0);
        EXPECT_NEAR(applyTimingMode(mode, 1), 1, 1e-12);
        double last = 0;
        for (int i = 1; i <= 100; ++i) {
            double v = applyTimingMode(mode, i / 100.0);
            EXPECT_GE(v, last);
            last = v;
        }
    }
    EXPECT_LT(applyTimingMode(TimingMode::EaseIn, 0.5), 0.5);
    EXPECT_GT(applyTimingMode(TimingMode::EaseOut, 0.5), 0.5);
    EXPECT_NEAR(applyTimingMode(TimingMode::EaseInEaseOut, 0.5), 0.5, 1e-9);
}

TEST(ActionTiming, CustomActionGetsAFinalCallWithTheFullDuration) {
    Tree t;
    std::vector<double> calls;
    t.node->runAction(Action::customAction(0.25, [&](Node&, double elapsed) { calls.push_back(elapsed); }));
    // With 0.1 s steps on a 0.25 s action, the block sees 0.1, 0.2 and then exactly 0.25. The
    // fourth frame makes no call because the action has ended.
    frames(*t.root, 4, 0.1);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_NEAR(calls[0], 0.1, 1e-12);
    EXPECT_NEAR(calls[1], 0.2, 1e-12);
    EXPECT_EQ(calls[2], 0.25);

    calls.clear();
    t.node->runAction(Action::customAction(0.5, [&](Node&, double elapsed) { calls.push_back(elapsed); }));
    // At 1/60 s the sum of 30 steps can miss 0.5 by rounding, yet the last call gets exactly the
    // duration, and the ten frames after make no call.
    frames(*t.root, 40);
    ASSERT_EQ(calls.size(), 30u);
    EXPECT_EQ(calls.back(), 0.5);
}

// MARK: - Keys, completions, pausing and speed

TEST(ActionControl, KeyedRunReplacesTheRunningOneWithoutItsCompletion) {
    Tree t;
    std::vector<std::string> log;
    // The first move runs 0.5 s and reaches x 50. Replacing it under the same key stops it there
    // and drops its completion, and the key clears once the second move finishes.
    t.node->runAction(Action::moveBy(100, 0, 1), "move", [&] { log.push_back("first"); });
    frames(*t.root, 1, 0.5);
    auto second = Action::moveBy(0, 10, 1);
    t.node->runAction(second, "move", [&] { log.push_back("second"); });
    EXPECT_EQ(t.node->actionForKey("move"), second);
    frames(*t.root, 3, 0.5);
    EXPECT_EQ(log, std::vector<std::string>{"second"});
    EXPECT_NEAR(t.node->position.x, 50, 1e-9);
    EXPECT_NEAR(t.node->position.y, 10, 1e-9);
    EXPECT_EQ(t.node->actionForKey("move"), nullptr);
}

// The pulse pattern: the last block of a keyed loop removes its own key and starts it again.
TEST(ActionControl, KeyedActionRestartingItselfFromItsLastBlock) {
    Tree t;
    int starts = 0;
    // Each call removes the running "pulse" (its own sequence, when called from the block) and
    // starts a fresh 1 s sequence under that key; the first call comes from the test.
    std::function<void()> start = [&] {
        ++starts;
        t.node->removeActionForKey("pulse");
        t.node->runAction(Action::sequence({Action::wait(0.5), Action::moveBy(1, 0, 0.5), Action::run(start)}), "pulse");
    };
    start();
    // Sixty frames finish one sequence: one move of 1, then the block's restart.
    frames(*t.root, 60);
    EXPECT_EQ(starts, 2);
    EXPECT_NEAR(t.node->position.x, 1, 1e-9);
    frames(*t.root, 61);
    EXPECT_EQ(starts, 3) << "the restarted run begins at the next step";
    EXPECT_NEAR(t.node->position.x, 2, 1e-9);
    EXPECT_NE(t.node->actionForKey("pulse"), nullptr);
}

TEST(ActionControl, CompletionRunsAfterTheActionIsGone) {
    Tree t;
    bool sawActions = true;
    // Inside the completion, the finished action is already gone from the node.
    t.node->runAction(Action::wait(0.1), [&] {
        sawActions = t.node->hasActions();
        t.node->runAction(Action::moveBy(10, 0, 0.1), "next");
    });
    frames(*t.root, 1, 0.1);
    EXPECT_FALSE(sawActions);
    EXPECT_NE(t.node->actionForKey("next"), nullptr);
    EXPECT_EQ(t.node->position.x, 0);  // started from inside a step: waits for the next one
    frames(*t.root, 1, 0.1);
    EXPECT_NEAR(t.node->position.x, 10, 1e-9);
}

TEST(ActionControl, RemoveActionsFromInsideABlockStopsThemAtOnce) {
    Tree t;
    bool completed = false, laterBlock = false;
    // At 0.15 s the wait ends and the block removes every action on the node, including "other",
    // which was run second and so never moves. Neither the rest of the sequence nor its completion
    // runs.
    t.node->runAction(Action::sequence({Action::wait(0.1), Action::run([&] { t.node->removeAllActions(); }),
                                        Action::run([&] { laterBlock = true; }), Action::moveBy(10, 0, 0.1)}),
                      [&] { completed = true; });
    t.node->runAction(Action::moveBy(0, 10, 1), "other");
    frames(*t.root, 3, 0.15);
    EXPECT_FALSE(laterBlock) << "the rest of the removed sequence does not run";
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.node->hasActions());
    EXPECT_EQ(t.node->position, Point(0, 0));
}

TEST(ActionControl, PauseHoldsDescendantsAndSpeedMultipliesDownTheTree) {
    Tree t;
    auto child = Node::create();
    t.node->addChild(child);
    child->runAction(Action::moveBy(100, 0, 1));
    // Pausing the parent holds the child: five steps move nothing.
    t.node->isPaused = true;
    frames(*t.root, 5, 0.1);
    EXPECT_EQ(child->position.x, 0);
    EXPECT_TRUE(child->isPausedInTree());

    t.node->isPaused = false;
    t.node->speed = 2;
    child->speed = 0.5;
    child->runAction(Action::moveBy(0, 100, 1)->withSpeed(2));
    // Speeds multiply from parent to child to action: 2 × 0.5 = 1 gives 0.25 of the 1 s move, so x
    // is 25, and the action's own 2 gives y 50.
    frames(*t.root, 1, 0.25);
    EXPECT_NEAR(child->position.x, 25, 1e-9);  // 2 * 0.5
    EXPECT_NEAR(child->position.y, 50, 1e-9);  // 2 * 0.5 * 2
}

TEST(ActionControl, SpeedToChangesTheNodeSpeed) {
    Tree t;
    t.node->runAction(Action::speedTo(3, 0.5));
    // speedTo reaches 3 after its 0.5 s, which is two 0.25 s steps.
    frames(*t.root, 2, 0.25);
    EXPECT_DOUBLE_EQ(t.node->speed, 3);
}

// MARK: - Removal and moving

TEST(ActionLifetime, NodeRemovingItselfStopsItsOtherActionsSafely) {
    auto root = Node::create();
    std::weak_ptr<Node> watch;
    bool completed = false, blockAfterRemoval = false;
    {
        auto node = Node::create();
        watch = node;
        root->addChild(node);
        node->runAction(Action::sequence({Action::wait(0.1), Action::removeFromParent(),
                                          Action::run([&] { blockAfterRemoval = true; })}),
                        [&] { completed = true; });
        node->runAction(Action::moveBy(100, 0, 1));
    }
    // 0.05 s of a 100-per-second move gives x 5, and the 0.1 s wait is half done.
    frames(*root, 1, 0.05);
    ASSERT_FALSE(watch.expired());
    double xBefore = watch.lock()->position.x;
    frames(*root, 1, 0.05);  // removal: the rest of the sequence and its completion still run
    EXPECT_TRUE(blockAfterRemoval);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(watch.expired());  // nothing kept the node after the walk
    EXPECT_NEAR(xBefore, 5, 1e-9);
    EXPECT_TRUE(root->children().empty());
}

TEST(ActionLifetime, BlockRemovingTheNodeSkipsItsRemainingActionsThisFrame) {
    // victim stays held by the test after removal, so its actions survive without being stepped.
    Tree t;
    auto victim = Node::create();
    t.root->addChild(victim);
    victim->runAction(Action::moveBy(10, 0, 1));
    // The first child removes the second before the walk reaches it.
    t.node->runAction(Action::run([&] { victim->removeFromParent(); }));
    frames(*t.root, 1, 0.5);
    EXPECT_EQ(victim->position.x, 0);
    EXPECT_TRUE(victim->hasActions());  // kept, but only a tree walk steps them
}

TEST(ActionLifetime, ActionsKeepRunningAfterMoveToParent) {
    Tree t;
    auto other = Node::create();
    other->position = {100, 0};
    t.root->addChild(other);
    t.node->runAction(Action::moveBy(10, 0, 1));
    frames(*t.root, 1, 0.5);
    // moveToParent keeps the node's place in the root: x 5 under a parent at 100 becomes 5 − 100 =
    // −95, and the move goes on from there to −90.
    t.node->moveToParent(other);
    EXPECT_NEAR(t.node->position.x, -95, 1e-9);
    frames(*t.root, 1, 0.5);
    EXPECT_NEAR(t.node->position.x, -90, 1e-9);

    // Moved by its own action during the walk: the move goes on in the same frame.
    auto mover = Node::create();
    t.root->addChild(mover);
    // The block moves mover under other mid-walk, and the sequence's move still gets this frame's
    // 0.5 s, giving y 5.
    mover->runAction(Action::sequence({Action::run([&] { mover->moveToParent(other); }), Action::moveBy(0, 10, 1)}));
    frames(*t.root, 1, 0.5);
    EXPECT_EQ(mover->parent(), other.get());
    EXPECT_NEAR(mover->position.y, 5, 1e-9);
}

// Subtrees with nothing to run are skipped, yet an action started during the walk on one of
// their nodes runs when the tree order says: in the same frame on a node later than the one
// that started it, at the next frame on an earlier one or on a node added meanwhile.
TEST(ActionLifetime, ActionsStartedDuringTheWalkRunInTreeOrder) {
    auto root = Node::create();
    auto first = Node::create(), idle = Node::create(), inner = Node::create(), last = Node::create();
    root->addChild(first);
    root->addChild(idle);
    idle->addChild(inner);
    root->addChild(last);
    auto added = Node::create();
    // first runs before the others, so inner, later in the tree, is stepped this frame and reaches
    // x 5 after 0.5 s. added joins the tree during the walk and idle comes before last, so both
    // wait a frame.
    first->runAction(Action::run([&] {
        inner->runAction(Action::moveBy(10, 0, 1));
        added->runAction(Action::moveBy(10, 0, 1));
        inner->addChild(added);
    }));
    last->runAction(Action::run([&] { idle->runAction(Action::moveBy(10, 0, 1)); }));
    frames(*root, 1, 0.5);
    EXPECT_NEAR(inner->position.x, 5, 1e-9);
    EXPECT_EQ(added->position.x, 0);
    EXPECT_EQ(idle->position.x, 0);
    frames(*root, 1, 0.5);
    EXPECT_NEAR(inner->position.x, 10, 1e-9);
    EXPECT_NEAR(added->position.x, 5, 1e-9);
    EXPECT_NEAR(idle->position.x, 5, 1e-9);
}

// The walk order when an action changes the tree in the middle of a frame: nodes that were idle
// when the frame began (their subtree skipped), moved, taken out and put back, unpaused, taken
// out and let go, or stepped by a walk inside the walk. Tree: first, a (a1), b, busy (c), last;
// first's action makes the change, the others log each frame they are stepped. A node let go is
// gone once the frame ends, and the walk never steps it.
TEST(ActionLifetime, ChangesDuringTheWalkKeepTheTreeOrder) {
    struct Nodes {
        NodePtr root, first, a, a1, b, busy, c, last;
    };
    struct Case {
        const char* name;
        std::function<void(Nodes&)> before;  // ahead of the first frame
        std::function<void(Nodes&)> change;  // run by first during the first frame
        std::vector<std::string> frame1, frame2;
        int64_t alive = 8;  // nodes alive after the first frame
    };
    std::vector<std::string> log;
    // Each logger is a 100 s custom action that appends its name every time it is stepped, so it
    // lasts through both frames.
    auto logger = [&log](const char* name) {
        return Action::customAction(100, [&log, name](Node&, double) { log.push_back(name); });
    };
    // In "a walk inside the walk", busy and c are stepped twice in frame 1. In "an idle node moved
    // later", a logs before busy in frame 1 and after it under c in frame 2. Unpausing b starts it
    // only in frame 2. Only the let-go case frees a node, busy, leaving 7, because c is still held
    // by Nodes.
    const std::vector<Case> cases = {
        {"nothing changes", nullptr, [](Nodes&) {}, {"busy", "last"}, {"busy", "last"}},
        {"a later idle node starts", nullptr, [&](Nodes& t) { t.a1->runAction(logger("a1")); },
         {"a1", "busy", "last"}, {"a1", "busy", "last"}},
        {"an idle node taken out and put back", nullptr,
         [&](Nodes& t) {
             t.b->removeFromParent();
             t.b->runAction(logger("b"));
             t.root->insertChild(t.b, 2);
         },
         {"b", "busy", "last"}, {"b", "busy", "last"}},
        {"an idle node moved later", nullptr,
         [&](Nodes& t) {
             t.a->runAction(logger("a"));
             t.a->moveToParent(t.c);
         },
         {"a", "busy", "last"}, {"busy", "a", "last"}},
        {"an idle node taken out for good", nullptr,
         [&](Nodes& t) {
             t.a->runAction(logger("a"));
             t.a->removeFromParent();
         },
         {"busy", "last"}, {"busy", "last"}},
        {"a paused node unpaused", [](Nodes& t) { t.b->isPaused = true; },
         [&](Nodes& t) {
             t.b->isPaused = false;
             t.b->runAction(logger("b"));
         },
         {"busy", "last"}, {"b", "busy", "last"}},
        {"a stepped node's idle child starts", nullptr, [&](Nodes& t) { t.c->runAction(logger("c")); },
         {"busy", "c", "last"}, {"busy", "c", "last"}},
        {"a walk inside the walk", nullptr,
         [&](Nodes& t) {
             t.c->runAction(logger("c"));
             t.busy->updateActionsInTree(kFrame);
         },
         {"busy", "c", "busy", "c", "last"}, {"busy", "c", "last"}},
        {"a busy node taken out and let go", nullptr,
         [](Nodes& t) {
             t.busy->removeFromParent();
             t.busy.reset();
         },
         {"last"}, {"last"}, 7},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const int64_t before = Node::liveCount();
        // The liveCount taken before these eight fresh nodes lets the difference count just this
        // tree.
        Nodes t{Node::create(), Node::create(), Node::create(), Node::create(),
                Node::create(), Node::create(), Node::create(), Node::create()};
        for (const NodePtr& n : {t.first, t.a, t.b, t.busy, t.last}) t.root->addChild(n);
        t.a->addChild(t.a1);
        t.busy->addChild(t.c);
        if (test.before) test.before(t);
        // The block captures test and t by reference and makes the case's change while first is
        // stepped in frame 1.
        t.first->runAction(Action::run([&] { test.change(t); }));
        t.busy->runAction(logger("busy"));
        t.last->runAction(logger("last"));
        log.clear();
        frames(*t.root, 1);
        EXPECT_EQ(log, test.frame1);
        EXPECT_EQ(Node::liveCount() - before, test.alive);
        log.clear();
        frames(*t.root, 1);
        EXPECT_EQ(log, test.frame2);
    }
}

// Between frames the walk may step the tree as it found it last time; every change in between
// shows in the next frame. Tree: a (a1), b, c (c1); a and c1 log each frame they are stepped. A
// node let go is gone, and the walk never steps it.
TEST(ActionLifetime, ChangesBetweenFramesShowInTheNextOne) {
    struct Nodes {
        NodePtr root, a, a1, b, c, c1;
    };
    struct Case {
        const char* name;
        std::function<void(Nodes&)> change;
        std::vector<std::string> frame;
        int64_t alive = 6;  // nodes alive after the frame
    };
    std::vector<std::string> log;
    auto logger = [&log](const char* name) {
        return Action::customAction(100, [&log, name](Node&, double) { log.push_back(name); });
    };
    // "c1 moved ahead" under a1 puts it after a but ahead of c's place, and "a moved behind" under
    // c1 reverses the log. Letting a go frees only a, since a1 is still held by Nodes, which
    // leaves 5.
    const std::vector<Case> cases = {
        {"nothing", [](Nodes&) {}, {"a", "c1"}},
        {"a paused", [](Nodes& t) { t.a->isPaused = true; }, {"c1"}},
        {"c paused", [](Nodes& t) { t.c->isPaused = true; }, {"a"}},
        {"a paused for a frame in which b starts",
         [&](Nodes& t) {
             t.a->isPaused = true;
             t.b->runAction(logger("b"));
             frames(*t.root, 1);
             t.a->isPaused = false;
         },
         {"a", "b", "c1"}},
        {"an idle node starts", [&](Nodes& t) { t.b->runAction(logger("b")); }, {"a", "b", "c1"}},
        {"an idle child starts", [&](Nodes& t) { t.a1->runAction(logger("a1")); }, {"a", "a1", "c1"}},
        {"the only busy node below c stops", [](Nodes& t) { t.c1->removeAllActions(); }, {"a"}},
        {"c1 stops for a frame and starts again",
         [&](Nodes& t) {
             t.c1->removeAllActions();
             frames(*t.root, 1);
             t.c1->runAction(logger("c1"));
         },
         {"a", "c1"}},
        {"c1 stops for a frame and is started by a in the next",
         [&](Nodes& t) {
             t.c1->removeAllActions();
             frames(*t.root, 1);
             // The block in a's action starts c1's logger during the walk; c1 comes after a, so it
             // logs in the same frame.
             t.a->runAction(Action::run([&logger, c1 = t.c1] { c1->runAction(logger("c1")); }));
         },
         {"a", "c1"}},
        {"a new child", [&](Nodes& t) {
             auto added = Node::create();
             added->runAction(logger("added"));
             t.b->addChild(added);
         }, {"a", "added", "c1"}, 7},
        {"a removed", [](Nodes& t) { t.a->removeFromParent(); }, {"c1"}},
        {"c's children removed", [](Nodes& t) { t.c->removeAllChildren(); }, {"a"}},
        {"c1 moved ahead", [](Nodes& t) { t.c1->moveToParent(t.a1); }, {"a", "c1"}},
        {"a moved behind", [](Nodes& t) { t.a->moveToParent(t.c1); }, {"c1", "a"}},
        {"a removed and let go",
         [](Nodes& t) {
             t.a->removeFromParent();
             t.a.reset();
         },
         {"c1"}, 5},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const int64_t before = Node::liveCount();
        Nodes t{Node::create(), Node::create(), Node::create(), Node::create(), Node::create(), Node::create()};
        for (const NodePtr& n : {t.a, t.b, t.c}) t.root->addChild(n);
        t.a->addChild(t.a1);
        t.c->addChild(t.c1);
        t.a->runAction(logger("a"));
        t.c1->runAction(logger("c1"));
        // Two frames run before each change, so the walk has already seen the tree once it
        // changes.
        frames(*t.root, 2);
        test.change(t);
        log.clear();
        frames(*t.root, 1);
        EXPECT_EQ(log, test.frame);
        EXPECT_EQ(Node::liveCount() - before, test.alive);
    }
}

// A node's actions go with it through moves, removals and returns; a subtree whose last action
// ended runs the next one it is given.
TEST(ActionLifetime, ActionsFollowTheirNodeAcrossTheTree) {
    auto root = Node::create();
    auto a = Node::create(), b = Node::create(), mover = Node::create();
    root->addChild(a);
    root->addChild(b);
    a->addChild(mover);
    // Each 0.25 s frame moves 2.5. Under a, then b, x reaches 5. Off the tree for one frame, it is
    // not stepped; back under b it reaches 7.5. After another frame off, two frames under a finish
    // at 10.
    mover->runAction(Action::moveBy(10, 0, 1));
    frames(*root, 1, 0.25);
    mover->moveToParent(b);
    frames(*root, 1, 0.25);
    EXPECT_NEAR(mover->position.x, 5, 1e-9);
    mover->removeFromParent();
    frames(*root, 1, 0.25);
    b->addChild(mover);
    frames(*root, 1, 0.25);
    EXPECT_NEAR(mover->position.x, 7.5, 1e-9);
    b->removeAllChildren();
    frames(*root, 1, 0.25);
    a->addChild(mover);
    frames(*root, 2, 0.25);
    EXPECT_NEAR(mover->position.x, 10, 1e-9);
    EXPECT_FALSE(mover->hasActions());
    frames(*root, 1, 0.25);
    a->runAction(Action::moveBy(0, 10, 1));
    mover->runAction(Action::moveBy(0, 10, 1));
    frames(*root, 1, 0.25);
    EXPECT_NEAR(a->position.y, 2.5, 1e-9);
    EXPECT_NEAR(mover->position.y, 2.5, 1e-9);
}

TEST(ActionLifetime, OneDefinitionRunsOnManyNodesIndependently) {
    auto root = Node::create();
    // One action object started on two nodes at different times keeps separate progress: a at 1.0
    // s is at 10, b at 0.5 s is at 5.
    auto move = Action::moveBy(10, 0, 1);
    auto a = Node::create(), b = Node::create();
    root->addChild(a);
    root->addChild(b);
    a->runAction(move);
    frames(*root, 1, 0.5);
    b->runAction(move);
    frames(*root, 1, 0.5);
    EXPECT_NEAR(a->position.x, 10, 1e-9);
    EXPECT_NEAR(b->position.x, 5, 1e-9);
}

// MARK: - Property actions

TEST(PropertyActions, EndValues) {
    struct Case {
        const char* name;
        ActionPtr action;
        std::function<double(const Node&)> read;
        double expected;
    };
    const double pi = std::numbers::pi;
    // Thirteen 1/60 s frames pass the 0.2 s duration, so each case ends on its target despite the
    // ease curve. Checks combine fields, for example xScale × 10 + yScale = 31 for scaleXTo 3 from
    // scale 1.
    std::vector<Case> cases = {
        {"moveTo", Action::moveTo({7, 8}, 0.2), [](const Node& n) { return n.position.x + n.position.y; }, 15},
        {"moveToX", Action::moveToX(-3, 0.2), [](const Node& n) { return n.position.x; }, -3},
        {"moveToY", Action::moveToY(9, 0.2), [](const Node& n) { return n.position.y; }, 9},
        {"rotateBy", Action::rotateByAngle(pi, 0.2), [](const Node& n) { return n.zRotation; }, pi + 0.5},
        {"scaleTo", Action::scaleTo(2, 0.2), [](const Node& n) { return n.xScale * 10 + n.yScale; }, 22},
        {"scaleXTo", Action::scaleXTo(3, 0.2), [](const Node& n) { return n.xScale * 10 + n.yScale; }, 31},
        {"scaleYTo", Action::scaleYTo(3, 0.2), [](const Node& n) { return n.xScale * 10 + n.yScale; }, 13},
        {"scaleBy", Action::scaleBy(1.5, 0.2), [](const Node& n) { return n.xScale; }, 1.5},
        {"fadeOut", Action::fadeOut(0.2), [](const Node& n) { return n.alpha; }, 0},
        {"fadeAlphaTo", Action::fadeAlphaTo(0.3, 0.2), [](const Node& n) { return n.alpha; }, 0.3},
        {"fadeAlphaBy", Action::fadeAlphaBy(-0.25, 0.2), [](const Node& n) { return n.alpha; }, 0.75},
        {"hide", Action::hide(), [](const Node& n) { return double(n.hidden); }, 1},
    };
    for (const Case& c : cases) {
        Tree t;
        t.node->zRotation = 0.5;
        t.node->runAction(c.action->withTimingMode(TimingMode::EaseInEaseOut));
        frames(*t.root, 13);
        EXPECT_NEAR(c.read(*t.node), c.expected, 1e-9) << c.name;
        EXPECT_FALSE(t.node->hasActions()) << c.name;
    }
}

TEST(PropertyActions, RelativeActionsAddUp) {
    Tree t;
    // Two relative moves in a group add up to x 10 + 10 = 20. y still ends at 100 despite the 5
    // the second move adds.
    t.node->runAction(Action::group({Action::moveBy(10, 0, 0.5), Action::moveBy(10, 5, 1.0)}));
    t.node->runAction(Action::moveToY(100, 1.0));
    frames(*t.root, 60);
    EXPECT_NEAR(t.node->position.x, 20, 1e-9);
    EXPECT_NEAR(t.node->position.y, 100, 1e-9) << "an absolute action ends on its target";

    Tree u;
    u.node->runAction(Action::rotateByAngle(1, 1));
    u.node->runAction(Action::rotateByAngle(-0.5, 0.5));
    u.node->runAction(Action::fadeAlphaBy(-0.25, 1));
    u.node->runAction(Action::fadeAlphaBy(-0.25, 1));
    // After 0.5 s the two turns give +0.5 and −0.5, summing to 0, and each fade gives −0.125 from
    // 1, leaving 0.75.
    frames(*u.root, 1, 0.5);
    EXPECT_NEAR(u.node->zRotation, 0, 1e-9);
    EXPECT_NEAR(u.node->alpha, 0.75, 1e-9);
}

TEST(PropertyActions, RotateToTakesTheShortestArc) {
    Tree t;
    const double pi = std::numbers::pi;
    t.node->zRotation = 0.1;
    // From 0.1 to 2π − 0.1 the short way is −0.2, so the node is at 0 halfway and −0.1 at the end,
    // not turning nearly 2π.
    t.node->runAction(Action::rotateToAngle(2 * pi - 0.1, 1.0));
    frames(*t.root, 1, 0.5);
    EXPECT_NEAR(t.node->zRotation, 0, 1e-9);
    frames(*t.root, 1, 0.5);
    EXPECT_NEAR(t.node->zRotation, -0.1, 1e-9);

    t.node->zRotation = 0;
    t.node->runAction(Action::rotateToAngle(pi / 8, 0.1));
    frames(*t.root, 1, 0.1);
    EXPECT_NEAR(t.node->zRotation, pi / 8, 1e-12);
}

TEST(PropertyActions, FollowPathMovesByTheCurveAsAnOffsetWithoutTurning) {
    Tree t;
    t.node->position = {10, 10};
    auto path = std::make_shared<Path>();
    path->moveTo({0, 0});
    // The end at (100, 0) matches the final check, so (50, 100) is the control point. At t 0.5 the
    // curve is at 0.25·P0 + 0.5·C + 0.25·P1 = (50, 50), and added to the start (10, 10) that gives
    // (60, 60).
    path->quadCurveTo({100, 0}, {50, 100});
    t.node->runAction(Action::followPath(path, 1.0));
    frames(*t.root, 1, 0.5);
    EXPECT_NEAR(t.node->position.x, 60, 0.5);  // halfway along a symmetric curve: its apex
    EXPECT_NEAR(t.node->position.y, 60, 0.5);
    frames(*t.root, 1, 0.5);
    EXPECT_NEAR(t.node->position.x, 110, 1e-9);
    EXPECT_NEAR(t.node->position.y, 10, 1e-9);
    EXPECT_EQ(t.node->zRotation, 0);
}

TEST(PropertyActions, WaitWithRangeStaysInItsRange) {
    // Seeded so the twenty random durations repeat from run to run.
    Random::shared().seed(7);
    for (int i = 0; i < 20; ++i) {
        Tree t;
        int frame = 0, doneAt = 0;
        // The bounds of 30 and 91 frames put each duration between 0.5 and about 1.5 s, that is,
        // the 1.0 s base give or take half the 1.0 range.
        t.node->runAction(Action::waitWithRange(1.0, 1.0), [&] { doneAt = frame; });
        for (frame = 1; frame <= 120 && !doneAt; ++frame) t.root->updateActionsInTree(kFrame);
        EXPECT_GE(doneAt, 30);
        EXPECT_LE(doneAt, 91);
    }
}

// MARK: - Sprite actions

TEST(SpriteActions, TexturesColourAndSize) {
    auto root = Node::create();
    auto sprite = SpriteNode::create();
    sprite->size = {10, 10};
    root->addChild(sprite);
    auto a = solidTexture(4, 4), b = solidTexture(6, 6), c = solidTexture(8, 2);

    // At 0.04 s per texture the second is shown by 0.05 s, and by 0.15 s all three have passed and
    // c stays; the size is left alone.
    sprite->runAction(Action::animateWithTextures({a, b, c}, 0.04));
    frames(*root, 1, 0.05);
    EXPECT_EQ(sprite->texture, b);
    frames(*root, 2, 0.05);
    EXPECT_EQ(sprite->texture, c) << "the last frame stays";
    EXPECT_EQ(sprite->size, Size(10, 10));

    // setTexture with resize sizes the sprite to a. The animation with resize and restore shows c
    // at 0.15 s with c's size, then at 0.25 s, past its 0.2 s, puts back a and a's size.
    sprite->runAction(Action::sequence({Action::setTexture(a, true),
                                        Action::animateWithTextures({b, c}, 0.1, true, true)}));
    frames(*root, 1, 0.15);
    EXPECT_EQ(sprite->texture, c);
    EXPECT_EQ(sprite->size, c->size());
    frames(*root, 1, 0.1);
    EXPECT_EQ(sprite->texture, a) << "restored";
    EXPECT_EQ(sprite->size, a->size());

    sprite->runAction(Action::group({Action::colorize(Color::red(), 1, 0.2), Action::resizeToWidth(30, 0.2),
                                     Action::resizeToHeight(40, 0.2)}));
    // Halfway through 0.2 s the blend factor is 0.5 and green is 0.5, halfway to red.
    frames(*root, 1, 0.1);
    EXPECT_NEAR(sprite->colorBlendFactor, 0.5, 1e-9);
    EXPECT_NEAR(sprite->color.g, 0.5, 1e-6);
    frames(*root, 1, 0.1);
    EXPECT_EQ(sprite->color, Color::red());
    EXPECT_EQ(sprite->size, Size(30, 40));

    // On a plain node the sprite actions do nothing and still finish.
    auto plain = Node::create();
    root->addChild(plain);
    plain->runAction(Action::group({Action::setTexture(a), Action::resizeToWidth(5, 0.1)}));
    frames(*root, 1, 0.2);
    EXPECT_FALSE(plain->hasActions());
}
