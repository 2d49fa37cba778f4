// A temporary folder for file tests: made empty on construction, removed with
// everything in it on destruction.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Gives a test its own folder under the system's temporary path and plain Windows file calls to
// fill and inspect it. The constructor fixes the path with a trailing backslash, and the other
// methods append names to it directly. Pattern supplies predictable contents to compare with what
// Read returns. The destructor empties the tree from the bottom up.
class TempFolder {
public:
    TempFolder() {
        char base[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, base);
        char unique[MAX_PATH] = {};
        // With 0 as the number, Windows picks a free name and creates an empty file under it. That
        // file is deleted next, as only its name is needed for the folder.
        GetTempFileNameA(base, "svt", 0, unique); // reserves a unique name
        DeleteFileA(unique);
        path_ = std::string(unique) + ".d\\";
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~TempFolder() { RemoveTree(path_); }
    // A copy would hold the same path, and the first destructor to run would remove the folder
    // under the other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // With a trailing backslash.
    const std::string& Path() const { return path_; }

    // 251 is not a power of two, so blocks of such sizes differ: byte 0 is 0 but byte 256 is 5,
    // and a block read from the wrong offset shows up.
    static uint8_t PatternByte(size_t index) { return static_cast<uint8_t>(index % 251); }
    static std::vector<uint8_t> Pattern(size_t size) {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = PatternByte(i);
        return bytes;
    }

    // Replaces an existing file. Empty input leaves a file of length 0.
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const HANDLE file = CreateFileA((path_ + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        if (!bytes.empty())
            WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }

    // A missing file gives an empty result, just like an empty file; SizeOf tells them apart.
    std::vector<uint8_t> Read(const std::string& name) const {
        const HANDLE file =
            CreateFileA((path_ + name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return {};
        std::vector<uint8_t> bytes(GetFileSize(file, nullptr));
        DWORD read = 0;
        if (!bytes.empty()) ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
        CloseHandle(file);
        return bytes;
    }

    // The size on disk, or UINT64_MAX when the file is missing.
    uint64_t SizeOf(const std::string& name) const {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExA((path_ + name).c_str(), GetFileExInfoStandard, &data)) return UINT64_MAX;
        // Widened before the shift, since shifting a 32-bit value by 32 is undefined. High 1 and
        // low 5 give 4294967301.
        return (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    }

    void MakeFolder(const std::string& name) const { CreateDirectoryA((path_ + name).c_str(), nullptr); }

    // The names in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found{};
        const HANDLE search = FindFirstFileA((path_ + "*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            const std::string name = found.cFileName;
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileA(search, &found));
        FindClose(search);
        // The search order depends on the file system, so sorting makes the result comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    static void RemoveTree(const std::string& folder) {
        WIN32_FIND_DATAA found{};
        const HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = found.cFileName;
                // Following these entries would recurse into the same folder or its parent. In a
                // do loop, continue still runs the condition and so moves to the next entry.
                if (name == "." || name == "..") continue;
                const std::string path = folder + name;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveTree(path + "\\");
                } else {
                    // A read-only file cannot be deleted, so its attributes are reset first.
                    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileA(path.c_str());
                }
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        // Windows removes only empty folders, so this comes after the contents are gone and the
        // search handle is closed.
        RemoveDirectoryA(folder.c_str());
    }

    std::string path_;
};
