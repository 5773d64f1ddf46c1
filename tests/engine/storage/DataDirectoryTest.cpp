/*
 * Checks a store of named files in one folder against the real file system. The tests work through
 * DataDirectory and then look at the folder directly, so that both the answer and the bytes on
 * disk are compared. Two kinds of trouble are told apart: a single write that fails keeps that
 * file's content in memory, while a folder that cannot be opened moves the whole store to memory.
 * The number of logged errors and the calls of the write listener are part of the checked
 * behaviour.
 */
#include <stdlib.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/storage/DataDirectory.h"
#include "engine/storage/StorageTest.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class DataDirectoryTest : public StorageTest {
protected:
    // Counts direct entries of either kind, files and folders, so a leftover temporary file shows
    // up. The iterator throws if the folder does not exist.
    int EntriesIn(const fs::path& folder) const {
        return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
};

TEST_F(DataDirectoryTest, OpenCreatesTheFolderAndLeavesNothingBehind) {
    // Neither "a" nor "b" has been made here, so Open has to create nested folders.
    DataDirectory directory(root_ / "a" / "b");
    EXPECT_TRUE(directory.Open());
    EXPECT_FALSE(directory.inMemory());
    EXPECT_TRUE(fs::is_directory(root_ / "a" / "b"));
    EXPECT_EQ(EntriesIn(root_ / "a" / "b"), 0);
    EXPECT_TRUE(DataDirectory(root_ / "a" / "b").Open()) << "an existing folder opens as well";
    EXPECT_EQ(Errors(), 0);
}

TEST_F(DataDirectoryTest, WholeFileOperationsReachTheDisk) {
    DataDirectory directory(root_);
    ASSERT_TRUE(directory.Open());
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end. The zero, the 0xff and the newline would show up text handling or translation.
    const std::string binary("a\0b\xff\n", 5);

    // A missing file reads as nullopt, which keeps it apart from the empty file below, which reads
    // as "".
    EXPECT_EQ(directory.Read("slot"), std::nullopt);
    EXPECT_FALSE(directory.Exists("slot"));
    EXPECT_TRUE(directory.Write("slot", binary));
    EXPECT_EQ(directory.Read("slot"), binary);
    EXPECT_EQ(FileText(root_ / "slot"), binary);
    EXPECT_TRUE(directory.Write("slot", "short"));
    EXPECT_EQ(FileText(root_ / "slot"), "short") << "a rewrite replaces the whole file";

    EXPECT_TRUE(directory.Create("slot"));
    EXPECT_EQ(directory.Read("slot"), "short") << "creating an existing file keeps its content";
    EXPECT_TRUE(directory.Create("empty"));
    EXPECT_TRUE(directory.Exists("empty"));
    EXPECT_EQ(directory.Read("empty"), "");

    EXPECT_TRUE(directory.Rename("slot", "empty"));
    EXPECT_FALSE(directory.Exists("slot"));
    EXPECT_EQ(FileText(root_ / "empty"), "short") << "a rename replaces the target";

    EXPECT_TRUE(directory.Remove("empty"));
    EXPECT_FALSE(fs::exists(root_ / "empty"));
    // Removing a file that is not there succeeds, since the wanted state already holds.
    EXPECT_TRUE(directory.Remove("never-there"));
    EXPECT_EQ(EntriesIn(root_), 0) << "no temporary file is left";
    EXPECT_EQ(Errors(), 0);
}

TEST_F(DataDirectoryTest, StaleTemporaryFileFromACrashDoesNotDisturbAWrite) {
    PutFile(root_ / "slot", "old");
    // Placed under the name that a write uses for its temporary file. Reading must ignore it, and
    // the next write must get past it and leave none behind.
    PutFile(root_ / "slot.tmp", "half-written garbage from before the crash");
    DataDirectory directory(root_);
    ASSERT_TRUE(directory.Open());
    EXPECT_EQ(directory.Read("slot"), "old");
    EXPECT_TRUE(directory.Write("slot", "new"));
    EXPECT_EQ(FileText(root_ / "slot"), "new");
    EXPECT_FALSE(fs::exists(root_ / "slot.tmp"));
}

TEST_F(DataDirectoryTest, FailedWriteIsLoggedAndKeptInMemory) {
    DataDirectory directory(root_);
    ASSERT_TRUE(directory.Open());
    // A folder in the way makes the final rename fail, as a full or broken disk would.
    fs::create_directories(root_ / "blocked" / "inside");
    int notified = 0;
    directory.SetWriteListener([&] { ++notified; });

    // The result is false because nothing reached the disk, yet the content is kept, and Read and
    // Exists answer from memory.
    EXPECT_FALSE(directory.Write("blocked", "progress"));
    EXPECT_EQ(Errors(), 1);
    // Finding the prefix at position 0 means that the message starts with it. The reason in
    // brackets comes from the system and is not compared.
    EXPECT_EQ(LastError().rfind("Could not save " + (root_ / "blocked").string() + " (", 0), 0u)
        << LastError();
    EXPECT_FALSE(fs::exists(root_ / "blocked.tmp"));
    // The listener reports changes on disk, and there was none.
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(directory.Read("blocked"), "progress");
    EXPECT_TRUE(directory.Exists("blocked"));
    EXPECT_FALSE(directory.inMemory()) << "other files still go to the disk";
    EXPECT_TRUE(directory.Write("other", "fine"));
    EXPECT_EQ(FileText(root_ / "other"), "fine");
}

TEST_F(DataDirectoryTest, LaterChangesThatReachTheDiskReplaceTheInMemoryCopy) {
    DataDirectory directory(root_);
    ASSERT_TRUE(directory.Open());
    // A folder in the file's place makes the final rename fail; the memory copy is the newest anyway.
    const auto failWrite = [&](const std::string& bytes) {
        // A file left by the previous round has to go first, because a folder cannot be created
        // over it.
        fs::remove(root_ / "slot");
        fs::create_directories(root_ / "slot" / "inside");
        EXPECT_FALSE(directory.Write("slot", bytes));
        // Clears the way again, so the next operation can reach the disk while the memory copy is
        // the sole content of "slot".
        fs::remove_all(root_ / "slot");
    };
    failWrite("only in memory");
    // A write that succeeds must drop the memory copy, or Read would go on returning the older
    // bytes.
    EXPECT_TRUE(directory.Write("slot", "saved"));
    EXPECT_EQ(directory.Read("slot"), "saved");

    failWrite("only in memory");
    EXPECT_TRUE(directory.Write("other", "renamed"));
    // Here the memory copy belongs to the target of the rename and has to give way to the content
    // moved there.
    EXPECT_TRUE(directory.Rename("other", "slot"));
    EXPECT_EQ(directory.Read("slot"), "renamed");

    failWrite("only in memory");
    EXPECT_TRUE(directory.Rename("slot", "moved")) << "the newest content moves, though it was never saved";
    EXPECT_EQ(directory.Read("moved"), "only in memory");
    EXPECT_EQ(FileText(root_ / "moved"), "only in memory");
    EXPECT_FALSE(directory.Exists("slot"));

    failWrite("only in memory");
    // There is no file on disk at this point, so this removes the memory copy alone.
    EXPECT_TRUE(directory.Remove("slot"));
    EXPECT_FALSE(directory.Exists("slot"));
    // One error for each of the four failed writes; the operations that followed them logged none.
    EXPECT_EQ(Errors(), 4);
}

TEST_F(DataDirectoryTest, UnusableFolderFallsBackToMemoryWithOneError) {
    PutFile(root_ / "file", "a regular file where a folder should be");
    // A path below a regular file cannot be created, which gives the "Not a directory" reason
    // expected in the message.
    const fs::path path = root_ / "file" / "sub";
    DataDirectory directory(path);
    int notified = 0;
    directory.SetWriteListener([&] { ++notified; });

    EXPECT_FALSE(directory.Open());
    EXPECT_TRUE(directory.inMemory());
    ASSERT_EQ(Errors(), 1);
    EXPECT_EQ(LastError(), "Data directory " + path.string() +
                               " is not usable (Not a directory); progress is kept in memory only");

    // In memory mode a write returns true, unlike a failed write in a folder that did open, which
    // returns false.
    EXPECT_TRUE(directory.Write("slot", "kept"));
    EXPECT_EQ(directory.Read("slot"), "kept");
    EXPECT_TRUE(directory.Create("empty"));
    EXPECT_EQ(directory.Read("empty"), "");
    EXPECT_TRUE(directory.Rename("slot", "moved"));
    EXPECT_FALSE(directory.Exists("slot"));
    EXPECT_EQ(directory.Read("moved"), "kept");
    EXPECT_TRUE(directory.Remove("moved"));
    EXPECT_FALSE(directory.Exists("moved"));
    EXPECT_EQ(directory.Read("missing"), std::nullopt);

    EXPECT_EQ(Errors(), 1) << "the fallback is announced once, not on every operation";
    // Changes made in memory do not call the listener.
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(fs::is_regular_file(root_ / "file"));
}

TEST_F(DataDirectoryTest, NamesThatCouldLeaveTheFolderAreRefused) {
    // The store gets a subfolder, so that "../outside" names a real file next to it that a wrong
    // path could read or change.
    fs::create_directories(root_ / "data");
    DataDirectory directory(root_ / "data");
    ASSERT_TRUE(directory.Open());
    PutFile(root_ / "outside", "not ours");
    // Separators of both kinds are refused, and so is ".." inside a longer name such as "x..y".
    // The last name needs its length of 4 to keep the zero byte at the end.
    const std::string names[] = {
        "", ".", "..", "../outside", "a/b", "/etc/passwd", "a\\b", "x..y", std::string("nul\0", 4)};
    for (const std::string& name : names) {
        SCOPED_TRACE("name \"" + name + "\"");
        // Restarts the error count, so the 7 expected below belong to this name alone.
        Log::ClearCapture();
        EXPECT_EQ(directory.Read(name), std::nullopt);
        EXPECT_FALSE(directory.Write(name, "escape"));
        EXPECT_FALSE(directory.Exists(name));
        EXPECT_FALSE(directory.Create(name));
        EXPECT_FALSE(directory.Remove(name));
        // A rename has two names to check, so the bad one is tried as source and as target.
        EXPECT_FALSE(directory.Rename(name, "fine"));
        EXPECT_FALSE(directory.Rename("fine", name));
        EXPECT_EQ(Errors(), 7) << "each refused operation says so";
    }
    EXPECT_EQ(EntriesIn(root_ / "data"), 0);
    EXPECT_EQ(FileText(root_ / "outside"), "not ours");
}

TEST_F(DataDirectoryTest, RewritingTheSameBytesLeavesTheFileAlone) {
    DataDirectory directory(root_);
    ASSERT_TRUE(directory.Open());
    ASSERT_TRUE(directory.Write("ResumeBoard_save.json", "board"));
    // Setting the time back an hour makes a rewrite visible whatever the resolution of the file
    // clock: it would move the time to now.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(root_ / "ResumeBoard_save.json", old);
    EXPECT_TRUE(directory.Write("ResumeBoard_save.json", "board"));
    EXPECT_EQ(fs::last_write_time(root_ / "ResumeBoard_save.json"), old);
    // Different content must still be written, so the skipped write above depends on the bytes and
    // not on the name.
    EXPECT_TRUE(directory.Write("ResumeBoard_save.json", "board2"));
    EXPECT_NE(fs::last_write_time(root_ / "ResumeBoard_save.json"), old);
    EXPECT_EQ(FileText(root_ / "ResumeBoard_save.json"), "board2");
}

TEST_F(DataDirectoryTest, WriteListenerFiresAfterEveryChangeOnDisk) {
    DataDirectory directory(root_);
    ASSERT_TRUE(directory.Open());
    int notified = 0;
    directory.SetWriteListener([&] { ++notified; });
    struct Step {
        const char* what;
        std::function<bool()> run;
        int expectedCalls;
    };
    // The steps build on each other and must keep this order: "a" is written, changed, renamed to
    // "c" and removed. Those that change nothing still return true but expect no call. Reading "b"
    // succeeds because an empty file still has a value.
    const Step steps[] = {
        {"write", [&] { return directory.Write("a", "1"); }, 1},
        {"write the same bytes again", [&] { return directory.Write("a", "1"); }, 0},
        {"write other bytes", [&] { return directory.Write("a", "2"); }, 1},
        {"create a new file", [&] { return directory.Create("b"); }, 1},
        {"create an existing file", [&] { return directory.Create("b"); }, 0},
        {"rename", [&] { return directory.Rename("a", "c"); }, 1},
        {"remove", [&] { return directory.Remove("c"); }, 1},
        {"remove a missing file", [&] { return directory.Remove("c"); }, 0},
        {"read", [&] { return directory.Read("b").has_value(); }, 0},
    };
    for (const Step& step : steps) {
        // Reset before each step, so a call is charged to the step that caused it.
        notified = 0;
        EXPECT_TRUE(step.run()) << step.what;
        EXPECT_EQ(notified, step.expectedCalls) << step.what;
    }
}

TEST_F(DataDirectoryTest, DefaultPathFollowsTheUsersDataDirectory) {
    struct Case {
        const char* dataHome;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    // An absolute XDG_DATA_HOME wins. Unset, empty or relative, it is passed over for .local/share
    // under HOME, and with no usable HOME either, a folder below the working directory is used.
    const Case cases[] = {
        {"/x/data", "/home/p", "/x/data/dicegame"},
        {nullptr, "/home/p", "/home/p/.local/share/dicegame"},
        {"", "/home/p", "/home/p/.local/share/dicegame"},
        {"relative/data", "/home/p", "/home/p/.local/share/dicegame"},
        {nullptr, nullptr, "./dicegame-data"},
        {"", "", "./dicegame-data"},
    };
    // Copies the value, because the pointer from getenv may not stay valid once the variable is
    // set again. An unset variable stays distinct from an empty one.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    // A null value removes the variable, so the same helper sets up the cases and restores the
    // environment.
    const auto set = [](const char* name, const char* value) {
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    };
    // The environment belongs to the whole process, so both variables are saved here and put back
    // after the loop. The loop uses EXPECT, so a failed case does not skip that.
    const std::optional<std::string> dataHome = saved("XDG_DATA_HOME");
    const std::optional<std::string> home = saved("HOME");
    for (const Case& c : cases) {
        set("XDG_DATA_HOME", c.dataHome);
        set("HOME", c.home);
        EXPECT_EQ(DataDirectory::DefaultPath(), fs::path(c.expected))
            << (c.dataHome ? c.dataHome : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
    set("XDG_DATA_HOME", dataHome ? dataHome->c_str() : nullptr);
    set("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
}  // namespace engine
