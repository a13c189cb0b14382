// The popup layer: with a popup up, a click on a button under it reaches nothing; the popup's own
// buttons work; once the popup is gone, clicks pass through again.
#include "engine/ui/Button.h"
#include "engine/ui/ModalLayer.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace ui_test {
namespace {

using namespace eng;

// Two canvases share the screen: the fixture's holds the Play button over x 100 to 300 and y 100
// to 180, and a second one above it holds the layer and the popup. The popup covers x 490 to 790
// and y 260 to 460, so a click at (150, 140) misses it and only the layer can keep that click from
// Play.
class ModalLayerTest : public UiFixture {
protected:
    void SetUp() override {
        AddImage("Play", {100, 100}, {200, 80});
        play = tw.FindInScene("Play")->AddComponent<ui::Button>();
        play->onClick.runtime += [&] { ++playClicks; };

        GameObject* top = tw.Create("Popups");
        // The higher order puts this canvas in front of the fixture's, which the layer needs to
        // catch a click before Play does.
        top->AddComponent<ui::Canvas>()->sortingOrder = 100;
        layer = top->AddComponent<ui::ModalLayer>();
        popup = tw.Create("Popup", top);
        auto* rt = popup->AddComponent<ui::RectTransform>();
        rt->SetSizeDelta({300, 200});  // centred on the screen
        popup->AddComponent<ui::Image>();
        GameObject* okObj = tw.Create("Ok", popup);
        okObj->AddComponent<ui::RectTransform>()->SetSizeDelta({100, 50});
        okObj->AddComponent<ui::Image>();
        okObj->AddComponent<ui::Button>()->onClick.runtime += [&] { ++okClicks; };
        // Hidden before the first frame, so each test starts with no popup up.
        popup->SetActive(false);
        tw.Step();
    }
    ui::Button* play = nullptr;
    ui::ModalLayer* layer = nullptr;
    GameObject* popup = nullptr;
    int playClicks = 0, okClicks = 0;
};

TEST_F(ModalLayerTest, APopupBlocksClicksUnderItUntilItCloses) {
    Click({150, 140});
    EXPECT_EQ(playClicks, 1) << "no popup: the layer lets pointers through";
    EXPECT_FALSE(layer->IsShowing());

    popup->SetActive(true);
    tw.Step();
    EXPECT_TRUE(layer->IsShowing());
    Click({150, 140});
    EXPECT_EQ(playClicks, 1) << "the button under the popup's layer is not reached";
    // The last click left the pointer at (150, 140), outside the popup's image, so it is the layer
    // that counts as UI here.
    EXPECT_TRUE(ui::EventSystem::current()->IsPointerOverGameObject()) << "game input sees the pointer as taken";
    Click({640, 360});
    EXPECT_EQ(okClicks, 1) << "the popup itself works";

    popup->SetActive(false);
    tw.Step();
    Click({150, 140});
    EXPECT_EQ(playClicks, 2);
}

TEST_F(ModalLayerTest, ADisabledLayerBlocksNothing) {
    popup->SetActive(true);
    // The popup stays active throughout, so the layer's enabled state alone decides whether Play
    // gets the click.
    layer->SetEnabled(false);
    tw.Step();
    Click({150, 140});
    EXPECT_EQ(playClicks, 1);
    layer->SetEnabled(true);
    tw.Step();
    // Blocking resumes for a popup that was already open, so the count stays at 1.
    Click({150, 140});
    EXPECT_EQ(playClicks, 1);
}

}  // namespace
}  // namespace ui_test
