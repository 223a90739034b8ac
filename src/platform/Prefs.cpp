#include "platform/Prefs.h"

#include <algorithm>

#include "platform/DataDir.h"
#include "platform/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// One row per key. `value` has no declared type, so SQLite stores each value exactly as bound
// (a column type would convert text such as "12" to a number). `kind` keeps the type the game
// wrote, so a float 2.0 reads back as a float and never as an integer.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs ("
                                "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";

// Results that say the file's content is unusable (as opposed to a busy, locked or unwritable one,
// which is left alone).
bool isUnreadableContent(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR ||
           primary == SQLITE_MISMATCH || primary == SQLITE_FORMAT;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Runs SQL without parameters (only constant statements of this file go through here).
int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// One row of the prefs table as the value the game wrote; false for a row of an unknown kind or
// whose stored type does not match its kind.
bool decodeRow(sqlite3_stmt* row, std::string& key, std::variant<int32_t, double, std::string>& value) {
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    if (!keyText || sqlite3_column_type(row, 0) != SQLITE_TEXT) return false;
    key.assign(keyText, size_t(sqlite3_column_bytes(row, 0)));
    const char* kindText = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    const std::string_view kind = kindText ? kindText : "";
    const int storage = sqlite3_column_type(row, 2);
    if (kind == "int" && storage == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(row, 2);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
        value = int32_t(v);
    } else if (kind == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        value = sqlite3_column_double(row, 2);
    } else if (kind == "float" && storage == SQLITE_NULL) {
        value = std::numeric_limits<double>::quiet_NaN(); // SQLite binds NaN as NULL
    } else if (kind == "string" && storage == SQLITE_TEXT) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        value = std::string(text ? text : "", size_t(sqlite3_column_bytes(row, 2)));
    } else {
        return false;
    }
    return true;
}

// `file` as an SQLite URI (its own %, ? and # escaped), for query parameters to follow.
std::string fileUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri;
}

// In a few words a player understands, why the file refused a write (or an open for writing).
std::string reasonForErrno(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EFBIG:
        return "the file size limit is reached";
    case EROFS:
        return "the disk is read-only";
    case EACCES:
    case EPERM:
        return "the save file is read-only";
    default:
        return error ? std::strerror(error) : "the save file cannot be written";
    }
}

std::string reasonForResult(int code, int systemError) {
    switch (code & 0xff) {
    case SQLITE_FULL:
        return systemError == EFBIG ? reasonForErrno(EFBIG) : "the disk is full";
    case SQLITE_READONLY:
        return systemError ? reasonForErrno(systemError) : "the save file is read-only";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "another program holds the save file";
    case SQLITE_PERM:
        return "the save file is read-only";
    default:
        return systemError ? reasonForErrno(systemError) : sqlite3_errstr(code);
    }
}

// Makes a connection able to write the store: WAL with synchronous=NORMAL (a commit is safe from
// a crash of the process at no fsync cost; save() checkpoints with a full sync for safety from a
// crash of the machine), the table, the prepared upsert. The rollback journal syncs fully and is
// deleted at each commit, so between commits the file alone holds everything (what the browser
// copies to lasting storage then).
int prepareForWriting(sqlite3* db, sqlite3_stmt** upsert, bool rollbackJournal) {
    const char* journal = rollbackJournal ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL";
    const char* sync = rollbackJournal ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    int code = SQLITE_OK;
    if ((code = exec(db, journal)) != SQLITE_OK || (code = exec(db, sync)) != SQLITE_OK ||
        (code = exec(db, kSchema)) != SQLITE_OK)
        return code;
    return sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, upsert, nullptr);
}

// The rows of a damaged file that still read back, walking the table from both ends (a damaged
// page stops a walk; the other direction reaches the rows beyond it).
int salvageRows(const std::filesystem::path& file,
                std::vector<std::pair<std::string, std::variant<int32_t, double, std::string>>>& rows) {
    // Opened as immutable: nothing is written next to or into the file that is about to be kept
    // aside, and a journal-mode file needs no shared-memory file to be read.
    const std::string uri = fileUri(file) + "?immutable=1";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return 0;
    }
    std::unordered_map<std::string, size_t> seen;
    for (const char* sql : {"SELECT key, kind, value FROM prefs ORDER BY rowid ASC",
                            "SELECT key, kind, value FROM prefs ORDER BY rowid DESC"}) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &select, nullptr) != SQLITE_OK) {
            sqlite3_finalize(select);
            break;
        }
        while (sqlite3_step(select) == SQLITE_ROW) {
            std::string key;
            std::variant<int32_t, double, std::string> value;
            if (!decodeRow(select, key, value) || seen.count(key)) continue;
            seen.emplace(key, rows.size());
            rows.emplace_back(std::move(key), std::move(value));
        }
        sqlite3_finalize(select);
    }
    sqlite3_close_v2(db);
    return int(rows.size());
}

std::string describe(sqlite3* db, int code) {
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    const std::string kind = sqlite3_errstr(code);
    return message == kind ? message : message + " (" + kind + ")";
}
} // namespace

Prefs::Prefs(World&) {}

Prefs::~Prefs() {
    close();
    if (lockFd_ >= 0) ::close(lockFd_);
}

fs::path Prefs::filePath() const {
    return dataDir_.empty() ? fs::path() : dataDir_ / kFileName;
}

// ---- Values -----------------------------------------------------------------------------------

template <class T> const T* Prefs::find(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : std::get_if<T>(&it->second.value);
}

int32_t Prefs::getInt(std::string_view key, int32_t defaultValue) const {
    const int32_t* v = find<int32_t>(key);
    return v ? *v : defaultValue;
}

float Prefs::getFloat(std::string_view key, float defaultValue) const {
    const double* v = find<double>(key);
    if (!v) return defaultValue;
    // Beyond a float's range the value reads as infinite, as it would have been written.
    if (std::isfinite(*v) && std::fabs(*v) > double(std::numeric_limits<float>::max()))
        return *v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return float(*v);
}

double Prefs::getDouble(std::string_view key, double defaultValue) const {
    const double* v = find<double>(key);
    return v ? *v : defaultValue;
}

std::string Prefs::getString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool Prefs::hasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

void Prefs::setInt(std::string_view key, int32_t value) {
    set(key, value);
}
void Prefs::setFloat(std::string_view key, float value) {
    set(key, double(value));
}
void Prefs::setDouble(std::string_view key, double value) {
    set(key, value);
}
void Prefs::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

void Prefs::set(std::string_view key, Value value) {
    auto it = entries_.find(key);
    if (it == entries_.end())
        it = entries_.emplace(std::string(key), Entry{}).first;
    else if (it->second.value == value)
        return; // an unchanged value costs no write
    it->second.value = std::move(value);
    if (!it->second.dirty) {
        it->second.dirty = true;
        dirtyKeys_.push_back(it->first);
    }
}

// ---- The file -----------------------------------------------------------------------------------

bool Prefs::open(const fs::path& dir) {
    if (db_) {
        // Another file: what the store holds now belongs to the old one (committed by close()).
        close();
        entries_.clear();
        dirtyKeys_.clear();
    }
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
    heldByAnotherGame_ = false;
    unsavedReason_.clear();
    if (dir.empty()) {
        Log::warning("No data directory: preferences are kept in memory only");
        return false;
    }
    if (!ensurePrivateDirectory(dir)) {
        unsavedReason_ = "the save folder cannot be made";
        return false;
    }
    if (!lockDirectory(dir)) return false;
    dataDir_ = dir;
    return attach(dir / kFileName);
}

bool Prefs::lockDirectory(const fs::path& dir) {
    const fs::path path = dir / kLockFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); // a folder that cannot be written
    if (fd < 0) {
        Log::warning("Cannot open the lock file " + path.string() + ": " + std::strerror(errno) +
                     "; a second game on this folder would go unnoticed");
        return true;
    }
    // flock: held by this open file until it is closed or the process ends, however it ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            heldByAnotherGame_ = true;
            Log::error("Storekeeper is already running with this save folder (" + dir.string() + ")");
            return false;
        }
        Log::warning("Cannot lock " + path.string() + ": " + std::strerror(error) +
                     "; a second game on this folder would go unnoticed");
        return true;
    }
    lockFd_ = fd;
    return true;
}

bool Prefs::attach(const fs::path& file) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // SQLite gives its -wal and -shm files the mode of the database file, so creating the
        // file owner-only first keeps all three private.
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int openError = errno;
            std::error_code missing;
            if (fs::exists(file, missing)) return attachReadOnly(file, reasonForErrno(openError));
            unsavedReason_ = reasonForErrno(openError);
            Log::error("Cannot open the preference file " + file.string() + ": " + std::strerror(openError) +
                       "; preferences are kept in memory only");
            return false;
        }
        ::close(fd);

        int code = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        std::string error;
        int systemError = 0;
        if (code != SQLITE_OK) {
            error = describe(db_, code);
        } else {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, 250);
            if ((code = prepareForWriting(db_, &upsert_, rollbackJournal)) != SQLITE_OK) {
                error = describe(db_, code);
                systemError = sqlite3_system_errno(db_);
            } else if ((code = loadAll(error)) == SQLITE_OK) {
                return true;
            }
        }
        sqlite3_finalize(upsert_);
        upsert_ = nullptr;
        sqlite3_close_v2(db_);
        db_ = nullptr;

        // A file that reads but cannot be written (read-only, a full disk, locked by another
        // program) is shown as it is and left alone.
        if (!isUnreadableContent(code)) return attachReadOnly(file, reasonForResult(code, systemError));
        if (attempt > 0) {
            Log::error("Cannot use the preference file " + file.string() + ": " + error +
                       "; preferences are kept in memory only");
            return false;
        }
        // What still reads back (type-checked, as on a normal load) goes into the fresh store.
        std::vector<std::pair<std::string, Value>> salvaged;
        salvageRows(file, salvaged);
        const fs::path aside = moveAside(file);
        if (aside.empty()) return false; // never overwrite what could not be read
        Log::error("The preference file " + file.string() + " is not a readable database (" + error +
                   "); moved it aside as " + aside.filename().string() + " and started a fresh store");
        if (!salvaged.empty()) {
            for (auto& [key, value] : salvaged)
                if (auto it = entries_.find(key); it == entries_.end() || !it->second.dirty)
                    set(key, std::move(value));
            Log::warning(
                "Salvaged " + std::to_string(salvaged.size()) +
                " value(s) that still read back from the damaged preference file into the fresh one");
        }
    }
    return false;
}

bool Prefs::attachReadOnly(const fs::path& file, const std::string& reason) {
    unsavedReason_ = reason;
    // Read-only first (it sees the write-ahead log); immutable when even that needs a write.
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        int code = sqlite3_open_v2((fileUri(file) + mode).c_str(), &db_,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::string error;
        if (code == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, 250);
            if ((code = loadAll(error)) == SQLITE_OK) {
                readOnly_ = true;
                Log::error("The preference file " + file.string() + " cannot be written (" + reason +
                           "); it is shown as it is, and changes are kept in memory until it can be");
                return true;
            }
        }
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    Log::error("Cannot use the preference file " + file.string() + " (" + reason +
               "); preferences are kept in memory only");
    return false;
}

bool Prefs::reopenForWriting() {
    const fs::path file = filePath();
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 250);
        if (prepareForWriting(db, &upsert, rollbackJournal) == SQLITE_OK) {
            sqlite3_close_v2(db_);
            db_ = db;
            upsert_ = upsert;
            readOnly_ = false;
            return true;
        }
    }
    sqlite3_finalize(upsert);
    sqlite3_close_v2(db);
    return false;
}

int Prefs::loadAll(std::string& error) {
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (code == SQLITE_OK && (code = sqlite3_step(check)) == SQLITE_ROW) {
        const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        if (!verdict || std::strcmp(verdict, "ok") != 0) {
            // The start of its findings is enough for the log; the file is kept for a closer look.
            std::string finding = verdict ? verdict : "no answer";
            for (char& c : finding)
                if (c == '\n') c = ' ';
            if (finding.size() > 160) finding = finding.substr(0, 160) + "...";
            error = "integrity check failed: " + finding;
            sqlite3_finalize(check);
            return SQLITE_CORRUPT;
        }
        code = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (code != SQLITE_OK) {
        error = describe(db_, code);
        return code;
    }

    sqlite3_stmt* select = nullptr;
    if ((code = sqlite3_prepare_v2(db_, kSelectAll, -1, &select, nullptr)) != SQLITE_OK) {
        error = describe(db_, code);
        return code;
    }
    std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> loaded;
    int skipped = 0;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key;
        Value value;
        if (!decodeRow(select, key, value)) {
            ++skipped;
            continue;
        }
        loaded.insert_or_assign(std::move(key), Entry{std::move(value)});
    }
    sqlite3_finalize(select);
    if (code != SQLITE_DONE) {
        error = describe(db_, code);
        return code;
    }
    if (skipped > 0)
        Log::warning("Preference file: ignored " + std::to_string(skipped) + " value(s) of an unknown type");

    // Values set before the file was attached are newer than the file's.
    for (auto& [key, entry] : loaded)
        if (auto it = entries_.find(key); it == entries_.end() || !it->second.dirty)
            entries_.insert_or_assign(key, std::move(entry));
    return SQLITE_OK;
}

void Prefs::commit() {
    // A file attached for reading only is tried for writing now and then, changes or not, so the
    // notice goes as soon as the file can be written.
    if (!db_ || (dirtyKeys_.empty() && !readOnly_)) return;
    if (retryCountdown_ > 0) {
        --retryCountdown_;
        return;
    }
    if (readOnly_) {
        if (!reopenForWriting()) {
            retryCountdown_ = kRetryFrames;
            return;
        }
        Log::info("The preference file can be written again");
        unsavedReason_.clear();
        if (dirtyKeys_.empty()) return;
    }
    errno = 0; // what a failed write leaves here says why, when SQLite does not keep it
    int code = exec(db_, "BEGIN IMMEDIATE");
    for (size_t i = 0; i < dirtyKeys_.size() && code == SQLITE_OK; ++i) {
        const std::string& key = dirtyKeys_[i];
        const Value& value = entries_.find(key)->second.value;
        sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (const int32_t* v = std::get_if<int32_t>(&value)) {
            sqlite3_bind_text(upsert_, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 3, *v);
        } else if (const double* f = std::get_if<double>(&value)) {
            sqlite3_bind_text(upsert_, 2, "float", 5, SQLITE_STATIC);
            sqlite3_bind_double(upsert_, 3, *f);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(upsert_, 2, "string", 6, SQLITE_STATIC);
            sqlite3_bind_text(upsert_, 3, text.data(), int(text.size()), SQLITE_STATIC);
        }
        code = sqlite3_step(upsert_);
        if (code == SQLITE_DONE) code = SQLITE_OK;
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
    }
    if (code == SQLITE_OK) code = exec(db_, "COMMIT");
    const int lastErrno = errno;
    if (code != SQLITE_OK) {
        const std::string error = describe(db_, code);
        const int systemError = sqlite3_system_errno(db_) ? sqlite3_system_errno(db_) : lastErrno;
        exec(db_, "ROLLBACK");
        // The changes stay pending and are tried again a second later; said once, not every time.
        if (!commitFailing_) Log::error("Cannot write the preference file: " + error);
        commitFailing_ = true;
        unsavedReason_ = reasonForResult(code, systemError);
        retryCountdown_ = kRetryFrames;
        return;
    }
    if (commitFailing_ || !unsavedReason_.empty()) Log::info("The preference file is written again");
    commitFailing_ = false;
    unsavedReason_.clear();
    for (const std::string& key : dirtyKeys_)
        entries_.find(key)->second.dirty = false;
    dirtyKeys_.clear();
    if (onCommitted) onCommitted();
}

void Prefs::save() {
    retryCountdown_ = 0; // a pause or a quit tries at once
    commit();
    if (!db_ || readOnly_) return;
    const int code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (code != SQLITE_OK) Log::warning("Cannot sync the preference file: " + describe(db_, code));
    if (onCommitted) onCommitted();
}

void Prefs::onApplicationPause(bool paused) {
    if (paused) save();
}

void Prefs::close() {
    if (!db_) return;
    save();
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    readOnly_ = false;
}

fs::path Prefs::moveAside(const fs::path& file) {
    const std::string stamp = utcStamp();
    fs::path aside;
    std::error_code error;
    for (int n = 1; n < 1000; ++n) {
        aside = file;
        aside += ".corrupt-" + stamp + (n > 1 ? "-" + std::to_string(n) : "");
        if (!fs::exists(aside, error)) break;
    }
    fs::rename(file, aside, error);
    if (error) {
        Log::error("The preference file " + file.string() +
                   " is not a readable database and cannot be moved aside (" + error.message() +
                   "); preferences are kept in memory only");
        return {};
    }
    // The journal files belong to the moved file and keep their names relative to it, so the
    // pair can still be opened together.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = file;
        companion += suffix;
        if (!fs::exists(companion, error)) continue;
        fs::path companionAside = aside;
        companionAside += suffix;
        fs::rename(companion, companionAside, error);
    }
    return aside;
}

std::vector<std::string> Prefs::keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
        out.push_back(key);
    std::sort(out.begin(), out.end());
    return out;
}
