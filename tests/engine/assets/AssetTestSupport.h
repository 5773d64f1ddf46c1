#pragma once

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/AssetPaths.h"
#include "engine/log/Log.h"
#include "support/TempDir.h"

namespace testsupport {

// An asset root of the test's own, with the previous root and the log capture put back around it.
class AssetRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = engine::AssetPaths::Root();
        root = temp.path();
        std::filesystem::create_directories(root / "art" / "dice");
        engine::AssetPaths::SetRoot(root);
        engine::Log::ClearCapture();
    }
    void TearDown() override { engine::AssetPaths::SetRoot(previousRoot); }

    void WriteFile(const std::filesystem::path& relative, const std::string& content) {
        std::ofstream(root / relative, std::ios::binary) << content;
    }

    // A 3x2 PNG whose first pixel is green and the rest blue.
    void WritePng(const std::filesystem::path& relative) {
        uint8_t pixels[3 * 2 * 4];
        for (int i = 0; i < 6; ++i) {
            const uint8_t rgba[] = {0, static_cast<uint8_t>(i == 0 ? 255 : 0),
                                    static_cast<uint8_t>(i == 0 ? 0 : 255), 255};
            std::copy(rgba, rgba + 4, pixels + i * 4);
        }
        ASSERT_TRUE(stbi_write_png((root / relative).string().c_str(), 3, 2, 4, pixels, 3 * 4));
    }

    TempDir temp{"dice-assets"};
    std::filesystem::path previousRoot;
    std::filesystem::path root;
};

}  // namespace testsupport
