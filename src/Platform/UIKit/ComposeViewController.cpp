/*
 * Implements the social compose sheet. setInitialText, addURL and addImage collect text, valid
 * URLs and non-empty images until the sheet has finished; after that each returns false and
 * changes nothing. Confirming stores the share page for the first link and reports "sent". On
 * finish the sheet logs its description, dismisses itself, opens the stored page if there is one,
 * then calls the completion handler, with Done only when the outcome is "sent". The layout places
 * a text box, a thumbnail to its right when there are images, and a link row below when there are
 * URLs.
 */
#include "Platform/UIKit/ComposeViewController.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Services/URL.h"
#include "Platform/Services/URLOpener.h"
#include "Platform/UIKit/SheetGeometry.h"

namespace ui {

ComposeViewController::ComposeViewController(ComposeServiceType service) : service_(service) {
    title = service == ComposeServiceType::Facebook ? "Facebook" : "Twitter";
}

// Ignores the service, so every service is reported available.
bool ComposeViewController::isAvailableForServiceType(ComposeServiceType) { return true; }

std::shared_ptr<ComposeViewController> ComposeViewController::make(ComposeServiceType service) {
    return std::make_shared<ComposeViewController>(service);
}

std::string ComposeViewController::serviceName(ComposeServiceType service) {
    return service == ComposeServiceType::Facebook ? "facebook" : "twitter";
}

bool ComposeViewController::setInitialText(std::string text) {
    if (finished()) return false;
    text_ = std::move(text);
    return true;
}

bool ComposeViewController::addURL(const std::string& url) {
    if (finished() || !svc::URL::isValid(url)) return false;
    urls_.push_back(url);
    return true;
}

bool ComposeViewController::addImage(fnd::Image image) {
    if (finished() || image.empty()) return false;
    images_.push_back(std::move(image));
    return true;
}

std::string ComposeViewController::sharePageURL() const {
    if (urls_.empty()) return "";
    fnd::Value pages = fnd::Bundle::main().objectForInfoDictionaryKey("SocialSharePages");
    std::string page = pages[serviceName(service_)].stringOr("");
    auto parsed = svc::URL::parse(page);
    // The configured page must parse as a web URL with no query or fragment of its own, because
    // the link and text are appended as its query.
    if (!parsed || !parsed->isWeb() || !parsed->query.empty() || !parsed->fragment.empty()) return "";
    return page + "?url=" + svc::URL::percentEncode(urls_.front()) + "&text=" + svc::URL::percentEncode(text_);
}

std::string ComposeViewController::performConfirm() {
    openedPage_ = sharePageURL();
    return "sent";
}

void ComposeViewController::didFinish() {
    // Keeps the sheet alive while dismissSelf and the handler may drop the last outside reference.
    auto self = shared_from_this();
    fnd::EventLog::emit("compose-finished", describe());
    dismissSelf();
    if (!openedPage_.empty()) svc::URLOpener::openURL(openedPage_);
    if (completionHandler) completionHandler(outcome() == "sent" ? ComposeResult::Done : ComposeResult::Cancelled);
}

fnd::Dictionary ComposeViewController::describe() const {
    fnd::Dictionary d = SheetController::describe();
    fnd::Array urls, images;
    for (const auto& u : urls_) urls.push_back(u);
    for (const auto& i : images_) images.push_back(fnd::Dictionary{{"width", i.width}, {"height", i.height}});
    d["service"] = serviceName(service_);
    d["text"] = text_;
    d["urls"] = urls;
    d["images"] = images;
    if (!openedPage_.empty()) d["sharePage"] = openedPage_;
    return d;
}

} // namespace ui

namespace ui {

double ComposeViewController::layoutContent(Layout& l, double width, double top, sk::Size) {
    const double inner = width - 2 * sheet::kPadding;
    constexpr double kTextHeight = 150, kThumb = 120;
    double textWidth = inner;
    if (!images_.empty()) {
        // With an image, the text box gives up one thumbnail width and one gap, and the thumbnail
        // is fitted to the first image's proportions in that right-hand square.
        textWidth = inner - kThumb - sheet::kGap;
        l.imageBox = sheet::fitted(images_.front().width, images_.front().height,
                                   {sheet::kPadding + textWidth + sheet::kGap, top, kThumb, kThumb});
    }
    l.textBox = {sheet::kPadding, top, textWidth, kTextHeight};
    double y = top + kTextHeight;
    if (!urls_.empty()) {
        y += sheet::kGap;
        l.linkRect = {sheet::kPadding, y, inner, sheet::kRowHeight};
        y += sheet::kRowHeight;
    }
    // Returns the bottom edge of the content, so the caller can place what follows below it.
    return y;
}

} // namespace ui
