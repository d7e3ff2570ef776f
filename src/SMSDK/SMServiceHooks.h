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
    // The mail compose sheet (recipients, subject, plain body) presented from a controller;
    // `finished` runs when the player sends or cancels it.
    std::function<void(const std::vector<std::string>& recipients, const std::string& subject, const std::string& body,
                       const std::shared_ptr<ui::ViewController>& presenter, std::function<void()> finished)>
        composeMail;

    static SMServiceHooks& shared();

};
