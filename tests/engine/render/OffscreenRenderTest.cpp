// Real drawing through an off-screen EGL context: the game scene renders to a PNG of the screen's
// size with more than one colour, our frame comes out the right way round, and render textures
// read back what was drawn. Skipped (with the reason) only when no EGL context can be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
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

// Scene objects with only the component types this test knows (physics, animation and game
// behaviours are other libraries'), template instances expanded; what is drawn is all here.
void StripUnknownComponents(Json& objects) {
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
                if (!t || !t->isComponent) continue;
                // Event lists of kept components (a button's clicks) may call game components.
                for (auto& [key, value] : c.items()) {
                    if (!value.is_array()) continue;
                    Json calls = Json::array();
                    for (Json& e : value) {
                        const bool gameCall = e.is_object() && e.contains("op") && e.contains("target") &&
                                              e["target"].is_object() && e["target"].contains("component") &&
                                              !TypeRegistry::Find(e["target"].value("component", ""));
                        if (!gameCall) calls.push_back(e);
                    }
                    value = calls;
                }
                kept.push_back(c);
            }
            o["components"] = kept;
        }
        if (o.contains("children")) StripUnknownComponents(o["children"]);
    }
}

Json ReadAsset(const std::string& rel) {
    std::string text;
    EXPECT_TRUE(Paths::ReadFile(Paths::AssetPath(rel), text)) << rel;
    return Json::parse(text);
}

std::string GameSceneForRendering() {
    Json j = ReadAsset("scenes/GameScene.json");
    StripUnknownComponents(j["objects"]);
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

TEST_F(OffscreenRender, FurtherMaterialSlotsDrawTheMeshAgainOnTop) {
    GameObject* camObj = tw->Create("Cam");
    camObj->transform().SetPosition({0, 0, -5});
    Camera* cam = camObj->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 1;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->targetTexture = std::make_shared<RenderTexture>(32, 32);
    auto* box = tw->Create("Line")->AddComponent<MeshRenderer>();
    auto Unlit = [](Color c) {
        auto m = std::make_shared<Material>(ShaderKind::Unlit);
        m->SetColor("_BaseColor", c);
        return m;
    };
    std::vector<uint8_t> px;
    box->SetMaterials({Unlit({0.3f, 0.3f, 0.3f, 1}), nullptr});
    cam->Render();
    cam->targetTexture->ReadPixels(px);
    EXPECT_NEAR(PixelAt(px, 32, 16, 16).r, 0.3f, 0.02f) << "an empty second slot draws nothing";
    box->SetMaterials({Unlit({0.3f, 0.3f, 0.3f, 1}), Unlit({1, 0, 0, 1})});
    cam->Render();
    cam->targetTexture->ReadPixels(px);
    const Color c = PixelAt(px, 32, 16, 16);
    EXPECT_GT(c.r, 0.95f);
    EXPECT_LT(c.g, 0.05f) << "the second material lies over the first";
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

namespace {

// The humanoid template on a grey floor-less stage, seen by a camera at `cameraZ` looking at it.
class HumanoidLook : public OffscreenRender {
protected:
    std::vector<uint8_t> Shot(float cameraZ, const std::string& file) {
        EXPECT_TRUE(module->UseOffscreenScreen(640, 360));
        input::SetScreenSize({640, 360});
        Json body = ReadAsset("templates/Humanoid.json");
        Json objects = Json::array({body});
        StripUnknownComponents(objects);
        Json scene = {{"objects", objects}};
        // Lit from over the camera's shoulder, the same both ways.
        Json sun = Json::parse(R"({"name": "Sun", "components": [{"type": "Light", "shadows": false}]})");
        sun["rotation"] = {35, cameraZ > 0 ? 200 : 20, 0};
        scene["objects"].push_back(sun);
        Json cam = Json::parse(R"({"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera",
            "clearFlags": "solidColor", "backgroundColor": [0.5, 0.5, 0.5, 1], "fieldOfView": 40}]})");
        cam["position"] = {0, 1.0, cameraZ};
        cam["rotation"] = {0, cameraZ > 0 ? 180 : 0, 0};
        scene["objects"].push_back(cam);
        tw->LoadSceneText(scene.dump(), file);
        tw->Step();
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(module->ReadScreen(px, w, h));
        EXPECT_TRUE(module->WriteScreenshot(tw->DataDir() + "/" + file + ".png"));
        return px;
    }
    // Pixels of the visor's lit eyes: bright cyan, unlike skin, shirt, trousers and the stage.
    static int EyePixels(const std::vector<uint8_t>& px) {
        int n = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4)
            if (px[i] < 170 && px[i + 1] > 190 && px[i + 2] > 200) ++n;
        return n;
    }
    // Pixels of the body at all: anything not the grey stage.
    static int BodyPixels(const std::vector<uint8_t>& px) {
        int n = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4)
            if (std::abs(px[i] - 128) + std::abs(px[i + 1] - 128) + std::abs(px[i + 2] - 128) > 12) ++n;
        return n;
    }
};

TEST_F(HumanoidLook, TheFaceShowsFromTheFrontOnly) {
    std::vector<uint8_t> front = Shot(3.2f, "front"), back = Shot(-3.2f, "back");
    EXPECT_GT(BodyPixels(front), 2000) << "the whole body is in view";
    EXPECT_GT(BodyPixels(back), 2000);
    EXPECT_GT(EyePixels(front), 8) << "the visor's eyes face the camera";
    EXPECT_EQ(EyePixels(back), 0) << "seen from behind, the head hides the face";
}

}  // namespace

namespace {

// A 16 x 16 sprite: a 4-pixel red frame round a green middle, written as a PNG in the data folder.
std::string FramedSprite(const std::string& dir) {
    std::vector<uint8_t> px(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool frame = x < 4 || y < 4 || x >= 12 || y >= 12;
            uint8_t* p = &px[static_cast<size_t>((y * 16 + x) * 4)];
            p[0] = frame ? 255 : 0;
            p[1] = frame ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    std::string path = dir + "/framed.png";
    EXPECT_TRUE(png::Write(path, 16, 16, px));
    return path;
}

TEST_F(OffscreenRender, ImagesDrawPngSpritesSlicedAndSpritesSetAtRunTime) {
    std::string sprite = FramedSprite(tw->DataDir());
    Log::Capture(true);
    // Four 80 x 80 squares along the bottom: simple, sliced, a run-time sprite, a missing file.
    Json scene = Json::parse(R"({"objects": [
        {"name": "Cam", "components": [{"type": "Camera", "clearFlags": "solidColor", "backgroundColor": [0, 0, 0, 1]}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "scaleMode": "ConstantPixelSize"}], "children": []}
    ]})");
    const char* names[] = {"Simple", "Sliced", "RunTime", "Missing"};
    for (int i = 0; i < 4; ++i) {
        Json img = {{"type", "Image"}, {"sprite", sprite}};
        if (i == 1) img.update({{"imageType", "Sliced"}, {"sliceBorder", {4, 4, 4, 4}}});
        if (i == 3) img["sprite"] = tw->DataDir() + "/nope.png";
        Json rt = {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}},
                   {"anchoredPosition", {i * 80, 0}}, {"sizeDelta", {80, 80}}};
        scene["objects"][1]["children"].push_back({{"name", names[i]}, {"components", {rt, img}}});
    }
    tw->LoadSceneText(scene.dump());
    auto blue = std::make_shared<Texture2D>(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) blue->SetPixel(x, y, {0, 0, 1, 1});
    tw->FindInScene("RunTime")->GetComponent<ui::Image>()->SetSprite(Sprite::Create(blue, {0, 0, 0, 0}, {0.5f, 0.5f}));
    tw->Step(2);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(module->ReadScreen(px, w, h));
    auto at = [&](int x, int y) { return PixelAt(px, w, x, y); };
    // Simple: the frame stretches with the square (4 of 16 pixels is 20 of 80).
    EXPECT_GT(at(40, 40).g, 0.9f);
    EXPECT_GT(at(12, 40).r, 0.9f) << "stretched frame";
    // Sliced: the frame keeps its 4 pixels, the middle stretches.
    EXPECT_GT(at(82, 40).r, 0.9f) << "sliced frame at the edge";
    EXPECT_GT(at(92, 40).g, 0.9f) << "sliced middle just inside the kept border";
    EXPECT_GT(at(120, 70).g, 0.9f);
    EXPECT_GT(at(120, 78).r, 0.9f) << "top border kept";
    // Run time: the assigned sprite, not the path.
    EXPECT_GT(at(200, 40).b, 0.9f);
    EXPECT_LT(at(200, 40).g, 0.1f);
    // Missing: a plain rectangle in the image's colour, and one error naming the file.
    Color plain = at(280, 40);
    EXPECT_GT(plain.r + plain.g + plain.b, 2.9f);
    int named = 0;
    for (const std::string& line : Log::Captured())
        if (line.find("nope.png") != std::string::npos) ++named;
    EXPECT_EQ(named, 1) << "logged once, not every frame";
    Log::Capture(false);
}

}  // namespace
