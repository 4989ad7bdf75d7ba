#pragma once
// A fresh device for the account tests: an owner-only data dir with its stored
// settings and credential store, the game configuration pointed at a loopback
// account service, toasts collected instead of shown, and frames driven until an
// answer is in.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "account/LoginNetManager.h"
#include "tests/support/AccountTestService.h"
#include "tests/support/TempDir.h"

namespace accounttest {

class AccountTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    account::LoginNetManager& client() { return account::LoginNetManager::instance(); }
    // Frames until done holds (real time bounded); false when it never did.
    static bool StepUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Frames for this many seconds of game time (1/60 s each).
    static void Run(float seconds);
    // A login of a known account, waited for; its id.
    std::string SignIn(const std::string& email, const std::string& password);

    // Stored settings as the next start reads them.
    static std::string Str(std::string_view key);
    static int Int(std::string_view key, int def = -99);
    static bool Has(std::string_view key);

    testsupport::TempDir dir;
    testsupport::AccountTestService service;
    std::vector<std::string> toasts;
};

}  // namespace accounttest
