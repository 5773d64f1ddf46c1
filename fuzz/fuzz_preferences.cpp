// The preference store: any bytes in "prefs.json" load without a crash, every key that loads can be
// read as either type, and a value set afterwards is what the next launch reads.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "support/Fuzz.h"

using dice::fuzz::Require;

namespace {

// The folder is made on the first call and then shared by every input of the process, so each run
// has to empty it first.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        // mkdtemp writes the final name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/dice-fuzz-prefs-XXXXXX";
        Require(::mkdtemp(pattern) != nullptr, "a data folder");
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dice::fuzz::QuietLog();
    const std::filesystem::path& folder = Folder();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry);
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before the store loads it.
    std::ofstream(folder / engine::PreferenceStore::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        engine::DataDirectory directory(folder);
        directory.Open();
        engine::PreferenceStore store(directory);
        store.Load();
        for (const std::string& key : store.Keys()) {
            Require(store.HasKey(key), "a listed key is held");
            // The results are dropped: a key may hold either type, and reading it as the other
            // must merely not crash.
            store.GetInt(key);
            store.GetString(key);
        }
        store.SetInt("HighScore", 42);
        store.SetString("ActiveBG", "Dreamy");
        directory.Flush();
    }
    // A second pair over the same folder plays the next launch. It shares no objects with the
    // first, which ended with its block.
    engine::DataDirectory directory(folder);
    directory.Open();
    engine::PreferenceStore store(directory);
    store.Load();
    Require(store.GetInt("HighScore") == 42 && store.GetString("ActiveBG") == "Dreamy",
            "what was set is read back at the next launch");
    return 0;
}
