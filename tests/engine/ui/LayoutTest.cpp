/*
 * Checks how a canvas turns the screen size into a scale factor, and how anchors, pivots,
 * transform moves and canvas groups act on the elements beneath it. The tests add elements under
 * the fixture's canvas, change a setting or the screen size, then read rects, pixel positions or
 * colours back. Some results are read straight after a setter, others after a step of the world,
 * which runs the frame's scripts and then the layout. The last test counts layout passes to show
 * that an idle canvas is left alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/ui/UiTestSupport.h"

using eng::Vector2;
using namespace eng::ui;

namespace {

class LayoutTest : public ui_test::UiFixture {};

// A match of 0.5 takes the geometric mean of the two ratios against 1280x720: for 2560x720 they
// are 2 and 1, so the factor is sqrt(2 * 1) = 1.414, where a plain average would give 1.5.
TEST_F(LayoutTest, CanvasScalesWithTheScreen) {
    struct Case {
        Vector2 screen;
        float match;
        float expected;
    } cases[] = {
        {{1280, 720}, 0.5f, 1.0f},
        {{2560, 1440}, 0.5f, 2.0f},
        {{2560, 720}, 0.0f, 2.0f},   // follows the width
        {{2560, 720}, 1.0f, 1.0f},   // follows the height
        {{2560, 720}, 0.5f, 1.41421356f},
    };
    for (const Case& c : cases) {
        eng::input::SetScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        canvas->UpdateLayout();
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f) << c.screen.x << "x" << c.screen.y;
        // The rect is in canvas units, so multiplying by the factor must give the screen back;
        // 2560x720 at 1.414 leaves about 1810x509 units.
        Rect r = canvas->rectTransform()->rect();
        EXPECT_NEAR(r.width * c.expected, c.screen.x, 1e-3f);
        EXPECT_NEAR(r.height * c.expected, c.screen.y, 1e-3f);
    }
}

TEST_F(LayoutTest, AnchorsPlaceElementsInScreenPixels) {
    Image* img = AddImage("Corner", {10, 20}, {100, 50});
    eng::input::SetScreenSize({2560, 1440});
    tw.Step();
    RectTransform* rt = img->rectTransform();
    EXPECT_NEAR(img->transform().Position().x, 20, 1e-3f);
    EXPECT_NEAR(img->transform().Position().y, 40, 1e-3f);
    // At factor 2 the 100x50 image covers 200x100 pixels from (20, 40), so x = 219 is inside and x
    // = 221 is past its right edge.
    EXPECT_TRUE(rt->ContainsScreenPoint({20 + 199, 40 + 99}));
    EXPECT_FALSE(rt->ContainsScreenPoint({20 + 201, 40}));

    // Stretched to the parent: the size follows the canvas.
    eng::GameObject* full = tw.Create("Full", canvasObject);
    auto* frt = full->AddComponent<RectTransform>();
    frt->SetAnchorMin({0, 0});
    frt->SetAnchorMax({1, 1});
    // A zero size delta adds nothing to the span between the anchors, so the rect is 2560 / 2 by
    // 1440 / 2 units.
    frt->SetSizeDelta({0, 0});
    EXPECT_EQ(frt->rect().size(), Vector2(1280, 720));

    // Top-right anchor with a top-right pivot.
    eng::GameObject* tr = tw.Create("TopRight", canvasObject);
    auto* trt = tr->AddComponent<RectTransform>();
    trt->SetAnchorMin({1, 1});
    trt->SetAnchorMax({1, 1});
    trt->SetPivot({1, 1});
    trt->SetSizeDelta({100, 100});
    trt->SetAnchoredPosition({-10, -10});
    Vector2 local;
    // The 10-unit inset is 20 pixels at factor 2, so this point lies one pixel inside the
    // element's top-right corner.
    ASSERT_TRUE(trt->ScreenToLocal({2560 - 20 - 1, 1440 - 20 - 1}, local));
    EXPECT_TRUE(trt->rect().Contains(local));
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
    Image* img = AddImage("Knob", {100, 100}, {10, 10});
    tw.Step();
    // Anchors and pivot sit at the lower left and the factor is 1, so the world and anchored
    // positions are the same numbers.
    img->transform().SetPosition({300, 250, 0});
    EXPECT_EQ(img->rectTransform()->anchoredPosition(), Vector2(300, 250));
    tw.Step();  // a layout pass keeps the move
    EXPECT_EQ(img->transform().Position(), eng::Vector3(300, 250, 0));
}

TEST_F(LayoutTest, FlattenedElementCannotBeHit) {
    Image* img = AddImage("Flat", {0, 0}, {100, 100});
    // A zero x scale can't be inverted, so (5, 5) has no local point, although the unscaled
    // 100x100 image would cover it.
    img->transform().SetLocalScale({0, 1, 1});
    Vector2 local;
    EXPECT_FALSE(img->rectTransform()->ScreenToLocal({5, 5}, local));
    EXPECT_FALSE(img->Raycast({5, 5}));
}

TEST_F(LayoutTest, CanvasGroupsMultiplyAlphaAndStopAtIgnoreParent) {
    eng::GameObject* panel = tw.Create("Panel", canvasObject);
    panel->AddComponent<RectTransform>();
    auto* outer = panel->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    Image* img = AddImage("Img", {0, 0}, {10, 10}, panel);
    auto* inner = img->gameObject().AddComponent<CanvasGroup>();
    inner->alpha = 0.5f;
    img->color.a = 0.8f;
    // Both groups apply: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(img->DrawColor().a, 0.2f);
    // The group's own alpha still counts and only the groups above it drop out: 0.8 * 0.5 = 0.4.
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(img->DrawColor().a, 0.4f);
}

// Runs a change from inside a frame's per-frame step, as game scripts make them.
class FrameChange : public eng::Component {
    ENG_COMPONENT(FrameChange, eng::Component)
public:
    std::function<void()> change;

protected:
    void OnFrame() override {
        if (change) change();
        // Cleared after the call so that a change runs in one frame only; repeated, it could add
        // layout passes to those the test counts.
        change = nullptr;
    }
};

// A panel with a child held in its top-right corner: the child's place shows whether the layout
// saw the panel's latest rect.
TEST_F(LayoutTest, CanvasesLayOutWhenALayoutChangedAndInTheFrameItChanged) {
    eng::GameObject* panelObject = tw.Create("Panel", canvasObject);
    auto* panel = panelObject->AddComponent<RectTransform>();
    panel->SetSizeDelta({200, 100});
    eng::GameObject* otherObject = tw.Create("Other", canvasObject);
    auto* other = otherObject->AddComponent<RectTransform>();
    other->SetSizeDelta({400, 300});
    eng::GameObject* cornerObject = tw.Create("Corner", panelObject);
    auto* corner = cornerObject->AddComponent<RectTransform>();
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({10, 10});
    auto* script = tw.Create("Script")->AddComponent<FrameChange>();
    tw.Step();
    // The corner of its parent's rect, in screen pixels.
    auto parentCorner = [&] {
        // Looked up at each call, because one case moves the corner under another panel.
        RectTransform* p = corner->parentRect();
        return p->LocalToScreen(p->rect().max());
    };
    auto cornerAt = [&] { return corner->LocalToScreen(corner->rect().max()); };

    // The counter belongs to the class, not to one canvas, so the checks compare readings instead
    // of expecting fixed totals.
    const uint64_t idle = Canvas::LayoutPasses();
    tw.Step(3);
    EXPECT_EQ(Canvas::LayoutPasses(), idle) << "nothing changed, yet the canvas was laid out";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases build on each other: the last resizes Other because the one before it moved the
    // corner there. At 1920x1080 both ratios are 1.5, so the new match value leaves the factor
    // unchanged, yet a pass is still expected.
    const Case cases[] = {
        {"the parent resized", [&] { panel->SetSizeDelta({320, 180}); }},
        {"the parent's pivot", [&] { panel->SetPivot({0, 0}); }},
        {"the screen resized", [&] { eng::input::SetScreenSize({1920, 1080}); }},
        {"the canvas's scale settings", [&] { canvas->matchWidthOrHeight = 1.0f; }},
        {"re-parented", [&] { cornerObject->transform().SetParent(&otherObject->transform(), false); }},
        {"resized while inactive, then shown",
         [&] {
             otherObject->SetActive(false);
             other->SetSizeDelta({500, 50});
             otherObject->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = Canvas::LayoutPasses();
        script->change = c.change;
        tw.Step();  // changed in the frame's scripts, laid out before that frame is drawn
        EXPECT_GT(Canvas::LayoutPasses(), before);
        EXPECT_LT(glm::length(cornerAt() - parentCorner()), 1e-3f);
        const uint64_t settled = Canvas::LayoutPasses();
        tw.Step(2);
        // One late pass is tolerated, but laying out in both extra frames would reach settled + 2.
        EXPECT_LE(Canvas::LayoutPasses(), settled + 1) << "it kept laying out after one change";
    }
}

}  // namespace
