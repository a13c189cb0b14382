// Real drawing through an off-screen EGL context: the game scene renders to a PNG of the screen's
// size with more than one colour, our frame comes out the right way round, and render textures
// read back what was drawn. Skipped (with the reason) only when no EGL context can be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/Json.h"
#include "engine/core/Paths.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Png.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/Offscreen.h"
#include "engine/input/Devices.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiModule.h"
#include "tests/support/TestWorld.h"

using namespace eng;

namespace {

static bool registered = (testing_support::AddRegistrar(&RegisterRenderComponents),
                          testing_support::AddRegistrar(&ui::RegisterUiComponents), true);

class OffscreenRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        context = render::OffscreenContext::Create(why);
        if (!context) GTEST_SKIP() << "no EGL context could be made: " << why;
        tw = std::make_unique<testing_support::TestWorld>();
        module = tw->engine().AddModule<RenderModule>();
        ASSERT_TRUE(module->AttachGl());
        ASSERT_TRUE(module->UseOffscreenScreen(320, 180));
        input::SetScreenSize({320, 180});  // the canvases size themselves to it
    }
    void TearDown() override {
        tw.reset();  // the module frees its GL objects while the context is still current
        context.reset();
    }
    Color PixelAt(const std::vector<uint8_t>& px, int w, int x, int y) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }

    std::unique_ptr<render::OffscreenContext> context;
    std::unique_ptr<testing_support::TestWorld> tw;
    RenderModule* module = nullptr;
};

// The game scene with only the component types this test knows (physics and game behaviours
// are other libraries'), its template instances expanded; what is drawn is all here.
std::string GameSceneForRendering() {
    std::string text;
    EXPECT_TRUE(Paths::ReadFile(Paths::AssetPath("scenes/GameScene.json"), text));
    Json j = Json::parse(text);
    std::function<void(Json&)> strip = [&](Json& objects) {
        for (Json& o : objects) {
            if (o.contains("instance")) {
                // Its template in its place; the instance's changes are game settings, not drawing.
                std::string t;
                EXPECT_TRUE(Paths::ReadFile(Paths::AssetPath(o["instance"].get<std::string>()), t));
                Json expanded = Json::parse(t);
                for (const char* k : {"name", "position", "rotation", "scale"})
                    if (o.contains(k)) expanded[k] = o[k];
                // Ids inside a template are its own; several instances would clash here, and
                // nothing drawn refers to them.
                std::function<void(Json&)> dropIds = [&](Json& n) {
                    n.erase("id");
                    if (n.contains("children"))
                        for (Json& c : n["children"]) dropIds(c);
                };
                dropIds(expanded);
                o = expanded;
            }
            if (o.contains("components")) {
                Json kept = Json::array();
                for (Json& c : o["components"]) {
                    const TypeInfo* t = TypeRegistry::Find(c.value("type", ""));
                    if (t && t->isComponent) kept.push_back(c);
                }
                o["components"] = kept;
            }
            if (o.contains("children")) strip(o["children"]);
        }
    };
    strip(j["objects"]);
    return j.dump();
}

TEST_F(OffscreenRender, GameSceneRendersToAPngOfTheScreenSize) {
    tw->LoadSceneText(GameSceneForRendering(), "GameScene.json");
    ASSERT_NE(Camera::main(), nullptr) << "the game scene needs a camera";
    tw->Step(2);
    EXPECT_GT(module->FramesDrawn(), 0u);
    std::string path = tw->DataDir() + "/shot.png";
    ASSERT_TRUE(module->WriteScreenshot(path));
    png::Image img;
    std::string err;
    ASSERT_TRUE(png::Read(path, img, err)) << err;
    EXPECT_EQ(img.width, 320);
    EXPECT_EQ(img.height, 180);
    std::set<uint32_t> colours;
    for (size_t i = 0; i < img.rgba.size(); i += 4)
        colours.insert(uint32_t(img.rgba[i]) << 16 | uint32_t(img.rgba[i + 1]) << 8 | img.rgba[i + 2]);
    EXPECT_GT(colours.size(), 20u) << "sky, lit ground and props give many colours";
    // Sky above, ground below: the top row is bluer than the bottom row.
    auto at = [&](int x, int yTop) {
        const uint8_t* p = &img.rgba[(static_cast<size_t>(yTop) * 320 + static_cast<size_t>(x)) * 4];
        return Vector3(p[0], p[1], p[2]);
    };
    EXPECT_GT(at(160, 2).z - at(160, 2).x, at(160, 177).z - at(160, 177).x);
}

TEST_F(OffscreenRender, OurFrameComesOutTheRightWayRound) {
    // A red box right of the view and a green one above it, lit from behind the camera.
    tw->LoadSceneText(R"({"objects": [
        {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "clearFlags": "solidColor", "backgroundColor": [0, 0, 0, 1]}]},
        {"name": "Sun", "rotation": [0, 0, 0], "components": [{"type": "Light", "shadows": false}]},
        {"name": "Right", "position": [3, 0, 0], "components": [{"type": "MeshRenderer", "color": [1, 0, 0, 1]}]},
        {"name": "Up", "position": [0, 2, 0], "components": [{"type": "MeshRenderer", "color": [0, 1, 0, 1]}]}
    ]})");
    tw->Step();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(module->ReadScreen(px, w, h));
    Camera* cam = Camera::main();
    Vector3 right = cam->WorldToScreenPoint({3, 0, 0});
    Vector3 up = cam->WorldToScreenPoint({0, 2, 0});
    EXPECT_GT(right.x, w / 2.0f);
    EXPECT_GT(up.y, h / 2.0f);
    // The pixels there (rows bottom up, like screen points) are the boxes' front faces.
    Color r = PixelAt(px, w, static_cast<int>(right.x), static_cast<int>(right.y));
    Color g = PixelAt(px, w, static_cast<int>(up.x), static_cast<int>(up.y));
    EXPECT_GT(r.r, 0.5f);
    EXPECT_LT(r.g, 0.2f);
    EXPECT_GT(g.g, 0.5f);
    EXPECT_LT(g.r, 0.2f);
    Color mirrored = PixelAt(px, w, w - 1 - static_cast<int>(right.x), static_cast<int>(right.y));
    EXPECT_LT(mirrored.r, 0.1f) << "nothing on the left";
}


TEST_F(OffscreenRender, RenderTextureReadsBackWhatTheCameraDrew) {
    // An icon-style capture: orthographic, transparent clear, one unlit box filling the middle.
    GameObject* camObj = tw->Create("IconCam");
    camObj->transform().SetPosition({0, 0, -5});
    Camera* cam = camObj->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 1;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 0, 0};
    cam->targetTexture = std::make_shared<RenderTexture>(64, 64);
    auto* box = tw->Create("Box")->AddComponent<MeshRenderer>();
    auto unlit = std::make_shared<Material>(ShaderKind::Unlit);
    unlit->SetColor("_BaseColor", {0, 0, 1, 1});
    box->SetSharedMaterial(unlit);
    cam->Render();
    std::vector<uint8_t> px;
    cam->targetTexture->ReadPixels(px);
    ASSERT_EQ(px.size(), 64u * 64u * 4u);
    Color centre = PixelAt(px, 64, 32, 32), corner = PixelAt(px, 64, 1, 1);
    EXPECT_GT(centre.b, 0.95f);
    EXPECT_GT(centre.a, 0.95f);
    EXPECT_LT(corner.a, 0.05f) << "the clear stays transparent";
}

TEST_F(OffscreenRender, CanvasDrawsFilledImagesAndTextOverTheScene) {
    // A screen-wide red bar filled halfway from the left, and white text on a black strip at the top.
    tw->LoadSceneText(R"({"objects": [
        {"name": "Cam", "components": [{"type": "Camera", "clearFlags": "solidColor", "backgroundColor": [0, 0, 1, 1]}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "scaleMode": "ConstantPixelSize"}], "children": [
            {"name": "Bar", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]},
                {"type": "Image", "color": [1, 0, 0, 1], "fillMethod": "Horizontal", "fillAmount": 0.5}]},
            {"name": "Strip", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0.75], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Image", "color": [0, 0, 0, 1]}]},
            {"name": "Label", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0.75], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                {"type": "Text", "text": "Hello, ragdoll!", "fontSize": 30, "alignment": "MiddleCenter"}]}
        ]}
    ]})");
    // The image's "type" setting shares its name with the component's type key, so it is set here.
    tw->FindInScene("Bar")->GetComponent<ui::Image>()->type = ui::ImageType::Filled;
    tw->Step();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(module->ReadScreen(px, w, h));
    Color leftBar = PixelAt(px, w, 40, 40), rightBar = PixelAt(px, w, 280, 40), middle = PixelAt(px, w, 160, 110);
    EXPECT_GT(leftBar.r, 0.9f);
    EXPECT_LT(leftBar.b, 0.1f);
    EXPECT_LT(rightBar.r, 0.1f) << "the unfilled half shows the scene";
    EXPECT_GT(rightBar.b, 0.9f);
    EXPECT_GT(middle.b, 0.9f) << "nothing drawn between the bar and the strip";
    int white = 0, black = 0;
    for (int y = 136; y < 180; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = PixelAt(px, w, x, y);
            if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) ++white;
            if (c.r < 0.1f && c.g < 0.1f && c.b < 0.1f) ++black;
        }
    EXPECT_GT(white, 150) << "the text's glyphs";
    EXPECT_GT(black, white) << "on its strip";
}

}  // namespace
