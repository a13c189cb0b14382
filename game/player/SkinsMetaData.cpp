/*
 * Builds a lookup of skin templates by id, merges it with the saved open flags and selection, and
 * swaps the skin under the character. OnCreate fills the lookup and then calls Load, which sets
 * IsLoaded and raises OnLoaded. The state is static, so the calls work without an instance, but
 * the lookup must be filled before an id can be opened or applied. Changes to the data go through
 * Save, which writes the whole record again.
 */
#include "game/player/SkinsMetaData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/player/Character.h"
#include "game/player/CharacterSkin.h"

void SkinsMetaData::Describe(eng::Schema<SkinsMetaData>& s) {
    s.Field("_skinsDb", &SkinsMetaData::_skinsDb, "every skin template, each with its SkinId");
}

void SkinsMetaData::ResetStatics() {
    Instance = nullptr;
    OnLoaded.Clear();
    IsLoaded = false;
    _skinsDBDictionary.clear();
    _dictionaryBuilt = false;
    _tableOrder.clear();
    _metaData = Data{};
}

void SkinsMetaData::OnCreate() {
    // A later store runs on past this line, so it too reloads the saved data and raises OnLoaded
    // again.
    if (!Instance) Instance = this;
    else eng::Destroy(&gameObject());
    if (!_dictionaryBuilt) {
        _dictionaryBuilt = true;
        for (const eng::Ref<eng::GameObject>& ref : _skinsDb) {
            eng::GameObject* o = ref.Get();
            CharacterSkin* skin = o ? o->GetComponent<CharacterSkin>() : nullptr;
            // Empty entries and objects without a CharacterSkin are passed over, and of two
            // templates with the same id the first wins.
            if (!skin || _skinsDBDictionary.count(skin->SkinId)) continue;
            _skinsDBDictionary[skin->SkinId] = skin;
            _tableOrder.push_back(skin->SkinId);
        }
    }
    Load();
}

std::string SkinsMetaData::ToJson(const Data& data) {
    eng::Json list = eng::Json::array();
    for (const SkinSaveData& e : data.SkinsDataList) list.push_back(eng::Json{{"Id", e.Id}, {"IsOpen", e.IsOpen}});
    eng::Json j;
    j["SkinsDataList"] = std::move(list);
    j["SelectedSkin"] = data.SelectedSkin;
    return j.dump();
}

void SkinsMetaData::Load() {
    Data data;
    bool fresh = !eng::Prefs::HasKey(kSaveKey);
    if (!fresh) {
        try {
            const eng::Json j = eng::Json::parse(eng::Prefs::GetString(kSaveKey));
            for (const eng::Json& e : j.at("SkinsDataList")) {
                SkinSaveData entry{e.at("Id").get<std::string>(), e.at("IsOpen").get<bool>()};
                if (data.SkinsSaveDictionary.count(entry.Id)) continue;  // an id is entered once
                // The index is the list's size before the push: with two entries stored, the third
                // gets 2. It must come before the move below, which empties entry.Id.
                data.SkinsSaveDictionary[entry.Id] = data.SkinsDataList.size();
                data.SkinsDataList.push_back(std::move(entry));
            }
            if (j.contains("SelectedSkin") && j["SelectedSkin"].is_string()) data.SelectedSkin = j["SelectedSkin"].get<std::string>();
        } catch (const std::exception& e) {
            // Kept as it is until the next save: a broken save opens nothing, and loses nothing yet.
            eng::Log::Error(std::string("SkinsMetaData: the saved skins are unreadable, starting with every skin closed (") +
                            e.what() + ")");
            data = Data{};
        }
    }
    // Table skins the save does not know are appended closed. A save of a, b with a table of b, c
    // gives a, b, c; a stays listed although it has no template.
    for (const std::string& id : _tableOrder) {
        if (data.SkinsSaveDictionary.count(id)) continue;
        data.SkinsSaveDictionary[id] = data.SkinsDataList.size();
        data.SkinsDataList.push_back({id, false});
    }
    _metaData = std::move(data);
    if (fresh) Save();
    // Set before the event is raised, so that a listener calling ApplySelectedSkin goes straight
    // through instead of queueing itself again.
    IsLoaded = true;
    OnLoaded.Raise();
}

void SkinsMetaData::Save() { eng::Prefs::SetString(kSaveKey, ToJson(_metaData)); }

CharacterSkin* SkinsMetaData::Template(const std::string& id) {
    auto it = _skinsDBDictionary.find(id);
    return it == _skinsDBDictionary.end() ? nullptr : it->second.Get();
}

bool SkinsMetaData::IsOpen(const std::string& id) {
    // A saved open flag counts only while the table still has a template for the id.
    if (!Template(id)) return false;
    auto it = _metaData.SkinsSaveDictionary.find(id);
    return it != _metaData.SkinsSaveDictionary.end() && _metaData.SkinsDataList[it->second].IsOpen;
}

void SkinsMetaData::OpenSkin(const std::string& id) {
    if (Template(id)) {
        auto it = _metaData.SkinsSaveDictionary.find(id);
        if (it != _metaData.SkinsSaveDictionary.end()) _metaData.SkinsDataList[it->second].IsOpen = true;
    }
    Save();
}

void SkinsMetaData::ApplySkin(CharacterSkin* skin) {
    if (!skin) return;
    // Stored before the character is looked up, so a choice made while there is none is kept for a
    // later ApplySelectedSkin.
    _metaData.SelectedSkin = skin->SkinId;
    Save();
    Character* character = Character::Instance.Get();
    if (!character) return;
    // Looked up before the new skin is made: afterwards both would sit under the character and the
    // search could find either.
    CharacterSkin* old = character->GetComponentInChildren<CharacterSkin>(true);
    eng::Transform& at = old ? old->transform() : character->transform();
    eng::GameObject* made =
        eng::World::Get().Instantiate(&skin->gameObject(), at.Position(), at.Rotation(), &character->transform());
    if (CharacterSkin* fresh = made ? made->GetComponent<CharacterSkin>() : nullptr) fresh->SetupCharacter(character);
    // Destroyed last, since the place and turn of the new skin are read from the old one's
    // transform.
    if (old) eng::Destroy(&old->gameObject());
}

void SkinsMetaData::ApplySelectedSkin() {
    if (!IsLoaded) {
        // There is no instance to name as the listener, so the address of the static data serves
        // as the key. The handler removes itself first and so runs once.
        OnLoaded.Add(&_metaData, [] {
            OnLoaded.Remove(&_metaData);
            ApplySelectedSkin();
        });
        return;
    }
    if (_metaData.SelectedSkin.empty()) return;
    if (CharacterSkin* skin = Template(_metaData.SelectedSkin)) ApplySkin(skin);
}
