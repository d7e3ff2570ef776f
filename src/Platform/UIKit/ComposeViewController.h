#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Image.h"
#include "Platform/UIKit/SheetController.h"

namespace ui {

enum class ComposeServiceType { Facebook, Twitter };
enum class ComposeResult { Cancelled, Done };

// The compose sheet of a social service: a text the player may edit, links and images. Post
// finishes with Done ("sent") and, when a link is attached, opens the service's web share page
// (from the bundle's "SocialSharePages", with the link and text as query values) through the
// URL opener; Cancel finishes with Cancelled. The sheet dismisses itself, then the completion
// handler runs.
class ComposeViewController : public SheetController {
public:
    explicit ComposeViewController(ComposeServiceType service);
    // Whether the service can be posted to here (always).
    static bool isAvailableForServiceType(ComposeServiceType service);
    static std::shared_ptr<ComposeViewController> make(ComposeServiceType service);

    ComposeServiceType serviceType() const { return service_; }
    static std::string serviceName(ComposeServiceType service);  // "facebook", "twitter"

    bool setInitialText(std::string text);
    // False, and nothing attached, when the text is not a valid URL.
    bool addURL(const std::string& url);
    bool addImage(fnd::Image image);

    std::string& text() { return text_; }
    const std::string& text() const { return text_; }
    const std::vector<std::string>& urls() const { return urls_; }
    const std::vector<fnd::Image>& images() const { return images_; }

    std::function<void(ComposeResult result)> completionHandler;

    // The web share page for the first link, or "" when there is no link or no page for the
    // service.
    std::string sharePageURL() const;

    std::string kind() const override { return "compose"; }
    std::string confirmTitle() const override { return "Post"; }
    fnd::Dictionary describe() const override;
    std::string className() const override { return "SLComposeViewController"; }

protected:
    std::string performConfirm() override;
    void didFinish() override;
    double layoutContent(Layout& layout, double width, double top, sk::Size screen) override;

private:
    ComposeServiceType service_;
    std::string text_;
    std::vector<std::string> urls_;
    std::vector<fnd::Image> images_;
    std::string openedPage_;
};

} // namespace ui
