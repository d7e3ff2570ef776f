// Headless autoplay frames per CPU second: the driver plays `run classic 1`, `autoplay 600`
// (seed 7, phone), less the same run with `autoplay 0`, so that start-up and the level's set-up
// do not count. Each round runs both builds, in an order that turns from round to round; the
// figure is the median over the rounds, beside the build before when one is given, with whether
// both played alike (the same taps and levels).
//
//   bench_autoplay [--rounds N] [--build DIR] [--compare DIR]
//
// --build DIR     the build whose tools/drive/zmknife-drive is measured (default: this one's)
// --compare DIR   another build measured in the same rounds ("before")
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kSeconds = 600;
constexpr double kFramesPerSecond = 60;

struct Played {
    double cpu = 0;          // user + system seconds of the whole process
    std::string autoplay;    // the driver's autoplay line: taps and levels
};

double load() {
    std::ifstream in("/proc/loadavg");
    double one = 0;
    in >> one;
    return one;
}

// Runs the driver on `script` (its standard input) in a fresh data folder.
std::optional<Played> drive(const fs::path& build, const std::string& script) {
    char scratch[] = "/tmp/zm-autoplay-bench-XXXXXX";
    if (!mkdtemp(scratch)) return std::nullopt;
    const fs::path dir = scratch, in = dir / "script", out = dir / "out", data = dir / "data";
    std::ofstream(in) << script;
    fs::create_directory(data);
    const std::string driver = (build / "tools/drive/zmknife-drive").string();
    const pid_t pid = fork();
    if (pid == 0) {
        const int input = open(in.c_str(), O_RDONLY), output = open(out.c_str(), O_WRONLY | O_CREAT, 0600);
        dup2(input, 0);
        dup2(output, 1);
        dup2(output, 2);
        execl(driver.c_str(), driver.c_str(), "--seed", "7", "--data-dir", data.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        return std::nullopt;
    }
    Played played;
    played.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::ifstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"event\":\"autoplay\"") != std::string::npos) played.autoplay = line;
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return played;
}

struct Round {
    double framesPerCpuSecond = 0;
    std::string autoplay;
};

std::optional<Round> measure(const fs::path& build) {
    const auto idle = drive(build, "run classic 1\nautoplay 0\n");
    const auto played = drive(build, "run classic 1\nautoplay " + std::to_string(int(kSeconds)) + "\n");
    if (!idle || !played || played->cpu <= idle->cpu) return std::nullopt;
    return Round{kSeconds * kFramesPerSecond / (played->cpu - idle->cpu), played->autoplay};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    fs::path build = fs::canonical("/proc/self/exe").parent_path().parent_path().parent_path();
    std::optional<fs::path> compare;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--rounds" && !value.empty()) rounds = std::max(1, std::atoi(value.c_str()));
        else if (arg == "--build" && !value.empty()) build = fs::absolute(value);
        else if (arg == "--compare" && !value.empty()) compare = fs::absolute(value);
        else {
            std::fprintf(stderr, "usage: bench_autoplay [--rounds N] [--build DIR] [--compare DIR]\n");
            return 2;
        }
        ++i;
    }
    std::vector<fs::path> builds = {build};
    if (compare) builds.push_back(*compare);
    std::vector<std::vector<double>> figures(builds.size());
    std::vector<std::string> autoplay(builds.size());
    std::printf("headless autoplay (run classic 1, autoplay %.0f, seed 7), %d rounds; per round:\n", kSeconds, rounds);
    for (int round = 0; round < rounds; ++round) {
        const double before = load();
        std::string line;
        for (size_t k = 0; k < builds.size(); ++k) {
            const size_t b = (k + size_t(round)) % builds.size();
            const auto r = measure(builds[b]);
            if (!r) {
                std::fprintf(stderr, "bench_autoplay: the driver of %s failed\n", builds[b].c_str());
                return 1;
            }
            figures[b].push_back(r->framesPerCpuSecond);
            autoplay[b] = r->autoplay;
            line += std::string("  ") + (b == 0 ? "now" : "before") + ": " +
                    std::to_string(int(r->framesPerCpuSecond)) + " frames/CPU s;";
        }
        std::printf("round %d (load %.1f-%.1f):%s\n", round + 1, before, load(), line.c_str());
    }
    const double now = median(figures[0]);
    std::printf("\nheadless autoplay frames per CPU second: %.0f", now);
    if (compare) {
        const double was = median(figures[1]);
        // Each round's own ratio too: both builds ran side by side there, under the same load.
        std::vector<double> ratios;
        for (size_t r = 0; r < figures[0].size(); ++r) ratios.push_back(figures[0][r] / figures[1][r]);
        std::printf(", before %.0f: %.2fx; the rounds' ratios' median %.2fx (%s)", was, was > 0 ? now / was : 0,
                    median(ratios), autoplay[0] == autoplay[1] ? "the same play" : "PLAY DIFFERS");
    }
    std::printf("\n");
    return 0;
}
