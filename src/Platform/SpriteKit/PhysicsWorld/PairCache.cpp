// The pair state cache: what the last test of each pair found, kept by the body that joined
// first. A pair that has moved relative to itself by less than that test's slack is settled
// without a test. States of pairs not met at the last step go, unless the pair has been one
// rigid piece since.
#include "Platform/SpriteKit/PhysicsWorld/WorldImpl.h"

namespace sk {

namespace {

constexpr double kSlackMargin = 1e-6;  // points: a pair is settled without a test this far from a change

} // namespace

auto PhysicsWorld::Impl::stateOf(Record& first, uint32_t second) -> PairState& {
    auto it = std::lower_bound(first.pairs.begin(), first.pairs.end(), second,
                               [](const PairState& p, uint32_t id) { return p.second < id; });
    if (it == first.pairs.end() || it->second != second) it = first.pairs.insert(it, PairState{second});
    return *it;
}

// A pair whose boxes meet: settled from what its last test found when it has not moved
// relative to itself enough to change it, else swept.
void PhysicsWorld::Impl::meet(Swept& a, Swept& b, std::vector<Found>& found) {
    using physics::world::norm, physics::world::offsetOf, physics::world::relativeMotion, physics::world::shapeChange;
    // Offsets are kept in the frame of the body that joined first.
    Swept& first = a.record->id < b.record->id ? a : b;
    Swept& second = &first == &a ? b : a;
    PairState& state = stateOf(*first.record, second.record->id);
    bool known = state.frame + 1 == frame || (!plain && state.grouped && state.firstSpan == first.record->lastSpan &&
                                              state.secondSpan == second.record->lastSpan);
    state.frame = frame;
    state.firstSpan = first.record->span;
    state.secondSpan = second.record->span;
    state.grouped = first.record->anchor && first.record->anchor == second.record->anchor;
    if (known && !plain) {
        // How far the pair's shapes have moved relative to each other since the last test,
        // before the step and during it.
        Point offset = offsetOf(second.from.position - first.from.position, first.cosFrom, first.sinFrom);
        double reshapedFirst = shapeChange(first.from, state.firstShape) * first.size;
        double reshapedSecond = shapeChange(second.from, state.secondShape) * second.size;
        double turned = std::abs(physics::normalizedAngle(second.from.angle - first.from.angle - state.turn));
        double moved = norm(offset - state.offset) + turned * (second.reach + reshapedSecond) + reshapedFirst +
                       reshapedSecond + relativeMotion(first, second);
        if (moved < state.slack - kSlackMargin) return;
    }
    Outcome outcome = testPair(a, b, known && state.touching, found);
    state.touching = outcome.touching;
    state.slack = outcome.slack;
    state.offset = offsetOf(second.to.position - first.to.position, first.cosTo, first.sinTo);
    state.turn = physics::normalizedAngle(second.to.angle - first.to.angle);
    state.firstShape = first.to;
    state.secondShape = second.to;
}

} // namespace sk
