#pragma once
#include <string>

// The game's share links and hashtag, and its social pages, from the bundle's Info.json.
// defaultShareFBPath and defaultShareTTPath are the same store link: the store's web address,
// "app/id" and the game's store identifier; each is built once on first use and kept.
const std::string& defaultShareFBPath();
const std::string& defaultShareTTPath();
// The hashtag both posts start with; a non-empty remote "ZM_HashTag" replaces it when a post is
// made.
std::string& shareHashTag();

class ZMShareDefaults {
public:
    ZMShareDefaults() = delete;

    // The game's store identifier (ten digits).
    static std::string storeId();
    // The web addresses of the game's two social pages, the Facebook page's identifier and the
    // Instagram account's user name.
    static std::string facebookPage();
    static std::string facebookPageId();
    static std::string instagramPage();
    static std::string instagramUser();
};
