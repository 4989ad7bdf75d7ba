/*
 * Builds one in-process server on first use and seals request texts for it. Server() prepares
 * settings, keys, database and handlers in that order, and Seal() calls it first because it needs
 * the same keys. What is built stays for the life of the process, so inputs share one database.
 */
#include "fuzz/support/ServerFuzz.h"

#include <fstream>
#include <sstream>

#include "fuzz/support/FuzzSetup.h"
#include "platform/crypto/AESHelper.h"
#include "platform/crypto/MD5Helper.h"
#include "platform/crypto/RSAHelper.h"
#include "server/DevSetup.h"
#include "server/Security.h"
#include "server/ServerSettings.h"
#include "server/db/Schema.h"

namespace fuzzsupport {

ServerFuzz& Server() {
    static ServerFuzz* fuzz = [] {
        Setup();
        server::InitSecurity();
        auto dir = DataDir() / "server";
        server::DevSetup::Ensure(dir);
        server::ServerSettings s;
        s.dataDir = dir;
        s.Complete();
        s.LoadSecrets();
        static auto db = server::Database::Open("sqlite:" + (dir / "fuzz.db").string());
        server::Schema::Migrate(*db);
        static server::Backend backend(*db, s.backend, server::HashCost{1, 8192, 1});
        auto* f = new ServerFuzz;
        f->keys = s.keys;
        f->publicKeyXml = server::DevSetup::PublicKeyXml(s.keys.privateKeyPem);
        f->http = new server::HttpService(backend, s.keys, s.http);
        auto a = f->http->HandlePlain(
            0, R"({"requestData":{"email":"fuzz@example.com","password":"secret1"}})", "::1");
        auto login = f->http->HandlePlain(
            1, R"({"requestData":{"email":"fuzz@example.com","password":"secret1"}})", "::1");
        // accountId stays empty when this second call fails or its reply has no id.
        if (login.ok()) f->accountId = login.data.value("id", "");
        return f;
    }();
    return *fuzz;
}

SealedParts Seal(const std::string& params) {
    ServerFuzz& f = Server();
    SealedParts p;
    std::string iv = platform::AESHelper::GenerateIV(16);
    p.requestData = platform::AESHelper::Encrypt(params, f.keys.transportKey, iv);
    p.rsa = platform::RSAHelper::Encrypt(iv, f.publicKeyXml);
    p.stamp = "1700000000000";
    const std::string& k = f.keys.signKey;
    // The sign key goes before, between and after the two signed values: key K, data D and stamp S
    // are hashed as KDKSK, so a change to either value needs a new sign.
    p.sign = platform::MD5Helper::CreateMD5(k + p.requestData + k + p.stamp + k);
    return p;
}

}  // namespace fuzzsupport
