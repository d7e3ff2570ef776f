/*
 * Reads the game's share and page settings from the main bundle's info dictionary, each key with a
 * built-in fallback.
 */
#include "Scene/ZMShareDefaults.h"

#include "Platform/Foundation/Bundle.h"

namespace {
std::string info(const std::string& key, const std::string& fallback) {
    const std::string value = fnd::Bundle::main().objectForInfoDictionaryKey(key).stringOr("");
    // A missing key and an empty string are treated the same: both give the fallback.
    return value.empty() ? fallback : value;
}

std::string storeLink() {
    return "https://" + info("ZMStoreHost", "apps.example.com") + "/app/id" + ZMShareDefaults::storeId();
}
} // namespace

const std::string& defaultShareFBPath() {
    // Built on the first call and kept, so later changes to the bundle's values are not seen. The
    // two paths are separate statics that hold the same link.
    static const std::string path = storeLink();
    return path;
}

const std::string& defaultShareTTPath() {
    static const std::string path = storeLink();
    return path;
}

std::string& shareHashTag() {
    static std::string tag = info("ZMShareHashTag", "#ZMKnife");
    return tag;
}

std::string ZMShareDefaults::storeId() { return info("ZMAppStoreId", "1234567890"); }
std::string ZMShareDefaults::facebookPage() { return info("ZMFacebookPage", "https://www.example.com/zmknife/facebook"); }
std::string ZMShareDefaults::facebookPageId() { return info("ZMFacebookPageId", "100000000000001"); }
std::string ZMShareDefaults::instagramPage() { return info("ZMInstagramPage", "https://www.example.com/zmknife/instagram"); }
std::string ZMShareDefaults::instagramUser() { return info("ZMInstagramUser", "zmknife"); }
