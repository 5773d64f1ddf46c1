#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The folder that keeps the player's progress, with whole-file operations by plain file name.
// Every write goes through a temporary file, fsync and a rename, so a crash leaves either the old or
// the new content, never a torn file.
//
// Nothing here throws or stops the game: a folder that cannot be used switches to memory-only mode
// (one error line), and a single failed write keeps its content in memory so the game goes on.
class DataDirectory {
public:
    explicit DataDirectory(std::filesystem::path path) : path_(std::move(path)) {}

    // $XDG_DATA_HOME/dicegame, else $HOME/.local/share/dicegame, else ./dicegame-data.
    static std::filesystem::path DefaultPath();

    // Creates the folder and proves it writable; false (and memory-only mode) when it is not.
    bool Open();

    std::optional<std::string> Read(const std::string& name) const;
    bool Write(const std::string& name, std::string_view bytes);
    bool Exists(const std::string& name) const;
    // An empty file, unless the file already exists.
    bool Create(const std::string& name);
    // Replaces `to` if it exists.
    bool Rename(const std::string& from, const std::string& to);
    // True when the file is gone afterwards, including when it never existed.
    bool Remove(const std::string& name);

    const std::filesystem::path& path() const { return path_; }
    bool inMemory() const { return inMemory_; }
    // Called after every change that reached the disk (the web build syncs its browser storage there).
    void SetWriteListener(std::function<void()> listener) { writeListener_ = std::move(listener); }

private:
    bool Usable(const std::string& name) const;
    void Changed() const;

    std::filesystem::path path_;
    bool inMemory_ = false;
    // Files whose newest state exists only here: every file in memory-only mode, otherwise those whose
    // last change failed on disk. An empty value means the file was removed.
    std::map<std::string, std::optional<std::string>, std::less<>> memory_;
    std::function<void()> writeListener_;
};

}  // namespace engine
