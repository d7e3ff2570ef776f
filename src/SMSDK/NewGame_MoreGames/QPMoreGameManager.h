#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Image.h"
#include "Platform/Foundation/Value.h"

// Told when the icon of a game of the catalogue has been downloaded and stored.
class QPMoreGameManagerDelegate {
public:
    virtual ~QPMoreGameManagerDelegate() = default;
    virtual void imageDidDownload(int index) = 0;
};

// The catalogue of promoted games behind the more-games grids: for each store bundle identifier
// (remote configuration "_MoreGames", else the built-in list), its store id, name, icon link and
// icon, for at most kMaxGames of them. Names, ids and links are kept by position in the store; icons as PNG files named by
// position in the documents folder. Each game is looked up once per process; its icon is
// downloaded only when the lookup gives another link than the stored one. Main thread only.
class QPMoreGameManager {
public:
    static constexpr const char* kImageURLsKey = "kQPUserDefaultMoreGameImageURL";
    static constexpr const char* kNamesKey = "kQPUserDefaultMoreGameNames";
    static constexpr const char* kAppIdsKey = "kQPUserDefaultMoreGameAppIds";
    static constexpr const char* kIconFilePrefix = "kQPDocumentSaveImagePrefix";
    // Entries kept of the list, far more than a grid shows (its first four): a runaway remote
    // list is cut to its first ones, so its lookups, downloads and icon files stay bounded.
    static constexpr size_t kMaxGames = 64;

    // Made (and its lookups started) on first use, kept for the process.
    static QPMoreGameManager& shared();
    static bool exists();
    static void resetShared();  // tests: the next use starts afresh

    virtual ~QPMoreGameManager() = default;

    // Every grid that adds itself hears about every icon that arrives, as long as it lives.
    void addListener(const std::weak_ptr<QPMoreGameManagerDelegate>& listener);

    std::vector<std::string> bundleIDs;
    std::vector<std::string> appIDs;
    std::vector<std::string> gameImageLinks;
    std::vector<std::string> gameNames;
    std::vector<std::shared_ptr<const fnd::Image>> icons;

    virtual void load();
    virtual void save();
    // The icon of game i (read from its file the first time); none out of range or without one.
    virtual std::shared_ptr<const fnd::Image> image(int index);
    virtual std::string name(int index);
    virtual std::string appId(int index);
    virtual void lookUpAll();
    virtual void didDownloadImage(int index);

    void lookUpFinished(const std::optional<fnd::Dictionary>& answer, int index);
    void iconDownloaded(const std::shared_ptr<const fnd::Image>& image, bool failed, int index, const std::string& link);

    static std::string iconFileName(int index);
    int count() const { return int(bundleIDs.size()); }

protected:
    QPMoreGameManager();

private:
    std::vector<std::weak_ptr<QPMoreGameManagerDelegate>> listeners_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // completions hold it weakly
};

// What a store lookup answer says of the first matching application: its store id (decimal
// digits, no more than a real id has), its icon link and its name; nullopt when any of them is
// missing or malformed.
struct QPLookUpResult {
    std::string appId;
    std::string artworkURL;
    std::string name;

    static std::optional<QPLookUpResult> from(const std::optional<fnd::Dictionary>& answer);
};
