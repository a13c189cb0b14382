#pragma once
// The skin store: which skins of the table are open and which one is selected, saved under
// "SkinsMetaData" as JSON, and the selected skin re-created on the second controller. A later
// store in the scene removes itself; the table's dictionary is built once per run.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class CharacterSkin;

class SkinsMetaData : public eng::Component {
    ENG_COMPONENT(SkinsMetaData, eng::Component)
public:
    static void Describe(eng::Schema<SkinsMetaData>& s);

    static constexpr const char* kSaveKey = "SkinsMetaData";

    struct SkinSaveData {
        std::string Id;
        bool IsOpen = false;
    };
    struct Data {
        std::vector<SkinSaveData> SkinsDataList;
        std::string SelectedSkin;
        std::map<std::string, size_t> SkinsSaveDictionary;  // Id -> index in the list; not saved
    };

    static inline eng::Ref<SkinsMetaData> Instance;
    static inline eng::Event<> OnLoaded;
    static inline bool IsLoaded = false;

    static void Load();
    static void Save();
    static bool IsOpen(const std::string& id);
    static void OpenSkin(const std::string& id);
    static void ApplySkin(CharacterSkin* skin);
    static void ApplySelectedSkin();
    static const Data& MetaData() { return _metaData; }
    // The saved form of the data: compact JSON, the list then the selection.
    static std::string ToJson(const Data& data);
    static void ResetStatics();

    // Settings
    std::vector<eng::Ref<eng::GameObject>> _skinsDb;  // skin templates, each with its CharacterSkin

protected:
    void OnCreate() override;

private:
    static CharacterSkin* Template(const std::string& id);
    static inline std::map<std::string, eng::Ref<CharacterSkin>> _skinsDBDictionary;
    static inline bool _dictionaryBuilt = false;
    static inline std::vector<std::string> _tableOrder;  // the table's ids, in table order
    static inline Data _metaData;
};
