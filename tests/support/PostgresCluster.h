#pragma once
// A throwaway PostgreSQL cluster for tests: initdb and pg_ctl from Debian's postgresql
// package on a Unix socket in a temp dir (no TCP port), started once per test program
// on first use and stopped at exit. Where it cannot start (package missing, no user to
// run it as when the tests run as root), Shared() is null and SkipReason() says why.
// The files initdb makes are the same every time: the first program to need them
// keeps a copy beside the test programs, and later ones (the shards of a run, the
// next run) copy that instead of running initdb again.
//
//   auto* pg = testsupport::PostgresCluster::Shared();
//   if (!pg) GTEST_SKIP() << testsupport::PostgresCluster::SkipReason();
//   std::string url = pg->NewDatabase();

#include <filesystem>
#include <string>

namespace testsupport {

class PostgresCluster {
  public:
    static PostgresCluster* Shared();
    static const std::string& SkipReason();

    // A new empty database; its libpq url ("postgresql:///name?host=...").
    std::string NewDatabase();

    ~PostgresCluster();

  private:
    PostgresCluster() = default;
    bool Start(std::string& why);
    std::string Run(const std::string& tool, const std::string& args, int* rc = nullptr) const;
    // The data dir from the kept copy, or made by initdb (and then kept); false with why.
    bool MakeDataDir(std::string& why);

    std::filesystem::path bin_, dir_;
    bool asOther_ = false;  // run the tools as the postgres user (we are root)
    bool started_ = false;
    int next_ = 0;
};

}  // namespace testsupport
