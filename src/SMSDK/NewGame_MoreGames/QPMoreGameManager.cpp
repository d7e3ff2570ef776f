/*
 * Keeps the catalogue as parallel vectors indexed by position and sized to bundleIDs, persists
 * links, names and ids to user defaults, and drives lookups and icon downloads. shared() builds
 * the manager, whose constructor loads the lists, fits them and writes them back, and then starts
 * one lookup per game. Each answer is parsed by QPLookUpResult::from, updates the id and name, and
 * starts a download when the icon link differs from the stored one. Completions capture this raw
 * and act only while their weak copy of alive_ has not expired. A downloaded icon is saved, cached
 * in icons, and announced to live listeners.
 */
#include "SMSDK/NewGame_MoreGames/QPMoreGameManager.h"

#include <utility>

#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/SharedSlot.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/StoreProductViewController.h"
#include "SMSDK/NewGame_MoreGames/QPAPIClient.h"
#include "SMSDK/QPAppConfig.h"

namespace {

// The stored list when every element is text, else an empty one; fitted to `length`.
std::vector<std::string> storedList(const char* key, size_t length) {
    std::vector<std::string> list;
    if (auto array = fnd::UserDefaults::standard().arrayForKey(key)) {
        for (const fnd::Value& v : *array) {
            const std::string* text = v.asString();
            // A single non-text element discards the whole stored list.
            if (!text) {
                list.clear();
                break;
            }
            list.push_back(*text);
        }
    }
    // Pads with empty strings or truncates: a stored list of 3 fitted to 5 gives the 3 names plus
    // 2 empty ones.
    list.resize(length);
    return list;
}

fnd::Array toArray(const std::vector<std::string>& list) { return fnd::Array(list.begin(), list.end()); }

} // namespace

std::optional<QPLookUpResult> QPLookUpResult::from(const std::optional<fnd::Dictionary>& answer) {
    if (!answer) return std::nullopt;
    auto it = answer->find("results");
    if (it == answer->end()) return std::nullopt;
    auto results = it->second.asArray();
    if (!results || results->empty()) return std::nullopt;
    auto first = results->front().asDictionary();
    if (!first) return std::nullopt;
    const fnd::Value& track = (*first)["trackId"];
    QPLookUpResult result;
    // The id is accepted either as text or as a non-negative integer, which is then written in
    // decimal.
    if (const std::string* text = track.asString()) result.appId = *text;
    else if (track.isInteger() && track.intOr(-1) >= 0) result.appId = std::to_string(track.intOr(0));
    // Store ids go into store addresses: digits only, and no longer than any real one.
    if (!svc::StoreProductViewController::isStoreIdentifier(result.appId)) return std::nullopt;
    const std::string* link = (*first)["artworkUrl512"].asString();
    const std::string* name = (*first)["trackName"].asString();
    if (!link || !name) return std::nullopt;
    result.artworkURL = *link;
    result.name = *name;
    return result;
}

QPMoreGameManager& QPMoreGameManager::shared() {
    auto& manager = fnd::SharedSlot<QPMoreGameManager>::slot();
    if (!manager) {
        // Built with new because the constructor is protected.
        manager.reset(new QPMoreGameManager);
        manager->lookUpAll();
    }
    return *manager;
}

bool QPMoreGameManager::exists() { return static_cast<bool>(fnd::SharedSlot<QPMoreGameManager>::slot()); }

void QPMoreGameManager::resetShared() { fnd::SharedSlot<QPMoreGameManager>::reset(); }

QPMoreGameManager::QPMoreGameManager() {
    load();
    // One slot per game, all null; icons are read from files lazily in image().
    icons.assign(bundleIDs.size(), nullptr);
}

// Index 3 gives "kQPDocumentSaveImagePrefix_3".
std::string QPMoreGameManager::iconFileName(int index) { return std::string(kIconFilePrefix) + "_" + std::to_string(index); }

void QPMoreGameManager::addListener(const std::weak_ptr<QPMoreGameManagerDelegate>& listener) {
    // Expired listeners are pruned on every add, so the list stays bounded.
    std::erase_if(listeners_, [](const auto& l) { return l.expired(); });
    listeners_.push_back(listener);
}

void QPMoreGameManager::load() {
    bundleIDs = QPAppConfig::splitAtCommas(QPAppConfig::kDefaultMoreGames);
    // The remote list replaces the built-in one; without it the built-in list stays and a line is
    // logged.
    if (auto remote = QPAppConfig::moreGames()) bundleIDs = *remote;
    else fnd::consoleLog("what wrong?");
    // A remote list of 100 is cut to its first 64.
    if (bundleIDs.size() > kMaxGames) bundleIDs.resize(kMaxGames);
    // Each stored list is fitted to bundleIDs, so the same index means the same game in every
    // list.
    gameImageLinks = storedList(kImageURLsKey, bundleIDs.size());
    gameNames = storedList(kNamesKey, bundleIDs.size());
    appIDs = storedList(kAppIdsKey, bundleIDs.size());
    save();
}

void QPMoreGameManager::save() {
    auto& store = fnd::UserDefaults::standard();
    store.setObject(toArray(gameImageLinks), kImageURLsKey);
    store.setObject(toArray(gameNames), kNamesKey);
    store.setObject(toArray(appIDs), kAppIdsKey);
    store.synchronize();
}

std::shared_ptr<const fnd::Image> QPMoreGameManager::image(int index) {
    if (index < 0 || index >= int(icons.size())) {
        fnd::consoleLog("out of range");
        return nullptr;
    }
    // While no icon exists, each call tries the file again; repeated refusals are logged only once
    // by loadImageFromDocuments.
    if (!icons[size_t(index)]) icons[size_t(index)] = loadImageFromDocuments(iconFileName(index));
    return icons[size_t(index)];
}

std::string QPMoreGameManager::name(int index) {
    if (index < 0 || index >= int(gameNames.size())) {
        fnd::consoleLog("out of range");
        return "";
    }
    return gameNames[size_t(index)];
}

std::string QPMoreGameManager::appId(int index) {
    if (index < 0 || index >= int(appIDs.size())) {
        fnd::consoleLog("out of range");
        return "";
    }
    return appIDs[size_t(index)];
}

void QPMoreGameManager::lookUpAll() {
    for (int i = 0; i < count(); ++i) {
        std::weak_ptr<bool> alive = alive_;
        // i is captured by value, so each answer reaches its own position.
        QPAPIClient::lookUp(bundleIDs[size_t(i)], [this, alive, i](std::optional<fnd::Dictionary> answer) {
            if (!alive.expired()) lookUpFinished(answer, i);
        });
    }
}

void QPMoreGameManager::lookUpFinished(const std::optional<fnd::Dictionary>& answer, int index) {
    auto result = QPLookUpResult::from(answer);
    // The index is checked against count() again because the lists may have been reloaded in the
    // meantime.
    if (!result || index < 0 || index >= count()) return;
    const size_t i = size_t(index);
    // An empty stored id means this position has never been looked up, so any icon already there
    // is kept.
    if (appIDs[i] != result->appId && !appIDs[i].empty()) {
        // Another game at this position: its old icon must not show under the new name.
        icons[i] = nullptr;
        gameImageLinks[i].clear();
        fnd::Files::removeFile(fnd::Files::join(fnd::Files::documentsDirectory(), iconFileName(index)));
    }
    // Computed before assignment so that defaults are written only when something differs.
    const bool changed = appIDs[i] != result->appId || gameNames[i] != result->name;
    appIDs[i] = result->appId;
    gameNames[i] = result->name;
    if (changed) save();  // kept even when the icon download fails
    // An empty stored link always downloads; a matching one skips the download.
    if (!gameImageLinks[i].empty() && gameImageLinks[i] == result->artworkURL) return;
    fnd::consoleLog("Download Started");
    std::weak_ptr<bool> alive = alive_;
    const std::string link = result->artworkURL;
    QPAPIClient::downloadImage(link, [this, alive, index, link](std::shared_ptr<const fnd::Image> image, bool failed) {
        if (!alive.expired()) iconDownloaded(image, failed, index, link);
    });
}

void QPMoreGameManager::iconDownloaded(const std::shared_ptr<const fnd::Image>& image, bool failed, int index,
                                       const std::string& link) {
    // A download is reported as an error if it failed or if its position is out of range.
    if (!image || failed || index < 0 || index >= count()) {
        fnd::EventLog::emit("syslog", {{"text", "GameIcon Download Error " + link}});
        return;
    }
    const size_t i = size_t(index);
    // A file that cannot be written leaves the link unrecorded: the icon is fetched again at the
    // next start, and shows from memory until then.
    if (saveImageToDocuments(iconFileName(index), *image)) gameImageLinks[i] = link;
    icons[i] = image;
    didDownloadImage(index);
}

void QPMoreGameManager::didDownloadImage(int index) {
    // Persists the link just recorded, together with any earlier changes.
    save();
    fnd::consoleLog("downloadedImage Index: " + std::to_string(index));
    // Iterates over a copy so that a listener adding another during the callback cannot invalidate
    // the loop.
    auto listeners = listeners_;
    for (const auto& weak : listeners)
        if (auto listener = weak.lock()) listener->imageDidDownload(index);
}
