// The save store: one SQLite file per save, with every key mirrored in memory.
//
// Reads come from the mirror and never touch the file. Writes go to the mirror and to a pending
// set; Commit() writes the pending set in one transaction (WAL journal, synchronous=FULL), so a
// frame is saved whole or not at all. Only a damaged save (readable, but not a valid save) is moved
// aside and a fresh one started. Trouble that is not damage (permissions, a full disk, a size
// limit, an I/O error, a lock, a newer schema, a path that is not a file) refuses the save and
// leaves it exactly as it was, with no new files beside it. One lock per save file, whatever
// path names it.
#pragma once

#include "engine/store/MirroredStore.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class OpenStatus {
    Opened,    // an existing save, read whole
    Created,   // there was no save: a new one was started
    Recovered, // the file was not a readable save: it was moved aside and a new one was started
    InUse,     // refused: another running game holds this save
    TooNew,    // refused: made by a newer version of the game; left untouched
    Failed,    // refused: the save or its folder cannot be used now (see message); left untouched
};

struct OpenResult {
    OpenStatus status = OpenStatus::Failed;
    std::filesystem::path file;     // the save that was asked for
    std::filesystem::path realFile; // where it really is (symbolic links and ./ resolved)
    std::filesystem::path movedTo;  // Recovered: where the damaged file is now
    std::string message;            // for refusals and recoveries: what happened, naming the files
};

class SqliteStore final : public MirroredStore {
public:
    // The schema version this build writes (the number of migrations).
    static int SchemaVersion();

    // Opens the save at `file`, creating it and its parent folders when missing. Returns null when
    // refused; `result` (optional) tells what happened. Never throws.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, OpenResult* result = nullptr);

    // Commits what is still pending, then closes the save and releases it to other games.
    ~SqliteStore() override;

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void DeleteAll() override;
    void Save() override { Commit(); }
    // On failure the error is logged, LastCommitFailed() turns true and everything stays pending,
    // so the next call retries it.
    void Commit() override;

    // Writes a consistent copy of the save (including what only its write-ahead log holds yet) to
    // `<real file>.<label>-<UTC time>`, never over an existing file. Returns the copy's name, or
    // nothing with `why` set. The copy is made as `<name>.tmp` and renamed when whole; what a
    // game stopped meanwhile left of it is removed when the save is next opened.
    std::optional<std::filesystem::path> KeepCopy(std::string_view label, std::string* why);

    // True when the latest commit that had something to write failed.
    bool LastCommitFailed() const override { return lastCommitFailed; }
    // True when some write (or a DeleteAll) is not yet durable.
    bool HasPending() const { return pendingDeleteAll || !pending.empty(); }
    const std::filesystem::path& File() const { return file; }

private:
    SqliteStore(std::filesystem::path file, std::filesystem::path realFile, std::filesystem::path lockFile,
                int lockFd, int fileFd, sqlite3* db);

    bool PrepareStatements();
    void Changed(Entry& entry) override;
    bool WritePending();

    std::filesystem::path file;     // as given, for messages
    std::filesystem::path realFile; // the file itself
    std::filesystem::path lockFile; // removed when the save is closed
    int lockFd;                     // holds the lock file
    int fileFd;                     // holds a lock on the save file itself (reached by any name)
    sqlite3* db;
    sqlite3_stmt* beginStmt = nullptr;
    sqlite3_stmt* commitStmt = nullptr;
    sqlite3_stmt* rollbackStmt = nullptr;
    sqlite3_stmt* upsertStmt = nullptr;
    sqlite3_stmt* deleteAllStmt = nullptr;

    std::vector<Entry*> pending; // the keys written since the last commit, each once
    bool pendingDeleteAll = false;
    bool lastCommitFailed = false;
};

} // namespace engine
