// The shipped game scene's player: an instance of the player template, whose mover finds the
// scene's main camera at creation although the camera comes later in the file.
#include <gtest/gtest.h>

#include "engine/animation/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/camera/CameraModule.h"
#include "engine/core/Log.h"
#include "engine/ik/IkModule.h"
#include "engine/puppet/PuppetModule.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiModule.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace {

// Reads the mover's protected camera handle without changing the mover.
struct MoverPeek : CharacterThirdPerson {
    static eng::Camera* MainCamera(CharacterThirdPerson& m) { return (m.*(&MoverPeek::_mainCamera)).Get(); }
};

class GameScenePlayer : public player_test::PlayerFixture {
protected:
    GameScenePlayer() {
        tw.engine().AddModule<eng::AnimationModule>();
        tw.engine().AddModule<eng::IkModule>();
        tw.engine().AddModule<eng::PuppetModule>();
        eng::ui::RegisterUiComponents();
        tw.engine().AddModule<eng::ui::UiModule>();
        tw.engine().AddModule<eng::RenderModule>();
        tw.engine().AddModule<eng::CameraModule>();
        tw.engine().AddModule<eng::AudioModule>(false);
        tw.world().LoadSceneNow("GameScene");
    }
};

}  // namespace

TEST_F(GameScenePlayer, IsTheTemplateWithTheScenesLookPointAndFindsTheCameraAtCreation) {
    eng::GameObject* body = tw.world().Find("Player/Body");
    ASSERT_NE(body, nullptr);
    auto* mover = body->GetComponent<CharacterPuppet>();
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(eng::Camera::main(), nullptr);
    EXPECT_EQ(MoverPeek::MainCamera(*mover), eng::Camera::main());
    EXPECT_EQ(mover->_lookPoint.Get(), &tw.world().Find("AimTarget")->transform());
    EXPECT_EQ(body->FileId(), "player/body");  // the scene's own names for the template's objects
    tw.Step(30);
    EXPECT_EQ(eng::Log::Errors(), 0);
}
