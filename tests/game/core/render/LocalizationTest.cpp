// Localization: the sheet rules and look-ups as tables of cases, which copy of a sheet is read
// (a whole downloaded one, else the built-in one), the sync against a local sheet server, and a
// text that follows the language.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/SystemLanguage.h"
#include "engine/ui/Graphic.h"
#include "game/core/render/LocalizationManager.h"
#include "game/core/render/LocalizationSyncRuntime.h"
#include "game/core/render/LocalizedTextExt.h"
#include "tests/support/LocalWebServer.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using LM = LocalizationManager;

// Creates the folders first because an ofstream does not make them. Binary mode keeps "\r\n" and
// zero bytes as given, and the temporary stream closes at the end of the statement, so the file is
// complete on return.
void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}
// Reads in binary, so the text can be compared byte for byte with what a server sent. A missing
// file reads as an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A sheet read on its own, then a look-up in a language.
std::string LookUp(const std::string& csv, const std::string& language, const std::string& key) {
    // The dictionary and the language are static, so what an earlier case left behind has to go
    // first. The sheet is then parsed straight into LM::LocDictionary, with no file involved.
    LM::ResetStatics();
    std::string error;
    // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function returning
    // a string does not allow.
    EXPECT_TRUE(LM::ParseSheet(csv, LM::LocDictionary, error)) << error;
    LM::SetLanguage(language);
    return LM::Localize(key);
}

TEST(LocalizationSheets, LookUpsByKeyAndLanguageWithTheirFallbacks) {
    // The cells of "play" have spaces around them, to be trimmed. In the Russian cell of "note"
    // the outer quotes wrap the cell and each doubled inner quote stands for one. The row "short"
    // has two cells under three columns.
    const std::string csv =
        "Key,English,Russian\n"
        "play, Play , Играть\n"
        "note,\"Wait, then\ngo\",\"\"\"Жди\"\"\"\n"
        "onlyEnglish,Settings,\n"
        "short,Short\n"
        ",orphan,x\n";
    // `warns` tells whether the look-up must log a missing translation. A fallback to English also
    // warns, although a text is found.
    struct Case {
        const char* what;
        const char* language;
        const char* key;
        const char* text;
        bool warns;
    } cases[] = {
        {"trimmed English", "English", "play", "Play", false},
        {"the other column", "Russian", "play", "Играть", false},
        {"a quoted cell keeps its comma and line break", "English", "note", "Wait, then\ngo", false},
        {"a doubled quote is one quote", "Russian", "note", "\"Жди\"", false},
        {"an empty cell falls back to English", "Russian", "onlyEnglish", "Settings", true},
        {"a short row falls back to English", "Russian", "short", "Short", true},
        {"a key in no language is shown as itself", "English", "missing", "missing", true},
        {"a row without a key is dropped", "English", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Log::Capture(true);
        // Drops the lines of the case before, so that a warning found below comes from this
        // look-up.
        eng::Log::ClearCaptured();
        EXPECT_EQ(LookUp(csv, c.language, c.key), c.text);
        // The warning names the language asked for, not the one that supplied the text:
        // "onlyEnglish" in Russian gives "Settings" and warns with "(Russian)".
        const std::string warning = std::string("Translation not found: ") + c.key + " (" + c.language + ").";
        EXPECT_EQ(eng::Log::Contains(warning), c.warns);
        eng::Log::Capture(false);
    }
    // The last case leaves its sheet and language in the statics, and the expected warnings leave
    // their counts in the log; neither may reach the next test.
    LM::ResetStatics();
    eng::Log::ResetCounts();
}

TEST(LocalizationSheets, TextsThatAreNoSheetAreRefusedWhole) {
    // `error` is a part of the expected message. The binary text is given its length, 12 bytes for
    // the header line, 5 for "play," and 2 more, because a plain C string would end at the zero
    // byte.
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    } cases[] = {
        {"empty", " \r\n\r\n", "empty"},
        {"an error page", "<html><body>Sign in</body></html>", "no English column"},
        {"no English column", "Key,German\nplay,Spielen\n", "no English column"},
        {"a nameless language", "Key,English,,German\nplay,Play,x,Spielen\n", "names no language"},
        {"binary", std::string("Key,English\nplay,\0\x01", 19), "not a text file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new map for each case, so that finding it empty proves this text stored nothing. The
        // nameless language case matters most here: a good row follows its bad header.
        std::map<std::string, LM::Texts> into;
        std::string error;
        EXPECT_FALSE(LM::ParseSheet(c.text, into, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(into.empty()) << "nothing of a refused sheet is kept";
    }
}

// Placeholders count from 0, may repeat and may come in any order: "{1}{0}{1}" with "a" and "b"
// gives "bab". Doubled braces become single ones and are not filled. A placeholder without an
// argument stays as written, as does one whose number is too large for a 64-bit integer.
TEST(LocalizationSheets, PlaceholdersAreFilledFromTheArguments) {
    struct Case {
        const char* text;
        std::vector<std::string> args;
        const char* out;
    } cases[] = {
        {"{0} of {1}", {"3", "9"}, "3 of 9"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{{0}} is {0}", {"x"}, "{0} is x"},
        {"{0} and {1}", {"one"}, "one and {1}"},
        {"{x} {", {"a"}, "{x} {"},
        {"{99999999999999999999}", {"a"}, "{99999999999999999999}"},
    };
    for (const Case& c : cases) EXPECT_EQ(LM::Format(c.text, c.args), c.out) << c.text;
}

// The language code decides alone: region and encoding are ignored, "_" and "-" both separate, and
// upper case is accepted. "C", "POSIX" and an empty locale count as English, while a code that is
// not known gives "Unknown" instead of a guess.
TEST(SystemLanguage, LocalesNameTheirLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "German"}, {"en_US", "English"}, {"C.UTF-8", "English"}, {"POSIX", "English"},
        {"", "English"},           {"pt-BR", "Portuguese"}, {"RU", "Russian"}, {"xx_YY", "Unknown"},
    };
    for (const auto& [locale, name] : cases) EXPECT_EQ(eng::LanguageOfLocale(locale), name) << locale;
}

// A test world whose built-in sheets are the test's own.
class LocalizationFiles : public ::testing::Test {
protected:
    // `world` is a member, so its data folder is known by the time this body runs. The built-in
    // sheets go into a folder beside it, named after it: data folder "x" gives "loc-built-in-x".
    // Built-in copies and cached ones therefore lie apart, and a test can change one without the
    // other.
    LocalizationFiles() {
        LM::ResetStatics();
        LocalizationSyncRuntime::ResetStatics();
        // The assets folder is a process-wide setting; the destructor puts this value back.
        _assetsBefore = eng::Paths::AssetsDir();
        builtIn = fs::path(world.DataDir()).parent_path() / ("loc-built-in-" + fs::path(world.DataDir()).filename().string());
        eng::Paths::SetAssetsDir(builtIn.string());
        WriteText(builtIn / "Localization" / "UI.csv", "Key,English,German\nplay,Play,Spielen\n");
        WriteText(builtIn / "Localization" / "Shop.csv", "Key,English,German\nbuy,Buy,Kaufen\n");
        eng::Log::Capture(true);
    }
    ~LocalizationFiles() override {
        // The server goes first because its handler uses _mu and _answers. They are declared after
        // it, so plain member destruction would end them while the server could still answer.
        server.reset();
        eng::Log::Capture(false);
        eng::Log::ResetCounts();
        eng::SetSystemLanguageOverride("");
        eng::Paths::SetAssetsDir(_assetsBefore);
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // must not leave a destructor.
        std::error_code ec;
        fs::remove_all(builtIn, ec);
        LM::ResetStatics();
        LocalizationSyncRuntime::ResetStatics();
    }
    // Where the downloaded copy of a sheet lies: in the data folder, not in the assets folder.
    fs::path Cache(const std::string& name) const { return fs::path(world.DataDir()) / "Localization" / (name + ".csv"); }
    // The language stays set after the call, so later look-ups in the same test use it too.
    std::string In(const std::string& language, const std::string& key) {
        LM::SetLanguage(language);
        return LM::Localize(key);
    }

    // Answers by gid; others get 404.
    void Serve(std::map<std::string, std::pair<int, std::string>> answers) {
        // Filled before the server exists, so no lock is needed here. A test that calls Serve
        // twice must reset `server` first, or the old handler could read the map during this
        // assignment.
        _answers = std::move(answers);
        server = std::make_unique<testing_support::LocalWebServer>([this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a thread of the server, not on the test's.
            std::lock_guard<std::mutex> lock(_mu);
            auto it = _answers.find(req.get_param_value("gid"));
            // The "T" in the path is the TableId that StartSync puts in the scene, so a request
            // for another table gets 404 as well.
            if (req.path != "/spreadsheets/d/T/export" || it == _answers.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.first;
            res.body = it->second.second;
        });
    }
    // Takes what follows the last "=", which relies on gid being the last parameter of the
    // request. Without any "=", rfind gives npos, adding 1 wraps to 0, and the whole request is
    // returned, which makes a mismatch easy to read.
    std::vector<std::string> Gids() const {
        std::vector<std::string> g;
        for (const std::string& r : server->Requests()) g.push_back(r.substr(r.rfind('=') + 1));
        return g;
    }
    // The component comes from scene text, so its fields are set before it runs. The sheet ids 11
    // and 22 are the gids the server is asked for; the version is served under gid 0.
    void StartSync(const std::string& host) {
        world.LoadSceneText(R"({"name": "Boot", "objects": [{"id": "s", "name": "LocalizationSync", "components": [
            {"type": "LocalizationSyncRuntime", "Host": ")" + host + R"(", "TableId": "T",
             "Sheets": [{"Name": "UI", "Id": 11}, {"Name": "Shop", "Id": 22}]}]}]})");
    }
    // Frames until the sync has ended; the answers come from another thread.
    void UntilSynced() {
        // A limit in real time, because the frames run in test time while the answers take real
        // time. The short sleep in the loop gives the server's thread room to work.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // A missing Instance counts as not done, so a sync that was not created fails at the
        // limit.
        auto done = [] { return LocalizationSyncRuntime::Instance && !LocalizationSyncRuntime::Instance->Syncing(); };
        do {
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (!done() && std::chrono::steady_clock::now() < end);
        // A failed ASSERT leaves this helper but not the test that called it, so the checks after
        // the call still run.
        ASSERT_TRUE(done());
    }

    testing_support::TestWorld world;
    std::unique_ptr<testing_support::LocalWebServer> server;
    fs::path builtIn;

private:
    std::string _assetsBefore;
    // Held by the handler while it reads _answers.
    std::mutex _mu;
    std::map<std::string, std::pair<int, std::string>> _answers;
};

// The choice is made sheet by sheet: UI comes from the cache and Shop, whose cached file is an
// error page, from the built-in folder. Both count in "Loaded 2 csv's".
TEST_F(LocalizationFiles, AWholeCachedSheetReplacesItsBuiltInCopyAndABrokenOneDoesNot) {
    WriteText(Cache("UI"), "Key,English,German\nplay,Play now,Jetzt spielen\n");
    WriteText(Cache("Shop"), "<html>504 Gateway Timeout</html>");
    LM::Read();
    EXPECT_EQ(LM::Language(), "English");
    EXPECT_EQ(In("German", "play"), "Jetzt spielen") << "the downloaded sheet";
    EXPECT_EQ(In("German", "buy"), "Kaufen") << "the built-in copy stands in for the broken download";
    EXPECT_TRUE(eng::Log::Contains("Shop.csv skipped: the header has no English column; the built-in copy is read"));
    EXPECT_TRUE(eng::Log::Contains("Loaded 2 csv's"));
}

TEST_F(LocalizationFiles, WithNoReadableSheetTextsShowTheirKeysAndTheErrorSaysWhy) {
    fs::remove_all(builtIn / "Localization");
    // The length is given because the text is made of zero bytes and would otherwise be empty.
    // There is no Read call here: the first look-up loads the sheets itself.
    WriteText(Cache("UI"), std::string("\0\0\0", 3));
    EXPECT_EQ(LM::Localize("play"), "play");
    EXPECT_TRUE(eng::Log::Contains("UI.csv skipped: not a text file"));
    EXPECT_TRUE(eng::Log::Contains("No localization sheet could be read; texts show their keys"));
}

// A device language with a column in the sheets is taken; Japanese has none, so English is used.
TEST_F(LocalizationFiles, OfflineTheBuiltInSheetsServeInTheDeviceLanguage) {
    struct Case {
        const char* device;
        const char* language;
    } cases[] = {{"German", "German"}, {"Japanese", "English"}};
    for (const Case& c : cases) {
        LM::ResetStatics();
        LocalizationSyncRuntime::ResetStatics();
        eng::SetSystemLanguageOverride(c.device);
        StartSync("");  // no host: no network at all
        // Checked before any frame has run: without a host the language is set while the scene
        // loads.
        EXPECT_EQ(LM::Language(), c.language) << c.device;
        EXPECT_EQ(LM::Localize("buy"), c.language == std::string("German") ? "Kaufen" : "Buy");
        EXPECT_TRUE(eng::Log::Contains(std::string("systemLanguage = ") + c.device));
        for (auto* o : {world.FindInScene("LocalizationSync")})
            if (o) eng::Destroy(o);
        // Destroy takes effect with a frame, so the old sync object is gone before the next case
        // loads its own.
        world.Step();
    }
}

TEST_F(LocalizationFiles, ANewVersionIsStoredOnlyWhenEverySheetArrivedWhole) {
    eng::Prefs::SetInt("locVersion", 3);
    // The version answer has a space and a line break around it and must still read as 4, which
    // differs from the stored 3 and starts the download. The UI sheet uses "\r\n", so that the
    // byte comparison below would show any rewriting.
    Serve({{"0", {200, " 4\n"}},
           {"11", {200, "Key,English,German\r\nplay,Play!,Los!\r\n"}},
           {"22", {200, "Key,English,German\nbuy,Get,Holen\n"}}});
    eng::SetSystemLanguageOverride("German");
    StartSync(server->Origin());
    UntilSynced();
    EXPECT_EQ((Gids()), (std::vector<std::string>{"0", "11", "22"}));
    EXPECT_EQ(ReadText(Cache("UI")), "Key,English,German\r\nplay,Play!,Los!\r\n") << "kept as received";
    EXPECT_EQ(eng::Prefs::GetInt("locVersion"), 4);
    EXPECT_EQ(LM::Language(), "German");
    EXPECT_EQ(LM::Localize("buy"), "Holen");
    EXPECT_TRUE(eng::Log::Contains("<color=yellow>Localization sync completed!</color>"));
}

// UI arrives whole before Shop fails. Writing it at once would leave a cache of mixed versions, so
// nothing is stored until all sheets are in, and the version stays 3.
TEST_F(LocalizationFiles, ABrokenSheetInTheDownloadKeepsTheOldCacheAndVersion) {
    eng::Prefs::SetInt("locVersion", 3);
    WriteText(Cache("UI"), "Key,English,German\nplay,Old,Alt\n");
    // The 500 answer carries a readable sheet, so the status alone must refuse it; the 200 answer
    // must be refused by its content.
    struct Case {
        const char* what;
        std::pair<int, std::string> shop;
    } cases[] = {
        {"a failed request", {500, "Key,English\nbuy,Oops\n"}},
        {"an answer that is no sheet", {200, "<html>quota exceeded</html>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LM::ResetStatics();
        LocalizationSyncRuntime::ResetStatics();
        server.reset();
        Serve({{"0", {200, "4"}}, {"11", {200, "Key,English,German\nplay,New,Neu\n"}}, {"22", c.shop}});
        eng::SetSystemLanguageOverride("German");
        StartSync(server->Origin());
        UntilSynced();
        EXPECT_EQ(ReadText(Cache("UI")), "Key,English,German\nplay,Old,Alt\n") << "the sheet before the failure is not written";
        EXPECT_FALSE(fs::exists(Cache("Shop")));
        EXPECT_EQ(eng::Prefs::GetInt("locVersion"), 3);
        EXPECT_EQ(LM::Language(), "German") << "the texts still work";
        // "Alt" comes from the old cached UI sheet. Shop has no cached copy, so "Kaufen" comes
        // from the built-in one.
        EXPECT_EQ(LM::Localize("play"), "Alt");
        EXPECT_EQ(LM::Localize("buy"), "Kaufen");
        if (auto* o = world.FindInScene("LocalizationSync")) eng::Destroy(o);
        world.Step();
    }
}

// The stored and served versions are both 4, so the sync ends after the first request. The UI
// answer holds "New" so that an unwanted download would show in the text.
TEST_F(LocalizationFiles, TheSameVersionRequestsNoSheet) {
    eng::Prefs::SetInt("locVersion", 4);
    Serve({{"0", {200, "4"}}, {"11", {200, "Key,English\nplay,New\n"}}});
    StartSync(server->Origin());
    UntilSynced();
    EXPECT_EQ(Gids(), std::vector<std::string>{"0"});
    EXPECT_FALSE(fs::exists(Cache("UI")));
    EXPECT_EQ(LM::Localize("play"), "Play") << "the built-in copy";
}

TEST_F(LocalizationFiles, ALocalizedTextFollowsTheLanguageWithItsInserts) {
    // Overwrites the sheet from the constructor. This works because nothing has read the sheets
    // yet in this test.
    WriteText(builtIn / "Localization" / "UI.csv", "Key,English,German\nbots,{0} bots left,noch {0} Bots\n");
    eng::GameObject* label = world.Create("Label");
    auto* text = label->AddComponent<eng::ui::Text>();
    auto* loc = label->AddComponent<LocalizedTextExt>();
    loc->LocalizationKey = "bots";
    loc->_inserts = {"7"};
    world.Step();
    EXPECT_EQ(text->text, "7 bots left");
    LM::SetLanguage("German");
    // No frame runs between the two calls: SetLanguage itself refreshes the text, filling {0} with
    // the insert "7" again.
    EXPECT_EQ(text->text, "noch 7 Bots");
    eng::Destroy(label);
    world.Step();
    LM::SetLanguage("English");  // a destroyed text is no longer called
}

}  // namespace
