#pragma once
// The program as it starts: the application over a headless view with GameViewController as its
// root, launched (the home scene fading in), a silent sound player, the rewarded-video client
// and (from GameItemTest) the game-services wrapper with a fresh local player.
#include <memory>

#include "GameItem/GameItemTestSupport.h"
#include "Platform/UIKit/Application.h"
#include "SMSDK/QPAppClient.h"
#include "SMSDK/SMScrollView.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMSceneClasses.h"
#include "Support/Headless.h"

class ControllerTest : public GameItemTest {
protected:
    void SetUp() override {
        GameItemTest::SetUp();
        registerSceneClasses();
        audio::SoundPlayer::createShared(audio::BackendKind::Null);
        QPAppClient::createShared();
        app = std::make_unique<ui::Application>(headless.view());
        controller = std::make_shared<GameViewController>();
        app->window()->setRootViewController(controller);
        app->launch();
    }
    void TearDown() override {
        GameViewController::setShared(nullptr);
        ZMUserData::shared().eggDelegate.events = {};
        controller.reset();
        app.reset();
        SMScrollView::destroySharedScrollView();
        QPAppClient::destroyShared();
        GameItemTest::TearDown();
    }

    zmtest::Headless headless;
    std::unique_ptr<ui::Application> app;
    std::shared_ptr<GameViewController> controller;
};
