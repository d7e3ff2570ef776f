// levelgen --out DIR [--seed N]: writes every level file of the game into DIR as
// <name>.json. The same seed always gives the same files.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "LevelDesigner.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Json.h"

namespace {

constexpr uint64_t kDefaultSeed = 1;

// Exit code 2 marks bad arguments, apart from 1 for file errors.
int usage() {
    std::fprintf(stderr, "usage: levelgen --out DIR [--seed N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string out;
    uint64_t seed = kDefaultSeed;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A flag given without its value falls through to the usage error.
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--seed" && i + 1 < argc) {
            char* end = nullptr;
            // Base 10; end must reach the string's end, so input such as "12x" is rejected.
            seed = std::strtoull(argv[++i], &end, 10);
            if (!end || *end) return usage();
        } else {
            return usage();
        }
    }
    if (out.empty()) return usage();
    if (!fnd::Files::createDirectories(out)) {
        std::fprintf(stderr, "levelgen: cannot create %s\n", out.c_str());
        return 1;
    }
    // Sum over all designs, only reported in the summary line.
    int cut = 0;
    const auto designs = levelgen::designAll(seed);
    for (const auto& design : designs) {
        const std::string path = fnd::Files::join(out, design.name + ".json");
        // The first failed write stops the run with exit code 1; files already written stay in
        // DIR.
        if (!fnd::Json::writeFile(path, fnd::Value(design.level.dictionary()))) {
            std::fprintf(stderr, "levelgen: cannot write %s\n", path.c_str());
            return 1;
        }
        cut += design.knivesCut;
    }
    std::printf("levelgen: %zu level files in %s (seed %llu; %d knives taken away to fit)\n", designs.size(),
                out.c_str(), static_cast<unsigned long long>(seed), cut);
    return 0;
}
