#pragma once
// Shows the text of a localization key on its object's UI text, with `_inserts` filling the
// text's {0}, {1}, ... placeholders, and follows every change of language.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class LocalizedTextExt : public eng::Component {
    ENG_COMPONENT(LocalizedTextExt, eng::Component)
public:
    static void Describe(eng::Schema<LocalizedTextExt>& s);

    // Settings
    std::string LocalizationKey;
    std::vector<std::string> _inserts;

    void Localize();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    bool _listening = false;
};
