#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class ViewController;
}

// Platform services the SDK calls that are not in the platform layer yet: each is reached
// through a hook here until it is, and an unset hook answers as if the service said no.
struct SMServiceHooks {
    // Whether the network can be reached (reachability of the all-zero address).
    std::function<bool()> connectedToNetwork;
    // Opens an http(s) address with the desktop's opener.
    std::function<void(const std::string& url)> openURL;
    // Whether a mail account is set up, and the compose sheet (recipients, subject, plain body)
    // presented from a controller; `finished` runs when the player sends or cancels it.
    std::function<bool()> canSendMail;
    std::function<void(const std::vector<std::string>& recipients, const std::string& subject, const std::string& body,
                       const std::shared_ptr<ui::ViewController>& presenter, std::function<void()> finished)>
        composeMail;

    static SMServiceHooks& shared();

    // Every byte but letters, digits and "-._~" as %XX (a query value or a path segment).
    static std::string percentEncode(const std::string& text);
};
