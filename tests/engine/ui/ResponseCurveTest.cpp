// Curve keys from scene files: numbers a float can't hold are refused, not read as infinity.
#include <gtest/gtest.h>

#include "engine/ui/ResponseCurve.h"

namespace {

struct NoRefs : eng::LoadContext {
    void Defer(std::function<void()> f) override { f(); }
    eng::GameObject* ResolveObject(const eng::Json&) override { return nullptr; }
    std::shared_ptr<eng::Object> LoadAsset(const std::string&, const eng::TypeInfo&) override { return nullptr; }
};

TEST(ResponseCurveFile, KeysOutOfFloatRangeAreRefused) {
    NoRefs ctx;
    eng::ui::ResponseCurve c;
    eng::Serde<eng::ui::ResponseCurve>::Read(eng::Json::parse("[[0, 0], [1, 3.4e38]]"), c, ctx);
    EXPECT_EQ(c.keys().size(), 2u);
    for (const char* bad : {"[[0, 0], [1, 1e39]]", "[[0, 0, -1e39, 0], [1, 1]]"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(eng::Serde<eng::ui::ResponseCurve>::Read(eng::Json::parse(bad), c, ctx), eng::SettingError);
    }
}

}  // namespace
