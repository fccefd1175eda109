// Helpers for the store tests: a temporary folder per test, file bytes, direct SQLite access to a
// save (as another program would have it), running code in a child process (as another user when
// the tests run as root) and a folder's whole content for before-and-after comparisons.
#pragma once

#include "engine/core/Log.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace engine::test {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        path = fs::temp_directory_path() /
               ("parkhaven-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                std::to_string(std::random_device{}()));
        fs::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return path; }
    fs::path operator/(const std::string& name) const { return path / name; }

private:
    fs::path path;
};

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string RandomBytes(unsigned seed, std::size_t size) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(rng() & 0xff);
    }
    return bytes;
}

// Runs `sql` on the file directly, bypassing the store. Fails the test on an error.
inline void RawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The value stored under `key` in the file, as text, read by a separate connection; "<none>" if absent.
inline std::string RawValue(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value = "<none>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM store WHERE key = ?1", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                value = text ? text : "";
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

// Names of the files in `folder` that hold a moved-aside damaged save.
inline std::vector<std::string> CorruptFilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos) {
            names.push_back(name);
        }
    }
    return names;
}

// True when one log entry names both texts (an error or a warning).
inline bool LogNamesBoth(const std::string& a, const std::string& b) {
    for (const LogEntry& e : Log::Instance().Entries()) {
        if (e.level != LogLevel::Info && e.message.find(a) != std::string::npos &&
            e.message.find(b) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Runs `body` in a forked child that ends with _exit(body's result), as a crash would: no
// destructors, nothing flushed. Returns the exit code, or -1 when the child did not exit.
inline int RunInChild(const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int code = 100;
        try {
            code = body();
        } catch (...) {
            code = 101;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every entry under `folder` (recursively) with what it holds: a file's bytes, a link's target,
// or its kind. Two equal snapshots mean nothing was added, removed, renamed or changed.
inline std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status)) {
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (fs::is_regular_file(status) && name.ends_with("-shm")) {
            entries[name] = "index"; // SQLite's shared-memory index: every reader writes to it
        } else if (fs::is_regular_file(status)) {
            entries[name] = ReadBytes(entry.path());
        } else {
            entries[name] = "kind " + std::to_string(static_cast<int>(status.type()));
        }
    }
    return entries;
}

// The names and sizes in a snapshot, for a failure's message.
inline std::string Names(const std::map<std::string, std::string>& snapshot) {
    std::string names;
    for (const auto& [name, content] : snapshot) {
        names += name + " (" + std::to_string(content.size()) + " bytes) ";
    }
    return names;
}

// Permissions only bind a player who is not root. When the tests run as root (as in CI), a case
// that needs them runs as this unprivileged user instead, owning the test's folder.
constexpr uid_t kPlayerId = 65534;

// Hands `folder` and everything in it to the player when the tests run as root.
inline void GiveToPlayer(const fs::path& folder) {
    if (::geteuid() != 0) {
        return;
    }
    ::lchown(folder.c_str(), kPlayerId, kPlayerId);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        ::lchown(entry.path().c_str(), kPlayerId, kPlayerId);
    }
}

// In a child process: becomes the player when running as root. False when that is not possible.
inline bool BecomePlayer() {
    if (::geteuid() != 0) {
        return true;
    }
    return ::setgroups(0, nullptr) == 0 && ::setgid(kPlayerId) == 0 && ::setuid(kPlayerId) == 0 &&
           ::geteuid() == kPlayerId;
}

} // namespace engine::test
