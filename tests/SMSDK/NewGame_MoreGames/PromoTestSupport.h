#pragma once
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Foundation/Files.h"
#include "Platform/Services/HTTPClient.h"
#include "Platform/Services/LocalHttpServer.h"
#include "SMSDK/NewGame_MoreGames/QPAPIClient.h"
#include "SMSDK/NewGame_MoreGames/QPMoreGameManager.h"
#include "SMSDK/SdkTestSupport.h"
#include "Support/Headless.h"
#include "Support/HostileImages.h"

namespace zmtest {

// The store's lookup service and icon host on 127.0.0.1, with the cross-promotion pointed at it.
//   /lookup?bundleId=ID   the answer set for ID (404 "{}" when none), every request recorded
//   /icon/N.png           a 48 x 48 PNG in colour N, every request counted
//   /missing.png          404 with an HTML page; /empty.png: 200 and no body; /huge.png: 5 MB;
//   /redirect             302 to a file:// address; /slow.png: answers only when the server goes
//   /wide.png             a real PNG one pixel wider than an icon may be; /claims.png: a PNG
//                         header claiming 30000 x 30000; /huge.gif: a GIF claiming 65535 x 65535
class PromoTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        QPMoreGameManager::resetShared();
        auto& s = server.server;
        s.Get("/lookup", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            const std::string id = request.get_param_value("bundleId");
            lookups.push_back(id);
            rawTargets.push_back(request.target);
            auto it = answers.find(id);
            if (it == answers.end()) {
                response.status = 404;
                response.set_content("{}", "application/json");
            } else {
                response.set_content(it->second, "application/json");
            }
        });
        s.Get(R"(/icon/(\d+)\.png)", [this](const httplib::Request& request, httplib::Response& response) {
            ++downloads;
            const int n = std::stoi(request.matches[1]);
            auto png = iconImage(n).encodePNG();
            response.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        s.Get("/missing.png", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("<html><body>Not Found</body></html>", "text/html");
        });
        s.Get("/empty.png", [](const httplib::Request&, httplib::Response& response) { response.set_content("", "image/png"); });
        s.Get("/huge.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(5 * 1024 * 1024, 'x'), "image/png");
        });
        s.Get("/wide.png", [](const httplib::Request&, httplib::Response& response) {
            auto png = solidImage(QPAPIClient::kMaxImageSide + 1, 1, sk::Color::rgb255(1, 2, 3)).encodePNG();
            response.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        s.Get("/claims.png", [](const httplib::Request&, httplib::Response& response) {
            auto png = pngClaiming(30000, 30000);
            response.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        s.Get("/huge.gif", [](const httplib::Request&, httplib::Response& response) {
            auto gif = hugeGif();
            response.set_content(std::string(gif.begin(), gif.end()), "image/gif");
        });
        s.Get("/redirect", [](const httplib::Request&, httplib::Response& response) {
            response.status = 302;
            response.set_header("Location", "file:///etc/hostname");
        });
        s.Get("/slow.png", [this](const httplib::Request&, httplib::Response& response) {
            server.holdUntilReleased();
            response.set_content("", "image/png");
        });
        ASSERT_TRUE(server.start());
        QPAPIClient::setBaseURL(server.url(""));
    }

    void TearDown() override {
        svc::HTTPClient::waitUntilIdle();
        QPMoreGameManager::resetShared();
        QPAPIClient::setBaseURL("");
        SdkTest::TearDown();
    }

    static fnd::Image iconImage(int n) {
        return solidImage(48, 48, sk::Color::rgb255(40 * n % 256, 200 - 30 * n % 200, 90 + 20 * n % 160));
    }
    std::string iconURL(int n) const { return server.url("/icon/" + std::to_string(n) + ".png"); }
    // An answer of the lookup service for one application.
    void answer(const std::string& bundleId, const std::string& trackId, const std::string& name, const std::string& link) {
        std::lock_guard lock(mutex);
        answers[bundleId] = R"({"resultCount": 1, "results": [{"trackId": )" + trackId + R"(, "trackName": ")" + name +
                            R"(", "artworkUrl512": ")" + link + R"("}]})";
    }
    void answerRaw(const std::string& bundleId, const std::string& body) {
        std::lock_guard lock(mutex);
        answers[bundleId] = body;
    }
    void setRemote(const std::string& suffix, const fnd::Value& value) {
        svc::RemoteConfig::shared().setFetchedValueAndActivate("ZM" + suffix, value);
    }
    // Lets the transfers in flight finish and their completions run.
    void settle() {
        for (int i = 0; i < 8; ++i) {
            svc::HTTPClient::waitUntilIdle();
            fnd::DispatchQueue::global().waitUntilIdle();
            ui.step();
        }
    }
    // The next start of the program: the store read from its file, the catalogue made afresh.
    void restart() {
        settle();
        store().resetToFile(dir.preferencesPath());
        QPMoreGameManager::resetShared();
    }
    std::vector<std::string> stored(const char* key) {
        std::vector<std::string> list;
        if (auto array = store().arrayForKey(key))
            for (const auto& v : *array) list.push_back(v.stringOr("?"));
        return list;
    }
    bool documentExists(const std::string& name) {
        return fnd::Files::exists(fnd::Files::join(fnd::Files::documentsDirectory(), name));
    }
    size_t consoleCount(const std::string& line) const {
        size_t n = 0;
        for (const auto& text : console()) n += text == line;
        return n;
    }

    LocalHttpServer server;
    std::mutex mutex;
    std::map<std::string, std::string> answers;
    std::vector<std::string> lookups, rawTargets;
    std::atomic<int> downloads{0};
};

} // namespace zmtest
