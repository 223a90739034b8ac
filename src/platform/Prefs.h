// Prefs.h — the preference store: typed values (32-bit integer, float, text) by key, kept in
// memory for reading and written to a SQLite file in the data directory.
//
// Every change of a frame is committed in one transaction at the end of that frame, so a killed
// process loses at most the frame it was in; save(), application pause and quit also sync the
// file to the disk. Until open() attaches a file (or when it fails) the store lives in memory.
//
// One running game per data directory: open() holds an advisory lock on prefs.lock beside the
// file for as long as the file is attached, and touches nothing when another process holds it.
// A file that can be read but not written (read-only, a full disk, held by another program) is
// read and shown; changes stay in memory, nothing in the file changes, and writing is tried again
// now and then; unsavedReason() says why meanwhile.
#pragma once
#include "platform/WorldSystem.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class World;

class Prefs : public WorldSystem {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";
    static constexpr const char* kLockFileName = "prefs.lock";
    // Frames between two attempts to write a file that refused a write.
    static constexpr int kRetryFrames = 60;

    explicit Prefs(World& world);
    ~Prefs() override;
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Attaches dir/prefs.sqlite3, creating the directory (0700) and the file (0600) when missing,
    // and loads what it holds. Values set before keep their new value and are written at the end of
    // the frame. A file that is not a readable database is moved aside as
    // prefs.sqlite3.corrupt-<UTC time> and a fresh store takes its place. False (with a logged
    // error) when no file could be attached; the store then stays in memory.
    bool open(const std::filesystem::path& dir);
    // open() found the directory's lock held by another running game: nothing was read or written.
    bool heldByAnotherGame() const { return heldByAnotherGame_; }
    // Why changes do not reach the file now, in a few words ("the save file is read-only", "the
    // disk is full"); empty while they do, or when no file was asked for.
    const std::string& unsavedReason() const { return unsavedReason_; }
    bool isOpen() const { return db_ != nullptr; }
    // The data directory chosen by open() (also where other services write); empty when none.
    const std::filesystem::path& dataDir() const { return dataDir_; }
    std::filesystem::path filePath() const;

    // Reading a key that is absent or holds another type gives the default.
    int32_t getInt(std::string_view key, int32_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    // A float key at the double precision it is kept in (money: cents beyond a float's reach).
    double getDouble(std::string_view key, double defaultValue = 0.0) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
    bool hasKey(std::string_view key) const;
    // Every key held, sorted (inspection and the check that the game writes only listed keys).
    std::vector<std::string> keys() const;

    // Writing replaces the value and its type.
    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value);
    void setDouble(std::string_view key, double value); // stored as a float key, at full precision
    void setString(std::string_view key, std::string_view value);

    // Commits pending changes and syncs the file to the disk now.
    void save();

    // Set before open(). A rollback journal instead of WAL, for a file system without the shared
    // memory a WAL index needs (the browser's).
    bool rollbackJournal = false;
    // Called after each commit that wrote something and after save() (the browser copies the file
    // to lasting storage then).
    std::function<void()> onCommitted;

    // WorldSystem
    void onEndOfFrame() override { commit(); }
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override { save(); }
    // After every other system, so changes made at the end of the frame still join its commit.
    int frameOrder() const override { return 1000; }

private:
    using Value = std::variant<int32_t, double, std::string>; // a float is kept at double precision
    struct Entry {
        Value value;
        bool dirty = false; // changed since the last commit
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    template <class T> const T* find(std::string_view key) const;
    void set(std::string_view key, Value value);

    // The file
    bool attach(const std::filesystem::path& file);
    bool lockDirectory(const std::filesystem::path& dir);
    // Opens `file` for reading only, loads it and keeps it attached unwritable, saying `reason`.
    bool attachReadOnly(const std::filesystem::path& file, const std::string& reason);
    // A file attached for reading only becomes writable when it can be opened for writing again.
    bool reopenForWriting();
    int loadAll(std::string& error); // SQLite result code
    void commit();
    void close();
    // The new name of the unreadable file, or empty (logged) when it could not be moved.
    std::filesystem::path moveAside(const std::filesystem::path& file);

    std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> entries_;
    std::vector<std::string> dirtyKeys_; // in the order they were first changed
    std::filesystem::path dataDir_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool commitFailing_ = false; // the last commit failed: logged once, retried every kRetryFrames
    int retryCountdown_ = 0;     // frames until the next attempt after a failed write
    bool readOnly_ = false;      // db_ was opened for reading only
    bool heldByAnotherGame_ = false;
    int lockFd_ = -1;
    std::string unsavedReason_;
};
