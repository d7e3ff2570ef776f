/*
 * Fetches lookup answers and icons over HTTP and keeps icons as PNG files in the documents folder.
 * The base URL comes, in order, from setBaseURL's mutex-guarded override, the ZM_LOOKUP_URL
 * environment variable, then the main bundle's Info entry. Loading a cached icon explains any
 * refusal and records, per path in RefusedIcons, a fingerprint of what was refused, so each
 * distinct bad file is logged once; a missing file or a good decode clears that record. Saving
 * writes atomically and passes isCachedIcon, which decides whether a link at the target may be
 * written through.
 */
#include "SMSDK/NewGame_MoreGames/QPAPIClient.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Services/HTTPClient.h"
#include "Platform/Services/URL.h"

namespace {

std::mutex& baseMutex() {
    static std::mutex m;
    return m;
}

std::string& baseOverride() {
    static std::string url;
    return url;
}

std::string fileURL(const std::string& path) { return "file://" + path; }

// Icon files refused so far, by path, with what each held: a refused file is said once, until
// what is at its path changes.
class RefusedIcons {
public:
    // True when `held` is not what was last refused at `path`; it is remembered as refused.
    bool isNew(const std::string& path, std::string held) {
        std::lock_guard lock(mutex_);
        // The fingerprint is copied in only when the path is new.
        auto [it, added] = refused_.try_emplace(path, held);
        if (added) return true;
        if (it->second == held) return false;
        // Same path but a different fingerprint: the record is replaced and the refusal counts as
        // new, so it is logged again.
        it->second = std::move(held);
        return true;
    }
    void forget(const std::string& path) {
        std::lock_guard lock(mutex_);
        refused_.erase(path);
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> refused_;
};

RefusedIcons& refusedIcons() {
    static RefusedIcons refused;
    return refused;
}

// Why the bytes of an icon file give no icon.
std::string refusal(const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return "the file is empty";
    auto size = fnd::pngHeaderSize(bytes.data(), bytes.size());
    if (!size) return "it is not a PNG";
    const int side = QPAPIClient::kMaxImageSide;
    // For example, a 2048 x 512 header gives "it is 2048 x 512 pixels, more than the 1024 x 1024
    // of an icon".
    if (size->first > side || size->second > side)
        return "it is " + std::to_string(size->first) + " x " + std::to_string(size->second) + " pixels, more than the " +
               std::to_string(side) + " x " + std::to_string(side) + " of an icon";
    // The header is a PNG within size, so the decoding itself is what failed.
    return "its PNG data cannot be decoded";
}

// A link at an icon's name is written through only to another icon: a PNG of at most
// kMaxImageSide a side, no larger than a download may be.
bool isCachedIcon(const std::string& path) {
    auto bytes = fnd::Files::readBytes(path, nullptr, QPAPIClient::kMaxImageBytes);
    // An unreadable file gives no bytes and so counts as no icon.
    auto size = bytes ? fnd::pngHeaderSize(bytes->data(), bytes->size()) : std::nullopt;
    return size && size->first <= QPAPIClient::kMaxImageSide && size->second <= QPAPIClient::kMaxImageSide;
}

} // namespace

std::string QPAPIClient::baseURL() {
    {
        // The scope releases the lock before the environment and bundle are consulted.
        std::lock_guard lock(baseMutex());
        if (!baseOverride().empty()) return baseOverride();
    }
    // An empty environment variable is ignored, as if it were unset.
    if (const char* env = std::getenv("ZM_LOOKUP_URL"); env && *env) return env;
    return fnd::Bundle::main().objectForInfoDictionaryKey("ZMLookupURL").stringOr("https://lookup.example.com");
}

void QPAPIClient::setBaseURL(std::string url) {
    std::lock_guard lock(baseMutex());
    baseOverride() = std::move(url);
}

std::string QPAPIClient::lookUpURL(const std::string& bundleId) {
    std::string base = baseURL();
    if (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/lookup?bundleId=" + svc::URL::percentEncode(bundleId);
}

void QPAPIClient::lookUp(const std::string& bundleId, LookUpCompletion completion) {
    svc::HTTPRequest request;
    request.url = lookUpURL(bundleId);
    request.timeoutSeconds = lookUpTimeoutSeconds;
    request.noCache = true;
    request.maxBodyBytes = kMaxLookUpBytes;
    svc::HTTPClient::get(request, [completion = std::move(completion)](svc::HTTPResult result) {
        std::optional<fnd::Dictionary> answer;
        // ok() is checked before data is dereferenced; an empty body gives no answer.
        if (result.ok() && !result.data->empty()) {
            // Valid JSON that is not an object, such as an array, also gives no answer.
            if (auto value = fnd::Json::parse(result.text()))
                if (auto object = value->asDictionary()) answer = *object;
        }
        // The completion runs on failure too, receiving nullopt.
        if (completion) completion(std::move(answer));
    });
}

void QPAPIClient::downloadImage(const std::string& link, ImageCompletion completion) {
    svc::HTTPRequest request;
    request.url = link;
    request.timeoutSeconds = downloadTimeoutSeconds;
    request.maxBodyBytes = kMaxImageBytes;
    // link is captured by value because the callback runs after this call has returned.
    svc::HTTPClient::get(request, [link, completion = std::move(completion)](svc::HTTPResult result) {
        if (!result.ok()) {
            fnd::consoleLog("Download failed: " + (result.error ? result.error->description : std::string("no data")));
            // Reported, so that whoever waits shows what it has cached.
            if (completion) completion(nullptr, true);
            return;
        }
        std::string name;
        if (result.response && result.response->suggestedFilename) name = *result.response->suggestedFilename;
        else if (auto url = svc::URL::parse(link)) name = url->lastPathComponent();
        fnd::consoleLog(name);
        fnd::consoleLog("Download Finished");
        auto image = fnd::Image::decodePNG(*result.data, kMaxImageSide);
        if (!completion) return;
        // Data that does not decode as an icon within kMaxImageSide reports failed with a null
        // image.
        if (image) completion(std::make_shared<const fnd::Image>(std::move(*image)), false);
        else completion(nullptr, true);
    });
}

bool saveImageToDocuments(const std::string& fileName, const fnd::Image& image) {
    const std::string path = fnd::Files::join(fnd::Files::documentsDirectory(), fileName);
    // An empty image skips encoding, so the default reason below is the one logged.
    const std::vector<uint8_t> png = image.empty() ? std::vector<uint8_t>() : image.encodePNG();
    // The default applies when there is no PNG data; on a failed write, writeBytesAtomically may
    // replace it with its own reason.
    std::string why = "the image gives no PNG data";
    if (png.empty() || !fnd::Files::writeBytesAtomically(path, png.data(), png.size(), &why, isCachedIcon)) {
        fnd::consoleLog("could not save image at " + fileURL(path) + ": " + why);
        return false;
    }
    fnd::consoleLog("saved image at " + fileURL(path));
    return true;
}

std::shared_ptr<const fnd::Image> loadImageFromDocuments(const std::string& fileName) {
    const std::string path = fnd::Files::join(fnd::Files::documentsDirectory(), fileName);
    std::error_code error;
    // The error_code overload does not throw; on an error other than not-found, the type is none.
    const std::filesystem::file_type type = std::filesystem::status(path, error).type();
    if (type == std::filesystem::file_type::not_found) {
        refusedIcons().forget(path);
        return nullptr;  // no icon cached: nothing to say
    }
    std::string why, held, readWhy;
    // A type of none is allowed through, so a status error still tries the read and reports the
    // read's reason.
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::none) {
        why = "it is not a regular file";  // a folder, a FIFO, a device: never opened
        // The type number is the fingerprint, so if the path later holds something of another
        // type, it is logged again.
        held = "type " + std::to_string(int(type));
    } else if (auto bytes = fnd::Files::readBytes(path, &readWhy, QPAPIClient::kMaxImageBytes)) {
        if (auto image = fnd::Image::decodePNG(*bytes, QPAPIClient::kMaxImageSide)) {
            refusedIcons().forget(path);
            fnd::consoleLog("loaded image at " + fileURL(path));
            return std::make_shared<const fnd::Image>(std::move(*image));
        }
        why = refusal(*bytes);
        const std::string_view content(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        // Size and hash form the fingerprint: a file rewritten with other bytes is normally
        // reported again.
        held = std::to_string(bytes->size()) + " bytes, hash " + std::to_string(std::hash<std::string_view>{}(content));
    } else {
        why = "it cannot be read: " + readWhy;  // too large for an icon (never read), or the system's reason
        // The read reason doubles as the fingerprint, so only a change of reason logs again.
        held = readWhy;
    }
    if (refusedIcons().isNew(path, std::move(held))) fnd::consoleLog("could not load image at " + fileURL(path) + ": " + why);
    return nullptr;
}
