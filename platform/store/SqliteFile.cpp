#include "platform/store/SqliteFile.h"

#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <system_error>

namespace wf {

namespace {

// "WRKF" in the header marks a file as ours, so another program's database is never mistaken
// for an empty save.
constexpr int kApplicationId = 0x57524B46;

std::string CreateSql() {
    return "BEGIN;"
           "CREATE TABLE saved (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT,"
           " CHECK ((int_value IS NULL) <> (text_value IS NULL))) WITHOUT ROWID;"
           "PRAGMA application_id = " +
           std::to_string(kApplicationId) + ";COMMIT;";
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

// An empty file becomes a save; anything else must already be one of ours.
Problem CheckOrCreateSchema(sqlite3* db) {
    std::string header;
    if (Problem problem = QueryRows(db,
                                    "SELECT (SELECT application_id FROM pragma_application_id), "
                                    "count(*) FROM sqlite_master",
                                    header)) {
        return problem;
    }
    if (header == "0 0;") return Exec(db, CreateSql().c_str());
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

Problem ReadRow(sqlite3_stmt* row, MemoryStore::Entries& entries) {
    const std::string key = ColumnText(row, 0);
    const int keyType = sqlite3_column_type(row, 0);
    const int intType = sqlite3_column_type(row, 1);
    const int textType = sqlite3_column_type(row, 2);
    if (keyType == SQLITE_TEXT && intType == SQLITE_INTEGER && textType == SQLITE_NULL) {
        const sqlite3_int64 number = sqlite3_column_int64(row, 1);
        if (number < INT_MIN || number > INT_MAX) return Damaged("key " + key + " is out of range");
        entries.insert_or_assign(key, static_cast<int>(number));
        return {};
    }
    if (keyType == SQLITE_TEXT && intType == SQLITE_NULL && textType == SQLITE_TEXT) {
        entries.insert_or_assign(key, ColumnText(row, 2));
        return {};
    }
    return Damaged("key " + key + " holds neither a whole number nor a text");
}

Problem ReadAll(sqlite3* db, MemoryStore::Entries& entries) {
    Statement statement;
    if (Problem problem = Prepare(db, "SELECT key, int_value, text_value FROM saved", statement)) {
        return problem;
    }
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        if (Problem problem = ReadRow(statement.get(), entries)) return problem;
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

Problem OpenConnection(const std::string& path, Db& db) {
    if (path.empty()) return {SqliteFile::Trouble::Unavailable, "no path was given"};
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (error) {
        return {SqliteFile::Trouble::Unavailable,
                "cannot create folder " + folder.string() + ": " + error.message()};
    }
    const bool existed = std::filesystem::exists(path, error);
    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
    if (code == SQLITE_OK) return {};
    // An existing path that cannot even be opened (a folder, a special file) is unreadable.
    return {existed ? SqliteFile::Trouble::Damaged : SqliteFile::Trouble::Unavailable,
            raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code)};
}

constexpr const char* kWriteSql =
    "INSERT OR REPLACE INTO saved (key, int_value, text_value) VALUES (?1, ?2, ?3)";

}  // namespace

struct SqliteFile::Impl {
    Db db;
    Statement write;
};

SqliteFile::SqliteFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SqliteFile::~SqliteFile() = default;

SqliteFile::Opened SqliteFile::Open(const std::string& path) {
    Opened opened;
    auto impl = std::make_unique<Impl>();
    Problem problem = OpenConnection(path, impl->db);
    sqlite3* db = impl->db.get();
    // Until the file has passed every check, closing must not fold its journal into it: a file
    // kept aside keeps the bytes it had.
    if (!problem) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!problem) problem = CheckIntegrity(db);
    if (!problem) problem = CheckOrCreateSchema(db);
    if (!problem) problem = ReadAll(db, opened.entries);
    if (!problem) problem = UseWal(db);
    if (!problem) problem = Prepare(db, kWriteSql, impl->write);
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

bool SqliteFile::WriteAll(const MemoryStore::Entries& entries, std::string& error) {
    sqlite3* db = impl_->db.get();
    if (Problem problem = Exec(db, "BEGIN")) {
        error = problem.reason;
        return false;
    }
    for (const auto& [key, value] : entries) {
        if (!Write(key, value, error)) {
            Exec(db, "ROLLBACK");
            return false;
        }
    }
    if (Problem problem = Exec(db, "COMMIT")) {
        error = problem.reason;
        Exec(db, "ROLLBACK");
        return false;
    }
    return true;
}

bool SqliteFile::HasMoved() const {
    int moved = 0;
    const int code = sqlite3_file_control(impl_->db.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved);
    return code == SQLITE_OK && moved != 0;
}

}  // namespace wf
