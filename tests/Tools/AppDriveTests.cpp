// The view controller's services through the driver, as the game's buttons call them: posts,
// the share sheet, the leaderboard with and without the network, and the social pages.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Image.h"
#include "Support/TempDir.h"
#include "Tools/DriverProcess.h"

namespace {

using nlohmann::json;

// The script opens three sheets: a facebook post that is cancelled, a twitter post that is sent,
// and a screen share that is saved. It has three share lines and expects three share events, one
// for each sheet.
TEST(AppDrive, PostsPayOnlyWhenSentAndTheShareSheetSavesTheScreen) {
    zmtest::TempDir dir;
    auto run = zmtest::runDriver(dir, "advance 1\n"
                                      "post facebook\nshare\nsheet-tap cancel\n"
                                      "post twitter\nsheet-tap post\nadvance 0.5\nshare\n"
                                      "share-screen\nsheet-tap save\nadvance 0.5\nshare\n");
    ASSERT_TRUE(run.ok()) << run.raw;
    auto shares = run.events("share");
    ASSERT_EQ(shares.size(), 3u);
    EXPECT_EQ(shares[0]["service"], "facebook");
    EXPECT_EQ(shares[0]["text"], "#ZMKnife");
    EXPECT_EQ(shares[0]["urls"], json::array({"https://apps.example.com/app/id1234567890"}));
    EXPECT_EQ(shares[1]["service"], "twitter");
    EXPECT_EQ(shares[1]["outcome"], "sent");
    auto posts = run.events("post");
    ASSERT_EQ(posts.size(), 1u) << "the cancelled post pays nothing";
    EXPECT_EQ(posts[0]["service"], "twitter");
    EXPECT_EQ(shares[2]["kind"], "activity");
    EXPECT_EQ(shares[2]["excluded"], json::parse(R"(["AirDrop","PostToFacebook"])"));
    ASSERT_TRUE(shares[2].contains("path"));
    // rfind at position 0 matches only at the start, so the saved picture's path must begin with
    // the temporary folder's data/Pictures/; readPNG then proves the file is a readable PNG.
    EXPECT_EQ(shares[2]["path"].get<std::string>().rfind(dir.file("data/Pictures/"), 0), 0u);
    EXPECT_TRUE(fnd::Image::readPNG(shares[2]["path"].get<std::string>()));
}

// With gc-reachable off, the leaderboard shows a connecting status and, after the 1.1 s advance,
// an error status. Once reachable again, the next leaderboard opens and the gc line reports its
// screen.
TEST(AppDrive, TheLeaderboardWaitsForTheNetworkAndThePagesOpenOnTheWeb) {
    zmtest::TempDir dir;
    auto run = zmtest::runDriver(dir, "advance 1\n"
                                      "gc-reachable off\nleaderboard\nadvance 1.1\n"
                                      "gc-reachable on\nleaderboard\ngc\n"
                                      "open-page facebook\nopen-page instagram\n"
                                      "open-page facebook <page> 1\nadvance 0.1\n");
    ASSERT_TRUE(run.ok()) << run.raw;
    auto statuses = run.events("status");
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses[0]["text"], "Connecting....");
    EXPECT_EQ(statuses[1]["text"], "No internet connection");
    EXPECT_EQ(statuses[1]["style"], "error");
    ASSERT_EQ(run.events("gc").size(), 1u);
    EXPECT_EQ(run.events("gc")[0]["screen"]["tab"], "leaderboards") << "shown once the network is back";
    std::vector<std::string> urls;
    // Only the two valid pages report a URL, in script order.
    for (const auto& e : run.events("open-url")) urls.push_back(e["url"]);
    EXPECT_EQ(urls, (std::vector<std::string>{"https://www.example.com/zmknife/facebook",
                                              "https://www.example.com/zmknife/instagram"}));
    auto pages = run.events("page");
    ASSERT_EQ(pages.size(), 2u) << "an address that is not valid opens nothing and answers nothing";
    EXPECT_TRUE(pages[0]["opened"].get<bool>());
    EXPECT_EQ(pages[1]["service"], "instagram");
}

// Each of the three lines is refused: an unknown service, open-page with no name, and a name
// open-page does not take. Each gives one error, and the run as a whole fails.
TEST(AppDrive, ServiceCommandsRefuseUnknownNames) {
    zmtest::TempDir dir;
    auto run = zmtest::runDriver(dir, "post myspace\nopen-page\nopen-page twitter\n");
    EXPECT_FALSE(run.ok());
    EXPECT_EQ(run.events("error").size(), 3u);
}

} // namespace
