// The SDK's panels in the driver: the rating overlay worked from the keyboard and by a star,
// the review card it leads to, the store page, and the analytics lines they leave in the data
// folder.
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Image.h"
#include "Support/Headless.h"
#include "Tools/DriverProcess.h"

namespace {

using zmtest::pixelAt;

TEST(SdkDriveTest, TheRatingOverlayEndsInTheReviewCardAndTheStorePageOpensAndCloses) {
    zmtest::TempDir dir;
    const std::string overlay = dir.file("overlay.png"), review = dir.file("review.png"), page = dir.file("page.png");
    auto run = zmtest::runDriver(dir, "rating show\nadvance 0.5\nrating key Left\nscreenshot " + overlay +
                                          "\nrating star 5\nadvance 1.2\nscreenshot " + review + "\nrating\n"
                                          "store-page 1234567890\nadvance 0.6\nscreenshot " + page +
                                          "\nstore-page done\nadvance 0.5\nstore-page nowhere\nadvance 0.5\nstore-page done\n"
                                          "advance 0.5\nstore-page done\n");
    ASSERT_EQ(run.status, 1);  // the last line: no page is open
    std::vector<zmtest::json> ratings;  // the command's prints, not the overlay's own events
    for (const auto& line : run.events("rating"))
        if (line.contains("overlay")) ratings.push_back(line);
    ASSERT_EQ(ratings.size(), 4u);
    EXPECT_EQ(ratings[0]["overlay"], true);
    EXPECT_EQ(ratings[3]["overlay"], false);
    EXPECT_EQ(ratings[3]["prompt"]["reviewRequests"], 1);
    auto pages = run.events("store-page");
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0]["itemIdentifier"], "1234567890");
    EXPECT_EQ(pages[1]["open"], false);
    EXPECT_EQ(pages[2]["open"], true);  // an identifier that is not digits still opens, and says so
    EXPECT_EQ(pages[3]["open"], false);
    EXPECT_EQ(run.events("error").size(), 1u);

    // Phone screen at twice its points: the board in the middle, the light card at the top.
    const fnd::Image shot = fnd::Image::readPNG(overlay).value_or(fnd::Image{}),
                     card = fnd::Image::readPNG(review).value_or(fnd::Image{});
    ASSERT_FALSE(shot.empty());
    ASSERT_FALSE(card.empty());
    EXPECT_TRUE(pixelAt(shot, 100, 800).near({255, 247, 230, 255}, 8));
    EXPECT_GT(pixelAt(card, 200, 170).r, 230);
    EXPECT_TRUE(fnd::Image::readPNG(page));

    const std::string lines = fnd::Files::readText(dir.file("data/analytics.jsonl")).value_or("");
    EXPECT_NE(lines.find("\"RATE_5_STAR\""), std::string::npos);
    EXPECT_NE(lines.find("\"open_App_Store\""), std::string::npos);
}

} // namespace
