// Stores that fail: a full disk, a file or folder in the way, a removed data folder. The newest bytes stay
// readable, nothing half of a set reaches the disk, every failure is tried again at later flushes, and
// storesFailing tells the game while anything has not reached the disk.
#include <functional>
#include <optional>
#include <string>

#include "engine/storage/DataDirectory.h"
#include "engine/storage/StorageTest.h"
#include "engine/time/Time.h"
#include "support/FileSizeLimit.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class StoreFailureTest : public StorageTest {
protected:
    // Reads the file itself rather than asking the directory, which may answer with bytes it holds
    // only in memory. A missing file reads as an empty string.
    static std::string OnDisk(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static int Infos(const std::string& text) { return Log::Count(Log::Level::Info, text); }
    // Failed stores are tried again once a second of the frame loop's real time.
    static void ASecondLater() { Time::BeginFrame(1); }
};

// One way for the stores of a folder to fail while the game runs, and its end.
struct Failure {
    const char* what;
    // Called once the directory is open, so the failure strikes in the middle of play and not at
    // the start.
    std::function<void(const fs::path& folder)> begin;
    std::function<void(const fs::path& folder)> end;
};

TEST_F(StoreFailureTest, AFailedStoreIsTriedAgainUntilItWorks) {
    // Lives outside the table because the two lambdas of the first case share it by reference: one
    // puts the limit in force, the other lifts it.
    std::optional<testsupport::FileSizeLimit> fullDisk;
    const Failure failures[] = {
        {"a full disk", [&](const fs::path&) { fullDisk.emplace(0); },
         [&](const fs::path&) { fullDisk.reset(); }},
        {"a folder in the file's place",
         [](const fs::path& folder) {
             // A file of that name has to go first, or the folder could not be created at its
             // path. The inner folder keeps "slot" from being empty, so ending this failure takes
             // remove_all.
             fs::remove(folder / "slot");
             fs::create_directories(folder / "slot" / "inside");
         },
         [](const fs::path& folder) { fs::remove_all(folder / "slot"); }},
        {"the data folder removed, a file in its place",
         [](const fs::path& folder) {
             // The path must be free before a plain file can take it. The end of this failure
             // removes only that file, so the next store has to make the folder as well.
             fs::remove_all(folder);
             PutFile(folder, "not a folder");
         },
         [](const fs::path& folder) { fs::remove(folder); }},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        // The counts of errors and infos below are per failure, so the messages of the case before
        // must not be added to them.
        Log::ClearCapture();
        const fs::path folder = root_ / "data";
        fs::remove_all(folder);
        DataDirectory directory(folder);
        ASSERT_TRUE(directory.Open());
        int notified = 0;
        directory.SetWriteListener([&] { ++notified; });
        EXPECT_FALSE(directory.storesFailing());

        failure.begin(folder);
        directory.WriteAtFrameEnd("slot", "progress");
        // No time passes between these flushes, and together they may log just one error.
        for (int flush = 0; flush < 3; ++flush) directory.Flush();
        EXPECT_TRUE(directory.storesFailing());
        EXPECT_EQ(directory.Read("slot"), "progress") << "the game reads its newest bytes";
        EXPECT_EQ(Errors(), 1) << "said once, not at every try";
        EXPECT_EQ(notified, 0);

        // The cause is gone from here on, but the flush that follows comes within the same second
        // and must leave the bytes waiting. Only after the clock has moved does a flush store
        // them.
        failure.end(folder);
        directory.Flush();
        EXPECT_TRUE(directory.storesFailing()) << "not tried again at every frame";
        ASecondLater();
        directory.Flush();
        EXPECT_FALSE(directory.storesFailing());
        EXPECT_EQ(OnDisk(folder / "slot"), "progress") << "stored without another change";
        // The listener stayed silent through the failed tries and hears of the one store that
        // worked.
        EXPECT_EQ(notified, 1);
        EXPECT_EQ(Infos("Progress reaches " + folder.string() + " again"), 1);
    }
}

// The record is stored before its members. When it fails, the members must stay as they were too,
// or the disk would hold a mix of two moments.
TEST_F(StoreFailureTest, ASetWhoseRecordCannotBeStoredStaysWholeOnDiskAndIsStoredWhole) {
    const std::string a = "a_save.json";
    const std::string b = "b_save.json";
    const std::string record = "ab_commit.json";
    // The record holds both texts, so a disk with room for a file of one text has none for the record.
    const std::string newA(40, 'A');
    const std::string newB(40, 'B');
    const std::string oldRecord = "{\"a_save.json\":\"a1\",\"b_save.json\":\"b1\"}";
    {
        // The inner scope destroys this directory before the second one opens the same folder, so
        // what that one reads can come only from the disk.
        DataDirectory directory(root_);
        ASSERT_TRUE(directory.Open());
        directory.CommitTogether(record, {a, b});
        directory.WriteAtFrameEnd(a, "a1");
        directory.WriteAtFrameEnd(b, "b1");
        directory.Flush();
        ASSERT_EQ(OnDisk(root_ / record), oldRecord);

        // 64 bytes are enough for either text of 40, but not for a record with 40 + 40 = 80 bytes
        // of text plus its names and quotes. Both members would fit, so only the rule of the set
        // keeps them back.
        std::optional<testsupport::FileSizeLimit> nearlyFull(std::in_place, 64);
        directory.WriteAtFrameEnd(a, newA);
        directory.WriteAtFrameEnd(b, newB);
        directory.Flush();
        EXPECT_TRUE(directory.storesFailing());
        EXPECT_EQ(OnDisk(root_ / a), "a1") << "no member without its record";
        EXPECT_EQ(OnDisk(root_ / b), "b1");
        EXPECT_EQ(OnDisk(root_ / record), oldRecord);
        EXPECT_EQ(directory.Read(a), newA);
        EXPECT_EQ(directory.Read(b), newB);

        nearlyFull.reset();
        ASecondLater();
        directory.Flush();
        EXPECT_FALSE(directory.storesFailing());
        EXPECT_EQ(OnDisk(root_ / a), newA);
        EXPECT_EQ(OnDisk(root_ / b), newB);
    }
    DataDirectory reopened(root_);
    ASSERT_TRUE(reopened.Open());
    // The set is declared again with the same record and members before anything is read, as it
    // was before the first writes.
    reopened.CommitTogether(record, {a, b});
    EXPECT_EQ(reopened.Read(a), newA) << "the record is of the newest moment too";
    EXPECT_EQ(reopened.Read(b), newB);
}

// Here nothing stands in the folder's place, so the same flush makes it again and stores the file.
// That counts as a warning and not as a failure, and no second has to pass.
TEST_F(StoreFailureTest, ARemovedDataFolderIsMadeAgainForTheNextSave) {
    const fs::path folder = root_ / "data";
    DataDirectory directory(folder);
    ASSERT_TRUE(directory.Open());
    fs::remove_all(folder);
    directory.WriteAtFrameEnd("slot", "progress");
    directory.Flush();
    EXPECT_FALSE(directory.storesFailing());
    EXPECT_EQ(OnDisk(folder / "slot"), "progress");
    EXPECT_EQ(Errors(), 0);
    EXPECT_EQ(
        Log::Count(Log::Level::Warning, "Data directory " + folder.string() + " was removed; made it again"),
        1);
}

// The start-up check writes real bytes: a full disk takes an empty file, but no save.
TEST_F(StoreFailureTest, AFullDiskIsFoundAtStartAndLeftWhenItTakesFilesAgain) {
    // Declared outside the limit's scope, because the same object must go from memory to disk
    // later without a second call of Open.
    DataDirectory directory(root_);
    {
        testsupport::FileSizeLimit fullDisk(0);
        EXPECT_FALSE(directory.Open());
        EXPECT_TRUE(directory.inMemory());
        EXPECT_TRUE(directory.storesFailing());
        directory.WriteAtFrameEnd("slot", "progress");
        directory.Flush();
        EXPECT_TRUE(directory.storesFailing());
    }
    // The limit is already lifted here, but no flush has run since, so the bytes are still in
    // memory alone.
    EXPECT_FALSE(fs::exists(root_ / "slot"));
    EXPECT_EQ(directory.Read("slot"), "progress");
    EXPECT_EQ(Errors(), 1);

    ASecondLater();
    directory.Flush();
    EXPECT_FALSE(directory.inMemory());
    EXPECT_FALSE(directory.storesFailing());
    EXPECT_EQ(OnDisk(root_ / "slot"), "progress");
    EXPECT_EQ(Infos("Progress reaches " + root_.string() + " again"), 1);
}

TEST_F(StoreFailureTest, TheStorageBehindTheFolderCanReportItsFailures) {
    DataDirectory directory(root_);
    ASSERT_TRUE(directory.Open());
    // Nothing is written in this test: the flag by itself turns storesFailing on, and clearing it
    // turns it off again.
    directory.SetBackingStoreFailing(true);
    EXPECT_TRUE(directory.storesFailing());
    directory.SetBackingStoreFailing(false);
    EXPECT_FALSE(directory.storesFailing());
}

}  // namespace
}  // namespace engine
