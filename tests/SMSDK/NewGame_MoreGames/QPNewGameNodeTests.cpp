// The new-game tile: its lookup, download and cache, its pop-in and pulse, its tap, and the name
// fitting rule.
#include "Platform/SpriteKit/LabelNode.h"
#include "SMSDK/NewGame_MoreGames/PromoTestSupport.h"
#include "SMSDK/NewGame_MoreGames/QPNewGameNode.h"
#include "SMSDK/SMScene.h"
#include "Support/ScopedValue.h"

namespace {

// The name has hyphens turned into blanks and gets a leading blank. Whole words are kept while the
// text stays within 21 characters. A text of 13 or more characters is scaled to 12 divided by its
// length, so 20 characters gives 0.6 and 12 or fewer gives 1.
TEST(FitGameNameLabel, WholeWordsWithinTwentyOneCharactersScaledFromThirteen) {
    struct Case {
        const char* name;
        const char* text;
        double scale;
    };
    const Case cases[] = {
        {"", " ", 1},
        {"abc-def", " abc def", 1},
        {"abcde fgh ijkl mnop", " abcde fgh ijkl mnop", 0.6},          // 20 characters
        {"abcde fghijk lmnopqr stuvwx", " abcde fghijk lmnopqr", 12.0 / 21},  // exactly 21
        {"abcde fghijk lmnopqrs", " abcde fghijk", 12.0 / 13},        // one more drops the word
        {"ab-cdef ghijkl mnopqrstu v", " ab cdef ghijkl", 0.8},         // 3, 8, 15; 24 stops, "v" is not tried
        {"abcdefghijklmnopqrstu whatever", "", 1},                     // a first word of 21
        {"abcdefghijklmnopqrst x", " abcdefghijklmnopqrst", 12.0 / 21},
        {"a  b", " a  b", 1},                                          // an empty word between two blanks
        {"Caf\u00e9 Cr\u00e8me Br\u00fbl\u00e9e", " Caf\u00e9 Cr\u00e8me Br\u00fbl\u00e9e", 12.0 / 18},  // characters, not bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sk::LabelNode label;
        // The label starts at scale 3, so the expected scales show the fit sets the scale outright
        // rather than multiplying it.
        label.setScale(3);
        fitGameNameLabel(c.name, label);
        EXPECT_EQ(label.text, c.text);
        EXPECT_DOUBLE_EQ(label.xScale, c.scale);
        EXPECT_DOUBLE_EQ(label.yScale, c.scale);
    }
}

// Two new-game identifiers are configured, but only the first one is answered and looked up.
class NewGameTileTest : public zmtest::PromoTest {
protected:
    void SetUp() override {
        PromoTest::SetUp();
        setRemote("_NewGame", "com.z.zig,com.z.other");
        answer("com.z.zig", "77", "Zig-Zag Knife Hero", iconURL(3));
        ui.headless.present(scene);
    }
    // The tile replaces a placeholder named newGameNode and takes its position, zPosition and
    // parent, as the first test checks.
    std::shared_ptr<QPNewGameNode> makeTile() {
        auto placeholder = sk::Node::create();
        placeholder->name = "newGameNode";
        placeholder->position = {-250, 380};
        placeholder->zPosition = 4;
        scene->addChild(placeholder);
        return QPNewGameNode::makeFromTemplate(placeholder, "QPNewGameNode.sks");
    }
    std::shared_ptr<sk::SpriteNode> iconOf(const std::shared_ptr<QPNewGameNode>& tile) {
        // The "//" path searches the tile's whole subtree, not only its direct children.
        return sk::nodeCast<sk::SpriteNode>(tile->childNodeWithName("//newGameImage"));
    }
    std::shared_ptr<SMScene> scene = SMScene::create({768, 1024});
};

TEST_F(NewGameTileTest, TheTilePopsInWithItsIconAndNameAndOpensTheStorePage) {
    auto tile = makeTile();
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->position, sk::Point(-250, 380));
    EXPECT_EQ(tile->zPosition, 4);
    EXPECT_EQ(tile->parent(), scene.get());
    // The face stays hidden until the icon is known.
    EXPECT_TRUE(tile->mainNode->hidden);
    settle();
    EXPECT_EQ(lookups, std::vector<std::string>{"com.z.zig"});  // the first identifier only
    EXPECT_EQ(tile->appId, "77");
    // The app id and icon link are stored so a later start can match the link and reuse the saved
    // icon file.
    EXPECT_EQ(store().stringForKey(QPNewGameNode::kAppIdKey), "77");
    EXPECT_EQ(store().stringForKey(QPNewGameNode::kImageURLKey), iconURL(3));
    EXPECT_TRUE(documentExists(QPNewGameNode::kSavedImageFile));
    EXPECT_FALSE(tile->mainNode->hidden);
    // After loading, the face is unhidden at alpha 0 and fades in after kShowDelay.
    EXPECT_EQ(tile->mainNode->alpha, 0);
    ASSERT_TRUE(iconOf(tile));
    // The icon takes the template's 112 by 112 size.
    EXPECT_EQ(iconOf(tile)->size, sk::Size(112, 112));
    auto label = sk::nodeCast<sk::LabelNode>(tile->childNodeWithName("//lbName"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, " Zig Zag Knife Hero");
    advance(QPNewGameNode::kShowDelay + 0.3);
    EXPECT_EQ(tile->mainNode->alpha, 1);
    EXPECT_DOUBLE_EQ(tile->mainNode->xScale, 1.0);
    EXPECT_TRUE(tile->actionForKey(QPNewGameNode::kEffectActionKey));  // the pulse waits 4 to 6 s
    advance(6.2);
    EXPECT_TRUE(tile->actionForKey(QPNewGameNode::kEffectActionKey));  // and starts again

    // The whole face takes the tap: the icon and the name over the frame too.
    for (const char* part : {"//newGameImage", "//lbName"}) {
        SCOPED_TRACE(part);
        events.clear();
        // Each pass closes the previous store page and clears events, so every tap is checked on
        // its own.
        controller->dismissViewController(false);
        const sk::NodePtr node = tile->childNodeWithName(part);
        ASSERT_TRUE(node);
        // The tap lands at the part's origin converted into scene coordinates. Both the icon and
        // the name must pass it to the tile.
        ui.headless.tapAtScene(node->convertPointToNode({0, 0}, *scene));
        auto page = std::dynamic_pointer_cast<svc::StoreProductViewController>(controller->presentedViewController());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->itemIdentifier(), "77");
        EXPECT_EQ(analytics(), (std::vector<std::string>{"click_on_newgamenode", "open_App_Store"}));
    }
}

TEST_F(NewGameTileTest, TheCachedIconShowsWhenTheNetworkFails) {
    makeTile();
    settle();
    EXPECT_EQ(downloads, 1);

    // Next start, same link: no download.
    restart();
    events.clear();
    auto again = makeTile();
    settle();
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(consoleCount("Download Started"), 0u);
    EXPECT_FALSE(again->mainNode->hidden);

    // A new link whose transfer fails: the cached icon shows.
    answer("com.z.zig", "77", "Zig-Zag Knife Hero", server.url("/slow.png"));
    std::shared_ptr<QPNewGameNode> failing;
    {
        // The download timeout is shortened only inside this block, so the slow icon fails
        // quickly. The old value is restored when the block ends.
        zmtest::ScopedValue shortTimeout(QPAPIClient::downloadTimeoutSeconds, 0.5);
        restart();
        failing = makeTile();
        settle();
    }
    EXPECT_FALSE(failing->mainNode->hidden);
    ASSERT_TRUE(iconOf(failing)->texture);
    EXPECT_EQ(iconOf(failing)->texture->source()->pixels()->rgba, iconImage(3).rgba);
    // The stored link stays the old one because the new icon was never had. The next start
    // therefore still matches the cached file.
    EXPECT_EQ(store().stringForKey(QPNewGameNode::kImageURLKey), iconURL(3));

    // Offline: the cache still shows, with an empty name.
    QPAPIClient::setBaseURL("http://127.0.0.1:9");
    restart();
    auto offline = makeTile();
    settle();
    EXPECT_FALSE(offline->mainNode->hidden);
    // With no lookup there is no name, so the fit rule leaves a single blank. The app id still
    // comes from the store.
    EXPECT_EQ(sk::nodeCast<sk::LabelNode>(offline->childNodeWithName("//lbName"))->text, " ");
    EXPECT_EQ(offline->appId, "77");
}

// With no network and no cache, the tile stays hidden even two seconds later.
TEST_F(NewGameTileTest, WithoutAnIconOrAGameTheTileStaysHidden) {
    QPAPIClient::setBaseURL("http://127.0.0.1:9");
    auto tile = makeTile();
    settle();
    advance(2);
    EXPECT_TRUE(tile->mainNode->hidden);
    setRemote("_NewGame", fnd::Array{});  // no text: no lookup at all
    auto none = makeTile();
    settle();
    EXPECT_TRUE(none->mainNode->hidden);
    // A template that cannot be found gives no tile.
    EXPECT_FALSE(QPNewGameNode::makeFromTemplate(sk::Node::create(), "NoSuchTile.sks"));
}

} // namespace
