// The cross-promotion in the driver, its icons from a local lookup service: the new-game tile and
// the more-games grid appear once the icons have arrived, and the popup opens from its button.
#include <cstdlib>
#include <filesystem>

#include "Platform/Foundation/Image.h"
#include "Platform/Services/LocalHttpServer.h"
#include "Support/Headless.h"
#include "Tools/DriverProcess.h"

namespace {

// Creates the screenshots folder under the build directory when it is missing, then returns the
// path of a PNG named after the argument inside it.
std::string screenshotPath(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(ZM_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    return (dir / (name + ".png")).string();
}

// The lookup service: five games, each with its own icon colour.
class PromoServer {
public:
    // Registers the lookup and icon routes, then starts the server and points ZM_LOOKUP_URL at its
    // base URL. The variable stays set for as long as this object lives.
    PromoServer() {
        server.server.Get("/lookup", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string id = request.get_param_value("bundleId");
            const char* names[] = {"Zig-Zag Knife Hero", "Arrow Bounce", "Stack Tower", "Dash Runner", "Jelly Jump"};
            // The last character of the bundleId picks the game: "com.z.a" gives 0 and "com.z.e"
            // gives 4. Any other letter falls outside 0...4 and gets a 404.
            const int n = int(id.back() - 'a');
            if (n < 0 || n > 4) {
                response.status = 404;
                return;
            }
            // Answers in the lookup's JSON shape, with trackId 900+n and artworkUrl512 pointing
            // back to this server. For example, com.z.c gives trackId 902 and icon /icon/2.png.
            response.set_content(R"({"resultCount": 1, "results": [{"trackId": )" + std::to_string(900 + n) +
                                     R"(, "trackName": ")" + names[n] + R"(", "artworkUrl512": ")" +
                                     server.url("/icon/" + std::to_string(n) + ".png") + R"("}]})",
                                 "application/json");
        });
        // The route matches a single digit. The only URLs handed out are /icon/0.png to
        // /icon/4.png, which match the five colours below.
        server.server.Get(R"(/icon/(\d)\.png)", [](const httplib::Request& request, httplib::Response& response) {
            const int n = std::stoi(request.matches[1]);
            const sk::Color colours[] = {sk::Color::rgb255(232, 84, 60), sk::Color::rgb255(70, 160, 230),
                                         sk::Color::rgb255(250, 196, 40), sk::Color::rgb255(110, 200, 90),
                                         sk::Color::rgb255(190, 100, 220)};
            // Serves a 96×96 image of one colour, with its PNG bytes copied into the response
            // body.
            auto png = zmtest::solidImage(96, 96, colours[n]).encodePNG();
            response.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        EXPECT_TRUE(server.start());
        setenv("ZM_LOOKUP_URL", server.url("").c_str(), 1);
    }
    // Removes the variable so tests that run later do not see this server's URL.
    ~PromoServer() { unsetenv("ZM_LOOKUP_URL"); }
    zmtest::LocalHttpServer server;
};

TEST(PromoDriveTest, TheTileAndTheGridAppearOnceTheirIconsArrive) {
    PromoServer lookup;
    // Both devices share the one server, and each gets its own data folder.
    for (const char* device : {"phone", "tablet"}) {
        SCOPED_TRACE(device);
        zmtest::TempDir dir;
        const std::string shown = screenshotPath(std::string("promo_") + device);
        const std::string popup = screenshotPath(std::string("promo_popup_") + device);
        // The new game com.z.a has the red icon 0, and the more-games list holds icons 1 to 4.
        // After the icons arrive, the script screenshots the scene, taps the tile's icon,
        // dismisses with escape, then opens the more-games popup and screenshots it.
        auto run = zmtest::runDriver(dir,
                                     "config ZM_NewGame com.z.a\n"
                                     "config ZM_MoreGames com.z.b,com.z.c,com.z.d,com.z.e\n"
                                     "present " + std::string(ZM_TEST_FIXTURES) + "/Scenes/PromoFixture.json\n"
                                     "network-wait\nadvance 2.5\nscreenshot " + shown + "\n"
                                     "tap -150 263\nadvance 0.2\n"  // the tile's icon
                                     "key escape\nadvance 0.5\n"
                                     "tap-node moreGamesPopup\nadvance 0.5\nscreenshot " + popup + "\n",
                                     std::string("--device ") + device);
        ASSERT_EQ(run.status, 0) << run.raw.substr(0, 3000);
        size_t downloaded = 0;
        for (const auto& e : run.events("console"))
            downloaded += e["text"].get<std::string>().rfind("downloadedImage Index: ", 0) == 0;
        EXPECT_EQ(downloaded, 4u) << run.raw.substr(0, 4000);
        EXPECT_TRUE(run.events("error").empty()) << run.raw.substr(0, 4000);
        size_t tileTaps = 0;
        // The comparison adds 1 for each analytics event named click_on_newgamenode.
        for (const auto& e : run.events("analytics")) tileTaps += e["name"] == "click_on_newgamenode";
        EXPECT_EQ(tileTaps, 1u) << "a tap on the tile's icon opens the game's page";
        auto image = fnd::Image::readPNG(shown);
        ASSERT_TRUE(image);
        // The tile's icon, in the upper square of its frame at (-150, 263) in the scene.
        const double scale = double(image->width) / (std::string(device) == "tablet" ? 768 : 576);
        const int x = int(image->width / 2.0 - 150 * scale);
        // Scene y grows upward while image rows grow downward, so the scene's y is subtracted from
        // the image centre.
        const int y = int(image->height / 2.0 - 263 * scale);
        // The tile shows com.z.a, whose icon is colour 0 (232, 84, 60), checked within a tolerance
        // of 30.
        EXPECT_TRUE(zmtest::pixelAt(*image, x, y).near({232, 84, 60, 255}, 30)) << zmtest::pixelAt(*image, x, y);
    }
}

} // namespace
