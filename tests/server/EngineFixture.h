#pragma once
// Backend tests run once per storage engine: SQLite always, PostgreSQL when a
// throwaway cluster can be started (skipped with the reason otherwise).

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "server/db/Database.h"
#include "tests/server/ServerClient.h"
#include "tests/support/BackendServer.h"
#include "tests/support/PostgresCluster.h"

namespace servertest {

inline const char* kEngines[] = {"sqlite", "postgresql"};

inline std::string EngineName(const testing::TestParamInfo<const char*>& info) {
    return info.param;
}

class EngineTest : public testing::TestWithParam<const char*> {
  protected:
    // Extra server settings (TOML lines) for the tests of one suite.
    virtual std::string ServerToml() const { return ""; }
    virtual std::string ServerArgs() const { return ""; }

    void SetUp() override {
        testsupport::BackendServer::Options options;
        if (std::string(GetParam()) == "postgresql") {
            auto* pg = testsupport::PostgresCluster::Shared();
            if (!pg) GTEST_SKIP() << testsupport::PostgresCluster::SkipReason();
            options.db = pg->NewDatabase();
        }
        options.serverToml = ServerToml();
        options.extraArgs = ServerArgs();
        server = std::make_unique<testsupport::BackendServer>(options);
        ASSERT_TRUE(server->Running());
        server->UseFromClient();
        dbUrl = options.db.empty() ? "sqlite:" + (server->DataDir() / "backend.db").string()
                                   : options.db;
    }

    // The server's database, opened beside it (to look at what it stored).
    std::unique_ptr<server::Database> OpenDb() const { return server::Database::Open(dbUrl); }

    // Registers and logs in; returns the account id.
    std::string SignUp(Client& c, const std::string& email,
                       const std::string& password = "secret1") {
        auto reg = c.Account(net::LoginNetType::Register,
                             {{"email", email}, {"phone", ""}, {"password", password}});
        EXPECT_EQ(reg.code, 200) << reg.message;
        auto login = c.Account(net::LoginNetType::Login,
                               {{"email", email}, {"password", password}, {"phone", ""}});
        EXPECT_EQ(login.code, 200) << login.message;
        std::string id = login.data.value("id", "");
        c.userId = id;
        return id;
    }

    std::unique_ptr<testsupport::BackendServer> server;
    std::string dbUrl;
};

}  // namespace servertest
