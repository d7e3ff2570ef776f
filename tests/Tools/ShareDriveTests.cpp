// The driver's sheet commands: mails written to the outbox and read back, social posts and the
// share sheet, the status overlay, and taps without a sheet.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Image.h"
#include "Platform/Services/EmlReader.h"
#include "Support/TempDir.h"
#include "Tools/DriverProcess.h"

namespace {

using nlohmann::json;

// The compose line's fields, split on " | ", are recipient, subject, body and attachment path; the
// body's backslash-n in the script text comes back as a real line break in the first mail part.
TEST(ShareDrive, AMailSentFromTheDriverReadsBackFromTheOutbox) {
    zmtest::TempDir dir;
    const std::string level = dir.file("ZMELevel_12.json");
    const std::string levelText = "{\n  \"knife_count\": 7,\n  \"planet_type\": 3\n}\n";
    // The level file exists before the driver runs, so the attachment has content that can be
    // compared byte for byte with the second part.
    ASSERT_TRUE(fnd::Files::writeTextAtomically(level, levelText));
    auto run = zmtest::runDriver(dir, "mail-compose levels@example.com | File json từ game Zeal Mark | "
                                      "File json ZMELevel_12 từ zeal mark\\nsecond line | " + level + "\n"
                                      "sheet-tap send\n"
                                      "mail\n");
    ASSERT_TRUE(run.ok()) << run.raw;
    auto mails = run.events("mail");
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0]["outcome"], "sent");
    // The tap on send has already closed the sheet by the time the `mail` command reports.
    EXPECT_FALSE(mails[0]["presented"].get<bool>());
    const std::string path = mails[0]["path"];
    // rfind with position 0 is a starts-with test: the .eml must sit under data/Outbox/ inside
    // this test's temporary folder.
    EXPECT_EQ(path.rfind(dir.file("data/Outbox/"), 0), 0u);
    EXPECT_EQ(path.substr(path.size() - 4), ".eml");

    auto eml = zmtest::readEml(fnd::Files::readText(path).value_or(""));
    ASSERT_TRUE(eml);
    EXPECT_EQ(eml->header("to"), "levels@example.com");
    EXPECT_EQ(eml->header("from").find('@') != std::string::npos, true);
    // The subject carries non-ASCII letters, so the raw header is compared only after decodeWords
    // has turned it back into plain text.
    EXPECT_EQ(zmtest::eml::decodeWords(eml->header("subject")), "File json từ game Zeal Mark");
    EXPECT_FALSE(eml->header("date").empty());
    // One part holds the body text and the other holds the attached level file.
    ASSERT_EQ(eml->parts.size(), 2u);
    EXPECT_EQ(eml->parts[0].text(), "File json ZMELevel_12 từ zeal mark\nsecond line");
    EXPECT_EQ(eml->parts[1].param("content-disposition", "filename"), "ZMELevel_12.json");
    // This is a starts-with test again, since the content type may carry parameters after the
    // media type.
    EXPECT_EQ(eml->parts[1].headers["content-type"].rfind("application/json", 0), 0u);
    EXPECT_EQ(eml->parts[1].text(), levelText);
}

// With the account switched off, the send tap reports "failed" and the event has no path, so
// nothing reaches the outbox.
TEST(ShareDrive, WithoutAMailAccountNothingIsSent) {
    zmtest::TempDir dir;
    auto run = zmtest::runDriver(dir, "mail-account off\n"
                                      "mail-compose a@example.com | S | B\n"
                                      "sheet-tap send\n"
                                      "mail\n");
    ASSERT_TRUE(run.ok()) << run.raw;
    EXPECT_EQ(run.events("mail").at(0)["outcome"], "failed");
    EXPECT_FALSE(run.events("mail").at(0).contains("path"));
}

// Each `share` after a tap reports the sheet just closed, so four `share` commands give four
// events, the first before anything is composed.
TEST(ShareDrive, PostsAndTheShareSheetReportTheirOutcome) {
    zmtest::TempDir dir;
    auto run = zmtest::runDriver(dir, "share\n"
                                      "share-compose facebook | #zmknife | https://www.example.com/zmknife\n"
                                      "sheet-tap cancel\n"
                                      "share\n"
                                      "share-compose twitter | #zmknife | https://www.example.com/zmknife | image\n"
                                      "sheet-tap post\n"
                                      "share\n"
                                      "share-image\n"
                                      "sheet-tap save\n"
                                      "share\n"
                                      "status-error No internet connection\n"
                                      "advance 3\n");
    ASSERT_TRUE(run.ok()) << run.raw;
    auto shares = run.events("share");
    ASSERT_EQ(shares.size(), 4u);
    EXPECT_FALSE(shares[0]["present"].get<bool>());
    EXPECT_EQ(shares[1]["service"], "facebook");
    EXPECT_EQ(shares[1]["outcome"], "cancelled");
    EXPECT_EQ(shares[2]["service"], "twitter");
    EXPECT_EQ(shares[2]["outcome"], "sent");
    // The trailing "| image" field of the compose line attaches exactly one image.
    EXPECT_EQ(shares[2]["images"].size(), 1u);
    auto opened = run.events("open-url");
    ASSERT_EQ(opened.size(), 1u) << "only the post opens the share page";
    // Both query values are percent-encoded: ':' becomes %3A, '/' becomes %2F and '#' becomes %23.
    EXPECT_EQ(opened[0]["url"], "https://www.example.com/share/twitter?url=https%3A%2F%2Fwww.example.com%2Fzmknife"
                                "&text=%23zmknife");
    EXPECT_EQ(shares[3]["kind"], "activity");
    EXPECT_EQ(shares[3]["outcome"], "saved");
    EXPECT_EQ(shares[3]["excluded"], json::parse(R"(["AirDrop","PostToFacebook"])"));
    auto png = fnd::Image::readPNG(shares[3]["path"].get<std::string>());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 450);
    // One status event comes from showing the error, and the second comes when it dismisses itself
    // during the three-second advance.
    auto statuses = run.events("status");
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[1]["style"], "dismissed") << "the error goes by itself";
}

// Neither tap finds a sheet, whatever its button name, so each adds one error and the run is not
// ok.
TEST(ShareDrive, TappingWithoutASheetIsAnError) {
    zmtest::TempDir dir;
    auto run = zmtest::runDriver(dir, "sheet-tap post\nsheet-tap sideways\n");
    EXPECT_FALSE(run.ok());
    EXPECT_EQ(run.events("error").size(), 2u);
}
} // namespace
