#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/EventCapture.h"
#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameConstant.h"
#include "GameItem/ZMRunState.h"
#include "GameItem/ZMUserData.h"
#include "GameItem/ZMUserSetting.h"
#include "Libs/GCHub.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/Reachability.h"
#include "Platform/SpriteKit/Random.h"
#include "Support/ScopedDataDir.h"

// A fresh data folder and store, fresh player state, settings and run state (the classic mode
// with the first package), no sound player, a seeded random source, every event captured, and
// game services reachable with the local player signed in.
class GameItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZMUserData::resetShared();
        ZMUserSetting::resetShared();
        ZMRunState::shared().reset();
        audio::SoundPlayer::destroyShared();
        sk::Random::shared().seed(1);
        GCHub::resetForTesting();
        svc::Reachability::setReachableOverride(true);
        gk::LocalPlayer::resetForTesting();
    }

    void TearDown() override {
        ZMUserData::resetShared();
        ZMUserSetting::resetShared();
        audio::SoundPlayer::destroyShared();
        ZMRunState::shared().reset();
        GCHub::resetForTesting();
        svc::Reachability::reset();
    }

    std::string storePath() const { return dir.preferencesPath(); }
    fnd::UserDefaults& store() { return fnd::UserDefaults::standard(); }

    // Reads the store file afresh, as the next start of the program would.
    void restart() {
        store().resetToFile(storePath());
        ZMUserData::resetShared();
        ZMUserSetting::resetShared();
    }

    std::vector<std::string> analytics() const {
        return events.names("analytics");
    }

    zmtest::ScopedDataDir dir;
    zmtest::EventCapture events;
};
