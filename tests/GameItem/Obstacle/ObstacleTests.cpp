/*
 * Tests obstacle behaviour on a PlayField fixture: the sprite and bodies made for each knife skin,
 * what knockOff does to a flying knife and to the run, and how breakable obstacles split into
 * pieces, pay into user data and play sounds. Two helpers build the inputs: a moving knife
 * parented to the scene, and a chestnut on the target. Tests call knockOff or breakObstacle
 * directly, then step time with advance to watch debris leave the scene. Repeated calls in one
 * frame must act only once. Every effect depends on the fixture's scene being the one presented.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "GameItem/Obstacle/PlayFieldFixture.h"
#include "GameItem/Obstacle/ZMEggObstacle.h"
#include "GameItem/Obstacle/ZMHeartObstacle.h"
#include "GameItem/Obstacle/ZMStaticObstacle.h"

namespace {

using Obstacles = PlayField;

// A knife in flight: a child of the scene with its two body carriers, still moving.
std::shared_ptr<ZMKnifeObstacle> flyingKnife(ZMGameScene& scene, sk::Point at) {
    // The thrown-knife name and a running moveBy action make the knife count as in flight. It
    // keeps its blade and main body children until knockOff removes them.
    auto knife = makeKnifeObstacle(ZMKnifeType::normal);
    knife->name = ZMQueu::thrownKnifeName;
    knife->position = at;
    knife->runAction(sk::Action::moveBy(0, 300, 0.1));
    scene.addChild(knife);
    return knife;
}

// A chestnut on the rim as the obstacle factory makes it.
std::shared_ptr<ZMEggObstacle> chestnutAt(sk::Node& target, sk::Point at) {
    // Two piece images are passed, so breaking the chestnut yields exactly two sprites.
    // ChestnutBreaks… looks for these at zPosition 55.
    auto egg = std::make_shared<ZMEggObstacle>(
        ZMEggObstacle::imageName,
        std::vector<std::string>{ZMEggObstacle::pieceImage1, ZMEggObstacle::pieceImage2});
    egg->hasPunc = true;
    egg->position = at;
    target.addChild(egg);
    return egg;
}

// Every skin must give a sprite exactly its texture's size at z -1, with no bonus distance and no
// broken or punc flags. Its two children must be the blade carrier first and the main carrier
// second.
TEST(MakeKnifeObstacle, SpriteAndBodiesOfEverySkin) {
    for (ZMKnifeType skin : {ZMKnifeType::normal, ZMKnifeType::katana, ZMKnifeType::gecko}) {
        auto knife = makeKnifeObstacle(skin);
        ASSERT_TRUE(knife->texture);
        EXPECT_EQ(knife->texture->name(), skin.textureName());
        EXPECT_EQ(knife->size, knife->texture->size());
        EXPECT_GT(knife->size.height, 0);
        EXPECT_EQ(knife->zPosition, -1);
        EXPECT_EQ(knife->bonusDistance, 0);
        EXPECT_FALSE(knife->hasPunc);
        EXPECT_FALSE(knife->hasBroken);

        ASSERT_EQ(knife->children().size(), 2u);
        EXPECT_EQ(knife->children()[0], knife->bladePhysicObject);
        EXPECT_EQ(knife->children()[1], knife->mainPhysicObject);
        EXPECT_EQ(knife->bladePhysicObject->name, "BladeObName");
        EXPECT_EQ(knife->mainPhysicObject->name, "MainObName");

        auto blade = knife->bladePhysicObject->physicsBody;
        auto main = knife->mainPhysicObject->physicsBody;
        ASSERT_TRUE(blade && main) << skin.caseName();
        EXPECT_TRUE(blade->isDynamic);
        // Only the blade body is dynamic and tests contacts. The main body is static, and its
        // collision mask equals the blade's category, 4. The blade's contact mask includes the
        // main body's category, 2.
        EXPECT_EQ(blade->categoryBitMask, 4u);
        EXPECT_EQ(blade->contactTestBitMask, 2u | 8u | 16u);
        EXPECT_EQ(blade->collisionBitMask, 0u);
        EXPECT_FALSE(blade->affectedByGravity);
        EXPECT_FALSE(main->isDynamic);
        EXPECT_EQ(main->categoryBitMask, 2u);
        EXPECT_EQ(main->contactTestBitMask, 0u);
        EXPECT_EQ(main->collisionBitMask, 4u);
        EXPECT_FALSE(main->affectedByGravity);

        // Outlines are placed around the anchor: inside the sprite's frame, blade above handle.
        double w = knife->size.width / 2, h = knife->size.height / 2, bladeTop = -h, mainTop = -h;
        // Every polygon vertex must lie within half the sprite's width and height of the anchor,
        // with 1e-9 slack. The highest y of each body is tracked so that the blade's top can be
        // required to sit above the main body's top.
        for (const auto& body : {blade, main})
            for (const auto& piece : body->polygons())
                for (auto p : piece) {
                    EXPECT_LE(std::abs(p.x), w + 1e-9) << skin.caseName();
                    EXPECT_LE(std::abs(p.y), h + 1e-9) << skin.caseName();
                    (body == blade ? bladeTop : mainTop) = std::max(body == blade ? bladeTop : mainTop, p.y);
                }
        EXPECT_GT(bladeTop, mainTop) << skin.caseName();
    }
}

TEST_F(Obstacles, KnockOffDropsTheFlyingKnifeAndEndsTheRun) {
    auto stuck = stickAt(270);
    stuck->alpha = 0.3;  // still fading in
    auto knife = flyingKnife(*scene, {0, -150});
    knife->zPosition = 0.5;
    knife->alpha = 0.4;

    // The knife becomes falling debris. Its children are removed, but it stays in the scene at the
    // same point, raised to z 2 and fully opaque. Its masks are all cleared, and it spins at 20
    // with velocity y = -700 and |x| ≤ 700. The stuck knife is shown fully, and one game over and
    // one sound follow.
    stuck->knockOff(knife);
    EXPECT_TRUE(knife->hasBroken);
    EXPECT_TRUE(knife->children().empty());
    EXPECT_EQ(knife->parent(), scene.get());
    EXPECT_EQ(knife->position, sk::Point(0, -150));
    EXPECT_EQ(knife->zPosition, 2);
    EXPECT_EQ(knife->alpha, 1);
    ASSERT_TRUE(knife->physicsBody);
    const auto& body = *knife->physicsBody;
    EXPECT_EQ(body.categoryBitMask | body.contactTestBitMask | body.collisionBitMask, 0u);
    EXPECT_TRUE(body.isDynamic);
    EXPECT_TRUE(body.allowsRotation);
    EXPECT_EQ(body.angularVelocity, 20);
    EXPECT_EQ(body.velocity.y, -700);
    EXPECT_LE(std::abs(body.velocity.x), 700);
    EXPECT_EQ(stuck->alpha, 1);
    EXPECT_EQ(node->gameOverCalls, 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sword_hit_impact.mp3"});

    // At 1.5 s the knife is still in the scene, below its start. By 2.1 s it is gone, so its
    // removal falls between those two times.
    advance(1.5);
    EXPECT_EQ(knife->parent(), scene.get());
    EXPECT_LT(knife->position.y, -150);  // it falls
    advance(0.6);
    EXPECT_EQ(knife->parent(), nullptr);
}

TEST_F(Obstacles, KnockOffHappensOncePerKnifeAndGameOverOncePerRun) {
    auto first = stickAt(260), second = stickAt(280);
    auto knife = flyingKnife(*scene, {0, -150});
    first->knockOff(knife);
    // The second knockOff on a knife that has already broken adds neither a game over nor a sound.
    second->knockOff(knife);  // touched in the same frame
    EXPECT_EQ(node->gameOverCalls, 1);
    EXPECT_EQ(sounds().size(), 1u);

    // A second queue's knife knocked off after the run is over still falls with the sound.
    auto late = flyingKnife(*scene, {100, -150});
    // After the run is over, a different knife still breaks and gets a body. gameOverCalls stays
    // at 1 while the sound count reaches 2.
    first->knockOff(late);
    EXPECT_TRUE(late->hasBroken);
    EXPECT_TRUE(late->physicsBody);
    EXPECT_EQ(node->gameOverCalls, 1);
    EXPECT_EQ(sounds().size(), 2u);
}

TEST_F(Obstacles, KnockOffNeedsAShownSceneButNotAGameNode) {
    auto spike = ZMStaticObstacle::withImageNamed("ZM_Gameplay_Triangle_Calk");
    EXPECT_EQ(spike->size, spike->texture->size());
    auto knife = flyingKnife(*scene, {0, -150});
    // Without a gameNode, knockOff still breaks the knife but cannot call game over.
    scene->gameNode.reset();
    spike->knockOff(knife);
    EXPECT_TRUE(knife->hasBroken);
    EXPECT_EQ(node->gameOverCalls, 0);

    auto other = flyingKnife(*scene, {0, -150});
    // Once a different scene is presented, knockOff leaves the knife whole, with both carriers
    // still attached.
    headless.present(sk::Scene::create({768, 1024}));
    spike->knockOff(other);
    EXPECT_FALSE(other->hasBroken);
    EXPECT_EQ(other->children().size(), 2u);
}

TEST_F(Obstacles, ChestnutBreaksIntoFlyingPiecesAndPaysOnce) {
    // The egg count is read first because the shared store keeps its value between tests, so the
    // check is made relative to it.
    int eggs = ZMUserData::shared().egg();
    scene->eggLabel = sk::LabelNode::create();
    auto egg = chestnutAt(*target, {0, -160});
    EXPECT_EQ(egg->color, sk::Color::clear());
    EXPECT_EQ(egg->size, egg->texture->size());
    egg->runAction(sk::Action::fadeIn(1));
    sk::Point onScreen = target->convertPointToNode(egg->position, *scene);

    // knockOff followed by a direct break in the same frame must still pay exactly one egg. It
    // saves that egg to the store, updates the label, plays one sound, and removes the chestnut
    // along with its fade-in action.
    egg->knockOff(flyingKnife(*scene, {0, -300}));  // the hit reaction breaks it
    egg->breakObstacle();                            // a second blade in the same frame
    EXPECT_EQ(ZMUserData::shared().egg(), eggs + 1);
    EXPECT_EQ(store().integerForKey(ZMUserData::kZMUserDefaultEgg), eggs + 1);
    EXPECT_EQ(scene->eggLabel->text, std::to_string(eggs + 1));
    EXPECT_EQ(sounds(), std::vector<std::string>{"EggBroken.mp3"});
    EXPECT_EQ(egg->parent(), nullptr);
    EXPECT_FALSE(egg->hasActions());
    EXPECT_EQ(node->gameOverCalls, 0);

    std::vector<sk::SpriteNodePtr> pieces;
    // Pieces are picked out as scene children at zPosition 55. There must be two, in image order,
    // each starting at the chestnut's scene position. They are flung up, one left and one right,
    // with opposite spins.
    for (const auto& child : scene->children())
        if (auto piece = sk::nodeCast<sk::SpriteNode>(child); piece && piece->zPosition == 55) pieces.push_back(piece);
    ASSERT_EQ(pieces.size(), 2u);
    const sk::Vector velocities[] = {{-200, 300}, {200, 300}};
    const double spins[] = {5, -5};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(pieces[i]->texture->name(), i == 0 ? ZMEggObstacle::pieceImage1 : ZMEggObstacle::pieceImage2);
        EXPECT_NEAR(pieces[i]->position.x, onScreen.x, 1e-9);
        EXPECT_NEAR(pieces[i]->position.y, onScreen.y, 1e-9);
        const auto& body = *pieces[i]->physicsBody;
        EXPECT_EQ(body.velocity, velocities[i]);
        EXPECT_EQ(body.angularVelocity, spins[i]);
        EXPECT_NEAR(body.mass(), 0.1, 1e-9);
        EXPECT_EQ(body.restitution, 0.8);
        EXPECT_EQ(body.friction, 0.1);
        EXPECT_TRUE(body.affectedByGravity);
        EXPECT_EQ(body.categoryBitMask | body.contactTestBitMask | body.collisionBitMask, 0u);
    }
    // Pieces are still in the scene at 1.45 s and gone at 1.55 s.
    advance(1.45);
    EXPECT_EQ(pieces[0]->parent(), scene.get());
    advance(0.1);
    EXPECT_EQ(pieces[0]->parent(), nullptr);
    EXPECT_EQ(pieces[1]->parent(), nullptr);
}

TEST_F(Obstacles, PiecesAfterTheSecondRiseStraightAndAMissingListGivesNone) {
    auto broken = std::make_shared<ZMBrokenObstacle>(
        ZMEggObstacle::imageName, std::vector<std::string>{"ZM_Gameplay_Chestnut_Slice_1",
                                                           "ZM_Gameplay_Chestnut_Slice_2",
                                                           "ZM_Gameplay_Chestnut_Slice_1",
                                                           "ZM_Gameplay_Chestnut_Slice_2"});
    target->addChild(broken);
    size_t before = scene->children().size();
    broken->breakObstacle();
    // With four images, breaking adds four pieces to the scene. Each piece after the second rises
    // at (0, 100) with no spin.
    ASSERT_EQ(scene->children().size(), before + 4);
    for (size_t i = 2; i < 4; ++i) {
        const auto& body = *scene->children()[before + i]->physicsBody;
        EXPECT_EQ(body.velocity, sk::Vector(0, 100));
        EXPECT_EQ(body.angularVelocity, 0);
    }
    EXPECT_TRUE(sounds().empty());  // a plain broken obstacle pays nothing

    // A nullopt image list still removes the obstacle, but adds no pieces.
    auto bare = std::make_shared<ZMBrokenObstacle>(ZMEggObstacle::imageName, std::nullopt);
    target->addChild(bare);
    before = scene->children().size();
    bare->breakObstacle();
    EXPECT_EQ(bare->parent(), nullptr);
    EXPECT_EQ(scene->children().size(), before);
}

TEST_F(Obstacles, HeartBreakAddsAHeart) {
    int hearts = ZMUserData::shared().heart();
    scene->heartLabel = sk::LabelNode::create();
    auto heart = std::make_shared<ZMHeartObstacle>(ZMEggObstacle::imageName, std::nullopt);
    target->addChild(heart);
    // A second break adds nothing, so the heart count, the stored value and the label each rise by
    // exactly one.
    heart->breakObstacle();
    heart->breakObstacle();
    EXPECT_EQ(ZMUserData::shared().heart(), hearts + 1);
    EXPECT_EQ(store().integerForKey(ZMUserData::kZMUserDefaultHeart), hearts + 1);
    EXPECT_EQ(scene->heartLabel->text, std::to_string(hearts + 1));
    EXPECT_EQ(sounds(), std::vector<std::string>{"drop.mp3"});
}

TEST_F(Obstacles, BreakWithoutSceneDoesNothing) {
    auto egg = chestnutAt(*target, {0, -160});
    int eggs = ZMUserData::shared().egg();
    // Presenting another scene makes breakObstacle do nothing. The chestnut stays on the target,
    // unbroken, and the egg count is unchanged.
    headless.present(sk::Scene::create({768, 1024}));
    egg->breakObstacle();
    EXPECT_EQ(egg->parent(), target.get());
    EXPECT_FALSE(egg->hasBroken);
    EXPECT_EQ(ZMUserData::shared().egg(), eggs);
}

} // namespace
