#pragma once
// The backend's schema: one list of numbered migrations, applied in order, each in
// its own transaction together with its row in schema_version. Several processes
// starting at once on one PostgreSQL database apply each migration once (a
// transaction-scoped advisory lock); SQLite's write lock does the same.
//
// A released migration is never edited: a change is a new migration at the end.

#include <functional>
#include <string>
#include <vector>

#include "server/db/Database.h"

namespace server {

struct Migration {
    int version;
    std::string description;
    std::function<void(DbSession&)> apply;
};

class Schema {
  public:
    static const std::vector<Migration>& Migrations();
    // The newest version this build knows.
    static int LatestVersion();
    // Applies what is missing; returns how many migrations ran. Throws DbError when the
    // database was written by a newer build (its version is above LatestVersion).
    static int Migrate(Database& db);
    // The version the database is at (0 when empty).
    static int CurrentVersion(Database& db);
};

}  // namespace server
