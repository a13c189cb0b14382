// The spreadsheet sync: the sheet CSV parsing rules as tables of cases, then the version flow
// against a local sheet server (same version, new version, failed downloads, offline runs), and
// the values that components hold through IntSync.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "game/progression/DataUpdater.h"
#include "game/progression/IntSync.h"
#include "tests/support/LocalWebServer.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using NumberTable = std::map<std::string, std::vector<float>>;
using TextTable = std::map<std::string, std::vector<std::string>>;

// Binary mode keeps "\r\n" as it is, which the byte-for-byte cache checks rely on. A file that
// cannot be opened reads as an empty text.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// Makes the missing folders first, since a stream does not create them. The temporary stream
// closes at the end of its statement, so the file is complete when this returns.
void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// ---- Parsing ----

TEST(SheetParsingTest, NumberSheets) {
    // Quotes shield a comma, so "1,5" stays one cell and fails as a number, while a bare 1,5 makes
    // two cells. In the bad cell case row a is kept, row b is dropped whole, and row c is never
    // reached.
    struct Case {
        const char* name;
        const char* csv;
        bool ok;
        NumberTable rows;
    } cases[] = {
        {"empty cells are 0, spaces around cells go", "Key,A,B,C\nspeed, 1.5, , 3\n", true, {{"speed", {1.5f, 0, 3}}}},
        {"the first row of a key wins", "Key,V\nhp,100\nhp,5\n", true, {{"hp", {100}}}},
        {"header only", "Key,V\n", true, {}},
        {"windows line ends and blank lines", "Key,V\r\n\r\na,1\r\n\r\nb,-2.25\r\n", true, {{"a", {1}}, {"b", {-2.25f}}}},
        {"a point is the decimal separator, a comma splits", "Key,V\nf,1.5e2,+2\ng,1,5\n", true,
         {{"f", {150, 2}}, {"g", {1, 5}}}},
        {"a key without cells", "Key,V\nlonely\n", true, {{"lonely", {}}}},
        {"a bad cell ends the reading there", "Key,V\na,1\nb,fast\nc,3\n", false, {{"a", {1}}}},
        {"a quoted comma keeps the cell whole, so it is no number", "Key,V\na,\"1,5\"\n", false, {}},
        {"no infinities", "Key,V\na,inf\n", false, {}},
        {"no trailing text", "Key,V\na,2m\n", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table for each case, because parsing fills the table it is given, even when it
        // returns false.
        NumberTable t;
        EXPECT_EQ(DataUpdater::ParseNumberSheet(c.csv, t), c.ok);
        // Exact float comparison holds because the expected values, such as 1.5, -2.25 and 150,
        // have exact binary forms.
        EXPECT_EQ(t, c.rows);
    }
}

TEST(SheetParsingTest, TextSheets) {
    // Commas, line breaks and doubled quotes inside a quoted cell become markers, and the markers
    // stay in the stored text. So "a,b" is kept as a[_comma_]b and is not split, and readers of
    // the table meet the marker instead of the character.
    struct Case {
        const char* name;
        const char* csv;
        TextTable rows;
    } cases[] = {
        {"a quoted cell keeps its commas and line break", "Key,Text,More\ngreet,\"Hello, world\nbye\",x\n",
         {{"greet", {"Hello[_comma_] world[_newline_]bye", "x"}}}},
        {"doubled quotes stay marked", "Key,Text\nq,\"say \"\"hi\"\"\"\n", {{"q", {"say [_quote_]hi[_quote_]"}}}},
        {"an empty cell holds no text", "Key,A,B\nk,,b\n", {{"k", {"", "b"}}}},
        {"CJK punctuation is spaced", "Key,Text\nj,（注意）はい。次、\n", {{"j", {"（注意） はい。 次、"}}}},
        {"the first row of a key wins", "Key,Text\nk,first\nk,second\n", {{"k", {"first"}}}},
        {"the same quoted text twice", "Key,A,B\nk,\"a,b\",\"a,b\"\n", {{"k", {"a[_comma_]b", "a[_comma_]b"}}}},
        {"an unclosed quote stays", "Key,A\nk,\"open\n", {{"k", {"\"open"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table starts empty, so the rule that the first row of a key wins only concerns rows
        // of the same sheet.
        TextTable t;
        DataUpdater::ParseTextSheet(c.csv, t);
        EXPECT_EQ(t, c.rows);
    }
}

TEST(SheetParsingTest, AddressesAndNames) {
    // A slash at the end of the host is not doubled, and the second address shows that none is
    // needed. Its gid does not fit in 32 bits, so sheet ids must be kept in a wider type.
    EXPECT_EQ(DataUpdater::SheetAddress("https://sheets.example/", "T1", 0),
              "https://sheets.example/spreadsheets/d/T1/export?format=csv&gid=0");
    EXPECT_EQ(DataUpdater::SheetAddress("http://127.0.0.1:8080", "abc", 1234567890123),
              "http://127.0.0.1:8080/spreadsheets/d/abc/export?format=csv&gid=1234567890123");
    // A single dot inside a name is allowed; it is separators, colons, empty names and a leading
    // ".." that are refused.
    for (const char* ok : {"Parameters", "MainSheet", "a.b", "x-1_2"}) EXPECT_TRUE(DataUpdater::IsSafeSheetName(ok)) << ok;
    // A name becomes part of a file path under the Sheets folder, so anything that could climb out
    // of it or name a drive must be turned down.
    for (const char* bad : {"", "..", "../prefs", "a/b", "a\\b", "C:x", "sub/..", "..hidden"})
        EXPECT_FALSE(DataUpdater::IsSafeSheetName(bad)) << bad;
}

// ---- The sync against a local sheet server ----

struct SheetAnswer {
    // Defaults to success, so a case only names a status when it wants a failure.
    int status = 200;
    std::string body;
};

// Fixture with three sources for a sheet: the local server, the cache in the data folder and a
// built-in folder. Each test gives them different values, so the value read tells which source was
// used.
class DataUpdaterTest : public ::testing::Test {
protected:
    DataUpdaterTest() {
        DataUpdater::ResetStatics();
        // The assets folder is a global setting, so the old one is kept here and put back in the
        // destructor.
        _assetsBefore = eng::Paths::AssetsDir();
        // The built-in folder lies beside the data folder and carries its name, so it is separate
        // from the cache and differs for each data folder.
        _builtIn = fs::path(world.DataDir()).parent_path() / ("built-in-" + fs::path(world.DataDir()).filename().string());
        fs::create_directories(_builtIn / "Sheets");
        eng::Paths::SetAssetsDir(_builtIn.string());
        // A speed of 1 therefore means the built-in copy; the tests put other numbers in the cache
        // and on the server.
        WriteText(_builtIn / "Sheets" / "Params.csv", "Key,V\nspeed,1\nboost,7.9\n");
        WriteText(_builtIn / "Sheets" / "Texts.csv", "Key,Text\ntitle,Built in\n");
    }
    ~DataUpdaterTest() override {
        // The server goes first because its handler uses _mu and _answers. Those are declared
        // after it, so the automatic member cleanup would destroy them while requests could still
        // arrive.
        server.reset();
        eng::Paths::SetAssetsDir(_assetsBefore);
        std::error_code ec;
        // The overload with an error code does not throw on a failed removal, which matters inside
        // a destructor.
        fs::remove_all(_builtIn, ec);
        DataUpdater::ResetStatics();
    }

    // Answers by gid; a gid without an answer gets 404.
    void Serve(std::map<std::string, SheetAnswer> answers) {
        {
            // The handler runs on the server's thread, so the answers are only touched under the
            // lock.
            std::lock_guard<std::mutex> lock(_mu);
            _answers = std::move(answers);
        }
        server = std::make_unique<testing_support::LocalWebServer>([this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(_mu);
            auto it = _answers.find(req.get_param_value("gid"));
            // The path and format are checked too, so an updater that builds a wrong address gets
            // a 404 instead of passing by its gid alone.
            const bool valid = req.path == "/spreadsheets/d/T/export" && req.get_param_value("format") == "csv";
            if (!valid || it == _answers.end()) {
                res.status = 404;
                return;
            }
            res.status = it->second.status;
            res.body = it->second.body;
        });
    }
    // The gids requested, in order.
    std::vector<std::string> Gids() const {
        // Takes what follows the last '=' and so depends on gid being the last parameter:
        // "format=csv&gid=11" gives "11".
        std::vector<std::string> g;
        for (const std::string& r : server->Requests()) g.push_back(r.substr(r.rfind('=') + 1));
        return g;
    }

    // Puts a single updater into a scene through its serialized fields. The ids 11 and 22 are the
    // gids the tests serve, and gid 0 is the sheet that holds the version.
    void StartUpdater(const std::string& host) {
        const std::string scene = R"({"name": "Boot", "objects": [{"id": "u", "name": "DataUpdater", "components": [
            {"type": "DataUpdater", "Host": ")" + host + R"(", "TableId": "T",
             "ParametersSheet": {"Name": "Params", "Id": 11}, "TextSheet": {"Name": "Texts", "Id": 22}}]}]})";
        world.LoadSceneText(scene);
    }
    // Frames until `done` holds; the answers come from another thread, so real time passes too.
    bool Until(const std::function<bool()>& done, double seconds = 10) {
        // The limit is in real time, not frames, because the answers take real time to arrive
        // however fast the frames run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more after the loop, so a timeout returns false while a condition met by the
        // very last frame still counts.
        return done();
    }
    // Until `n` requests were answered and a few frames more, for a sync that is meant to stop.
    void SettleAfter(size_t n) {
        // A failed assertion here only leaves this helper; the calling test carries on with its
        // own checks.
        ASSERT_TRUE(Until([&] { return server->Requests().size() >= n; }));
        // The extra 150 ms give an unwanted request or a late sync the time to show itself before
        // the test checks that there was none.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
        while (std::chrono::steady_clock::now() < end) {
            world.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Where the updater stores a downloaded sheet, so writing here before the start stands for an
    // earlier run.
    fs::path Cache(const std::string& name) const { return fs::path(world.DataDir()) / "Sheets" / (name + ".csv"); }

    // Declared first, so its data folder already exists when the constructor body derives the
    // built-in path from it.
    testing_support::TestWorld world;
    std::unique_ptr<testing_support::LocalWebServer> server;

private:
    std::string _assetsBefore;
    fs::path _builtIn;
    // Guards _answers between the test's thread and the server's.
    std::mutex _mu;
    std::map<std::string, SheetAnswer> _answers;
};

TEST_F(DataUpdaterTest, SameVersionRequestsNoDataSheetAndReadsTheCache) {
    // Equal to the version served below, so the updater must stop after that one request.
    eng::Prefs::SetInt("dataVersion", 4);
    WriteText(Cache("Params"), "Key,V\nspeed,2.5\n");
    Serve({{"0", {200, "4"}}, {"11", {200, "Key,V\nspeed,9\n"}}, {"22", {200, "Key,Text\ntitle,New\n"}}});
    StartUpdater(server->Origin());
    ASSERT_TRUE(Until([] { return DataUpdater::Synced; }));
    EXPECT_EQ(Gids(), std::vector<std::string>{"0"});
    // 2.5 can only come from the cache: the server offers 9 and the built-in sheet holds 1.
    EXPECT_FLOAT_EQ(DataUpdater::GetValue("speed"), 2.5f);
    // No cached text sheet: its built-in copy.
    ASSERT_NE(DataUpdater::GetStringData("title"), nullptr);
    EXPECT_EQ(*DataUpdater::GetStringData("title"), std::vector<std::string>{"Built in"});
    EXPECT_TRUE(eng::Log::Contains("Downloading: " + server->Origin() + "/spreadsheets/d/T/export?format=csv&gid=0..."));
    EXPECT_TRUE(eng::Log::Contains("Version 4"));
    EXPECT_TRUE(eng::Log::Contains("StringVersion 4"));
}

TEST_F(DataUpdaterTest, NewVersionDownloadsBothSheetsThenSavesTheVersion) {
    const std::string params = "Key,V\r\nspeed, 3.5\r\n";
    const std::string texts = "Key,Text\ntitle,\"Fresh, from the sheet\"\n";
    // The version comes with a space and a line break around it, which must not stop it from being
    // read as 5.
    Serve({{"0", {200, " 5\n"}}, {"11", {200, params}}, {"22", {200, texts}}});
    int raised = 0;
    DataUpdater::OnSynced.Add(nullptr, [&] {
        ++raised;
        // The version is saved before the tables are read.
        EXPECT_EQ(eng::Prefs::GetInt("dataVersion"), 5);
    });
    StartUpdater(server->Origin());
    ASSERT_TRUE(Until([] { return DataUpdater::Synced; }));
    EXPECT_EQ(Gids(), (std::vector<std::string>{"0", "11", "22"}));
    // The "\r\n" endings survive in the cache; they are dealt with when the sheet is parsed, not
    // when it is saved.
    EXPECT_EQ(ReadText(Cache("Params")), params);  // the bytes as downloaded
    EXPECT_EQ(ReadText(Cache("Texts")), texts);
    EXPECT_EQ(eng::Prefs::GetInt("dataVersion"), 5);
    EXPECT_EQ(DataUpdater::DataVersion(), 5);
    EXPECT_FLOAT_EQ(DataUpdater::GetValue("speed"), 3.5f);
    EXPECT_EQ(*DataUpdater::GetStringData("title"), std::vector<std::string>{"Fresh[_comma_] from the sheet"});
    EXPECT_TRUE(eng::Log::Contains("Sheet 11 downloaded to <color=grey>" + Cache("Params").string() + "</color>"));
    EXPECT_TRUE(eng::Log::Contains("Sheet 22 downloaded to <color=grey>"));
    EXPECT_TRUE(eng::Log::Contains("MainSheet text \n" + texts));
    // Ten more frames after the sync, to show that the event is not raised again.
    world.Step(10);
    EXPECT_EQ(raised, 1);
}

TEST_F(DataUpdaterTest, FailedDataDownloadSavesNothingAndLeavesTheTablesUnread) {
    eng::Prefs::SetInt("dataVersion", 1);
    // The first data sheet succeeds and the second fails, so the sync is interrupted halfway
    // through a new version.
    Serve({{"0", {200, "2"}}, {"11", {200, "Key,V\nspeed,4\n"}}, {"22", {500, "oops"}}});
    bool raised = false;
    DataUpdater::OnSynced.Add(nullptr, [&] { raised = true; });
    StartUpdater(server->Origin());
    // Synced is not going to turn true here, so the test waits for the three requests instead.
    SettleAfter(3);
    EXPECT_EQ(Gids(), (std::vector<std::string>{"0", "11", "22"}));
    EXPECT_FALSE(DataUpdater::Synced);
    EXPECT_FALSE(raised);
    // Keeping the old number means that the next start sees version 2 as new again and retries
    // both sheets.
    EXPECT_EQ(eng::Prefs::GetInt("dataVersion"), 1);
    EXPECT_EQ(DataUpdater::GetValue("speed"), DataUpdater::kNoValue);
    EXPECT_TRUE(eng::Log::Contains("Downloading error: HTTP 500"));
    // What came before the failure stays in the cache for the next run.
    EXPECT_EQ(ReadText(Cache("Params")), "Key,V\nspeed,4\n");
    EXPECT_FALSE(fs::exists(Cache("Texts")));
}

TEST_F(DataUpdaterTest, AVersionThatIsNoNumberEndsTheSync) {
    Serve({{"0", {200, "v2"}}, {"11", {200, "Key,V\nspeed,4\n"}}});
    StartUpdater(server->Origin());
    // One request is all that is expected, and the settling time after it would reveal a request
    // for gid 11.
    SettleAfter(1);
    world.Step(5);
    EXPECT_EQ(Gids(), std::vector<std::string>{"0"});
    EXPECT_FALSE(DataUpdater::Synced);
    // Checking for the key itself shows that nothing was written, not even a 0.
    EXPECT_FALSE(eng::Prefs::HasKey("dataVersion"));
}

TEST_F(DataUpdaterTest, EmptyDownloadKeepsTheOldCopy) {
    WriteText(Cache("Params"), "Key,V\nspeed,6\n");
    Serve({{"0", {200, "3"}}, {"11", {200, ""}}, {"22", {200, "Key,Text\ntitle,T\n"}}});
    StartUpdater(server->Origin());
    ASSERT_TRUE(Until([] { return DataUpdater::Synced; }));
    EXPECT_EQ(ReadText(Cache("Params")), "Key,V\nspeed,6\n");
    // The version still moves on to 3 although this sheet came back empty, so the value 6 from the
    // old copy stays in use under the new number.
    EXPECT_FLOAT_EQ(DataUpdater::GetValue("speed"), 6.0f);
    EXPECT_EQ(eng::Prefs::GetInt("dataVersion"), 3);
}

TEST_F(DataUpdaterTest, FailedVersionRequestReadsTheCache) {
    WriteText(Cache("Params"), "Key,V\nspeed,8\n");
    Serve({{"11", {200, "Key,V\nspeed,9\n"}}});  // the version sheet answers 404
    StartUpdater(server->Origin());
    ASSERT_TRUE(Until([] { return DataUpdater::Synced; }));
    EXPECT_EQ(Gids(), std::vector<std::string>{"0"});
    // 8 is the cached value. The server's 9 is never asked for, since without a version there is
    // nothing to compare.
    EXPECT_FLOAT_EQ(DataUpdater::GetValue("speed"), 8.0f);
    EXPECT_FALSE(eng::Prefs::HasKey("dataVersion"));
}

TEST_F(DataUpdaterTest, FirstRunOfflineReadsTheBuiltInSheetsAtOnce) {
    StartUpdater("");  // no host: the version request fails before any frame
    // Checked without stepping a frame: with no host the whole sync runs inside the scene load.
    EXPECT_TRUE(DataUpdater::Synced);
    EXPECT_FLOAT_EQ(DataUpdater::GetValue("speed"), 1.0f);
    EXPECT_EQ(*DataUpdater::GetData("boost"), std::vector<float>{7.9f});
    EXPECT_EQ(*DataUpdater::GetStringData("title"), std::vector<std::string>{"Built in"});
    // The built-in sheet is read in place and not copied into the cache.
    EXPECT_FALSE(fs::exists(Cache("Params")));
    EXPECT_TRUE(eng::Log::Contains("Downloading: /spreadsheets/d/T/export?format=csv&gid=0..."));
    EXPECT_TRUE(eng::Log::Contains("MainSheet text \nKey,Text\ntitle,Built in\n"));
}

TEST_F(DataUpdaterTest, ABadNumberCellLeavesTheTablesUnread) {
    // The good row stands before the bad one on purpose: the parser alone would keep speed, yet
    // the updater must not publish half a table.
    WriteText(Cache("Params"), "Key,V\nspeed,1\nboost,lots\n");
    bool raised = false;
    DataUpdater::OnSynced.Add(nullptr, [&] { raised = true; });
    StartUpdater("");
    EXPECT_FALSE(DataUpdater::Synced);
    EXPECT_FALSE(raised);
    // Neither the cached row nor the built-in sheet is used in place of the bad one.
    EXPECT_EQ(DataUpdater::GetValue("speed"), DataUpdater::kNoValue);
    EXPECT_EQ(DataUpdater::GetData("speed"), nullptr);
}

TEST_F(DataUpdaterTest, TheSyncRunsOncePerStart) {
    Serve({{"0", {200, "1"}}, {"11", {200, "Key,V\nspeed,2\n"}}, {"22", {200, "Key,Text\n"}}});
    StartUpdater(server->Origin());
    ASSERT_TRUE(Until([] { return DataUpdater::Synced; }));
    // The boot scene again, and a scene load: one updater, no second sync.
    StartUpdater(server->Origin());
    world.Step(30);
    std::vector<DataUpdater*> all;
    world.world().FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 1u);
    // One version sheet and two data sheets from the first start; a second sync would have raised
    // the count.
    EXPECT_EQ(server->Requests().size(), 3u);
    ASSERT_TRUE(DataUpdater::Instance);
    // A persistent object survives scene loads, which is how the first updater is still there when
    // the boot scene comes again.
    EXPECT_TRUE(DataUpdater::Instance->gameObject().IsPersistent());
}

TEST_F(DataUpdaterTest, SheetNamesThatLeaveTheFolderAreRefused) {
    const std::string scene = R"({"name": "Boot", "objects": [{"id": "u", "name": "DataUpdater", "components": [
        {"type": "DataUpdater", "ParametersSheet": {"Name": "../prefs", "Id": 1}}]}]})";
    // A bad name is refused while the scene loads, before any request or file access could use it.
    EXPECT_THROW(world.LoadSceneText(scene), eng::SceneError);
    EXPECT_FALSE(DataUpdater::Synced);
    // This path leads back to the built-in Params sheet, which does exist, so the result shows
    // that the name was refused and not that a file was missing.
    EXPECT_EQ(DataUpdater::ReadSheet("../Sheets/Params"), "");
}

// ---- Values held through IntSync ----

struct CountingSync : IntSync {
    using IntSync::IntSync;
    // Counts the calls, because applying the same value twice would not show in Value.
    int applied = 0;
    // Passes on to the base after counting, so the value is still set as usual.
    void ApplySync() override {
        ++applied;
        IntSync::ApplySync();
    }
};

TEST_F(DataUpdaterTest, NoValueBeforeTheSyncOrForAMissingKey) {
    EXPECT_EQ(DataUpdater::GetValue("speed"), DataUpdater::kNoValue);
    // The lowest finite float, so a 0 in a sheet is not mistaken for a missing key.
    EXPECT_EQ(DataUpdater::kNoValue, -3.4028235e38f);
    StartUpdater("");
    ASSERT_TRUE(DataUpdater::Synced);
    EXPECT_EQ(DataUpdater::GetValue("nothing"), DataUpdater::kNoValue);
    EXPECT_EQ(DataUpdater::GetData("nothing"), nullptr);
    EXPECT_EQ(DataUpdater::GetStringData("nothing"), nullptr);
    IntSync missing("nothing", 12);
    missing.Sync();
    // The sentinel must not be converted to an int here: a missing key leaves the initial 12
    // alone.
    EXPECT_EQ(missing.Value, 12);
}

TEST_F(DataUpdaterTest, AnIntSyncMadeBeforeTheSyncTakesItsValueOnce) {
    // Boost checks the rounding of a negative fraction, and huge is far beyond the range of an
    // int.
    Serve({{"0", {200, "7"}}, {"11", {200, "Key,V\nboost,-2.7\nhuge,1e20\n"}}, {"22", {200, "Key,Text\n"}}});
    CountingSync boost("boost", 3);
    CountingSync huge("huge", 3);
    boost.Sync();
    boost.Sync();  // asked twice, applied once
    huge.Sync();
    {
        // Destroyed while still waiting, so it must take itself off the event, or the later raise
        // would call a dead object.
        CountingSync gone("boost", 1);
        gone.Sync();
    }  // destroyed before the sync: never called
    StartUpdater(server->Origin());
    // The answers need frames to arrive, so right after the start the initial value still stands.
    EXPECT_EQ(boost.Value, 3);
    ASSERT_TRUE(Until([] { return DataUpdater::Synced; }));
    EXPECT_EQ(boost.Value, -2);  // truncated toward zero
    // 1e20 is clamped to INT_MAX; converting a float that is out of range straight to an int would
    // be undefined.
    EXPECT_EQ(huge.Value, INT_MAX);
    // Raised a second time by hand, to show that a sync leaves the event once it has been applied.
    DataUpdater::OnSynced.Raise();
    EXPECT_EQ(boost.applied, 1);
    EXPECT_EQ(huge.applied, 1);
    // One made after the sync applies at once.
    CountingSync late("boost", 0);
    // No frame runs between this call and the checks, so the value is taken from the loaded table
    // within Sync itself.
    late.Sync();
    EXPECT_EQ(late.applied, 1);
    EXPECT_EQ(late.Value, -2);
}

}  // namespace
