// The catalogue of promoted games against a local lookup service: what a first start learns,
// what survives a restart, and how a changed list is fitted.
#include "SMSDK/NewGame_MoreGames/PromoTestSupport.h"

namespace {

class CatalogueTest : public zmtest::PromoTest {
protected:
    void SetUp() override {
        PromoTest::SetUp();
        setRemote("_MoreGames", "com.z.a,com.z.b,com.z.c");
        answer("com.z.a", "11", "Arrow", iconURL(1));
        answer("com.z.b", R"("22")", "Bounce", iconURL(2));
    }
    QPMoreGameManager& catalogue() { return QPMoreGameManager::shared(); }
};

TEST_F(CatalogueTest, AFirstStartWithoutNetworkKnowsNothing) {
    QPAPIClient::setBaseURL("http://127.0.0.1:9");
    catalogue();
    settle();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(catalogue().appId(i), "");
        EXPECT_EQ(catalogue().name(i), "");
        EXPECT_FALSE(catalogue().image(i));
    }
    EXPECT_EQ(consoleCount("Download Started"), 0u);
    EXPECT_EQ(stored(QPMoreGameManager::kNamesKey), (std::vector<std::string>{"", "", ""}));
}

TEST_F(CatalogueTest, LookupsFillTheCatalogueAndItsCachesSurviveARestart) {
    catalogue();
    settle();
    EXPECT_EQ(catalogue().appIDs, (std::vector<std::string>{"11", "22", ""}));
    EXPECT_EQ(catalogue().gameNames, (std::vector<std::string>{"Arrow", "Bounce", ""}));
    EXPECT_EQ(downloads, 2);
    ASSERT_TRUE(catalogue().image(0));
    EXPECT_EQ(catalogue().image(0)->rgba, iconImage(1).rgba);
    EXPECT_FALSE(catalogue().image(2));
    EXPECT_TRUE(documentExists("kQPDocumentSaveImagePrefix_1"));
    EXPECT_EQ(stored(QPMoreGameManager::kImageURLsKey), (std::vector<std::string>{iconURL(1), iconURL(2), ""}));

    // The same links on the next start: looked up again, not downloaded again.
    restart();
    events.clear();
    catalogue();
    settle();
    EXPECT_EQ(downloads, 2);
    EXPECT_EQ(consoleCount("Download Started"), 0u);
    EXPECT_EQ(catalogue().name(1), "Bounce");
    ASSERT_TRUE(catalogue().image(1));
    EXPECT_EQ(catalogue().image(1)->rgba, iconImage(2).rgba);

    // A new icon link is downloaded; a link whose icon cannot be had keeps the old one.
    answer("com.z.a", "11", "Arrow", iconURL(5));
    answer("com.z.b", "22", "Bounce", server.url("/missing.png"));
    restart();
    catalogue();
    settle();
    EXPECT_EQ(downloads, 3);
    EXPECT_EQ(catalogue().image(0)->rgba, iconImage(5).rgba);
    EXPECT_EQ(catalogue().image(1)->rgba, iconImage(2).rgba);
    EXPECT_EQ(stored(QPMoreGameManager::kImageURLsKey)[1], iconURL(2));
    EXPECT_EQ(events.texts("syslog").back(), "GameIcon Download Error " + server.url("/missing.png"));
}

TEST_F(CatalogueTest, ALongerOrShorterListIsFittedAtTheNextStart) {
    catalogue();
    settle();
    setRemote("_MoreGames", "com.z.a,com.z.b,com.z.c,com.z.d,com.z.e,com.z.f");  // more than the grids show
    restart();
    QPAPIClient::setBaseURL("http://127.0.0.1:9");
    catalogue();
    EXPECT_EQ(stored(QPMoreGameManager::kNamesKey), (std::vector<std::string>{"Arrow", "Bounce", "", "", "", ""}));
    EXPECT_EQ(catalogue().icons.size(), 6u);
    EXPECT_EQ(catalogue().bundleIDs.back(), "com.z.f");
    setRemote("_MoreGames", "com.z.a,com.z.b");
    restart();
    catalogue();
    EXPECT_EQ(stored(QPMoreGameManager::kAppIdsKey), (std::vector<std::string>{"11", "22"}));
    EXPECT_TRUE(documentExists("kQPDocumentSaveImagePrefix_1"));
    events.clear();
    EXPECT_EQ(catalogue().name(-1), "");
    EXPECT_EQ(catalogue().appId(2), "");
    EXPECT_FALSE(catalogue().image(2));
    EXPECT_EQ(consoleCount("out of range"), 3u);

    // Without a remote list, the built-in one.
    svc::RemoteConfig::resetShared();
    restart();
    events.clear();
    EXPECT_EQ(catalogue().count(), 4);
    EXPECT_EQ(console().front(), "what wrong?");
}

// A runaway list is cut to its first entries: a bounded number of lookups, downloads and files.
TEST_F(CatalogueTest, ARunawayListIsCutToItsFirstEntries) {
    std::string list;
    for (int i = 0; i < 3000; ++i) list += (i ? ",com.z." : "com.z.") + std::to_string(i);
    setRemote("_MoreGames", list);
    catalogue();
    settle();
    ASSERT_EQ(catalogue().bundleIDs.size(), QPMoreGameManager::kMaxGames);
    EXPECT_EQ(catalogue().bundleIDs.front(), "com.z.0");
    EXPECT_EQ(catalogue().bundleIDs.back(), "com.z." + std::to_string(QPMoreGameManager::kMaxGames - 1));
    EXPECT_EQ(catalogue().icons.size(), QPMoreGameManager::kMaxGames);
    EXPECT_EQ(stored(QPMoreGameManager::kAppIdsKey).size(), QPMoreGameManager::kMaxGames);
    std::lock_guard lock(mutex);
    EXPECT_EQ(lookups.size(), QPMoreGameManager::kMaxGames);
}

TEST_F(CatalogueTest, AnotherGameAtAPositionDropsTheIconOfTheOldOne) {
    catalogue();
    settle();
    setRemote("_MoreGames", "com.z.b,com.z.a,com.z.c");  // swapped
    answer("com.z.a", "11", "Arrow", server.url("/missing.png"));
    answer("com.z.b", "22", "Bounce", server.url("/missing.png"));
    restart();
    catalogue();
    settle();
    EXPECT_EQ(catalogue().gameNames, (std::vector<std::string>{"Bounce", "Arrow", ""}));
    EXPECT_FALSE(catalogue().image(0));  // not Arrow's icon under Bounce's name
    EXPECT_FALSE(catalogue().image(1));
    restart();
    EXPECT_EQ(catalogue().gameNames, (std::vector<std::string>{"Bounce", "Arrow", ""}));  // kept without an icon
}

} // namespace
