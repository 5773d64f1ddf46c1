/*
 * Checks when and how often DataDirectory writes to the disk, and what it makes of the files it
 * finds there. Writes are held in memory during a frame, where reads already see them, and go out
 * when a frame is run, on a flush or when the directory closes. Files named in CommitTogether are
 * also kept in one record, from which an interrupted save is finished at the next start. The tests
 * put files in the folder directly, run frames through the fixture and compare the disk, the write
 * counts and the logged errors.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/StorageTest.h"
#include "support/StepPlatform.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The saves of a frame reach the disk once, at its end.
class FrameWritesTest : public StorageTest {
protected:
    // Reads the file without flushing first, unlike FileText of the base class, so it shows what
    // has been written so far. A missing file reads as an empty string.
    static std::string OnDisk(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    testsupport::SceneFixture frames;
};

TEST_F(FrameWritesTest, OneFrameWithManyWritesMakesOneWritePerDirtyFile) {
    DataDirectory directory(root_);
    ASSERT_TRUE(directory.Open());
    PreferenceStore store(directory);
    store.Load();
    int notified = 0;
    directory.SetWriteListener([&] { ++notified; });
    // The counts are compared as differences from here, so whatever opening and loading wrote does
    // not matter.
    const DataDirectory::DiskWrites before = directory.diskWrites();

    // Makes 600 requests on three files. Only the last text of each may be written, so the checks
    // below find the score 200 and three files.
    for (int score = 1; score <= 200; ++score) {
        store.SetInt("HighScore", score);
        ASSERT_EQ(store.GetInt("HighScore"), score) << "a read sees the newest value at once";
        directory.WriteAtFrameEnd("ResumeScore_save.json", "[\n{\"score\":" + std::to_string(score) + "}]");
        directory.WriteAtFrameEnd("ResumeDice_save.json", "[]");
    }
    EXPECT_EQ(directory.Read("ResumeScore_save.json"), "[\n{\"score\":200}]");
    EXPECT_TRUE(directory.Exists("ResumeDice_save.json"));
    EXPECT_FALSE(fs::exists(root_ / "ResumeScore_save.json"))
        << "nothing reaches the disk before the frame ends";

    frames.Frames(1);
    EXPECT_EQ(notified, 1) << "told at the frame's end";
    // Comes before the counts and the files are looked at, so that nothing still waiting is
    // missed.
    DataDirectory::FlushAll();
    EXPECT_EQ(directory.diskWrites().files - before.files, 3)
        << "prefs.json and the two slot files, once each";
    EXPECT_EQ(directory.diskWrites().syncs - before.syncs, 4) << "one per file and one for the folder";
    EXPECT_EQ(OnDisk(root_ / "ResumeScore_save.json"), "[\n{\"score\":200}]");
    EXPECT_EQ(OnDisk(root_ / "prefs.json"), "{\n  \"HighScore\": 200\n}\n");

    frames.Frames(3);
    // The same value and the same text as already stored make nothing dirty, so neither the write
    // count nor the listener's count moves.
    store.SetInt("HighScore", 200);
    directory.WriteAtFrameEnd("ResumeDice_save.json", "[]");
    frames.Frames(1);
    DataDirectory::FlushAll();
    EXPECT_EQ(directory.diskWrites().files - before.files, 3) << "frames without a change write nothing";
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(Errors(), 0);
}

// What is stored is known from what this run stored or read, never read back: a frame that saves the same
// moment again writes nothing, not even its set's record, and the checks made every frame ask no file.
TEST_F(FrameWritesTest, WhatIsStoredIsKnownWithoutReadingItBackAndIsNotWrittenAgain) {
    const std::string a = "a_save.json";
    const std::string b = "b_save.json";
    DataDirectory directory(root_);
    ASSERT_TRUE(directory.Open());
    // Has to come before the writes, so that a frame changing one of the two files also writes
    // their record.
    directory.CommitTogether("ab_commit.json", {a, b});
    const auto save = [&](const char* textOfB) {
        directory.WriteAtFrameEnd(a, "a1");
        directory.WriteAtFrameEnd(b, textOfB);
        frames.Frames(1);
        DataDirectory::FlushAll();
    };
    save("");
    // Taken after a first save, which had to write; the three repeats after it must add nothing.
    const DataDirectory::DiskWrites before = directory.diskWrites();
    for (int again = 0; again < 3; ++again) save("");
    EXPECT_EQ(directory.diskWrites().files, before.files) << "no file and no record";
    EXPECT_EQ(directory.diskWrites().syncs, before.syncs);

    // Changed behind the game's back, the files still answer as the game stored them.
    fs::remove(root_ / a);
    PutFile(root_ / b, "b from elsewhere");
    PutFile(root_ / "c_save.json", "c");
    // File a is gone from the disk and still counts as holding text, because the answer comes from
    // what this run stored. File c is read at the first question and remembered, so removing it
    // changes nothing; a file found absent stays absent in the same way.
    EXPECT_TRUE(directory.HoldsText(a));
    EXPECT_FALSE(directory.HoldsText(b));
    EXPECT_TRUE(directory.HoldsText("c_save.json")) << "a file this run never saw is read once";
    fs::remove(root_ / "c_save.json");
    EXPECT_TRUE(directory.HoldsText("c_save.json"));
    EXPECT_FALSE(directory.HoldsText("never_save.json"));
    PutFile(root_ / "never_save.json", "late");
    EXPECT_FALSE(directory.HoldsText("never_save.json")) << "an absent file is known absent";

    save("b2");
    EXPECT_EQ(directory.diskWrites().files - before.files, 2) << "the changed file and its set's record";
    // The record holds the texts of the whole set, a1 included, although only b changed and a was
    // not written again.
    EXPECT_EQ(OnDisk(root_ / "ab_commit.json"), "{\"a_save.json\":\"a1\",\"b_save.json\":\"b2\"}");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(FrameWritesTest, WhatIsStillDirtyIsWrittenWhenTheDirectoryCloses) {
    {
        DataDirectory directory(root_);
        ASSERT_TRUE(directory.Open());
        // Destroyed before the directory, being declared after it. No frame is run here, so the
        // write happens as the two go out of scope.
        PreferenceStore store(directory);
        store.SetInt("UndoCount", 2);
    }
    EXPECT_EQ(OnDisk(root_ / "prefs.json"), "{\n  \"UndoCount\": 2\n}\n");
}

TEST_F(FrameWritesTest, ASetIsCommittedThroughItsRecordAndRecoveredFromIt) {
    const std::string a = "a_save.json";
    const std::string b = "b_save.json";
    {
        DataDirectory directory(root_);
        ASSERT_TRUE(directory.Open());
        directory.CommitTogether("ab_commit.json", {a, b});
        directory.WriteAtFrameEnd(a, "a1");
        directory.WriteAtFrameEnd(b, "b1");
        frames.Frames(1);
        // Only b changes in the second frame, yet the record checked below must still carry the
        // text of a.
        directory.WriteAtFrameEnd(b, "b2");
        frames.Frames(1);
    }
    EXPECT_EQ(OnDisk(root_ / "ab_commit.json"), "{\"a_save.json\":\"a1\",\"b_save.json\":\"b2\"}");

    // A crash after the record of a new moment: its files are finished from the record, never taken back
    // to the moment before.
    const struct {
        const char* what;
        const char* a;  // on the disk at the crash
        const char* record;
        const char* b;  // after the recovery; null: no such file
    } crashes[] = {
        {"before its files", "a1", "{\"a_save.json\":\"a3\",\"b_save.json\":\"b3\"}", "b3"},
        {"after its first file", "a3", "{\"a_save.json\":\"a3\",\"b_save.json\":\"b3\"}", "b3"},
        {"whose record names a file as absent", "a1", "{\"a_save.json\":\"a3\",\"b_save.json\":null}",
         nullptr},
    };
    for (const auto& crash : crashes) {
        SCOPED_TRACE(crash.what);
        // Puts back the disk as the crash left it. In the first case a holds a1 and b holds b2
        // while the record says a3 and b3, so both files must move forward to the record.
        PutFile(root_ / a, crash.a);
        PutFile(root_ / b, "b2");
        PutFile(root_ / "ab_commit.json", crash.record);
        DataDirectory reopened(root_);
        ASSERT_TRUE(reopened.Open());
        reopened.CommitTogether("ab_commit.json", {a, b});
        EXPECT_EQ(OnDisk(root_ / a), "a3");
        EXPECT_EQ(fs::exists(root_ / b), crash.b != nullptr);
        // A null means that the recovery must have removed the file. There is no text to compare
        // then, and comparing a std::string with a null pointer is undefined.
        if (crash.b) {
            EXPECT_EQ(OnDisk(root_ / b), crash.b);
        }
    }
    EXPECT_EQ(Errors(), 0);
}

TEST_F(FrameWritesTest, ADamagedRecordLeavesTheFilesAsTheyAre) {
    PutFile(root_ / "a_save.json", "a1");
    // Cut off in the middle of a text, so it does not parse. Nothing is taken from it: a keeps a1,
    // and one error is logged.
    PutFile(root_ / "ab_commit.json", "{\"a_save.json\":\"a");
    DataDirectory directory(root_);
    ASSERT_TRUE(directory.Open());
    directory.CommitTogether("ab_commit.json", {"a_save.json", "b_save.json"});
    EXPECT_EQ(directory.Read("a_save.json"), "a1");
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(LastError(), "Commit record ab_commit.json is damaged; its files are used as they are");
}

TEST_F(FrameWritesTest, StaleTemporariesGoAtStartAndAProbeFolderFoolsNothing) {
    PutFile(root_ / "prefs.json.tmp", "left by an older build");
    PutFile(root_ / "ResumeBoard_save.json.tmp-77-3", "left by a kill");
    // The folder inside keeps this one from being empty, so a plain remove fails on it.
    fs::create_directories(root_ / "write-probe" / "inside");
    fs::create_directories(root_ / "folder.tmp-1-1");
    // Has .tmp in the middle of its name and not as its ending or before a numbered suffix, so it
    // must stay.
    PutFile(root_ / "notes.tmp.txt", "not ours");
    DataDirectory directory(root_);
    EXPECT_TRUE(directory.Open());
    EXPECT_FALSE(directory.inMemory())
        << "a folder named like the probe does not make the session memory-only";
    EXPECT_FALSE(fs::exists(root_ / "prefs.json.tmp"));
    EXPECT_FALSE(fs::exists(root_ / "ResumeBoard_save.json.tmp-77-3"));
    EXPECT_TRUE(fs::is_directory(root_ / "folder.tmp-1-1")) << "folders are never removed";
    EXPECT_TRUE(fs::exists(root_ / "notes.tmp.txt"));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(FrameWritesTest, APlantedTemporarySymlinkIsNeverFollowed) {
    testsupport::TempDir outside{"dice-outside"};
    PutFile(outside.path() / "victim", "precious");
    DataDirectory directory(root_);
    ASSERT_TRUE(directory.Open());
    // The links are made after Open, since opening clears leftovers with such names. Had the write
    // gone through one of them, the text of victim would have changed.
    for (const char* name : {"prefs.json.tmp", "prefs.json.tmp-1-1", "prefs.json.tmp-2-1"}) {
        fs::create_symlink(outside.path() / "victim", root_ / name);
    }
    EXPECT_TRUE(directory.Write("prefs.json", "{}\n"));
    EXPECT_EQ(OnDisk(outside.path() / "victim"), "precious");
    EXPECT_EQ(OnDisk(root_ / "prefs.json"), "{}\n");
}

TEST_F(FrameWritesTest, OnlyRegularFilesOfSensibleSizeAreRead) {
    testsupport::TempDir outside{"dice-outside"};
    PutFile(outside.path() / "elsewhere", "[]");
    // Opening a FIFO to read waits until a writer comes, and none does here, so a plain open would
    // hang the test.
    ASSERT_EQ(::mkfifo((root_ / "fifo").c_str(), 0644), 0);
    fs::create_directories(root_ / "folder");
    // Leads to a regular file with ordinary text, so it is refused for being a link and not for
    // what it points to.
    fs::create_symlink(outside.path() / "elsewhere", root_ / "link");
    fs::create_symlink("/dev/zero", root_ / "endless");
    // One byte over the limit is refused, while the next file, exactly at the limit, is read in
    // full.
    PutFile(root_ / "huge", std::string(DataDirectory::kReadLimit + 1, ' '));
    PutFile(root_ / "large", std::string(DataDirectory::kReadLimit, ' '));
    DataDirectory directory(root_);
    ASSERT_TRUE(directory.Open());
    for (const char* name : {"fifo", "folder", "link", "endless", "huge"}) {
        // Cleared for each name, so that the count of 1 below belongs to this name and shows that
        // Exists logs nothing of its own.
        Log::ClearCapture();
        EXPECT_EQ(directory.Read(name), std::nullopt) << name;
        // Only huge exists by this measure: it is a regular file, merely too large to read, while
        // the others are not regular files.
        EXPECT_EQ(directory.Exists(name), std::string(name) == "huge") << name;
        EXPECT_EQ(Errors(), 1) << name;
    }
    EXPECT_EQ(directory.Read("large")->size(), DataDirectory::kReadLimit);
    // Still the error of huge, the last name in the loop, because reading large logged none.
    // Calling rfind from position 0 tests for a prefix, which leaves the sizes in the message
    // open.
    EXPECT_EQ(LastError().rfind("Could not read " + (root_ / "huge").string() + " (larger than", 0), 0u);
}

}  // namespace
}  // namespace engine
