// Store lookups and icon downloads against a local server: good, missing, mistyped and
// non-object answers; an icon, a 404 page, an empty body, a body over the cap, a redirect to
// another scheme and a slow server.
#include "SMSDK/NewGame_MoreGames/PromoTestSupport.h"
#include "Support/ScopedValue.h"

#include <filesystem>

namespace {

// The bytes, then zeros up to `size` (a PNG decoder stops at its end chunk).
std::vector<uint8_t> padded(std::vector<uint8_t> bytes, size_t size) {
    // resize keeps the given bytes and appends zeros. With size kMaxImageBytes + 1, this gives a
    // file one byte over the read limit that still begins with a whole PNG.
    bytes.resize(size, 0);
    return bytes;
}

// Adds a synchronous lookup helper on top of PromoTest's local server.
class QPAPIClientTest : public zmtest::PromoTest {
protected:
    // Looks a bundle identifier up and waits for the answer.
    std::optional<fnd::Dictionary> lookUp(const std::string& bundleId) {
        // The callback writes into locals captured by reference. settle() runs transfers and
        // completions before returning, so the references are still alive when the callback runs.
        // If it never runs, done stays false, the EXPECT fails, and nullopt is returned.
        std::optional<fnd::Dictionary> got;
        bool done = false;
        QPAPIClient::lookUp(bundleId, [&](std::optional<fnd::Dictionary> answer) {
            got = std::move(answer);
            done = true;
        });
        settle();
        EXPECT_TRUE(done);
        return got;
    }
};

// Each case serves one body for the same bundle identifier and checks two layers. The first is
// whether the raw answer is a JSON object at all. The second is whether QPLookUpResult::from
// accepts it. A trackId may be a number or a digits-only text of at most 20 digits. It needs a
// text name and an artwork link, and results must be a list whose first entry is an object.
TEST_F(QPAPIClientTest, LookupAnswersGiveAnIdANameAndALinkOrNothing) {
    struct Case {
        const char* name;
        std::string body;
        bool object;
        std::optional<std::string> appId;
    };
    const std::string link = iconURL(1);
    auto result = [&](const std::string& track) {
        return R"({"results": [{"trackId": )" + track + R"(, "trackName": "Zig", "artworkUrl512": ")" + link + R"("}]})";
    };
    const Case cases[] = {
        {"number", result("123"), true, "123"},
        {"text", result(R"("123")"), true, "123"},
        {"text with letters", result(R"("12a")"), true, std::nullopt},
        {"the longest id", result("\"" + std::string(20, '9') + "\""), true, std::string(20, '9')},
        {"an id longer than any real one", result("\"" + std::string(21, '9') + "\""), true, std::nullopt},
        {"300,000 digits", result("\"" + std::string(300000, '7') + "\""), true, std::nullopt},
        {"fraction", result("12.5"), true, std::nullopt},
        {"negative", result("-4"), true, std::nullopt},
        {"Bool", result("true"), true, std::nullopt},
        {"no icon", R"({"results": [{"trackId": 5, "trackName": "Zig"}]})", true, std::nullopt},
        {"name of another type", R"({"results": [{"trackId": 5, "trackName": 7, "artworkUrl512": "x"}]})", true, std::nullopt},
        {"empty results", R"({"resultCount": 0, "results": []})", true, std::nullopt},
        {"results not a list", R"({"results": {"trackId": 5}})", true, std::nullopt},
        {"first result not an object", R"({"results": [5, {"trackId": 5}]})", true, std::nullopt},
        {"not an object", R"([{"results": []}])", false, std::nullopt},
        {"not JSON", "<html>busy</html>", false, std::nullopt},
        {"empty", "", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerRaw("com.zealmark.zig", c.body);
        auto answer = lookUp("com.zealmark.zig");
        EXPECT_EQ(answer.has_value(), c.object);
        auto found = QPLookUpResult::from(answer);
        // Compares optionals, so a rejected answer must give nullopt.
        EXPECT_EQ(found ? std::optional<std::string>(found->appId) : std::nullopt, c.appId);
        if (found) {
            EXPECT_EQ(found->name, "Zig");
            EXPECT_EQ(found->artworkURL, link);
        }
    }
    // An unknown identifier gets the server's 404 with "{}", which from turns into nothing.
    EXPECT_FALSE(QPLookUpResult::from(lookUp("com.zealmark.unknown")));  // the service's 404 "{}"
}

// The server records both the decoded parameter and the raw request target. The decoded value must
// equal the original identifier. In the raw target, each reserved character is percent-encoded:
// '&' as %26, '=' as %3D, space as %20, '#' as %23 and '?' as %3F, while '.' stays as it is.
TEST_F(QPAPIClientTest, BundleIdentifiersArePercentEncodedIntoTheQuery) {
    answerRaw("com.a&b=c d#x?", "{}");
    EXPECT_TRUE(lookUp("com.a&b=c d#x?"));
    std::lock_guard lock(mutex);
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0], "com.a&b=c d#x?");
    EXPECT_EQ(rawTargets[0], "/lookup?bundleId=com.a%26b%3Dc%20d%23x%3F");
}

// Every download reports through its callback, and only the real icon yields an image. Transfers
// that completed print "Download Finished" even when their body is refused. The body over the cap,
// the redirect, the file scheme and the time-out print "Download failed: ".
TEST_F(QPAPIClientTest, IconsAreDecodedAndEveryFailureIsReported) {
    struct Case {
        const char* name;
        std::string link;
        bool decoded;
        const char* printed;  // a console line of the download
    };
    const Case cases[] = {
        {"icon", iconURL(2), true, "Download Finished"},
        {"404 page", server.url("/missing.png"), false, "Download Finished"},
        {"empty body", server.url("/empty.png"), false, "Download Finished"},
        {"icon one pixel too wide", server.url("/wide.png"), false, "Download Finished"},
        {"header claiming 30000 a side", server.url("/claims.png"), false, "Download Finished"},
        {"GIF claiming 65535 a side", server.url("/huge.gif"), false, "Download Finished"},
        {"over the cap", server.url("/huge.png"), false, "Download failed: "},
        {"redirect to file", server.url("/redirect"), false, "Download failed: "},
        {"another scheme", "file:///etc/hostname", false, "Download failed: "},
        {"slow server", server.url("/slow.png"), false, "Download failed: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that console() holds only this case's lines.
        events.clear();
        // Only the server that never answers meets a short time-out: the others have the
        // whole default to answer in, however loaded the machine.
        const double timeout = c.link == server.url("/slow.png") ? 1 : QPAPIClient::downloadTimeoutSeconds;
        zmtest::ScopedValue caseTimeout(QPAPIClient::downloadTimeoutSeconds, timeout);
        std::shared_ptr<const fnd::Image> image;
        std::optional<bool> failed;
        QPAPIClient::downloadImage(c.link, [&](std::shared_ptr<const fnd::Image> i, bool f) {
            image = std::move(i);
            failed = f;
        });
        settle();
        // A fatal ASSERT, so the following checks never read an unset optional.
        ASSERT_TRUE(failed.has_value());  // a failed transfer is reported too
        EXPECT_EQ(*failed, !c.decoded);
        EXPECT_EQ(bool(image), c.decoded);
        bool seen = false;
        // rfind(prefix, 0) == 0 is a starts-with test; any console line of the case may match.
        for (const auto& line : console()) seen = seen || line.rfind(c.printed, 0) == 0;
        EXPECT_TRUE(seen);
    }
}

TEST_F(QPAPIClientTest, ImagesGoToTheDocumentsFolderAsPNG) {
    const fnd::Image image = iconImage(3);
    events.clear();
    EXPECT_TRUE(saveImageToDocuments("kQPDocumentSaveImagePrefix_0", image));
    const std::string path = fnd::Files::join(fnd::Files::documentsDirectory(), "kQPDocumentSaveImagePrefix_0");
    EXPECT_EQ(console().back(), "saved image at file://" + path);
    auto bytes = fnd::Files::readBytes(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin() + 1, bytes->begin() + 4), "PNG");
    auto back = loadImageFromDocuments("kQPDocumentSaveImagePrefix_0");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgba, image.rgba);
    EXPECT_EQ(console().back(), "loaded image at file://" + path);
    events.clear();
    EXPECT_FALSE(loadImageFromDocuments("kQPDocumentSaveImagePrefix_9"));
    EXPECT_TRUE(console().empty());  // silently
    EXPECT_FALSE(saveImageToDocuments("kQPDocumentSaveImagePrefix_1", fnd::Image{}));
    EXPECT_EQ(console().back().rfind("could not save image at ", 0), 0u);
    // kMaxImageSide by one pixel is still accepted on both save and load, unlike the kMaxImageSide
    // + 1 width used elsewhere.
    const fnd::Image largest = zmtest::solidImage(QPAPIClient::kMaxImageSide, 1, sk::Color::rgb255(1, 2, 3));
    ASSERT_TRUE(saveImageToDocuments("kQPDocumentSaveImagePrefix_0", largest));
    EXPECT_TRUE(loadImageFromDocuments("kQPDocumentSaveImagePrefix_0"));
}

// A link at an icon's name, to a file outside the folder: written through only when that file is
// an icon too; anything else there is left as it was, and the save says why it failed.
TEST_F(QPAPIClientTest, AnIconIsWrittenThroughALinkOnlyToAnotherIcon) {
    namespace fs = std::filesystem;
    // Both links sit in the documents folder, and both targets sit in the test's own folder
    // outside it.
    const std::string documents = fnd::Files::documentsDirectory();
    const std::string text = dir.file("notes.txt"), icon = dir.file("icon.png");
    ASSERT_TRUE(fnd::Files::writeTextAtomically(text, "someone else's"));
    ASSERT_TRUE(fnd::Files::writeBytesAtomically(icon, iconImage(1).encodePNG()));
    fs::create_symlink(text, fnd::Files::join(documents, "kQPDocumentSaveImagePrefix_0"));
    fs::create_symlink(icon, fnd::Files::join(documents, "kQPDocumentSaveImagePrefix_1"));
    events.clear();
    // Through the link to a text file, the save is refused, the text stays as it was, and the
    // console line gives the reason.
    EXPECT_FALSE(saveImageToDocuments("kQPDocumentSaveImagePrefix_0", iconImage(2)));
    EXPECT_EQ(console(), std::vector<std::string>{"could not save image at file://" +
                                                  fnd::Files::join(documents, "kQPDocumentSaveImagePrefix_0") +
                                                  ": a link to a file of another kind"});
    EXPECT_EQ(fnd::Files::readText(text), "someone else's");
    // Through the link to a PNG, the target receives the new icon's bytes. Afterwards both names
    // are still links, not regular files.
    EXPECT_TRUE(saveImageToDocuments("kQPDocumentSaveImagePrefix_1", iconImage(2)));
    EXPECT_EQ(fnd::Files::readBytes(icon), iconImage(2).encodePNG());
    EXPECT_TRUE(fs::is_symlink(fnd::Files::join(documents, "kQPDocumentSaveImagePrefix_0")));
    EXPECT_TRUE(fs::is_symlink(fnd::Files::join(documents, "kQPDocumentSaveImagePrefix_1")));
}

// Each refused file is loaded four times but reported once. A report comes again only after the
// file changed: after a good icon, the empty file gives one line for two loads.
TEST_F(QPAPIClientTest, ARefusedCachedIconIsSaidOnceWithItsReasonUntilTheFileChanges) {
    const std::string name = "kQPDocumentSaveImagePrefix_0";
    const std::string path = fnd::Files::join(fnd::Files::documentsDirectory(), name);
    const std::vector<uint8_t> png = iconImage(1).encodePNG();
    struct Case {
        std::vector<uint8_t> bytes;
        std::string why;
    };
    const Case cases[] = {
        {{}, "the file is empty"},
        {zmtest::hugeGif(), "it is not a PNG"},
        {zmtest::solidImage(QPAPIClient::kMaxImageSide + 1, 1, sk::Color::rgb255(1, 2, 3)).encodePNG(),
         "it is 1025 x 1 pixels, more than the 1024 x 1024 of an icon"},
        {zmtest::pngClaiming(30000, 30000), "it is 30000 x 30000 pixels, more than the 1024 x 1024 of an icon"},
        {std::vector<uint8_t>(png.begin(), png.begin() + std::ptrdiff_t(png.size() / 2)), "its PNG data cannot be decoded"},
        {padded(png, QPAPIClient::kMaxImageBytes + 1),
         "it cannot be read: too large (" + std::to_string(QPAPIClient::kMaxImageBytes + 1) + " bytes; at most " +
             std::to_string(QPAPIClient::kMaxImageBytes) + " are read)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(fnd::Files::writeBytesAtomically(path, c.bytes));
        events.clear();
        for (int use = 0; use < 4; ++use) EXPECT_FALSE(loadImageFromDocuments(name));
        EXPECT_EQ(console(), std::vector<std::string>{"could not load image at file://" + path + ": " + c.why});
    }
    // The same refusal once more after a good icon was there.
    ASSERT_TRUE(saveImageToDocuments(name, iconImage(1)));
    EXPECT_TRUE(loadImageFromDocuments(name));
    // Writing the empty bytes again after the good icon counts as a change, so the refusal is said
    // once more.
    ASSERT_TRUE(fnd::Files::writeBytesAtomically(path, cases[0].bytes));
    events.clear();
    EXPECT_FALSE(loadImageFromDocuments(name));
    EXPECT_FALSE(loadImageFromDocuments(name));
    EXPECT_EQ(console().size(), 1u);
    // A folder where the icon should be is never opened.
    ASSERT_TRUE(fnd::Files::removeFile(path));
    ASSERT_TRUE(fnd::Files::createDirectories(path));
    events.clear();
    EXPECT_FALSE(loadImageFromDocuments(name));
    EXPECT_FALSE(loadImageFromDocuments(name));
    EXPECT_EQ(console(), std::vector<std::string>{"could not load image at file://" + path + ": it is not a regular file"});
}

} // namespace
