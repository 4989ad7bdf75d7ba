// The storage interface on both engines: migrations, transactions, prepared values.

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/db/Database.h"
#include "server/db/Schema.h"
#include "tests/support/PostgresCluster.h"
#include "tests/support/TempDir.h"

namespace {

using server::Database;
using server::DbSession;

// Runs the same checks against SQLite and PostgreSQL through the one Database interface. Before
// each test, SetUp picks a fresh database for the engine named by the parameter, opens it and
// migrates it, so the tests start from the full schema and share no rows. The tests then work
// through Transact for writes and Read for looking at the result, using the configs table as their
// scratch space.
class DatabaseTest : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        std::string url = "sqlite:" + (dir_.path() / "test.db").string();
        if (std::string(GetParam()) == "postgresql") {
            auto* pg = testsupport::PostgresCluster::Shared();
            // The skip returns from SetUp with db still null; the test body is then not run, so
            // nothing dereferences it.
            if (!pg) GTEST_SKIP() << testsupport::PostgresCluster::SkipReason();
            url = pg->NewDatabase();
        }
        db = Database::Open(url);
        // A new database has migrations to apply, so a result of 0 here would mean that none ran.
        ASSERT_GT(server::Schema::Migrate(*db), 0);
    }
    testsupport::TempDir dir_;
    std::unique_ptr<Database> db;
};

TEST_P(DatabaseTest, MigrationsRunOnceAndRecordTheirVersion) {
    // SetUp has already migrated, so this second call must find nothing left to do.
    EXPECT_EQ(server::Schema::Migrate(*db), 0);
    EXPECT_EQ(server::Schema::CurrentVersion(*db), server::Schema::LatestVersion());
    // No test inserts the shop row, so it must come from the migrations; exactly one row also
    // shows that they did not insert it twice.
    auto rows = db->Read([](DbSession& s) {
        return s.Query("SELECT version FROM configs WHERE config_key = 'shop'");
    });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Int(0), 3);
}

TEST_P(DatabaseTest, AFailedTransactionLeavesNothingBehind) {
    // $1 fills both key columns, so each execution takes two values for three placeholders.
    auto insert =
        "INSERT INTO configs (config_key, display_key, version, value, updated_at) "
        "VALUES ($1, $1, 1, $2, 0)";
    // The first insert succeeds and the second breaks the key, so a count of 0 below means that
    // the first was rolled back with it. The exception also has to leave Transact as a DbError,
    // not be swallowed there.
    EXPECT_THROW(db->Transact([&](DbSession& s) {
        s.Execute(insert, {std::string("first"), std::string("v")});
        s.Execute(insert, {std::string("first"), std::string("again")});  // duplicate key
    }),
                 server::DbError);
    auto rows = db->Read([](DbSession& s) {
        return s.Query("SELECT COUNT(*) FROM configs WHERE config_key = 'first'");
    });
    EXPECT_EQ(rows[0].Int(0), 0);
}

// A paid order or a credited balance must survive a power loss once it is answered.
TEST_P(DatabaseTest, CommitsReachTheDiskBeforeTheyAreAnswered) {
    // Each engine has its own name for the setting and its own form of answer: a number from
    // SQLite, a text from PostgreSQL.
    const bool sqlite = std::string(GetParam()) == "sqlite";
    auto rows = db->Transact([&](DbSession& s) {
        return s.Query(sqlite ? "PRAGMA synchronous" : "SHOW synchronous_commit");
    });
    ASSERT_EQ(rows.size(), 1u);
    if (sqlite)
        EXPECT_EQ(rows[0].Int(0), 2) << "2 is FULL";
    else
        EXPECT_EQ(rows[0].Text(0), "on");
}

TEST_P(DatabaseTest, ValuesTravelAsParametersNeverAsSql) {
    // Pasted into the statement, the quote would end the literal and the rest would run as SQL.
    // Bound as a value, it is merely an odd key.
    std::string hostile = "x'); DROP TABLE configs; --";
    db->Transact([&](DbSession& s) {
        s.Execute(
            "INSERT INTO configs (config_key, display_key, version, value, updated_at) "
            "VALUES ($1, $1, 1, $2, 0)",
            {hostile, std::string("naïve \"value\"\n")});
    });
    // Finding the row by the same text shows that the table still exists and that the key was
    // stored unchanged; the value adds quotes, a newline and a non-ASCII letter to the round trip.
    auto rows = db->Read([&](DbSession& s) {
        return s.Query("SELECT value FROM configs WHERE config_key = $1", {hostile});
    });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Text(0), "naïve \"value\"\n");
}

TEST_P(DatabaseTest, ConcurrentWritersAllLand) {
    db->Transact([](DbSession& s) {
        s.Execute(
            "INSERT INTO configs (config_key, display_key, version, value, updated_at) "
            "VALUES ('counter', 'counter', 0, '', 0)");
    });
    // 8 threads of 25 increments each must leave the counter at 200.
    constexpr int kThreads = 8, kEach = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i)
                db->Transact([](DbSession& s) {
                    // Lock and read (an update that changes nothing), then write: the
                    // wallet's pattern. A lost update would show in the count.
                    auto v = s.Query(
                        "UPDATE configs SET version = version WHERE config_key = 'counter' "
                        "RETURNING version");
                    // The row stays locked from the update above until commit, so the value read
                    // is still current here. Without the lock two writers could both read 7 and
                    // both write 8, and the final count would be 199.
                    s.Execute("UPDATE configs SET version = $1 WHERE config_key = 'counter'",
                              {v[0].Int(0) + 1});
                });
        });
    for (auto& t : threads) t.join();
    auto rows = db->Read([](DbSession& s) {
        return s.Query("SELECT version FROM configs WHERE config_key = 'counter'");
    });
    EXPECT_EQ(rows[0].Int(0), kThreads * kEach);
}

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseTest, testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
