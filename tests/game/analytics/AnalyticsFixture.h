#pragma once
// A fresh world with scripted SDKs installed and the gateway's static state cleared; the boot
// scene is the shipped one, and the game scene it loads is a one-object marker.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/sdk/ScriptedAnalyticsService.h"
#include "engine/sdk/ScriptedSdks.h"
#include "engine/sdk/Services.h"
#include "game/analytics/AnalyticsSender.h"
#include "tests/support/TestWorld.h"

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnalyticsSender::ResetStatics();
        eng::sdk::Services::Install(service);
        eng::sdk::Services::Install(std::static_pointer_cast<eng::sdk::CustomEvents>(events));
        eng::sdk::Services::Install(std::static_pointer_cast<eng::sdk::Attribution>(attribution));
    }
    void TearDown() override {
        service->JoinWorkers();
        tw.Step(2);  // let posted continuations run while everything still exists
        eng::sdk::Services::Reset();
        AnalyticsSender::ResetStatics();
    }

    void Boot() {
        std::filesystem::path dir = tw.DataDir();
        std::ofstream(dir / "GameScene.json") << R"({"name":"GameScene","objects":[{"name":"GameMarker"}]})";
        tw.world().SetSceneResolver([dir](const std::string& name) {
            if (name == "GameScene") return (dir / "GameScene.json").string();
            return eng::Paths::AssetPath("scenes/" + name + ".json");
        });
        tw.world().LoadSceneNow("PhoneBoot");
    }
    std::string SceneName() { return tw.world().ActiveScene()->Name(); }
    // Index of the first captured log line equal to `line`, or -1.
    static int LogIndex(const std::string& line) {
        const auto& c = eng::Log::Captured();
        for (size_t i = 0; i < c.size(); ++i)
            if (c[i] == line) return static_cast<int>(i);
        return -1;
    }

    testing_support::TestWorld tw;
    std::shared_ptr<eng::sdk::ScriptedAnalyticsService> service = std::make_shared<eng::sdk::ScriptedAnalyticsService>();
    std::shared_ptr<eng::sdk::ScriptedCustomEvents> events = std::make_shared<eng::sdk::ScriptedCustomEvents>();
    std::shared_ptr<eng::sdk::ScriptedAttribution> attribution = std::make_shared<eng::sdk::ScriptedAttribution>();
};
