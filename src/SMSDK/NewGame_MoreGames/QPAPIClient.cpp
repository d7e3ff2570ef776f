#include "SMSDK/NewGame_MoreGames/QPAPIClient.h"

#include <cstdlib>
#include <mutex>
#include <utility>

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

} // namespace

std::string QPAPIClient::baseURL() {
    {
        std::lock_guard lock(baseMutex());
        if (!baseOverride().empty()) return baseOverride();
    }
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
        if (result.ok() && !result.data->empty()) {
            if (auto value = fnd::Json::parse(result.text()))
                if (auto object = value->asDictionary()) answer = *object;
        }
        if (completion) completion(std::move(answer));
    });
}

void QPAPIClient::downloadImage(const std::string& link, ImageCompletion completion) {
    svc::HTTPRequest request;
    request.url = link;
    request.timeoutSeconds = downloadTimeoutSeconds;
    request.maxBodyBytes = kMaxImageBytes;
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
        if (image) completion(std::make_shared<const fnd::Image>(std::move(*image)), false);
        else completion(nullptr, true);
    });
}

bool saveImageToDocuments(const std::string& fileName, const fnd::Image& image) {
    const std::string path = fnd::Files::join(fnd::Files::documentsDirectory(), fileName);
    if (image.empty() || !image.writePNG(path)) {
        fnd::consoleLog("could not save image at " + fileURL(path));
        return false;
    }
    fnd::consoleLog("saved image at " + fileURL(path));
    return true;
}

std::shared_ptr<const fnd::Image> loadImageFromDocuments(const std::string& fileName) {
    const std::string path = fnd::Files::join(fnd::Files::documentsDirectory(), fileName);
    auto bytes = fnd::Files::readBytes(path);
    if (!bytes) return nullptr;
    auto image = fnd::Image::decodePNG(*bytes, QPAPIClient::kMaxImageSide);
    if (!image) {
        fnd::consoleLog("could not load image at " + fileURL(path) + ": not a PNG of at most " +
                        std::to_string(QPAPIClient::kMaxImageSide) + " x " + std::to_string(QPAPIClient::kMaxImageSide) +
                        " pixels");
        return nullptr;
    }
    fnd::consoleLog("loaded image at " + fileURL(path));
    return std::make_shared<const fnd::Image>(std::move(*image));
}
