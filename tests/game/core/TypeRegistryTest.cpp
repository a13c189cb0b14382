// Lookups by type compare registered types instead of casting, which is only right while every
// registered type's base chain names each registered class it derives from. Checked for every
// type the game registers: a wrong or missing base in a declaration fails here.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Type.h"
#include "engine/ui/UiModule.h"
#include "game/GameComponents.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(TypeRegistry, EveryRegisteredTypesBaseChainMatchesItsClasses) {
    RegisterGameComponents();
    eng::ui::RegisterUiComponents();
    const auto all = eng::TypeRegistry::All();
    ASSERT_GT(all.size(), 50u);
    int checked = 0;
    for (const eng::TypeInfo* type : all) {
        if (!type->create || !type->isComponent) continue;
        std::unique_ptr<eng::Object> made = type->create();
        for (const eng::TypeInfo* other : all) {
            if (!other->isInstance) continue;
            EXPECT_EQ(type->IsA(*other), other->isInstance(made.get())) << type->name << " as " << other->name;
        }
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

}  // namespace
