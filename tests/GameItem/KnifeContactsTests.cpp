// Knives thrown at every level's target, with its items and obstacles, meet what they meet in the
// same frames and at the same points whether the world takes its shortcuts (parked riders,
// pairs settled from earlier tests, lone bodies stepped apart) or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "GameItem/Obstacle/PlayFieldFixture.h"
#include "GameItem/ZMLevelFile.h"
#include "Platform/Backend/Box2D/Box2DDynamics.h"
#include "Platform/SpriteKit/PhysicsWorld.h"
#include "Platform/SpriteKit/PhysicsWorld/PlainWorlds.h"

namespace knife_contacts {

struct Contact {
    int frame;
    std::string a, b;  // parent/node names
    double x, y;
    bool operator==(const Contact&) const = default;
};

std::string describe(const Contact& c) {
    std::ostringstream os;
    os.precision(17);
    os << "frame " << c.frame << " " << c.a << " meets " << c.b << " at (" << c.x << ", " << c.y << ")";
    return os.str();
}

std::string pathOf(const sk::NodePtr& node) {
    if (!node) return "-";
    const sk::Node* parent = node->parent();
    return (parent ? parent->name : std::string("-")) + "/" + node->name;
}

// Records each begin-contact with its frame, then lets the game handle it.
struct ContactLog : sk::PhysicsContactDelegate {
    std::shared_ptr<sk::PhysicsContactDelegate> game;
    int frame = 0;
    std::vector<Contact> contacts;

    void didBeginContact(const sk::PhysicsContact& c) override {
        contacts.push_back({frame, pathOf(c.nodeA), pathOf(c.nodeB), c.contactPoint.x, c.contactPoint.y});
        game->didBeginContact(c);
    }
};

std::vector<std::string> levelNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ZM_SOURCE_DIR) / "resources/Levels"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class KnifeContacts : public GameItemTest {
protected:
    void SetUp() override {
        GameItemTest::SetUp();
        audio::SoundPlayer::createShared(audio::BackendKind::Null);
        // Every skin owned and thrown at random: knives of every size.
        std::vector<ZMKnifeType> all;
        for (int raw = 0; raw < ZMKnifeType::caseCount(); ++raw)
            if (auto knife = ZMKnifeType::initRawValue(raw)) all.push_back(*knife);
        ZMUserData::shared().setKnifeArr(all);
        ZMUserSetting::shared().setUseAll(true);
    }

    // The level played from `seed`: knives thrown from every queue at seeded intervals, some
    // while others still fly, until the queues are empty, then a second for the last to land or
    // fall. A knife that meets a knife ends nothing here (the run controller is a spy), so the
    // rest fly past fallen and bouncing knives too.
    std::vector<Contact> play(const std::string& name, const ZMLevel& level, uint32_t seed, bool plain) {
        std::optional<sk::physics::PlainWorlds> plainWorlds;
        if (plain)
            plainWorlds.emplace([] {
                return std::make_unique<backend::box2d::Box2DDynamics>(backend::box2d::Box2DDynamics::LoneBodies::InWorld);
            });
        sk::Random::shared().seed(seed);
        zmtest::Headless headless{{450, 800}};
        auto scene = std::make_shared<ZMGameScene>();
        auto node = std::make_shared<SpyGameNode>();
        scene->gameNode = node;
        scene->knifeIconNode = sk::Node::create();
        scene->addChild(scene->knifeIconNode);
        headless.present(scene);
        auto log = std::make_shared<ContactLog>();
        log->game = scene->physicsWorld->contactDelegate.lock();
        scene->physicsWorld->contactDelegate = log;

        node->mainNode = sk::Node::create();
        node->mainNode->position = {0, node->mainPosY};
        node->mainNode->zPosition = 50;
        scene->addChild(node->mainNode);
        node->buildLevel(level, false, name);

        std::mt19937 taps(seed);
        auto queued = [&] {
            int knives = 0;
            for (const auto& child : scene->children())
                if (auto queue = sk::nodeCast<ZMQueu>(child)) knives += int(queue->children().size());
            return knives;
        };
        auto step = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                ++log->frame;
                headless.step();
            }
        };
        step(int(std::uniform_int_distribution<>(10, 40)(taps)));  // the target grows in, turning
        for (int throws = 0; queued() > 0 && throws < 40; ++throws) {
            auto children = scene->children();  // throws add knives to the scene
            for (const auto& child : children)
                if (auto queue = sk::nodeCast<ZMQueu>(child)) queue->throwKnife();
            step(int(std::uniform_int_distribution<>(1, 24)(taps)));
        }
        step(60);
        headless.present(sk::Scene::create({768, 1024}));
        return log->contacts;
    }
};

// The first contact that differs, or none.
std::optional<std::string> firstDifference(const std::vector<Contact>& fast, const std::vector<Contact>& plain) {
    const size_t n = std::min(fast.size(), plain.size());
    for (size_t i = 0; i < n; ++i)
        if (!(fast[i] == plain[i])) return "contact " + std::to_string(i) + ": " + describe(fast[i]) + ", plain: " + describe(plain[i]);
    if (fast.size() != plain.size())
        return std::to_string(fast.size()) + " contacts, plain " + std::to_string(plain.size()) + ": the next is " +
               describe(fast.size() > n ? fast[n] : plain[n]);
    return std::nullopt;
}

class KnifeContactsByPack : public KnifeContacts, public ::testing::WithParamInterface<const char*> {};

// Every level file of a pack (the classic levels, or a challenge pack's), each from its own seed,
// with and without the world's shortcuts.
TEST_P(KnifeContactsByPack, EveryLevelMeetsAsThePlainWorldDoes) {
    const std::string pack = GetParam();
    size_t contacts = 0, levels = 0;
    for (const auto& name : levelNames()) {
        const std::string rest = name.substr(std::min(name.size(), pack.size()));
        if (name.rfind(pack, 0) != 0 || rest.empty() || !std::all_of(rest.begin(), rest.end(), ::isdigit)) continue;
        const auto level = ZMLevelFile::load(name);
        ASSERT_TRUE(level) << name;
        const uint32_t seed = uint32_t(1000 * pack.size() + levels);
        const auto fast = play(name, *level, seed, false);
        const auto plain = play(name, *level, seed, true);
        const auto difference = firstDifference(fast, plain);
        ASSERT_FALSE(difference) << name << " from seed " << seed << ", " << *difference;
        contacts += fast.size();
        ++levels;
    }
    EXPECT_GE(levels, 50u);
    EXPECT_GT(contacts, 8 * levels);
}

INSTANTIATE_TEST_SUITE_P(Packs, KnifeContactsByPack,
                         ::testing::Values("ZMELevel_", "ZMELevel_Challenge_Easy_", "ZMELevel_Challenge_Hard_",
                                           "ZMELevel_Challenge_Ancient_", "ZMELevel_Challenge_Jungle_"),
                         [](const auto& info) { return std::string(info.param).substr(9) + "Levels"; });

} // namespace knife_contacts
