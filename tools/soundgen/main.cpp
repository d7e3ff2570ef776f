// soundgen: writes every sound effect and music track of the game as 16-bit WAV files.
//
//   soundgen --out DIR          write DIR/<stem>.wav for every sound
//   soundgen --out DIR --only STEM
//   soundgen --list             print the stems, one a line
#include "Catalogue.h"
#include "Wav.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr, "usage: soundgen --out DIR [--only STEM] | --list\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string out, only;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only = argv[++i];
        else if (!std::strcmp(argv[i], "--list")) list = true;
        else return usage();
    }
    if (list) {
        for (const auto& e : sg::effects()) std::printf("%s\n", e.stem);
        for (const auto& t : sg::tracks()) std::printf("%s\n", t.stem);
        return 0;
    }
    if (out.empty()) return usage();
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    // Each track is a job of its own; the effects share one.
    std::vector<std::function<bool()>> jobs;
    auto wanted = [&](const char* stem) { return only.empty() || only == stem; };
    auto path = [&](const char* stem) { return (std::filesystem::path(out) / (std::string(stem) + ".wav")).string(); };
    for (const auto& t : sg::tracks())
        if (wanted(t.stem)) jobs.push_back([&, t] { return sg::writeWav(path(t.stem), t.make()); });
    jobs.push_back([&] {
        bool ok = true;
        for (const auto& e : sg::effects())
            if (wanted(e.stem)) ok = sg::writeWav(path(e.stem), e.make()) && ok;
        return ok;
    });

    std::vector<std::future<bool>> running;
    for (auto& job : jobs) running.push_back(std::async(std::launch::async, job));
    bool ok = true;
    for (auto& r : running) ok = r.get() && ok;
    if (!ok) {
        std::fprintf(stderr, "soundgen: cannot write into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
