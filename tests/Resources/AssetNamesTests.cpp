// Every asset the code and the resource files name exists in the bundle (committed resources or
// the build's generated tree). The rules are a table: which files to scan, what a name looks
// like there, and where a file of that name may live. Add a row for a new kind of asset.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = ZM_SOURCE_DIR;
const std::vector<fs::path> kRoots = {kSource / "resources", fs::path(ZM_BINARY_DIR) / "generated"};

struct Place {
    std::string folder; // below a bundle root
    std::string extension;
};

struct Rule {
    std::string what;
    std::vector<std::string> scan;       // folders below the source tree
    std::vector<std::string> extensions; // of the scanned files
    std::regex pattern;                  // group 1 is the name
    std::vector<Place> places;           // where a file of that name may be
    std::regex notAsset;                 // names that match this are not assets (keys, variables)
    std::string known;                   // a name the scan must find: it reads what it should
};

// Image, particle and scene names used by the code and the scene and particle files.
const std::vector<Place> kNamed = {{"Textures", ".png"}, {"Particles", ".json"}, {"Particles", ".sks"},
                                   {"Scenes", ".json"}, {"Scenes", ".sks"}};

const std::vector<Rule>& rules() {
    static const std::vector<Rule> table = {
        {"texture, particle or scene named in code",
         {"src"},
         {".h", ".cpp"},
         // Names contain a lower-case letter: all-capital ZM_ words are variables and macros.
         std::regex(R"re("(ZM_[A-Za-z0-9_]*[a-z][A-Za-z0-9_]*)")re"),
         kNamed,
         // Remote-configuration keys of the game.
         std::regex(R"(ZM_(Go|Share)[A-Z][A-Za-z]*|ZM_HashTag|ZM_ForceRatePercent|ZM_MinRateStar|ZM_NewGame|ZM_MoreGames|ZM_NativeRatePopupEnable)"),
         "ZM_Particle_ZealMarkEffect"},
        {"texture named by a scene or particle file",
         {"resources/Scenes", "resources/Particles"},
         {".json", ".sks"},
         std::regex(R"re("(?:texture|particleTexture|hoverName|normalLevel|bossLevel|leftTexture|rightTexture)"\s*:\s*"([^"]+)")re"),
         {{"Textures", ".png"}},
         std::regex("$^"),
         "QP_MoreGames_Board"},
        {"particle file named by a scene file",
         {"resources/Scenes"},
         {".json", ".sks"},
         std::regex(R"re("particle"\s*:\s*"([^"]+)")re"),
         {{"Particles", ".json"}, {"Particles", ".sks"}, {"Particles", ""}},
         std::regex("$^"),
         "ZM_Particle_GiftWood_Smoke"},
        // "Break.mp3" and "Ticking.wav" both find the synthesised Sounds/<stem>.wav.
        {"sound named in code or a resource file",
         {"src", "resources"},
         {".h", ".cpp", ".json"},
         std::regex(R"re("([^"\n<>/]+)\.(?:mp3|wav)")re"),
         {{"Sounds", ".wav"}},
         // The game tracks of the music list are never preloaded nor played.
         std::regex("GameMusic[1-3]"),
         "sword_hit_impact"},
    };
    return table;
}

// Fonts are not files of their own: the alias table names them.
std::set<std::string> fontNames() {
    std::set<std::string> names;
    std::ifstream in(kSource / "resources" / "Fonts" / "fonts.json");
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) return names;
    for (const char* table : {"fonts", "bitmapFonts"})
        if (doc.contains(table) && doc[table].is_object())
            for (const auto& [name, value] : doc[table].items()) names.insert(name);
    return names;
}

struct Use {
    std::string name;
    std::string file;
    bool prefix = false; // the name is only the start of names built at run time
};

std::vector<Use> scan(const Rule& rule) {
    std::vector<Use> uses;
    for (const auto& folder : rule.scan) {
        if (!fs::exists(kSource / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            if (!entry.is_regular_file()) continue;
            const auto ext = entry.path().extension().string();
            if (std::find(rule.extensions.begin(), rule.extensions.end(), ext) == rule.extensions.end()) continue;
            std::ifstream in(entry.path());
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            for (std::sregex_iterator it(text.begin(), text.end(), rule.pattern), end; it != end; ++it) {
                const std::string name = (*it)[1].str();
                if (name.empty() || std::regex_match(name, rule.notAsset)) continue;
                // A literal that is continued with "+" (or ends in "_") is a prefix.
                size_t after = size_t((*it).position(0) + (*it).length(0));
                while (after < text.size() && (text[after] == ' ' || text[after] == '\n')) ++after;
                const bool prefix = name.back() == '_' || (after < text.size() && text[after] == '+');
                uses.push_back({name, fs::relative(entry.path(), kSource).string(), prefix});
            }
        }
    }
    return uses;
}

bool exists(const Use& use, const std::vector<Place>& places) {
    for (const auto& root : kRoots)
        for (const auto& place : places) {
            const fs::path dir = root / place.folder;
            if (!use.prefix) {
                if (fs::exists(dir / (use.name + place.extension))) return true;
                continue;
            }
            if (!fs::exists(dir)) continue;
            for (const auto& entry : fs::directory_iterator(dir)) {
                const auto file = entry.path().filename().string();
                if (file.rfind(use.name, 0) == 0 && entry.path().extension() == place.extension) return true;
            }
        }
    return false;
}

// Whether the scan found the rule's known name.
bool found(const std::vector<Use>& uses, const Rule& rule) {
    return std::any_of(uses.begin(), uses.end(), [&](const Use& use) { return use.name == rule.known; });
}

TEST(AssetNames, EveryNamedAssetIsInTheBundle) {
    for (const Rule& rule : rules()) {
        const std::vector<Use> uses = scan(rule);
        EXPECT_TRUE(found(uses, rule)) << rule.what << ": the scan misses \"" << rule.known << "\"";
        std::set<std::string> reported;
        for (const Use& use : uses) {
            if (exists(use, rule.places) || !reported.insert(use.name).second) continue;
            ADD_FAILURE() << rule.what << ": \"" << use.name << "\"" << (use.prefix ? " (prefix)" : "")
                          << " in " << use.file << " is in no bundle folder";
        }
    }
}

TEST(AssetNames, EveryFontNamedByASceneHasAnAlias) {
    const std::set<std::string> fonts = fontNames();
    ASSERT_FALSE(fonts.empty());
    const Rule rule{"font named by a scene or particle file", {"resources/Scenes", "resources/Particles"},
                    {".json", ".sks"}, std::regex(R"re("(?:font|fontName|bitmapFont)"\s*:\s*"([^"]+)")re"), {},
                    std::regex("$^"), "ZMBoardFont"};
    const Rule code{"font named in code", {"src"}, {".h", ".cpp"}, std::regex(R"re(withFontNamed\("([^"]+)"\))re"),
                    {}, std::regex("$^"), "Aachen-Regular"};
    for (const Rule* r : {&rule, &code}) {
        const std::vector<Use> uses = scan(*r);
        EXPECT_TRUE(found(uses, *r)) << r->what << ": the scan misses \"" << r->known << "\"";
        for (const Use& use : uses)
            EXPECT_TRUE(fonts.count(use.name)) << "font \"" << use.name << "\" in " << use.file << " has no alias";
    }
}

// The scanner itself: a prefix passes when some file starts with it, a full name needs its file.
TEST(AssetNames, PrefixesAndNamesAreTold) {
    EXPECT_TRUE(exists({"ZM_Gameplay_Knife_", "", true}, kNamed));
    EXPECT_TRUE(exists({"ZM_Gameplay_Knife_Normal", "", false}, kNamed));
    EXPECT_FALSE(exists({"ZM_Gameplay_Knife_", "", false}, kNamed));
    EXPECT_FALSE(exists({"ZM_Gameplay_Knife_Nothing", "", false}, kNamed));
}

} // namespace
