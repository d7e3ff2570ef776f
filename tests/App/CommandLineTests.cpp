// The game's command line: help, version, bad options and a missing display, each with its exit
// status. The game runs as a child process (ZM_GAME_EXE); none of these opens a window.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Support/TempDir.h"

namespace {

struct Outcome {
    int status = -1;
    std::string output;  // standard output and standard error
};

// Runs the game with arguments (already quoted for the shell) and an environment prefix;
// `timeout` ends it should it ever open a window.
Outcome runGame(const std::string& arguments, const std::string& environment = "") {
    zmtest::TempDir dir;
    const std::string command = environment + " timeout 30 '" + std::string(ZM_GAME_EXE) + "' --data-dir '" +
                                dir.file("data") + "' " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.output.append(buffer, n);
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

TEST(CommandLineTest, HelpListsEveryOptionAndVersionComesFromTheBundle) {
    auto help = runGame("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--device", "--data-dir", "--seed", "--scene", "--editor", "--help", "--version"})
        EXPECT_TRUE(contains(help.output, std::string("\n  ") + option)) << option << " in:\n" << help.output;

    auto version = runGame("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "zmknife 1.0 (1)\n");
}

TEST(CommandLineTest, BadOptionsNameTheProblemAndExitWithTwo) {
    const std::pair<const char*, const char*> cases[] = {
        {"--fly", "unknown option '--fly'"},
        {"--device", "option '--device' needs a value"},
        {"--device watch", "unknown device 'watch'"},
        {"--scene shop", "unknown scene 'shop'"},
        {"--scene=", "option '--scene' needs a value"},
        {"--seed -4", "--seed takes a whole number"},
        {"--seed 99999999999999999999999", "--seed takes a whole number"},
        {"--editor=yes", "option '--editor' takes no value"},
    };
    for (auto [arguments, message] : cases) {
        auto outcome = runGame(arguments);
        EXPECT_EQ(outcome.status, 2) << arguments;
        EXPECT_TRUE(contains(outcome.output, message)) << arguments << ":\n" << outcome.output;
        EXPECT_TRUE(contains(outcome.output, "usage: zmknife")) << arguments;
    }
}

TEST(CommandLineTest, WithoutADisplayTheGameSaysSoAndFails) {
    auto outcome = runGame("--scene game", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.status, 124) << "it ran without a display";
    EXPECT_TRUE(contains(outcome.output, "No display")) << outcome.output;
}
