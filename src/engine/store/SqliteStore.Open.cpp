// Opening a save: the locks that keep a second game out (by any name of the file), the checks
// that tell a damaged save (moved aside) from trouble with the machine (refused, left as it is),
// the schema's migrations, and copies of a save kept before it is emptied.
#include "engine/store/SqliteStore.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
// The key table's statement as SQLite keeps it: a constraint or a column added by hand (through
// writable_schema) would make the game's writes fail or do more than they say.
constexpr std::string_view kStoreTable = kMigrations[0];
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

// The largest schema format number in a database header that SQLite reads, and the largest file
// format version for writing (the header's byte 18) that it writes.
constexpr std::uint32_t kLargestSchemaFormat = 4;
constexpr unsigned char kLargestFileFormat = 2;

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
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    int Get() const { return fd; }
    int Release() { return std::exchange(fd, -1); }
    void Reset(int other) {
        if (fd >= 0) {
            ::close(fd);
        }
        fd = other;
    }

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

// What a system error means for the player, in plain words; empty when it says nothing useful.
std::string SystemTrouble(int error) {
    switch (error) {
    case 0:
        return {};
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EFBIG:
        return "a file size limit was reached";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EROFS:
        return "the file system is read-only";
    case EIO:
        return "an input/output error";
    default:
        return std::strerror(error);
    }
}

// Only errors that say the file's content is not a save mean damage. Everything else (the disk,
// the size limit, permissions, locks, memory, I/O) is trouble with the machine, and the save is
// left alone: guessing damage there would move a good save aside.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_MISMATCH: // a row whose value is not of its recorded kind
        return true;
    default:
        return false;
    }
}

Inspection FromError(sqlite3* db, const fs::path& file, int rc, const std::string& what,
                     const std::string& error) {
    // SQLite's word for a header (in the file or its write-ahead log) with a schema format it
    // does not know: no file it wrote, so damage.
    if (IsDamage(rc) || ((rc & 0xff) == SQLITE_ERROR && error == "unsupported file format")) {
        return Verdicted(Verdict::Damaged, what + ": " + error);
    }
    std::string trouble = SystemTrouble(sqlite3_system_errno(db));
    switch (rc & 0xff) {
    case SQLITE_FULL:
        trouble = trouble.empty() ? "the disk is full" : trouble;
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        trouble = "another program holds a lock on it";
        break;
    case SQLITE_NOMEM:
        trouble = "out of memory";
        break;
    default:
        break;
    }
    if (rc == SQLITE_IOERR_SHMSIZE || rc == SQLITE_IOERR_SHMOPEN || rc == SQLITE_IOERR_SHMMAP) {
        trouble = "its index file " + WithSuffix(file, "-shm").string() + " cannot be made: " +
                  (trouble.empty() ? "the disk is full or a file size limit was reached" : trouble);
    }
    if (trouble.empty()) {
        trouble = error;
    } else {
        trouble += " (" + error + ")";
    }
    return Verdicted(Verdict::Failed, what + ": " + trouble);
}
// Checks that the schema objects and the key table are exactly those of the last migration. Only
// SQLite's own tables (statistics a tool may have gathered) are let be; a trigger, a view or an
// index is refused whatever its name, for a save has none and each would run on the game's writes.
bool HasSaveShape(sqlite3* db, std::string* why) {
    std::string error;
    std::string objects;
    int rc = Query(db,
                   "SELECT type || ' ' || name FROM sqlite_schema"
                   " WHERE NOT (type = 'table' AND name LIKE 'sqlite\\_%' ESCAPE '\\') ORDER BY type, name",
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
    std::string statement;
    if (rc == SQLITE_OK) {
        rc = Query(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'store'", &error,
                   [&](sqlite3_stmt* s) { statement = ColumnText(s, 0); });
    }
    if (rc != SQLITE_OK) {
        *why = error;
        return false;
    }
    if (!strictWithoutRowid || !columnsMatch || n != kStoreColumns.size() || statement != kStoreTable) {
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

// Looks at the save with plain file reads before SQLite sees it: SQLite would make its -wal and
// -shm files beside it at once, and a stray journal beside a file that is not a database must not
// even be read. `fd` is the save, open for reading.
Inspection Probe(int fd, const fs::path& file) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return Verdicted(Verdict::Failed, std::string("cannot look at it: ") + std::strerror(errno));
    }
    if (st.st_size == 0) {
        return Verdicted(Verdict::Damaged, "the file is empty");
    }
    // Every database starts with this header on a page of at least 512 bytes.
    static constexpr char kHeader[] = "SQLite format 3";
    unsigned char head[100] = {};
    ssize_t got;
    do {
        got = ::pread(fd, head, sizeof head, 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        return Verdicted(Verdict::Failed, "it cannot be read: " + SystemTrouble(errno));
    }
    if (st.st_size < 512 || got < static_cast<ssize_t>(sizeof head) ||
        std::memcmp(head, kHeader, sizeof kHeader) != 0) {
        return Verdicted(Verdict::Damaged, "it is not a database");
    }
    // The schema version as the file itself holds it, trusted only in a header that is sound
    // otherwise (a page size that is a power of two, the fixed payload fractions). A write-ahead
    // log with something in it may hold a later one, which SQLite's own reading checks again.
    const unsigned pageSize = (unsigned{head[16]} << 8) | head[17];
    const bool soundHeader = (pageSize == 1 || (pageSize >= 512 && (pageSize & (pageSize - 1)) == 0)) &&
                             head[21] == 64 && head[22] == 32 && head[23] == 32;
    const std::int64_t version =
        static_cast<std::int32_t>((std::uint32_t{head[60]} << 24) | (std::uint32_t{head[61]} << 16) |
                                  (std::uint32_t{head[62]} << 8) | head[63]);
    std::error_code ec;
    const std::uintmax_t walSize = fs::file_size(WithSuffix(file, "-wal"), ec);
    if (soundHeader && version > SqliteStore::SchemaVersion() && (ec || walSize == 0)) {
        return Verdicted(Verdict::TooNew, "schema version " + std::to_string(version));
    }
    // SQLite knows the schema formats 1 to 4 (0 in a database with no schema yet): any other is no
    // file that SQLite or this game wrote.
    const std::uint32_t schemaFormat = (std::uint32_t{head[44]} << 24) | (std::uint32_t{head[45]} << 16) |
                                       (std::uint32_t{head[46]} << 8) | head[47];
    if (schemaFormat > kLargestSchemaFormat && (ec || walSize == 0)) {
        return Verdicted(Verdict::Damaged,
                         "its header names an unknown schema format " + std::to_string(schemaFormat));
    }
    // Likewise the file format's write version: 1 (a rollback journal) or 2 (a write-ahead log).
    // SQLite opens a file with a later one for reading only, so that it could never be saved to.
    if (head[18] > kLargestFileFormat && (ec || walSize == 0)) {
        return Verdicted(Verdict::Damaged, "its header names an unknown file format " +
                                               std::to_string(head[18]) + " for writing");
    }
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
        return Verdicted(Verdict::Failed, "it cannot be written: " + SystemTrouble(errno));
    }
    return Verdicted(Verdict::Good, {});
}

// Opens a file that passed the probe with SQLite and decides whether it is a save we can use,
// migrating it when older.
Inspection Inspect(const fs::path& file) {
    Inspection r;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    r.db.reset(raw);
    if (raw == nullptr) {
        return Verdicted(Verdict::Failed, "out of memory");
    }
    if (rc != SQLITE_OK) {
        return FromError(raw, file, rc, "it cannot be opened", sqlite3_errmsg(raw));
    }
    sqlite3_extended_result_codes(raw, 1);
    // Until the file is known good, closing must not checkpoint: a refused save stays as it was.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Nothing in the file may change it behind SQLite's back or run code of its own choosing.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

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
        return FromError(raw, file, rc, "it cannot be read", error);
    }
    if (check != "ok") {
        return Verdicted(Verdict::Damaged, "it fails the integrity check: " + check);
    }

    int version = 0;
    rc = Query(raw, "PRAGMA user_version", &error,
               [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK) {
        return FromError(raw, file, rc, "it cannot be read", error);
    }
    if (version > SqliteStore::SchemaVersion()) {
        return Verdicted(Verdict::TooNew, "schema version " + std::to_string(version));
    }
    if (version < 0) {
        return Verdicted(Verdict::Damaged, "it has an unknown schema version " + std::to_string(version));
    }
    if (sqlite3_db_readonly(raw, "main") == 1) {
        return Verdicted(Verdict::Failed, "it cannot be written");
    }
    if (version == 0) {
        bool empty = true;
        rc = Query(raw, "SELECT 1 FROM sqlite_schema LIMIT 1", &error, [&](sqlite3_stmt*) { empty = false; });
        if (rc != SQLITE_OK) {
            return FromError(raw, file, rc, "it cannot be read", error);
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
            return FromError(raw, file, loaded, "it cannot be read", why);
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
    if (rc != SQLITE_OK) {
        return FromError(raw, file, rc, "it cannot be brought up to date", error);
    }
    // Another program writing to the save (or holding it in a transaction) would fail every commit
    // of the run: found now, the run does not start. The transaction writes nothing.
    rc = Exec(raw, "BEGIN IMMEDIATE", &error);
    if (rc == SQLITE_OK) {
        rc = Exec(raw, "ROLLBACK", &error);
    }
    if (rc != SQLITE_OK) {
        return FromError(raw, file, rc, "it cannot be written now", error);
    }
    if (!upToDate) {
        rc = Migrate(raw, version, &error);
    }
    if (rc != SQLITE_OK) {
        return FromError(raw, file, rc, "it cannot be brought up to date", error);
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

// Removes `file` and its companions, whichever are there.
void RemoveWithCompanions(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
    for (const char* suffix : kCompanionSuffixes) {
        fs::remove(WithSuffix(file, suffix), ignored);
    }
}

// A name beside `stem` that neither it nor any companion is taken by: `stem`, `stem-2`, ...
fs::path FreeName(const std::string& stem) {
    for (int n = 1;; ++n) {
        fs::path target = n == 1 ? fs::path(stem) : fs::path(stem + "-" + std::to_string(n));
        bool taken = Exists(target) || Exists(WithSuffix(target, ".tmp"));
        for (const char* suffix : kCompanionSuffixes) {
            taken = taken || Exists(WithSuffix(target, suffix));
        }
        if (!taken) {
            return target;
        }
    }
}

// Whether `name` (after the save's own name and a dot) is what KeepCopy writes before its rename:
// `<label>-<UTC time>[-N].tmp`, perhaps with a companion's suffix (its journal).
bool IsUnfinishedCopy(std::string_view name) {
    for (const char* suffix : kCompanionSuffixes) {
        if (name.ends_with(suffix)) {
            name.remove_suffix(std::string_view(suffix).size());
            break;
        }
    }
    if (!name.ends_with(".tmp")) {
        return false;
    }
    name.remove_suffix(4);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // A second copy within the same second is `-2`, `-3`, ...
    if (const auto dash = name.rfind('-');
        dash != std::string_view::npos && dash + 1 < name.size() &&
        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dash) + 1, name.end(), digit)) {
        name = name.substr(0, dash);
    }
    // "-20260101T000000Z", from UtcStamp.
    constexpr std::string_view stamp = "-ddddddddTddddddZ";
    if (name.size() < stamp.size() + 1) {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - stamp.size());
    for (std::size_t k = 0; k < stamp.size(); ++k) {
        if (stamp[k] == 'd' ? !digit(tail[k]) : tail[k] != stamp[k]) {
            return false;
        }
    }
    const std::string_view label = name.substr(0, name.size() - stamp.size());
    return std::all_of(label.begin(), label.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; });
}

// Removes what a game that was stopped while it kept a copy of this save (KeepCopy) left of the
// copy: `<file>.<label>-<UTC time>[-N].tmp` and its journal. Called with the save's lock held, so
// no game that is still running writes one; a finished copy has no .tmp and is never touched.
void RemoveUnfinishedCopies(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".";
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix) && it->is_regular_file(ec) && !it->is_symlink(ec) &&
            IsUnfinishedCopy(std::string_view(name).substr(prefix.size()))) {
            found.push_back(it->path());
        }
    }
    for (const fs::path& leftover : found) {
        if (fs::remove(leftover, ec)) {
            Log::Info("Removed " + leftover.string() + ", left by a game stopped while it copied the save.");
        }
    }
}

// Renames `file` and its companions to `<file>.corrupt-<UTC time>` plus their own suffix, never
// over an existing file. Returns the new name of the main file.
std::optional<fs::path> MoveAside(const fs::path& file, std::string* why) {
    const fs::path target = FreeName(file.string() + ".corrupt-" + UtcStamp());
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
// half-made save behind. On failure nothing of it is left.
bool CreateFresh(const fs::path& file, std::string* why) {
    const fs::path fresh = WithSuffix(file, ".new");
    RemoveWithCompanions(fresh);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(fresh.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) {
        *why = raw ? sqlite3_errmsg(raw) : "out of memory";
        db.reset();
        RemoveWithCompanions(fresh);
        return false;
    }
    rc = Exec(raw, "PRAGMA synchronous = FULL", why);
    if (rc == SQLITE_OK) {
        rc = Migrate(raw, 0, why);
    }
    if (rc != SQLITE_OK) {
        if (std::string trouble = SystemTrouble(sqlite3_system_errno(raw)); !trouble.empty()) {
            *why = trouble + " (" + *why + ")";
        }
        db.reset();
        RemoveWithCompanions(fresh);
        return false;
    }
    if (sqlite3_close(db.release()) != SQLITE_OK) {
        *why = "the new save did not close";
        RemoveWithCompanions(fresh);
        return false;
    }
    std::error_code ec;
    fs::rename(fresh, file, ec);
    if (ec) {
        *why = ec.message();
        RemoveWithCompanions(fresh);
        return false;
    }
    SyncFolder(file);
    return true;
}

// Which of the files SQLite keeps beside a database are there now.
using Companions = std::array<bool, kCompanionSuffixes.size()>;

Companions CompanionsOf(const fs::path& file) {
    Companions there{};
    for (std::size_t i = 0; i < kCompanionSuffixes.size(); ++i) {
        there[i] = Exists(WithSuffix(file, kCompanionSuffixes[i]));
    }
    return there;
}

// Removes the companions that SQLite made while looking at a save it was then refused: they hold
// nothing of the player's (nothing is written before a save is known good), and a save that is
// left alone gets no new files beside it.
void RemoveNewCompanions(const fs::path& file, const Companions& before) {
    for (std::size_t i = 0; i < kCompanionSuffixes.size(); ++i) {
        if (!before[i]) {
            std::error_code ignored;
            fs::remove(WithSuffix(file, kCompanionSuffixes[i]), ignored);
        }
    }
}

// The lock that keeps a second game out of a save: an exclusive flock on `<real file>.lock`,
// removed when released (while still held, so that no game locks a file that is being removed).
class LockFile {
public:
    enum class State { Held, InUse, Failed };

    State Acquire(const fs::path& lockPath, std::string* why) {
        path = lockPath;
        for (int attempt = 0; attempt < 100; ++attempt) {
            int raw = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (raw < 0 && errno == EACCES) {
                // Another player's lock file locks just as well when it can only be read.
                raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
                errno = raw < 0 ? EACCES : 0;
            }
            if (raw < 0 && (errno == EACCES || errno == EROFS)) {
                *why = "its folder " + path.parent_path().string() +
                       " cannot be written: " + SystemTrouble(errno) + " (the lock file " +
                       path.filename().string() + " cannot be made)";
                return State::Failed;
            }
            if (raw < 0) {
                *why = "its lock file " + path.string() + " cannot be made: " + SystemTrouble(errno);
                return State::Failed;
            }
            Descriptor lock(raw);
            int locked;
            do {
                locked = ::flock(raw, LOCK_EX | LOCK_NB);
            } while (locked != 0 && errno == EINTR);
            if (locked != 0) {
                if (errno == EWOULDBLOCK) {
                    return State::InUse;
                }
                *why = "its lock file " + path.string() + " cannot be locked: " + std::strerror(errno);
                return State::Failed;
            }
            // The game that held it may have removed it just before our lock: then lock anew.
            struct stat held {};
            struct stat named {};
            if (::fstat(raw, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
                held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
                fd = lock.Release();
                return State::Held;
            }
        }
        *why = "its lock file " + path.string() + " keeps changing";
        return State::Failed;
    }

    LockFile() = default;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    ~LockFile() {
        if (fd >= 0) {
            ::unlink(path.c_str());
            ::close(fd);
        }
    }
    int Release() { return std::exchange(fd, -1); }
    const fs::path& Path() const { return path; }

private:
    fs::path path;
    int fd = -1;
};

// Opens the save file itself for reading and takes an exclusive flock on it, which every name of
// the file shares (hard links, bind mounts). -1 with `state` Failed or InUse when that fails;
// `missing` when there is no file.
int OpenAndLockFile(const fs::path& file, LockFile::State* state, bool* missing, std::string* why) {
    *missing = false;
    int raw = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (raw < 0) {
        *missing = errno == ENOENT;
        *state = LockFile::State::Failed;
        *why = "it cannot be read: " + SystemTrouble(errno);
        return -1;
    }
    Descriptor fd(raw);
    struct stat st {};
    if (::fstat(raw, &st) != 0 || !S_ISREG(st.st_mode)) {
        *state = LockFile::State::Failed;
        *why = "it is not a regular file";
        return -1;
    }
    int locked;
    do {
        locked = ::flock(raw, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0 && errno == EWOULDBLOCK) {
        *state = LockFile::State::InUse;
        return -1;
    }
    if (locked != 0) {
        Log::Warning("Could not lock the save " + file.string() + " (" + std::strerror(errno) +
                     "): a second game on it by another name would not be stopped.");
    }
    *state = LockFile::State::Held;
    return fd.Release();
}

// What is at `file`, in words, when it is something other than a regular file.
std::string KindOf(fs::file_type type) {
    switch (type) {
    case fs::file_type::directory:
        return "a folder";
    case fs::file_type::fifo:
        return "a named pipe";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
        return "a device";
    default:
        return "not a regular file";
    }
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
        const std::string leftAlone = " It is left as it is.";
        auto fail = [&](const std::string& why, bool untouched = true) {
            return Refuse(r, OpenStatus::Failed,
                          "Could not open the save " + name + ": " + why + "." +
                              (untouched ? leftAlone : ""));
        };

        // What the path names. Anything but a regular file (a folder of the player's, a pipe, a
        // device) is refused and left alone.
        std::error_code ec;
        const fs::file_status link = fs::symlink_status(file, ec);
        if (ec && link.type() != fs::file_type::not_found) {
            return fail("cannot look at it: " + ec.message(), false);
        }
        const fs::file_status status = fs::status(file, ec);
        if (ec && status.type() != fs::file_type::not_found) {
            return fail("cannot look at it: " + ec.message(), false);
        }
        const bool exists = status.type() != fs::file_type::not_found;
        if (!exists && fs::is_symlink(link)) {
            return fail("it is a symbolic link to " + fs::read_symlink(file, ec).string() +
                            ", which does not exist: nothing was created",
                        false);
        }
        if (exists && !fs::is_regular_file(status)) {
            return fail("it is " + KindOf(status.type()) + ", not a save file");
        }
        if (file.filename().empty() || file.filename() == "." || file.filename() == "..") {
            return fail("the path names a folder, not a save file", false);
        }

        // Where the save really is: one lock and one set of files per save, by whatever path.
        fs::path real;
        if (exists) {
            real = fs::canonical(file, ec);
        } else {
            const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
            fs::create_directories(folder, ec);
            if (ec) {
                return fail("its folder cannot be made: " + SystemTrouble(ec.value()), false);
            }
            real = fs::canonical(folder, ec) / file.filename();
        }
        if (ec) {
            return fail("cannot look at it: " + ec.message(), false);
        }
        r.realFile = real;
        const std::string where = real == file ? name : name + " (" + real.string() + ")";

        // The lock comes first: a game that is refused must not touch the save at all.
        const std::string inUse = "This save is already in use by another Parkhaven game: " + name;
        LockFile lock;
        std::string why;
        switch (lock.Acquire(WithSuffix(real, ".lock"), &why)) {
        case LockFile::State::InUse:
            return Refuse(r, OpenStatus::InUse, inUse);
        case LockFile::State::Failed:
            return fail(why);
        case LockFile::State::Held:
            break;
        }
        const fs::path folder = real.parent_path();
        if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
            return fail("its folder " + folder.string() + " cannot be written: " + SystemTrouble(errno));
        }

        // Declared first so that it is closed last: SQLite's connection goes before the descriptor
        // whose closing would drop SQLite's locks on the file.
        Descriptor fileLock(-1);
        Inspection found;
        bool missing = !exists;
        if (exists) {
            LockFile::State state = LockFile::State::Failed;
            fileLock.Reset(OpenAndLockFile(real, &state, &missing, &why));
            if (state == LockFile::State::InUse) {
                return Refuse(r, OpenStatus::InUse, inUse);
            }
            if (fileLock.Get() < 0 && !missing) {
                return fail(why);
            }
        }
        if (!missing) {
            found = Probe(fileLock.Get(), real);
            if (found.verdict == Verdict::Good) {
                const Companions before = CompanionsOf(real);
                found = Inspect(real);
                if (found.verdict != Verdict::Good) {
                    found.db.reset(); // closes without a checkpoint: the files stay as they were
                    RemoveNewCompanions(real, before);
                }
            }
        } else {
            found.verdict = Verdict::Missing;
        }

        switch (found.verdict) {
        case Verdict::Good:
            r.status = OpenStatus::Opened;
            break;
        case Verdict::TooNew:
            return Refuse(r, OpenStatus::TooNew,
                          "This save was made by a newer version of Parkhaven (" + found.reason +
                              ") and is left as it is: " + where);
        case Verdict::Failed:
            return fail(found.reason);
        case Verdict::Missing:
            if (HasCompanions(real)) {
                auto moved = MoveAside(real, &why);
                if (!moved) {
                    return fail("its leftover journal could not be moved aside: " + why, false);
                }
                Log::Warning("The save " + name +
                             " was missing but its journal files were there; they were moved to " +
                             moved->string() + "-*.");
            }
            if (!CreateFresh(real, &why)) {
                return fail("a new save cannot be made: " + why, false);
            }
            r.status = OpenStatus::Created;
            Log::Info("Started a new save: " + name);
            break;
        case Verdict::Damaged: {
            auto moved = MoveAside(real, &why);
            if (!moved) {
                return fail("it cannot be read (" + found.reason + ") and could not be moved aside: " + why,
                            false);
            }
            if (!CreateFresh(real, &why)) {
                return fail("it cannot be read (" + found.reason + "); it was moved to " + moved->string() +
                                ", but a new save cannot be made: " + why,
                            false);
            }
            r.status = OpenStatus::Recovered;
            r.movedTo = *moved;
            r.message = "The save " + name + " could not be read (" + found.reason + "). It was moved to " +
                        moved->string() + " and a new save was started.";
            Log::Error(r.message);
            break;
        }
        }
        if (r.status != OpenStatus::Opened) {
            // A new file: lock it as well, then read it like any other save.
            LockFile::State state = LockFile::State::Failed;
            fileLock.Reset(OpenAndLockFile(real, &state, &missing, &why));
            if (state == LockFile::State::InUse) {
                return Refuse(r, OpenStatus::InUse, inUse);
            }
            if (fileLock.Get() < 0) {
                return fail("the new save cannot be opened: " + why, false);
            }
            found = Inspect(real);
        }
        if (found.verdict != Verdict::Good) {
            return fail("the new save cannot be opened: " + found.reason, false);
        }

        RemoveUnfinishedCopies(real);
        std::unique_ptr<SqliteStore> store(
            new SqliteStore(file, real, lock.Path(), lock.Release(), fileLock.Release(), found.db.release()));
        store->values = std::move(found.values);
        if (!store->PrepareStatements()) {
            return fail(std::string(sqlite3_errmsg(store->db)), false);
        }
        return store;
    } catch (const std::exception& e) {
        return Refuse(r, OpenStatus::Failed, "Could not open the save " + file.string() + ": " + e.what());
    } catch (...) {
        return Refuse(r, OpenStatus::Failed, "Could not open the save " + file.string());
    }
}

std::optional<fs::path> SqliteStore::KeepCopy(std::string_view label, std::string* why) {
    const fs::path target = FreeName(realFile.string() + "." + std::string(label) + "-" + UtcStamp());
    // Written under a temporary name and renamed, so that a copy that is there is whole.
    const fs::path partial = WithSuffix(target, ".tmp");
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(partial.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle copy(raw);
    if (rc == SQLITE_OK) {
        std::string ignored;
        rc = Exec(raw, "PRAGMA synchronous = FULL", &ignored);
    }
    if (rc == SQLITE_OK) {
        // Reads through this store's own connection, so what only the write-ahead log holds yet
        // is copied too.
        sqlite3_backup* backup = sqlite3_backup_init(raw, "main", db, "main");
        if (backup == nullptr) {
            rc = sqlite3_errcode(raw);
        } else {
            rc = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            rc = rc == SQLITE_DONE ? finished : rc;
        }
    }
    if (rc != SQLITE_OK) {
        *why = raw ? sqlite3_errmsg(raw) : "out of memory";
        if (raw) {
            if (std::string trouble = SystemTrouble(sqlite3_system_errno(raw)); !trouble.empty()) {
                *why = trouble + " (" + *why + ")";
            }
        }
        copy.reset();
        RemoveWithCompanions(partial);
        return std::nullopt;
    }
    if (sqlite3_close(copy.release()) != SQLITE_OK) {
        *why = "the copy did not close";
        RemoveWithCompanions(partial);
        return std::nullopt;
    }
    std::error_code ec;
    fs::rename(partial, target, ec);
    if (ec) {
        *why = ec.message();
        RemoveWithCompanions(partial);
        return std::nullopt;
    }
    SyncFolder(target);
    return target;
}

} // namespace engine
