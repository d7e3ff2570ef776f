// The more-games grid and popup: entries from the scene file, showing once every icon is there,
// every grid hearing about icons, the popup's background and slides.
#include "SMSDK/NewGame_MoreGames/PromoTestSupport.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "SMSDK/NewGame_MoreGames/QPMoreGamesPopup.h"
#include "SMSDK/SMScene.h"
#include "Support/TempDir.h"

namespace {

// Counts the two appearance callbacks separately: grid goes up on each moreGamesDidAppear and
// popup on each moreGamesPopupReady. It is held by shared_ptr so the grids and popups can keep it
// as a weak delegate.
class Appearances : public QPMoreGamesDelegate, public QPMoreGamesPopupDelegate {
public:
    int grid = 0, popup = 0;
    void moreGamesDidAppear() override { ++grid; }
    void moreGamesPopupReady() override { ++popup; }
};

// Three remote games whose lookups all answer. The scene is presented headless so fades, slides
// and taps run.
class MoreGamesTest : public zmtest::PromoTest {
protected:
    void SetUp() override {
        PromoTest::SetUp();
        setRemote("_MoreGames", "com.z.a,com.z.b,com.z.c");
        // For i = 0 this answers "com.z.a" with app id "100", name "Game 0" and iconURL(1). A tap
        // on entry 1 therefore opens "101".
        for (int i = 0; i < 3; ++i)
            answer(std::string("com.z.") + char('a' + i), std::to_string(100 + i), "Game " + std::to_string(i), iconURL(i + 1));
        // The screen size differs from the scene size so the tests can tell which one a made
        // background uses. They expect the 576 wide screen, not the 768 wide scene.
        scene->size = {768, 1024};
        scene->screenSize = {576, 1024};
        ui.headless.present(scene);
    }
    // A grid or popup file written for the test; returns its path.
    std::string file(const std::string& name, const std::string& json) {
        // The file goes into the test's temporary directory. The returned path is what the grid
        // and popup loaders are given instead of a bundled scene name.
        const std::string path = files.file(name + ".json");
        EXPECT_TRUE(fnd::Files::writeTextAtomically(path, json));
        return path;
    }
    // One grid entry as the loader expects it: a sprite named game_i with an "icon" sprite and an
    // "lbName" label, placed at x.
    static std::string entry(int i, int x) {
        return R"({"kind": "sprite", "name": "game_)" + std::to_string(i) + R"(", "size": [100, 120], "position": [)" +
               std::to_string(x) + R"(, 0], "children": [{"kind": "sprite", "name": "icon", "size": [90, 90]},
                  {"kind": "label", "name": "lbName"}]})";
    }
    // The grid is built from a placeholder at (0, -300) in the scene and takes its position. An
    // empty delegate means no appearance is reported.
    std::shared_ptr<QPMoreGamesNode> grid(const std::string& fileName, std::weak_ptr<QPMoreGamesDelegate> delegate = {}) {
        auto placeholder = sk::Node::create();
        placeholder->position = {0, -300};
        scene->addChild(placeholder);
        return QPMoreGamesNode::make(placeholder, fileName, std::move(delegate));
    }
    std::shared_ptr<SMScene> scene = SMScene::create({768, 1024});
    zmtest::TempDir files;
    // Kept alive by the fixture so the weak delegates handed out below stay valid for the whole
    // test.
    std::shared_ptr<Appearances> told = std::make_shared<Appearances>();
};

// With only two remote games, entries game_0, game_1 and game_3 yield two game nodes. Numbering
// stops at the first missing index, so game_3 is never made a button.
TEST_F(MoreGamesTest, EntriesAreNumberedWithoutGapsAndExtraOnesDoNotHoldTheGridBack) {
    setRemote("_MoreGames", "com.z.a,com.z.b");
    auto g = grid(file("gapped", R"({"children": [{"name": "mainNode", "children": [)" + entry(0, -200) + "," + entry(1, 0) +
                                     "," + entry(3, 200) + "]}]}"));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->gameNodes.size(), 2u);
    EXPECT_FALSE(sk::nodeCast<SMButton>(g->childNodeWithName("//game_3")));
    EXPECT_EQ(g->position, sk::Point(0, -300));

    auto wide = grid(file("wide", R"({"children": [{"name": "mainNode", "children": [)" + entry(0, -200) + "," + entry(1, 0) +
                                      "," + entry(2, 200) + "]}]}"),
                     told);
    ASSERT_TRUE(wide);
    // A grid starts hidden and only shows once every icon it needs is there.
    EXPECT_TRUE(wide->hidden);
    settle();
    EXPECT_TRUE(wide->isShowing);  // two games, three entries: the third stays out of sight
    // The entry with no game behind it is hidden, yet the grid still counts as showing.
    EXPECT_TRUE(wide->gameNodes[2]->hidden);
    EXPECT_EQ(told->grid, 1);
    advance(QPMoreGamesNode::kFadeSeconds);
    EXPECT_EQ(wide->alpha, 1);
    auto label = sk::nodeCast<sk::LabelNode>(wide->gameNodes[1]->childNodeWithName("lbName"));
    // The label gets the name with a leading space, as the name fitting rule writes it.
    EXPECT_EQ(label->text, " Game 1");

    // A file whose main node has no game_ entries gives no grid and logs the warning with the
    // file's path.
    EXPECT_FALSE(grid(file("empty", R"({"children": [{"name": "mainNode"}]})")));
    EXPECT_EQ(console().back(), "Warring: create QPMoreGamesNode failed, because no game_ node found. maybe the scene " +
                                    files.file("empty.json") + " is wrong format");
}

// Two grids exist at once but only the first has a delegate, so a single appearance is reported
// even though both show.
TEST_F(MoreGamesTest, EveryGridHearsAboutTheIconsAndShowsOnceAllAreThere) {
    auto first = grid("QPMoreGamesNode.sks", told);
    auto second = grid("QPMoreGamesPopup.sks");
    ASSERT_TRUE(first && second);
    // Both grids show four games.
    EXPECT_EQ(first->gameNodes.size(), 4u);
    EXPECT_EQ(second->gameNodes.size(), 4u);
    settle();
    EXPECT_TRUE(first->isShowing);  // both, not only the grid built last
    EXPECT_TRUE(second->isShowing);
    EXPECT_EQ(told->grid, 1);
    auto icon = sk::nodeCast<sk::SpriteNode>(first->gameNodes[2]->childNodeWithName("icon"));
    ASSERT_TRUE(icon->texture);
    // The icon sprite keeps the size set in the scene file. The downloaded texture does not resize
    // it.
    EXPECT_EQ(icon->size, sk::Size(108, 108));  // the file's size, whatever the icon's

    // A tap opens the store page of that game.
    first->gameNodes[1]->action();
    // The tapped entry's app id (index 1, so "101") is what the store page is opened with.
    auto page = std::dynamic_pointer_cast<svc::StoreProductViewController>(controller->presentedViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->itemIdentifier(), "101");
    // A tap logs its own click event first and then the store opening, in that order.
    EXPECT_EQ(analytics(), (std::vector<std::string>{"click_on_moregamenode", "open_App_Store"}));
}

// A first start fills the cache. After the restart the client is pointed at a local address that
// does not answer, so only cached icons can be used.
TEST_F(MoreGamesTest, AGridWhoseIconsAreCachedShowsAtOnceAndTellsThePopupTwice) {
    QPMoreGameManager::shared();
    settle();
    restart();
    QPAPIClient::setBaseURL("http://127.0.0.1:9");  // offline: the cache is all there is
    // The last argument is the popup's zPosition, checked as 10 in the slide test.
    auto popup = QPMoreGamesPopup::make(*scene, "QPMoreGamesPopup.sks", told, 10);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->moreGamesNode->isShowing);
    EXPECT_FALSE(popup->hidden);
    EXPECT_EQ(told->popup, 2);  // once from the grid, once at the end of the popup's making
}

// Each cached icon file is overwritten with text, so every load of a cached icon is refused.
TEST_F(MoreGamesTest, ARefusedCachedIconIsSaidOnceHoweverOftenTheGridsAskForIt) {
    QPAPIClient::setBaseURL("http://127.0.0.1:9");  // offline: the cache is all there is
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(fnd::Files::writeTextAtomically(
            fnd::Files::join(fnd::Files::documentsDirectory(), QPMoreGameManager::iconFileName(i)), "not an icon"));
    auto first = grid("QPMoreGamesNode.sks");
    auto popup = QPMoreGamesPopup::make(*scene, "QPMoreGamesPopup.sks", told, 10);
    ASSERT_TRUE(first && popup);
    settle();
    popup->show();
    advance(1);
    std::vector<std::string> refused;
    // rfind with position 0 only matches at the start, so this keeps the lines that begin with the
    // prefix.
    for (const auto& line : console())
        if (line.rfind("could not load image at ", 0) == 0) refused.push_back(line);
    // Two grids plus a show all ask for the icons, yet each refused index is reported only once.
    ASSERT_EQ(refused.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(refused[size_t(i)], "could not load image at file://" +
                                          fnd::Files::join(fnd::Files::documentsDirectory(), QPMoreGameManager::iconFileName(i)) +
                                          ": it is not a PNG");
}

TEST_F(MoreGamesTest, ThePopupSlidesInOverItsBackgroundAndOutAgain) {
    QPAPIClient::setBaseURL("http://127.0.0.1:9");
    auto popup = QPMoreGamesPopup::make(*scene, "QPMoreGamesPopup.sks", told, 10);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->hidden);  // no icons: stays hidden
    EXPECT_EQ(popup->zPosition, 10);
    // The grid sits just above the popup's own layer, and the tap catcher just above the
    // background.
    EXPECT_EQ(popup->moreGamesNode->zPosition, 0.2);
    EXPECT_EQ(popup->hiddenPosition, sk::Point(1600, 0));  // the file's background is inside: moved to (W, 0)
    EXPECT_EQ(popup->moreGamesNode->position, popup->hiddenPosition);
    EXPECT_TRUE(popup->background->hidden);
    ASSERT_EQ(popup->background->children().size(), 1u);  // the tap catcher
    auto catcher = sk::nodeCast<SMButton>(popup->background->children()[0]);
    ASSERT_TRUE(catcher);
    EXPECT_EQ(catcher->zPosition, 0.01);

    // Showing places the background at the origin and unhides it at once. The grid then slides in
    // from hiddenPosition.
    popup->show();
    EXPECT_EQ(popup->background->position, sk::Point(0, 0));
    EXPECT_FALSE(popup->background->hidden);
    advance(QPMoreGamesPopup::kSlideSeconds);
    EXPECT_EQ(popup->moreGamesNode->position, sk::Point(0, 0));
    catcher->action();  // a tap beside the board
    // On a tap beside the board the background stays up while the grid slides back. It is hidden
    // only when the grid is back at hiddenPosition.
    advance(0.1);
    EXPECT_FALSE(popup->background->hidden);  // until the grid is out
    advance(0.1);
    EXPECT_TRUE(popup->background->hidden);
    EXPECT_EQ(popup->moreGamesNode->position, popup->hiddenPosition);

    popup->show();
    // A hide straight after a show wins. After a full slide time the grid is back out and the
    // background is hidden.
    popup->hide();  // at once
    advance(QPMoreGamesPopup::kSlideSeconds);
    EXPECT_EQ(popup->moreGamesNode->position, popup->hiddenPosition);
    EXPECT_TRUE(popup->background->hidden);
}

TEST_F(MoreGamesTest, TheBackgroundComesFromTheFileOrIsMadeForTheScreen) {
    QPAPIClient::setBaseURL("http://127.0.0.1:9");
    const std::string grid = R"({"name": "mainNode", "children": [)" + entry(0, 0) + "]}";
    // The background here lies outside the grid at (0, -2000), so hiddenPosition takes that point.
    // Because its userData turns interaction off, no tap catcher is added.
    auto outside = QPMoreGamesPopup::make(
        *scene,
        file("outside", R"({"children": [)" + grid + R"(, {"kind": "sprite", "name": "background", "size": [10, 10],
            "position": [0, -2000], "userData": {"isUserInteractionEnabled": false}}]})"),
        told, 5);
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->hiddenPosition, sk::Point(0, -2000));
    EXPECT_TRUE(outside->background->children().empty());  // no tap catcher

    // Without a background in the file, one is made from the screen size in translucent black. The
    // grid hides to the right at the screen width, (576, 0).
    auto made = QPMoreGamesPopup::make(*scene, file("bare", R"({"children": [)" + grid + "]}"), told, 5);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->background->size, scene->screenSize);
    EXPECT_EQ(made->background->color, sk::Color::black().withAlpha(0.7f));
    EXPECT_EQ(made->hiddenPosition, sk::Point(576, 0));

    // A scene file that cannot be found gives no popup.
    EXPECT_FALSE(QPMoreGamesPopup::make(*scene, "NoSuchFile.sks", told, 5));
}

} // namespace
