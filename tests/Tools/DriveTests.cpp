/*
 * Runs the scene driver as a separate process on scripts and checks its JSON-line output and exit
 * status. Each test gives the driver a temporary folder and reads back the run's parsed lines,
 * filtered by event name. The status is 0 for a clean run and 1 when a command or the data folder
 * was refused. With bad options or an unusable script it is 2 and nothing is printed. Scenes come
 * from the fixture file or from small JSON files written into the temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Foundation/DataFolderLock.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Image.h"
#include "Support/TempDir.h"
#include "Tools/DriverProcess.h"

namespace {

using nlohmann::json;

// ZM_TEST_FIXTURES is the fixture folder, given at compile time.
const std::string kFixture = std::string(ZM_TEST_FIXTURES) + "/Scenes/DriveFixture.json";

using Run = zmtest::DriverRun;

// Runs the driver on a script, from a file (--script) or on standard input.
Run drive(const zmtest::TempDir& dir, const std::string& script, const std::string& options = "",
          bool viaStdin = false) {
    return zmtest::runDriver(dir, script, options, viaStdin);
}

// The tree event describes the root scene and its six children in the fixture's order, with the
// positions, rotation, scale and sprite texture name read from the file.
TEST(DriveTest, TreeIsOneJsonLineOfThePresentedScene) {
    zmtest::TempDir dir;
    auto run = drive(dir, "present " + kFixture + "\ntree\n");
    EXPECT_EQ(run.status, 0) << run.raw;
    auto trees = run.events("tree");
    ASSERT_EQ(trees.size(), 1u) << run.raw;
    const json& root = trees[0]["root"];
    EXPECT_EQ(root["kind"], "scene");
    EXPECT_EQ(root["class"], "SKScene");
    EXPECT_EQ(root["name"], "driveFixture");
    ASSERT_EQ(root["children"].size(), 6u);
    const json& green = root["children"][1];
    EXPECT_EQ(green["name"], "greenBox");
    EXPECT_EQ(green["kind"], "sprite");
    EXPECT_EQ(green["position"], json::array({140.0, 300.0}));
    EXPECT_EQ(green["rotation"], 0.3);
    EXPECT_EQ(green["z"], 1.0);
    EXPECT_EQ(green["scale"], json::array({1.0, 1.0}));
    EXPECT_EQ(green["hidden"], false);
    EXPECT_EQ(green["alpha"], 1.0);
    EXPECT_EQ(green["children"][0]["text"], "GO");
    EXPECT_EQ(root["children"][3]["texture"], "ZM_Gameplay_Knife_Aqua");
    EXPECT_EQ(root["children"][4]["class"], "SKCropNode");
}

TEST(DriveTest, BadLinesAreReportedWithTheirNumberAndTheRestRuns) {
    zmtest::TempDir dir;
    const std::string script = "# a comment\n"
                               "\n"
                               "present " + kFixture + "\n"
                               "jump 3\n"
                               "tap 1 two\n"
                               "advance -1\n"
                               "tap-node nothing\n"
                               "   # indented comment\n"
                               "tap 1\n"
                               "present NoSuchScene\n"
                               "tap-node //window/blueBar\n"
                               "tree\n";
    auto run = drive(dir, script);
    EXPECT_EQ(run.status, 1);
    std::vector<std::pair<int, std::string>> errors;
    for (const auto& e : run.events("error")) errors.emplace_back(e["line"].get<int>(), e["text"].get<std::string>());
    EXPECT_EQ(errors, (std::vector<std::pair<int, std::string>>{
                          {4, "unknown command 'jump'"},
                          {5, "'tap' argument 2 is not a number: 'two'"},
                          {6, "'advance' takes 0 to 3600 seconds"},
                          {7, "no node named 'nothing'"},
                          {9, "'tap' takes 2 arguments (tap X Y), got 1"},
                          {10, "cannot load scene 'NoSuchScene'"},
                      }));
    EXPECT_EQ(run.events("tree").size(), 1u) << "commands after failures still run";

    // The same folder then runs a script of valid commands only, covering the input commands; it
    // must end with status 0 and no error.
    auto clean = drive(dir, "present " + kFixture + "\nadvance 0.5\ntap 0 0\ntouch-down 1 1\ntouch-move 5 5\n"
                            "touch-up 5 5\ntap-node greenLabel\nkey escape\nkey a\n");
    EXPECT_EQ(clean.status, 0) << clean.raw;
    EXPECT_TRUE(clean.events("error").empty()) << clean.raw;
}

TEST(DriveTest, ReportedEventsComeOutAsJsonLines) {
    zmtest::TempDir dir;
    std::string missingTexture = dir.file("MissingTexture.json");
    std::string broken = dir.file("Broken.json");
    ASSERT_TRUE(fnd::Files::writeTextAtomically(
        missingTexture, R"({"children": [{"kind": "sprite", "name": "ghost", "texture": "NoSuchTexture"}]})"));
    ASSERT_TRUE(fnd::Files::writeTextAtomically(broken, R"({"children": [{"kind": "sprite", "class": "Nope"}]})"));
    auto run = drive(dir, "present " + missingTexture + "\npresent " + broken + "\n");
    EXPECT_EQ(run.status, 1);
    size_t missing = 0;  // the program's own lines (the remote configuration's fetch) aside
    // Counts the console lines that mention the missing texture; adding the bool counts each as 0
    // or 1.
    for (const auto& e : run.events("console")) missing += e["text"].get<std::string>().find("NoSuchTexture") != std::string::npos;
    EXPECT_EQ(missing, 1u) << run.raw;
    auto errors = run.events("error");
    ASSERT_EQ(errors.size(), 2u) << run.raw;
    EXPECT_EQ(errors[0]["text"], "Broken.json: children[0] (sprite): unknown class 'Nope'");
    EXPECT_EQ(errors[0]["file"], "Broken.json");
    EXPECT_EQ(errors[1]["line"], 2);
}

// The third line, 'bogus', is the only error, and tree still runs before it.
TEST(DriveTest, ReadsTheScriptFromStandardInput) {
    zmtest::TempDir dir;
    auto run = drive(dir, "present " + kFixture + "\ntree\nbogus\n", "", true);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.events("tree").size(), 1u);
    ASSERT_EQ(run.events("error").size(), 1u);
    EXPECT_EQ(run.events("error")[0]["line"], 3);
}

TEST(DriveTest, BadOptionsStopBeforeAnyCommand) {
    zmtest::TempDir dir;
    // An unknown device, a negative or non-numeric seed, an unknown option and a stray argument
    // each end the run with status 2 before any command, so no line is printed.
    for (std::string options : {"--device watch", "--seed -3", "--seed x", "--frobnicate", "stray"}) {
        auto run = drive(dir, "present " + kFixture + "\ntree\n", options);
        EXPECT_EQ(run.status, 2) << options;
        EXPECT_TRUE(run.lines.empty()) << options;
    }
}

// Like the game, the driver holds its data folder alone: one in use (here held by this test, as
// a running game holds it) is refused before any command; once free, it is the driver's.
TEST(DriveTest, AFolderInUseIsRefusedBeforeAnyCommand) {
    zmtest::TempDir dir;
    const std::string data = dir.file("data");
    {
        // Holds the lock as a running game would; Held means this process now has it.
        fnd::DataFolderLock game(data);
        ASSERT_EQ(game.outcome(), fnd::DataFolderLock::Outcome::Held);
        auto run = drive(dir, "shop egg 500\n");
        EXPECT_EQ(run.status, 1);
        // The only line is the refusal, which names this test's process id as the holder.
        ASSERT_EQ(run.lines.size(), 1u) << run.raw;
        EXPECT_EQ(run.lines[0].value("event", ""), "error");
        EXPECT_NE(run.lines[0].value("text", "").find("is in use by another running copy of the game (process " +
                                                         std::to_string(getpid()) + ")"),
                  std::string::npos)
            << run.raw;
        EXPECT_FALSE(fnd::Files::exists(fnd::Files::join(data, "Preferences.json"))) << "it wrote the folder";
    }
    // The lock is released when game leaves its scope, so the same folder now works and gets its
    // preferences file; on failure, only the first 2000 characters of output are shown.
    auto run = drive(dir, "shop egg 500\n");
    EXPECT_EQ(run.status, 0) << run.raw.substr(0, 2000);
    EXPECT_TRUE(fnd::Files::exists(fnd::Files::join(data, "Preferences.json")));
}

// A script that is not a regular file is refused before any command: a folder holds none, a
// FIFO or a device would be read for ever.
TEST(DriveTest, AScriptThatIsNotARegularFileIsRefused) {
    zmtest::TempDir dir;
    const std::string fifo = dir.file("fifo");
    // A FIFO with no writer blocks any reader that opens it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Four refusals: an endless device, the FIFO, a folder and a path that does not exist. Each
    // must give status 2 and no output.
    for (const std::string& script : {std::string("/dev/zero"), fifo, dir.path(), dir.file("missing")}) {
        // The helper's own script goes to standard input, which a --script replaces.
        auto run = drive(dir, "tree\n", "--script " + script, true);
        EXPECT_EQ(run.status, 2) << script;
        EXPECT_TRUE(run.lines.empty()) << script;
    }
}

// The screenshot is the frame at twice the device's points, with the scene shown aspect-fill.
TEST(DriveTest, ScreenshotShowsSpritesLabelsAndCroppedContent) {
    struct Device {
        const char* name;
        int width, height;  // points
    };
    for (const Device device : {Device{"phone", 450, 800}, Device{"tablet", 768, 1024}}) {
        SCOPED_TRACE(device.name);
        zmtest::TempDir dir;
        std::string shot = dir.file("shot.png");
        auto run = drive(dir, "present " + kFixture + "\nadvance 0.1\nscreenshot " + shot + "\n",
                         std::string("--device ") + device.name);
        ASSERT_EQ(run.status, 0) << run.raw;
        auto image = fnd::Image::readPNG(shot);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->width, device.width * 2);
        ASSERT_EQ(image->height, device.height * 2);

        // Aspect-fill takes the larger of the two ratios to a 768 x 1024 scene, so the scene
        // covers the screen and overflows on one axis. On the phone that is max(0.586, 0.781) =
        // 0.78125; on the tablet it is 1.
        double scale = std::max(device.width / 768.0, device.height / 1024.0);
        auto pixel = [&](double x, double y) {
            // Scene points are measured from the screen's centre with y up, and pixels from the
            // top-left at two per point. On the phone, (-140, 300) maps to pixel (231, 331).
            int px = int((device.width / 2.0 + x * scale) * 2), py = int((device.height / 2.0 - y * scale) * 2);
            const uint8_t* p = image->pixel(px, py);
            return std::vector<int>{p[0], p[1], p[2]};
        };
        const std::vector<int> background{0x20, 0x30, 0x40}, red{255, 0, 0}, green{0, 255, 0}, yellow{255, 255, 0},
            blue{0, 0, 255};
        // The red sprite reaches x = -210 but not -230.
        EXPECT_EQ(pixel(-140, 300), red);
        EXPECT_EQ(pixel(-210, 300), red);
        EXPECT_EQ(pixel(-230, 300), background);
        EXPECT_EQ(pixel(140 + 60, 300), green) << "inside the rotated box's right side";
        EXPECT_EQ(pixel(-100, -280), yellow) << "inside the mask";
        EXPECT_EQ(pixel(0, -280), blue);
        EXPECT_EQ(pixel(-200, -280), background) << "the fill is cropped left of the mask";
        EXPECT_EQ(pixel(0, -200), background) << "the bar is cropped above the mask";
        EXPECT_EQ(pixel(-100, -360), background) << "the fill is cropped below the mask";
        EXPECT_EQ(pixel(-230 + 60, -40), (std::vector<int>{255, 255, 255})) << "the ring's stroke";

        // The title's text and the knife's texture put their own colours where they stand.
        auto countUnlike = [&](double x0, double y0, double x1, double y1, const std::vector<int>& colour) {
            // Samples every 2 scene points and counts those not of the given colour: the title's
            // 300 x 80 box gives 150 x 40 = 6000 samples.
            int count = 0;
            for (double y = y0; y < y1; y += 2)
                for (double x = x0; x < x1; x += 2) count += pixel(x, y) != colour;
            return count;
        };
        EXPECT_GT(countUnlike(-150, 40, 150, 120, background), 200) << "the title";
        EXPECT_GT(countUnlike(210, -120, 250, 40, background), 100) << "the knife";
        EXPECT_EQ(countUnlike(-60, -150, 60, -100, background), 0) << "empty space stays empty";
    }
}

} // namespace
