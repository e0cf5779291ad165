// The rows of a query on a SQLite file (the score server's database), for
// tests that check what the server kept. Header-only; its users link
// SQLite.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace gwtest {

// Each row's columns as text joined by "|"; none when the file or the
// table is missing.
inline std::vector<std::string> DatabaseRows(const std::string& file, const char* sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK)
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::string row;
        for (int c = 0; c < sqlite3_column_count(stmt); c++) {
          const unsigned char* text = sqlite3_column_text(stmt, c);
          row += (c ? "|" : "") + std::string(text ? (const char*)text : "");
        }
        rows.push_back(row);
      }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return rows;
}

}  // namespace gwtest
