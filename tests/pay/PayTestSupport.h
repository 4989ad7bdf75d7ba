#pragma once
// The pay side against a real corvath-server on loopback: a fixture that starts one
// per test, signs a fresh account up through the wire records and makes it the pay
// side's login, records a web payment as the payment page would, and drives frames.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "pay/PayAccount.h"
#include "tests/support/BackendServer.h"
#include "tests/support/TempDir.h"

namespace paytest {

// Runs engine frames (1/60 s each) until done holds or the real-time limit passes.
bool StepUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(15));
void StepFrames(int frames);

// A settings store of its own for a test.
class PrefsTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The data dir and its settings store (again after a reset).
    void OpenStore();
    testsupport::TempDir dir;
};

class PayServerTest : public PrefsTest {
  protected:
    void SetUp() override;
    void UseTestAccount();
    // Extra command-line words for the server (--allow-config-set ...).
    virtual std::string ServerArgs() const { return ""; }

    // Registers an account and logs it in on the server; the pay side then sees it
    // as the current login. Returns the account id.
    std::string LogIn(const std::string& email);
    void LogOut();
    // A web payment of the catalogue product of this type and count, as the game
    // starts it and the payment page finishes it. Returns the page's address.
    std::string PayOnServer(int itemType, int itemCount, const std::string& amount,
                            bool paid = true);
    // The account's gem balance on the server (-1 when it cannot be read).
    int ServerGems();
    // Sets it as another device would (the pay side hears nothing of it).
    void SetServerGems(int gems);
    // From now on the sealed pay requests (balance load and upload, pay link) find
    // nothing listening, as offline; the plain ones (poll, claim, mail) go on.
    void SealedRequestsFail();
    void SealedRequestsWorkAgain();
    // The game ends without a word (nothing saved on the way out) and starts again over
    // the same data dir, with the same login and the pay side plugged in as at boot.
    void RestartGame();
    // Writes a configuration value on the server (needs --allow-config-set).
    void WriteConfig(const std::string& key, int version, const std::string& value);

    std::unique_ptr<testsupport::BackendServer> server;
    std::string accountId;
    std::string backend;   // the address the sealed requests had before they failed
    bool allowBuy = true;  // what the purchase gate answers
    int gateCalls = 0;     // how often it was asked
};

}  // namespace paytest
