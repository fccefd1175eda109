// Opening a save: the lock that keeps a second game out, the checks that tell a readable save
// from a damaged one, moving a damaged save aside, and the schema's migrations.
#include "engine/store/SqliteStore.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The schema's migrations, oldest first: entry i brings a save from version i to i + 1
// (`PRAGMA user_version`). Only ever append; a released entry never changes.
constexpr std::array<const char*, 1> kMigrations = {
    // 1: the key table. `kind` is the value's ValueType; a Float row without a value holds NaN.
    "CREATE TABLE store ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value ANY,"
    " CHECK ((kind = 1 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)"
    " OR (kind = 2 AND typeof(value) IN ('real', 'null'))"
    " OR (kind = 3 AND typeof(value) = 'text'))"
    ") STRICT, WITHOUT ROWID",
};

// What a save holds after the last migration; keep in step with kMigrations.
constexpr std::string_view kSchemaObjects = "table store";
struct Column {
    std::string_view name;
    std::string_view type;
    int notNull;
    int pk;
};
constexpr std::array<Column, 3> kStoreColumns = {{
    {"key", "TEXT", 1, 1},
    {"kind", "INTEGER", 1, 0},
    {"value", "ANY", 0, 0},
}};

// The files SQLite keeps beside a database, which travel with it.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-journal", "-shm"};

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtHandle = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// A file descriptor that is closed unless released.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    int Get() const { return fd; }
    int Release() { return std::exchange(fd, -1); }

private:
    int fd;
};

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path p = file;
    p += std::string(suffix);
    return p;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

// Runs `sql`, calling `row` for each result row. Returns SQLITE_OK or the error code, with the
// error's text in `error`.
int Query(sqlite3* db, const char* sql, std::string* error,
          const std::function<void(sqlite3_stmt*)>& row = nullptr) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtHandle stmt(raw);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            if (row) {
                row(raw);
            }
        }
        if (rc == SQLITE_DONE) {
            return SQLITE_OK;
        }
    }
    *error = sqlite3_errmsg(db);
    return rc;
}

int Exec(sqlite3* db, const char* sql, std::string* error) {
    return Query(db, sql, error);
}

// Brings the schema from version `from` to the last one, in one transaction.
int Migrate(sqlite3* db, int from, std::string* error) {
    int rc = Exec(db, "BEGIN IMMEDIATE", error);
    for (std::size_t i = static_cast<std::size_t>(from); rc == SQLITE_OK && i < kMigrations.size(); ++i) {
        rc = Exec(db, kMigrations[i], error);
    }
    if (rc == SQLITE_OK) {
        std::string setVersion = "PRAGMA user_version = " + std::to_string(kMigrations.size());
        rc = Exec(db, setVersion.c_str(), error);
    }
    if (rc == SQLITE_OK) {
        rc = Exec(db, "COMMIT", error);
    }
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) {
        std::string ignored;
        Exec(db, "ROLLBACK", &ignored);
    }
    return rc;
}

enum class Verdict { Good, Missing, Damaged, TooNew, Failed };

struct Inspection {
    Verdict verdict = Verdict::Failed;
    std::string reason;
    DbHandle db;
    ValueMap values;
};

Inspection Verdicted(Verdict verdict, std::string reason) {
    Inspection r;
    r.verdict = verdict;
    r.reason = std::move(reason);
    return r;
}

// An SQLite error says the file is damaged, unless it speaks of the machine (memory, disk, locks,
// permissions): then the save is left alone. An I/O error while reading means the file cannot be read.
Inspection FromError(int rc, bool writing, const std::string& what, const std::string& error) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_INTERRUPT:
        return Verdicted(Verdict::Failed, what + ": " + error);
    case SQLITE_IOERR:
        return Verdicted(writing ? Verdict::Failed : Verdict::Damaged, what + ": " + error);
    default:
        return Verdicted(Verdict::Damaged, what + ": " + error);
    }
}

// Checks that the schema objects and the key table are exactly those of the last migration.
bool HasSaveShape(sqlite3* db, std::string* why) {
    std::string error;
    std::string objects;
    int rc =
        Query(db,
              "SELECT type || ' ' || name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
              "ORDER BY type, name",
              &error, [&](sqlite3_stmt* s) {
                  objects += objects.empty() ? "" : ", ";
                  objects += ColumnText(s, 0);
              });
    if (rc != SQLITE_OK) {
        *why = error;
        return false;
    }
    if (objects != kSchemaObjects) {
        *why = "it holds " + (objects.empty() ? std::string("no tables") : objects);
        return false;
    }
    bool strictWithoutRowid = false;
    rc = Query(db, "SELECT wr, strict FROM pragma_table_list WHERE schema = 'main' AND name = 'store'",
               &error, [&](sqlite3_stmt* s) {
                   strictWithoutRowid = sqlite3_column_int(s, 0) == 1 && sqlite3_column_int(s, 1) == 1;
               });
    std::size_t n = 0;
    bool columnsMatch = true;
    if (rc == SQLITE_OK) {
        rc = Query(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('store') ORDER BY cid",
                   &error, [&](sqlite3_stmt* s) {
                       if (n >= kStoreColumns.size()) {
                           columnsMatch = false;
                       } else {
                           const Column& c = kStoreColumns[n];
                           columnsMatch =
                               columnsMatch && ColumnText(s, 0) == c.name && ColumnText(s, 1) == c.type &&
                               sqlite3_column_int(s, 2) == c.notNull && sqlite3_column_int(s, 3) == c.pk;
                       }
                       ++n;
                   });
    }
    if (rc != SQLITE_OK) {
        *why = error;
        return false;
    }
    if (!strictWithoutRowid || !columnsMatch || n != kStoreColumns.size()) {
        *why = "its key table has the wrong shape";
        return false;
    }
    return true;
}

// Reads every row into `values`. False (with `why`) when a row's value does not match its kind.
int LoadValues(sqlite3* db, ValueMap* values, std::string* why) {
    std::string error;
    bool rowsMatch = true;
    int rc = Query(db, "SELECT key, kind, value FROM store ORDER BY key", &error, [&](sqlite3_stmt* s) {
        if (!rowsMatch) {
            return;
        }
        std::string key = ColumnText(s, 0);
        int type = sqlite3_column_type(s, 2);
        switch (sqlite3_column_int(s, 1)) {
        case static_cast<int>(ValueType::Int): {
            sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (type == SQLITE_INTEGER && v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max()) {
                values->emplace(std::move(key), static_cast<std::int32_t>(v));
                return;
            }
            break;
        }
        case static_cast<int>(ValueType::Float):
            if (type == SQLITE_FLOAT || type == SQLITE_NULL) {
                float v = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                              : static_cast<float>(sqlite3_column_double(s, 2));
                values->emplace(std::move(key), v);
                return;
            }
            break;
        case static_cast<int>(ValueType::String):
            if (type == SQLITE_TEXT) {
                values->emplace(std::move(key), ColumnText(s, 2));
                return;
            }
            break;
        default:
            break;
        }
        rowsMatch = false;
        *why = "the value under key \"" + key + "\" is not of its recorded kind";
    });
    if (rc != SQLITE_OK) {
        *why = error;
        return rc;
    }
    return rowsMatch ? SQLITE_OK : SQLITE_MISMATCH;
}

// Opens an existing file and decides whether it is a save we can use, migrating it when older.
Inspection Inspect(const fs::path& file) {
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) {
        return Verdicted(Verdict::Missing, {});
    }
    if (ec) {
        return Verdicted(Verdict::Failed, "cannot look at the file: " + ec.message());
    }
    if (fs::is_regular_file(status)) {
        // Every database starts with this header on a page of at least 512 bytes. Checked before
        // SQLite sees the file, so that a stray journal beside it is not even read.
        static constexpr char kHeader[] = "SQLite format 3";
        char head[sizeof kHeader] = {};
        std::uintmax_t size = fs::file_size(file, ec);
        if (!ec && size == 0) {
            return Verdicted(Verdict::Damaged, "the file is empty");
        }
        std::ifstream in(file, std::ios::binary);
        in.read(head, sizeof head);
        if (!ec && (size < 512 || !in || std::memcmp(head, kHeader, sizeof kHeader) != 0)) {
            return Verdicted(Verdict::Damaged, "it is not a database");
        }
    }

    Inspection r;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    r.db.reset(raw);
    if (raw == nullptr) {
        return Verdicted(Verdict::Failed, "out of memory");
    }
    if (rc != SQLITE_OK) {
        return FromError(rc, false, "it cannot be opened", sqlite3_errmsg(raw));
    }
    sqlite3_extended_result_codes(raw, 1);
    // Until the file is known good, closing must not checkpoint: a damaged save stays as it was.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

    std::string error;
    std::string check;
    rc = Query(raw, "PRAGMA cell_size_check = ON", &error);
    if (rc == SQLITE_OK) {
        rc = Query(raw, "PRAGMA quick_check", &error, [&](sqlite3_stmt* s) {
            if (check.empty()) {
                check = ColumnText(s, 0);
            }
        });
    }
    if (rc != SQLITE_OK) {
        return FromError(rc, false, "it cannot be read", error);
    }
    if (check != "ok") {
        return Verdicted(Verdict::Damaged, "it fails the integrity check: " + check);
    }

    int version = 0;
    rc = Query(raw, "PRAGMA user_version", &error,
               [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK) {
        return FromError(rc, false, "it cannot be read", error);
    }
    if (version > SqliteStore::SchemaVersion()) {
        return Verdicted(Verdict::TooNew, "schema version " + std::to_string(version));
    }
    if (version < 0) {
        return Verdicted(Verdict::Damaged, "it has an unknown schema version " + std::to_string(version));
    }
    if (sqlite3_db_readonly(raw, "main") == 1) {
        return Verdicted(Verdict::Failed, "the file cannot be written");
    }
    if (version == 0) {
        bool empty = true;
        rc = Query(raw, "SELECT 1 FROM sqlite_schema LIMIT 1", &error, [&](sqlite3_stmt*) { empty = false; });
        if (rc != SQLITE_OK) {
            return FromError(rc, false, "it cannot be read", error);
        }
        if (!empty) {
            return Verdicted(Verdict::Damaged, "it is a database of some other program");
        }
    }

    // Nothing is written to the file before it is known to be a save of this version, or an
    // older one to bring up to date.
    auto checkAndLoad = [&]() -> std::optional<Inspection> {
        std::string why;
        if (!HasSaveShape(raw, &why)) {
            return Verdicted(Verdict::Damaged, "it is not a save: " + why);
        }
        int loaded = LoadValues(raw, &r.values, &why);
        if (loaded != SQLITE_OK) {
            return FromError(loaded, false, "it cannot be read", why);
        }
        return std::nullopt;
    };
    const bool upToDate = version == SqliteStore::SchemaVersion();
    if (upToDate) {
        if (auto bad = checkAndLoad()) {
            return std::move(*bad);
        }
    }

    std::string mode;
    rc = Query(raw, "PRAGMA journal_mode = WAL", &error, [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
    if (rc == SQLITE_OK && mode != "wal") {
        return Verdicted(Verdict::Failed, "it cannot use a write-ahead log (journal mode " + mode + ")");
    }
    if (rc == SQLITE_OK) {
        rc = Exec(raw, "PRAGMA synchronous = FULL", &error);
    }
    if (rc == SQLITE_OK && !upToDate) {
        rc = Migrate(raw, version, &error);
    }
    if (rc != SQLITE_OK) {
        return FromError(rc, true, "it cannot be brought up to date", error);
    }
    if (!upToDate) {
        if (auto bad = checkAndLoad()) {
            return std::move(*bad);
        }
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    r.verdict = Verdict::Good;
    return r;
}

void SyncFolder(const fs::path& file) {
    fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool HasCompanions(const fs::path& file) {
    for (const char* suffix : kCompanionSuffixes) {
        if (Exists(WithSuffix(file, suffix))) {
            return true;
        }
    }
    return false;
}

// Renames `file` and its companions to `<file>.corrupt-<UTC time>` plus their own suffix, never
// over an existing file. Returns the new name of the main file.
std::optional<fs::path> MoveAside(const fs::path& file, std::string* why) {
    std::string stem = file.string() + ".corrupt-" + UtcStamp();
    fs::path target;
    for (int n = 1;; ++n) {
        target = n == 1 ? fs::path(stem) : fs::path(stem + "-" + std::to_string(n));
        bool taken = Exists(target);
        for (const char* suffix : kCompanionSuffixes) {
            taken = taken || Exists(WithSuffix(target, suffix));
        }
        if (!taken) {
            break;
        }
    }
    std::error_code ec;
    if (Exists(file)) {
        fs::rename(file, target, ec);
    }
    for (std::size_t i = 0; !ec && i < kCompanionSuffixes.size(); ++i) {
        fs::path companion = WithSuffix(file, kCompanionSuffixes[i]);
        if (Exists(companion)) {
            fs::rename(companion, WithSuffix(target, kCompanionSuffixes[i]), ec);
        }
    }
    if (ec) {
        *why = ec.message();
        return std::nullopt;
    }
    SyncFolder(file);
    return target;
}

// Builds an empty save beside `file` and renames it into place, so that a crash never leaves a
// half-made save behind.
bool CreateFresh(const fs::path& file, std::string* why) {
    fs::path fresh = WithSuffix(file, ".new");
    std::error_code ec;
    fs::remove(fresh, ec);
    for (const char* suffix : kCompanionSuffixes) {
        fs::remove(WithSuffix(fresh, suffix), ec);
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(fresh.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) {
        *why = raw ? sqlite3_errmsg(raw) : "out of memory";
        return false;
    }
    rc = Exec(raw, "PRAGMA synchronous = FULL", why);
    if (rc == SQLITE_OK) {
        rc = Migrate(raw, 0, why);
    }
    if (rc != SQLITE_OK) {
        return false;
    }
    if (sqlite3_close(db.release()) != SQLITE_OK) {
        *why = "the new save did not close";
        return false;
    }
    fs::rename(fresh, file, ec);
    if (ec) {
        *why = ec.message();
        return false;
    }
    SyncFolder(file);
    return true;
}

std::unique_ptr<SqliteStore> Refuse(OpenResult& r, OpenStatus status, std::string message) {
    r.status = status;
    r.message = std::move(message);
    Log::Error(r.message);
    return nullptr;
}

} // namespace

int SqliteStore::SchemaVersion() {
    return static_cast<int>(kMigrations.size());
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& file, OpenResult* result) {
    OpenResult local;
    OpenResult& r = result ? *result : local;
    r = OpenResult{};
    try {
        r.file = file;
        const std::string name = file.string();
        std::error_code ec;
        if (file.has_parent_path()) {
            fs::create_directories(file.parent_path(), ec);
            if (ec) {
                return Refuse(r, OpenStatus::Failed,
                              "Could not create the folder for the save " + name + ": " + ec.message());
            }
        }

        // The lock comes first: a game that is refused must not touch the save at all.
        fs::path lockFile = WithSuffix(file, ".lock");
        Descriptor lock(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        if (lock.Get() < 0) {
            return Refuse(r, OpenStatus::Failed,
                          "Could not open the save " + name + ": cannot create " + lockFile.string() + ": " +
                              std::strerror(errno));
        }
        int locked;
        do {
            locked = ::flock(lock.Get(), LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            if (errno == EWOULDBLOCK) {
                return Refuse(r, OpenStatus::InUse,
                              "This save is already in use by another Parkhaven game: " + name);
            }
            Log::Warning("Could not lock the save " + name + " (" + std::strerror(errno) +
                         "): a second game on it would not be stopped.");
        }

        Inspection found = Inspect(file);
        std::string why;
        switch (found.verdict) {
        case Verdict::Good:
            r.status = OpenStatus::Opened;
            break;
        case Verdict::TooNew:
            return Refuse(r, OpenStatus::TooNew,
                          "This save was made by a newer version of Parkhaven (" + found.reason +
                              ") and is left as it is: " + name);
        case Verdict::Failed:
            return Refuse(r, OpenStatus::Failed, "Could not open the save " + name + ": " + found.reason);
        case Verdict::Missing:
            if (HasCompanions(file)) {
                auto moved = MoveAside(file, &why);
                if (!moved) {
                    return Refuse(r, OpenStatus::Failed,
                                  "Could not move aside the leftover journal of the save " + name + ": " +
                                      why);
                }
                Log::Warning("The save " + name +
                             " was missing but its journal files were there; they were moved to " +
                             moved->string() + "-*.");
            }
            if (!CreateFresh(file, &why)) {
                return Refuse(r, OpenStatus::Failed, "Could not create the save " + name + ": " + why);
            }
            found = Inspect(file);
            r.status = OpenStatus::Created;
            Log::Info("Started a new save: " + name);
            break;
        case Verdict::Damaged: {
            found.db.reset(); // closes without a checkpoint: the damaged files stay as they were
            auto moved = MoveAside(file, &why);
            if (!moved) {
                return Refuse(r, OpenStatus::Failed,
                              "The save " + name + " cannot be read (" + found.reason +
                                  ") and could not be moved aside: " + why);
            }
            if (!CreateFresh(file, &why)) {
                return Refuse(r, OpenStatus::Failed, "Could not create the save " + name + ": " + why);
            }
            r.status = OpenStatus::Recovered;
            r.movedTo = *moved;
            r.message = "The save " + name + " could not be read (" + found.reason + "). It was moved to " +
                        moved->string() + " and a new save was started.";
            Log::Error(r.message);
            found = Inspect(file);
            break;
        }
        }
        if (found.verdict != Verdict::Good) {
            return Refuse(r, OpenStatus::Failed, "Could not open the new save " + name + ": " + found.reason);
        }

        std::unique_ptr<SqliteStore> store(new SqliteStore(file, lock.Release(), found.db.release()));
        store->values = std::move(found.values);
        if (!store->PrepareStatements()) {
            return Refuse(r, OpenStatus::Failed,
                          "Could not open the save " + name + ": " + sqlite3_errmsg(store->db));
        }
        return store;
    } catch (const std::exception& e) {
        return Refuse(r, OpenStatus::Failed, "Could not open the save " + file.string() + ": " + e.what());
    } catch (...) {
        return Refuse(r, OpenStatus::Failed, "Could not open the save " + file.string());
    }
}

} // namespace engine
