#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Image.h"
#include "Platform/Foundation/Value.h"

// The store's lookup web service and icon downloads for the cross-promotion. Both complete on
// the main queue. The service's base URL is Info.json "ZMLookupURL", replaced by the
// environment variable ZM_LOOKUP_URL (tests and the driver point it at a local server).
class QPAPIClient {
public:
    using LookUpCompletion = std::function<void(std::optional<fnd::Dictionary> answer)>;
    using ImageCompletion = std::function<void(std::shared_ptr<const fnd::Image> image, bool failed)>;

    // Time-outs of a whole transfer (tests shorten them).
    static inline double lookUpTimeoutSeconds = 10;
    static inline double downloadTimeoutSeconds = 30;
    static constexpr size_t kMaxLookUpBytes = 1024 * 1024;
    static constexpr size_t kMaxImageBytes = 4 * 1024 * 1024;
    static constexpr int kMaxImageSide = 1024;  // pixels; larger icons are refused from their header

    // <base>/lookup?bundleId=<the identifier, percent-encoded>, fetched without any cache and
    // with a time-out; the completion gets the answer when it is a JSON object, else nothing.
    static void lookUp(const std::string& bundleId, LookUpCompletion completion);
    // GETs an http(s) link and decodes the icon (PNG only, at most kMaxImageSide a side). A
    // transfer that fails prints "Download failed: <why>" and reports failed, as does data
    // that is no such image.
    static void downloadImage(const std::string& link, ImageCompletion completion);

    static std::string lookUpURL(const std::string& bundleId);
    static std::string baseURL();
    // Replaces the base URL ("" goes back to the environment and Info.json).
    static void setBaseURL(std::string url);
};

// An image as PNG under a file name in the documents folder, and back (an icon: PNG only, at
// most kMaxImageSide a side and kMaxImageBytes, as downloaded). Saving prints "saved image at
// <file URL>" when the file was written, else "could not save image at <file URL>: <why>", and
// returns whether it was; a link at the name is written through only to another icon. Loading
// is silent without a file; it prints "loaded image at <file URL>" for an icon it gives, and
// "could not load image at <file URL>: <why>" for a file it refuses, once: the same file is
// refused silently until what its path holds changes.
bool saveImageToDocuments(const std::string& fileName, const fnd::Image& image);
std::shared_ptr<const fnd::Image> loadImageFromDocuments(const std::string& fileName);
