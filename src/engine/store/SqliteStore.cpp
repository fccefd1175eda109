// The save store's mirror and its commit: reads and writes in memory, one transaction per commit.
// Opening, checking and recovering a save file is in SqliteStore.Open.cpp.
#include "engine/store/SqliteStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <string>

namespace engine {

namespace {
bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** stmt) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK) {
        return true;
    }
    Log::Error(std::string("Could not prepare a save statement: ") + sqlite3_errmsg(db));
    return false;
}
} // namespace

SqliteStore::SqliteStore(std::filesystem::path named, std::filesystem::path real, std::filesystem::path lock,
                         int lockDescriptor, int fileDescriptor, sqlite3* handle)
    : file(std::move(named)), realFile(std::move(real)), lockFile(std::move(lock)), lockFd(lockDescriptor),
      fileFd(fileDescriptor), db(handle) {
}

bool SqliteStore::PrepareStatements() {
    return Prepare(db, "BEGIN IMMEDIATE", &beginStmt) && Prepare(db, "COMMIT", &commitStmt) &&
           Prepare(db, "ROLLBACK", &rollbackStmt) &&
           Prepare(db, "INSERT OR REPLACE INTO store (key, kind, value) VALUES (?1, ?2, ?3)", &upsertStmt) &&
           Prepare(db, "DELETE FROM store", &deleteAllStmt);
}

SqliteStore::~SqliteStore() {
    if (HasPending() && upsertStmt != nullptr) {
        Commit();
    }
    for (sqlite3_stmt* stmt : {beginStmt, commitStmt, rollbackStmt, upsertStmt, deleteAllStmt}) {
        sqlite3_finalize(stmt);
    }
    if (sqlite3_close(db) != SQLITE_OK) {
        Log::Warning("The save " + file.string() + " did not close cleanly: " + sqlite3_errmsg(db));
        sqlite3_close_v2(db);
    }
    // Released only once the database is closed, so no other game sees a half-closed save. The
    // save file's own descriptor is closed last: closing it while SQLite still had the file open
    // would drop SQLite's locks on it.
    if (lockFd >= 0) {
        ::unlink(lockFile.c_str()); // still held: a game that opens it now finds it gone and retries
        ::close(lockFd);
    }
    if (fileFd >= 0) {
        ::close(fileFd);
    }
}

void SqliteStore::Changed(Entry& entry) {
    if (!entry.pending) {
        entry.pending = true;
        pending.push_back(&entry);
    }
}

void SqliteStore::DeleteAll() {
    MirroredStore::DeleteAll();
    pending.clear();
    pendingDeleteAll = true;
}

void SqliteStore::Commit() {
    BeforeCommit();
    if (!HasPending()) {
        return;
    }
    if (WritePending()) {
        for (Entry* entry : pending) {
            entry->pending = false;
        }
        pending.clear();
        pendingDeleteAll = false;
        if (lastCommitFailed) {
            Log::Info("Saving to " + file.string() + " works again.");
        }
        lastCommitFailed = false;
        return;
    }
    lastCommitFailed = true;
}

bool SqliteStore::WritePending() {
    // Steps a statement that returns no rows; on failure logs the error once per failing streak.
    auto run = [this](sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE && !lastCommitFailed) {
            Log::Error("Could not save to " + file.string() + ": " + sqlite3_errmsg(db) +
                       ". The changes are kept and saving is retried.");
        }
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    };
    auto abandon = [this] {
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_step(rollbackStmt);
            sqlite3_reset(rollbackStmt);
        }
        return false;
    };

    if (!run(beginStmt)) {
        return abandon();
    }
    if (pendingDeleteAll && !run(deleteAllStmt)) {
        return abandon();
    }
    for (const Entry* entry : pending) {
        const std::string& key = entry->node->first;
        const StoredValue& value = entry->node->second;
        sqlite3_bind_text64(upsertStmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(upsertStmt, 2, static_cast<int>(TypeOf(value)));
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int(upsertStmt, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            // SQLite has no NaN: a float row with no value stands for it.
            if (std::isnan(*f)) {
                sqlite3_bind_null(upsertStmt, 3);
            } else {
                sqlite3_bind_double(upsertStmt, 3, static_cast<double>(*f));
            }
        } else {
            const auto& text = std::get<std::string>(value);
            sqlite3_bind_text64(upsertStmt, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        bool ok = run(upsertStmt);
        sqlite3_clear_bindings(upsertStmt);
        if (!ok) {
            return abandon();
        }
    }
    if (!run(commitStmt)) {
        return abandon();
    }
    return true;
}

} // namespace engine
