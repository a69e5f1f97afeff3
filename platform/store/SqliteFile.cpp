#include "platform/store/SqliteFile.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <system_error>

namespace wf {

namespace {

// "WRKF" in the header marks a file as ours, so another program's database is never mistaken
// for an empty save.
constexpr int kApplicationId = 0x57524B46;

std::string CreateSql() {
    return "CREATE TABLE saved (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT,"
           " CHECK ((int_value IS NULL) <> (text_value IS NULL))) WITHOUT ROWID;"
           "PRAGMA application_id = " +
           std::to_string(kApplicationId) + ";";
}

// name, declared type, not-null flag and key position of each column, as pragma_table_info
// lists them.
constexpr const char* kColumns = "key TEXT 1 1;int_value INTEGER 0 0;text_value TEXT 0 0;";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A failed step while checking: which kind of trouble, and why.
struct Problem {
    SqliteFile::Trouble trouble = SqliteFile::Trouble::None;
    std::string reason;
    explicit operator bool() const { return trouble != SqliteFile::Trouble::None; }
};

Problem Damaged(std::string reason) {
    return {SqliteFile::Trouble::Damaged, std::move(reason)};
}

// Only errors that say the bytes themselves are wrong justify moving the player's file aside.
Problem FromSqlite(sqlite3* db, int code) {
    const int primary = code & 0xff;
    const bool bytesWrong =
        primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
    return {bytesWrong ? SqliteFile::Trouble::Damaged : SqliteFile::Trouble::Unavailable,
            sqlite3_errmsg(db)};
}

Problem Prepare(sqlite3* db, const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    statement.reset(raw);
    return code == SQLITE_OK ? Problem{} : FromSqlite(db, code);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return bytes ? std::string(bytes,
                               static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                 : std::string();
}

// Runs a query and appends each row's columns, space separated, one ';' per row.
Problem QueryRows(sqlite3* db, const char* sql, std::string& rows) {
    Statement statement;
    if (Problem problem = Prepare(db, sql, statement)) return problem;
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement.get()); ++column) {
            rows += (column ? " " : "") + ColumnText(statement.get(), column);
        }
        rows += ';';
    }
    return code == SQLITE_DONE ? Problem{} : FromSqlite(db, code);
}

Problem Exec(sqlite3* db, const char* sql) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return code == SQLITE_OK ? Problem{} : FromSqlite(db, code);
}

Problem CheckIntegrity(sqlite3* db) {
    std::string verdict;
    if (Problem problem = QueryRows(db, "PRAGMA quick_check", verdict)) return problem;
    return verdict == "ok;" ? Problem{} : Damaged("quick check found: " + verdict);
}

constexpr const char* kHeaderSql =
    "SELECT (SELECT application_id FROM pragma_application_id), count(*) FROM sqlite_master";

// Two games opening a new save at once must not both create its table: the check is made
// again under the write lock, and only the first one creates it.
Problem CreateIfEmpty(sqlite3* db, std::string& header) {
    if (Problem problem = Exec(db, "BEGIN IMMEDIATE")) return problem;
    header.clear();
    Problem problem = QueryRows(db, kHeaderSql, header);
    if (!problem && header == "0 0;") problem = Exec(db, CreateSql().c_str());
    if (!problem) problem = Exec(db, "COMMIT");
    if (problem) Exec(db, "ROLLBACK");
    if (!problem && header == "0 0;") header = std::to_string(kApplicationId) + " 1;";
    return problem;
}

// An empty file becomes a save; anything else must already be one of ours.
Problem CheckOrCreateSchema(sqlite3* db) {
    std::string header;
    if (Problem problem = QueryRows(db, kHeaderSql, header)) return problem;
    if (header == "0 0;") {
        if (Problem problem = CreateIfEmpty(db, header)) return problem;
    }
    if (header.rfind(std::to_string(kApplicationId) + " ", 0) != 0) {
        return Damaged("it holds another program's database");
    }
    std::string columns;
    if (Problem problem = QueryRows(
            db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('saved') ORDER BY cid",
            columns)) {
        return problem;
    }
    return columns == kColumns ? Problem{} : Damaged("its table of values has the wrong shape");
}

// A row as the game reads it. A value no game wrote (a hand edit, another tool) reads as its
// text, so that the int read of it warns and falls back to the default instead of the whole
// save being thrown out for one value.
SavedValue ValueOf(sqlite3_stmt* row, int intColumn) {
    const int intType = sqlite3_column_type(row, intColumn);
    const int textType = sqlite3_column_type(row, intColumn + 1);
    if (intType == SQLITE_INTEGER && textType == SQLITE_NULL) {
        const sqlite3_int64 number = sqlite3_column_int64(row, intColumn);
        if (number >= INT_MIN && number <= INT_MAX) return static_cast<int>(number);
    }
    if (intType == SQLITE_NULL && textType == SQLITE_TEXT) return ColumnText(row, intColumn + 1);
    return ColumnText(row, intType == SQLITE_NULL ? intColumn + 1 : intColumn);
}

Problem ReadAll(sqlite3* db, MemoryStore::Entries& entries) {
    Statement statement;
    if (Problem problem = Prepare(db, "SELECT key, int_value, text_value FROM saved", statement)) {
        return problem;
    }
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        entries.insert_or_assign(ColumnText(statement.get(), 0), ValueOf(statement.get(), 1));
    }
    return code == SQLITE_DONE ? Problem{} : FromSqlite(db, code);
}

Problem UseWal(sqlite3* db) {
    std::string mode;
    if (Problem problem = QueryRows(db, "PRAGMA journal_mode = WAL", mode)) return problem;
    if (mode != "wal;") {
        return {SqliteFile::Trouble::Unavailable, "the folder does not allow a write-ahead log"};
    }
    // Checkpoints run on the store's own thread, never inside a write made during a frame.
    return Exec(db, "PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 0;");
}

Problem OpenConnection(const std::string& path, std::chrono::milliseconds lockWait, Db& db) {
    if (path.empty()) return {SqliteFile::Trouble::Unavailable, "no path was given"};
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (error) {
        return {SqliteFile::Trouble::Unavailable,
                "cannot create folder " + folder.string() + ": " + error.message()};
    }
    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
    // A file that cannot even be opened says nothing about its bytes: it is left alone.
    if (code != SQLITE_OK) {
        return {SqliteFile::Trouble::Unavailable, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)};
    }
    // Another game on the same save holds the write lock only for one short transaction.
    sqlite3_busy_timeout(raw, static_cast<int>(lockWait.count()));
    return {};
}

constexpr const char* kWriteSql =
    "INSERT OR REPLACE INTO saved (key, int_value, text_value) VALUES (?1, ?2, ?3)";
constexpr const char* kReadSql = "SELECT int_value, text_value FROM saved WHERE key = ?1";

}  // namespace

struct SqliteFile::Impl {
    Db db;
    Statement write;
    Statement read;
};

SqliteFile::SqliteFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SqliteFile::~SqliteFile() = default;

SqliteFile::Opened SqliteFile::Open(const std::string& path, std::chrono::milliseconds lockWait) {
    Opened opened;
    auto impl = std::make_unique<Impl>();
    Problem problem = OpenConnection(path, lockWait, impl->db);
    sqlite3* db = impl->db.get();
    // Until the file has passed every check, closing must not fold its journal into it: a file
    // kept aside keeps the bytes it had.
    if (!problem) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!problem) problem = CheckIntegrity(db);
    if (!problem) problem = CheckOrCreateSchema(db);
    if (!problem) problem = ReadAll(db, opened.entries);
    if (!problem) problem = UseWal(db);
    if (!problem) problem = Prepare(db, kWriteSql, impl->write);
    if (!problem) problem = Prepare(db, kReadSql, impl->read);
    if (problem) {
        opened.entries.clear();
        opened.trouble = problem.trouble;
        opened.reason = problem.reason;
        return opened;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    opened.file.reset(new SqliteFile(std::move(impl)));
    return opened;
}

bool SqliteFile::Write(const std::string& key, const SavedValue& value, std::string& error) {
    sqlite3_stmt* write = impl_->write.get();
    sqlite3_bind_text64(write, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* number = std::get_if<int>(&value)) {
        sqlite3_bind_int64(write, 2, *number);
        sqlite3_bind_null(write, 3);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_null(write, 2);
        sqlite3_bind_text64(write, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    const bool done = sqlite3_step(write) == SQLITE_DONE;
    if (!done) error = sqlite3_errmsg(impl_->db.get());
    sqlite3_reset(write);
    // The bindings point into the caller's strings: drop them before those go away.
    sqlite3_clear_bindings(write);
    return done;
}

bool SqliteFile::Read(const std::string& key, std::optional<SavedValue>& value,
                      std::string& error) {
    sqlite3_stmt* read = impl_->read.get();
    sqlite3_bind_text64(read, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    const int code = sqlite3_step(read);
    if (code == SQLITE_ROW) value = ValueOf(read, 0);
    if (code == SQLITE_DONE) value.reset();
    const bool done = code == SQLITE_ROW || code == SQLITE_DONE;
    if (!done) error = sqlite3_errmsg(impl_->db.get());
    sqlite3_reset(read);
    sqlite3_clear_bindings(read);
    return done;
}

bool SqliteFile::Begin(std::string& error) {
    // Taking the write lock first means the values read inside are the ones the commit
    // replaces: no other game can write in between.
    return Run("BEGIN IMMEDIATE", error);
}

bool SqliteFile::Commit(std::string& error) {
    return Run("COMMIT", error);
}

void SqliteFile::Rollback() {
    if (!sqlite3_get_autocommit(impl_->db.get())) Exec(impl_->db.get(), "ROLLBACK");
}

bool SqliteFile::Run(const char* sql, std::string& error) {
    const Problem problem = Exec(impl_->db.get(), sql);
    if (problem) error = problem.reason;
    return !problem;
}

bool SqliteFile::HasMoved() const {
    int moved = 0;
    const int code = sqlite3_file_control(impl_->db.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved);
    return code == SQLITE_OK && moved != 0;
}

}  // namespace wf
