#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Services/HTTPClient.h"
#include "Platform/Services/MailComposer.h"
#include "Platform/Services/Reachability.h"
#include "Platform/Services/RemoteConfig.h"
#include "Platform/Services/RewardedVideo.h"
#include "Platform/Services/StoreReview.h"
#include "Platform/Services/URLOpener.h"
#include "Platform/UIKit/AlertController.h"
#include "Platform/UIKit/UiTestHarness.h"
#include "SMSDK/QPAppClient.h"
#include "SMSDK/QPAppConfig.h"
#include "SMSDK/QPClickAdAnalytics.h"
#include "SMSDK/RatePrompter.h"
#include "SMSDK/SMViewController.h"
#include "Support/EventCapture.h"
#include "Support/ScopedDataDir.h"

namespace zmtest {

// The SDK's services fresh for each test: a new data folder and store, a fixed clock (2026-03-01
// 12:00 UTC), a headless application with a base view controller as its root, the remote
// configuration with the "ZM" keys and no source, the rewarded-video client, the rating prompt's
// settings at their defaults, the network reachable, the URL opener recording, every event
// captured.
class SdkTest : public ::testing::Test {
protected:
    static constexpr double kNow = 1772366400;  // seconds since 1970

    void SetUp() override {
        fnd::Clock::setNowForTesting(kNow);
        svc::RemoteConfig::resetShared();
        svc::RemoteConfig::shared().setSourceURL("");
        svc::StoreReview::resetRecording();
        svc::URLOpener::resetRecording();
        svc::Reachability::setReachableOverride(true);
        QPClickAdAnalytics::resetShared();
        RatePrompter::resetShared();
        RatePrompter::appId = "1234567890";
        RatePrompter::debugMode = false;
        QPAppConfig::setupKeys("ZM");
        controller = std::make_shared<SMViewController>();
        ui.launch(controller);
        QPAppClient::createShared();
        drainWorkers();
    }

    void TearDown() override {
        drainWorkers();
        QPAppClient::destroyShared();
        RatePrompter::resetShared();
        QPClickAdAnalytics::resetShared();
        svc::Reachability::reset();
        fnd::Clock::setNowForTesting(std::nullopt);
    }

    // Waits for the transfers and the worker pool (fetches), then runs a frame so that
    // main-queue work runs.
    void drainWorkers() {
        svc::HTTPClient::waitUntilIdle();
        fnd::DispatchQueue::global().waitUntilIdle();
        ui.step();
    }
    // The frames of the seconds and one more, so that work due at their end has run.
    void advance(double seconds) {
        ui.headless.advance(seconds);
        ui.step();
    }

    std::vector<std::string> analytics() const {
        return events.names("analytics");
    }
    std::vector<std::string> console() const { return events.texts("console"); }
    bool printed(const std::string& line) const {
        for (const auto& text : console())
            if (text == line) return true;
        return false;
    }
    fnd::UserDefaults& store() { return fnd::UserDefaults::standard(); }
    std::shared_ptr<ui::AlertController> topAlert() const { return ui.app->topAlert(); }
    // The addresses the URL opener was asked to open.
    static std::vector<std::string> openedURLs() {
        std::vector<std::string> urls;
        for (const auto& record : svc::URLOpener::openedURLs()) urls.push_back(record.url);
        return urls;
    }

    ScopedDataDir dir;
    UiHarness ui;
    EventCapture events;
    std::shared_ptr<SMViewController> controller;
};

// A recorder of a delegate's calls, by name.
struct CallLog {
    std::vector<std::string> calls;
    void operator()(const std::string& call) { calls.push_back(call); }
};

} // namespace zmtest
