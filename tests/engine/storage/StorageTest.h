#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/storage/DataDirectory.h"
#include "support/QuietEngineScope.h"
#include "support/TempDir.h"

namespace engine {

// A fresh, empty folder per test, removed afterwards, on a quiet engine state of its own: these tests
// provoke errors on purpose and read them from the log capture.
class StorageTest : public ::testing::Test {
protected:
    static void PutFile(const std::filesystem::path& file, std::string_view bytes) {
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // What reached the disk: the saves are written at the end of a frame, or by a flush as here.
    static std::string FileText(const std::filesystem::path& file) {
        DataDirectory::FlushAll();
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static int Errors() { return Log::Count(Log::Level::Error); }

    static std::string LastError() {
        const auto& captured = Log::Captured();
        const auto found = std::find_if(captured.rbegin(), captured.rend(),
                                        [](const Log::Entry& e) { return e.level == Log::Level::Error; });
        return found == captured.rend() ? std::string() : found->text;
    }

    testsupport::QuietEngineScope engine_;
    testsupport::TempDir temp_{"dice-storage"};
    const std::filesystem::path& root_ = temp_.path();
};

}  // namespace engine
