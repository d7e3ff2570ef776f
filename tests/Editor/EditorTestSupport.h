/*
 * Gives editor tests a fixture that resets the shared editor model and user data before and after
 * each test, and reads and writes level files under the test's own data folder.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Editor/ZMEInfo.h"
#include "Editor/ZMEJson.h"
#include "Editor/ZMEUserData.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Support/EventCapture.h"
#include "Support/ScopedDataDir.h"

// A fresh data folder and store, a fresh editor model and saved list, every event captured.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZMEInfo::shared() = ZMEInfo();
        ZMEUserData::resetShared();
    }
    void TearDown() override {
        ZMEInfo::shared() = ZMEInfo();
        ZMEUserData::resetShared();
    }

    // Level 3 gives <data folder>/Documents/ZMELevel_3.json.
    std::string levelPath(int level) const { return dir.path() + "/Documents/ZMELevel_" + std::to_string(level) + ".json"; }
    void writeLevelText(int level, const std::string& text) {
        // A failed ASSERT here returns only from this helper, and the test goes on.
        ASSERT_TRUE(fnd::Files::writeTextAtomically(levelPath(level), text));
    }
    fnd::Value readLevel(int level) const {
        auto text = fnd::Files::readText(levelPath(level));
        // A missing file and an unparseable one both yield an empty Value.
        if (!text) return {};
        return fnd::Json::parse(*text).value_or(fnd::Value());
    }
    std::vector<std::string> console() const { return events.texts("console"); }

    zmtest::ScopedDataDir dir;
    zmtest::EventCapture events;
};
