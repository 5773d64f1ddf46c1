/*
 * Checks that preferences keep their values, types and order across restarts, and that a damaged
 * file costs as little as possible. A restart is played by building another Session on the same
 * folder, which flushes pending saves, opens the directory and loads the store. Damage is played
 * by writing raw bytes to prefs.json before a Session starts. The outcome is then read from the
 * store, from the files in the folder and from the captured log, whose exact wording is part of
 * what is tested.
 */
#include <limits>
#include <string>
#include <vector>

#include "engine/storage/PreferenceStore.h"
#include "engine/storage/StorageTest.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public StorageTest {
protected:
    // A new directory and store on the same folder, as after the app was closed and started again.
    struct Session {
        // The flush has to come before Load, because several tests start a second session while
        // the first is still alive, with its changes not yet on the disk. The result of Open is
        // not checked here, since one test passes a folder that cannot be used.
        explicit Session(const fs::path& folder) : directory(folder), store(directory) {
            // The earlier session's frame has ended: what it changed is on the disk.
            DataDirectory::FlushAll();
            directory.Open();
            store.Load();
        }
        // Must stay declared before the store: members are built in this order and destroyed in
        // reverse, so the directory is there for the whole life of the store that uses it.
        DataDirectory directory;
        PreferenceStore store;
    };
};

TEST_F(PreferenceStoreTest, ValuesSurviveARestart) {
    {
        Session first(root_);
        first.store.SetInt("highScore", 1250);
        first.store.SetString("theme", "christmas");
        first.store.SetInt("min", std::numeric_limits<int>::min());
        first.store.SetInt("max", std::numeric_limits<int>::max());
        // An empty text is a value of its own: after the restart the key exists, and GetString
        // returns "" rather than the default passed to it.
        first.store.SetString("empty", "");
        first.store.SetString("unicode", "\xC3\xA9t\xC3\xA9 \xE2\x9C\x93 \"quoted\"\n");
        // The second set replaces 1250 but keeps the key's place, so highScore is still the first
        // of the keys after the restart.
        first.store.SetInt("highScore", 1300);
    }
    Session second(root_);
    EXPECT_EQ(second.store.Keys(),
              (std::vector<std::string>{"highScore", "theme", "min", "max", "empty", "unicode"}));
    EXPECT_EQ(second.store.GetInt("highScore"), 1300);
    EXPECT_EQ(second.store.GetString("theme"), "christmas");
    EXPECT_EQ(second.store.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(second.store.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_TRUE(second.store.HasKey("empty"));
    EXPECT_EQ(second.store.GetString("empty", "default"), "");
    EXPECT_EQ(second.store.GetString("unicode"), "\xC3\xA9t\xC3\xA9 \xE2\x9C\x93 \"quoted\"\n");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PreferenceStoreTest, FileIsPrettyPrintedInInsertionOrder) {
    Session session(root_);
    session.store.SetInt("b", 1);
    session.store.SetString("a", "x");
    // Changes the value in place: b stays ahead of a in the file instead of moving to the end.
    session.store.SetInt("b", 2);
    EXPECT_EQ(FileText(root_ / "prefs.json"), "{\n  \"b\": 2,\n  \"a\": \"x\"\n}\n");
    // Clearing the store leaves a file with an empty object rather than no file, so the next start
    // does not find it missing.
    session.store.DeleteAll();
    EXPECT_EQ(FileText(root_ / "prefs.json"), "{}\n");
}

TEST_F(PreferenceStoreTest, TypesDefaultsAndDeletion) {
    Session session(root_);
    EXPECT_FALSE(session.store.HasKey("charges"));
    EXPECT_EQ(session.store.GetInt("charges"), 0);
    EXPECT_EQ(session.store.GetInt("charges", 3), 3);
    EXPECT_EQ(session.store.GetString("charges", "none"), "none");

    session.store.SetInt("charges", 2);
    EXPECT_EQ(session.store.GetString("charges", "none"), "none") << "an int is not read as a string";
    // A key holds one value of one type; the text replaces the int 2, and GetInt then falls back
    // to its default instead of converting.
    session.store.SetString("charges", "two");
    EXPECT_EQ(session.store.GetInt("charges", -1), -1) << "a string is not read as an int";
    EXPECT_EQ(session.store.GetString("charges"), "two");

    session.store.SetInt("muted", 1);
    session.store.DeleteKey("charges");
    // Deleting a key that was never set changes nothing and logs no error.
    session.store.DeleteKey("never-set");
    EXPECT_EQ(session.store.Keys(), std::vector<std::string>{"muted"});
    EXPECT_EQ(Session(root_).store.Keys(), std::vector<std::string>{"muted"})
        << "the deletion reached the file";
    session.store.DeleteAll();
    EXPECT_TRUE(session.store.Keys().empty());
    EXPECT_TRUE(Session(root_).store.Keys().empty());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PreferenceStoreTest, InvalidUtf8IsStoredWithoutThrowing) {
    Session session(root_);
    // The byte FF cannot occur in UTF-8. It is replaced by U+FFFD, the bytes EF BF BD, and the
    // words around it survive the trip through the file.
    EXPECT_NO_THROW(session.store.SetString("name", "bad \xFF byte"));
    EXPECT_EQ(Session(root_).store.GetString("name"), "bad \xEF\xBF\xBD byte");
}

TEST_F(PreferenceStoreTest, MissingFileGivesAnEmptyStoreQuietly) {
    Session session(root_);
    EXPECT_TRUE(session.store.Keys().empty());
    EXPECT_EQ(Errors(), 0);
    EXPECT_FALSE(fs::exists(root_ / "prefs.json")) << "loading alone writes nothing";
}

TEST_F(PreferenceStoreTest, CrashBetweenWriteAndRenameKeepsTheLastGoodStore) {
    PutFile(root_ / "prefs.json", "{\n  \"highScore\": 900\n}\n");
    // A save of 950 cut off after 95: the leftover must neither be loaded in place of the complete
    // 900 nor be reported as an error.
    PutFile(root_ / "prefs.json.tmp", "{\"highScore\": 95");
    Session session(root_);
    EXPECT_EQ(session.store.GetInt("highScore"), 900);
    EXPECT_EQ(Errors(), 0);
    session.store.SetInt("highScore", 950);
    // Nothing has flushed the new value yet, so it was the start of the session that removed the
    // leftover.
    EXPECT_FALSE(fs::exists(root_ / "prefs.json.tmp"));
    EXPECT_EQ(Session(root_).store.GetInt("highScore"), 950);
}

// Once a bad value or a torn end wiped every preference; now each row keeps what is readable.
TEST_F(PreferenceStoreTest, DamagedFileIsSalvagedKeyByKeyAndSetAside) {
    // One damaged file and its expected outcome: the keys still readable, in file order, and the
    // reason quoted in the error line about the file.
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> kept;
        int errors;  // one per dropped key, one for the file
        const char* reason;
    };
    // The brackets are balanced, so this is well-formed JSON, 100000 levels deep. A reader that
    // calls itself for each level could run out of stack before it gets past the value.
    const std::string deep =
        "{\"a\": 5, \"deep\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // A number at the very end of a torn file is dropped because digits may be missing: the 12
    // could be the start of 1250, while the 1 followed by a comma is complete. In the row of three
    // bad values, 4321.0 is not accepted as an int and 2147483648 is one above the largest int, so
    // three dropped keys and the file make 4 errors. The binary row passes its length, 8, because
    // its first byte is a zero that would otherwise end the string.
    const Case cases[] = {
        {"truncated in a value", "{\n  \"highScore\": 12", {}, 2, "not valid JSON"},
        {"truncated after a value", "{\"a\": 1, \"b\": 2", {"a"}, 2, "not valid JSON"},
        {"trailing garbage",
         "{\"HighScore\": 900, \"UndoCount\": 2} xyz",
         {"HighScore", "UndoCount"},
         1,
         "not valid JSON"},
        {"binary garbage", std::string("\x00\x9f\xff\x01PK\x03\x04", 8), {}, 1, "not valid JSON"},
        {"invalid UTF-8 in a text", "{\"a\": 1, \"b\": \"\xff\"}", {"a"}, 1, "not valid JSON"},
        {"empty file", "", {}, 1, "the file is empty"},
        {"array", "[1, 2, 3]", {}, 1, "not a JSON object"},
        {"object value",
         "{\"a\": 1, \"b\": {\"c\": 1}}",
         {"a"},
         2,
         "the value of \"b\" is not an int or a string"},
        {"deep nesting", deep, {"a"}, 2, "the value of \"deep\" is not an int or a string"},
        {"real, boolean, too big",
         "{\"HighScore\": 4321.0, \"a\": true, \"b\": 2147483648, \"UndoCount\": 7}",
         {"UndoCount"},
         4,
         "the value of \"HighScore\" is not an int or a string"},
        {"null", "{\"a\": null}", {}, 2, "the value of \"a\" is not an int or a string"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder; in a shared one the second damaged copy would be named
        // prefs.json.damaged-2 and the expected text would not match.
        const fs::path folder = root_ / std::to_string(index++);
        fs::create_directories(folder);
        PutFile(folder / "prefs.json", c.bytes);
        // The capture keeps growing over the loop, so it is cleared to count the errors of this
        // case alone.
        Log::ClearCapture();
        {
            Session session(folder);
            EXPECT_EQ(session.store.Keys(), c.kept);
            EXPECT_EQ(Errors(), c.errors);
            const std::string kept = c.kept.empty()
                                         ? std::string("starting from defaults")
                                         : "keeping " + std::to_string(c.kept.size()) + " readable keys";
            EXPECT_EQ(LastError(), std::string("Preference file prefs.json is damaged (") + c.reason + "); " +
                                       kept + ", damaged copy kept as prefs.json.damaged");
            EXPECT_EQ(FileText(folder / "prefs.json.damaged"), c.bytes);
            // Keys are case-sensitive, so highScore is new even where HighScore was kept: the
            // trailing garbage row goes from 2 keys to 3.
            session.store.SetInt("highScore", 7);
        }
        Session restarted(folder);
        EXPECT_EQ(restarted.store.GetInt("highScore"), 7);
        EXPECT_EQ(restarted.store.Keys().size(), c.kept.size() + 1);
        // The capture was not cleared before the restart, so an unchanged count means the second
        // start added no error.
        EXPECT_EQ(Errors(), c.errors) << "the next start reports nothing again";
    }
}

TEST_F(PreferenceStoreTest, AMissingStoreIsRebuiltFromItsNewestDamagedCopy) {
    PutFile(root_ / "prefs.json.damaged", "{\"HighScore\": 10}");
    // The higher number marks the newer copy, so 4321 wins over the 10 in the unnumbered one. The
    // torn x is left out without an error, and only a warning reports the 2 rebuilt keys.
    PutFile(root_ / "prefs.json.damaged-2", "{\"HighScore\": 4321, \"UndoCount\": 2, \"x\": [");
    {
        Session session(root_);
        EXPECT_EQ(session.store.GetInt("HighScore"), 4321);
        EXPECT_EQ(session.store.GetInt("UndoCount"), 2);
        EXPECT_EQ(Errors(), 0);
        EXPECT_EQ(
            Log::Count(Log::Level::Warning,
                       "Preference file prefs.json is missing; 2 keys rebuilt from prefs.json.damaged-2"),
            1);
    }
    // No value was set in the session, so the rebuilt store is written back on its own account.
    EXPECT_EQ(FileText(root_ / "prefs.json"), "{\n  \"HighScore\": 4321,\n  \"UndoCount\": 2\n}\n");
}

TEST_F(PreferenceStoreTest, EarlierDamagedCopiesAreNotOverwritten) {
    PutFile(root_ / "prefs.json.damaged", "first");
    PutFile(root_ / "prefs.json.damaged-2", "second");
    PutFile(root_ / "prefs.json", "third");
    // The unnumbered copy and number 2 are taken, so the damaged "third" moves to number 3.
    Session session(root_);
    EXPECT_EQ(LastError(),
              "Preference file prefs.json is damaged (not valid JSON); starting from defaults, "
              "damaged copy kept as prefs.json.damaged-3");
    EXPECT_EQ(FileText(root_ / "prefs.json.damaged"), "first");
    EXPECT_EQ(FileText(root_ / "prefs.json.damaged-2"), "second");
    EXPECT_EQ(FileText(root_ / "prefs.json.damaged-3"), "third");
}

TEST_F(PreferenceStoreTest, UnusableFolderKeepsTheStoreInMemory) {
    // A regular file stands where a parent folder is needed, so the folder cannot be created
    // whatever the user's permissions are.
    PutFile(root_ / "file", "");
    Session session(root_ / "file" / "sub");
    EXPECT_TRUE(session.directory.inMemory());
    session.store.SetInt("highScore", 40);
    session.store.SetString("theme", "classic");
    EXPECT_EQ(session.store.GetInt("highScore"), 40);
    EXPECT_EQ(session.store.GetString("theme"), "classic");
    // Load does not wipe the session: with no usable folder, the saved preferences are read back
    // from memory.
    session.store.Load();
    EXPECT_EQ(session.store.GetInt("highScore"), 40) << "reloading reads the in-memory file";
    EXPECT_EQ(Errors(), 1) << "only the folder's own error line";
}

}  // namespace
}  // namespace engine
