#include "platform/http/HttpClient.h"

#include "platform/engine/ClassState.h"
#include "platform/engine/Config.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogText.h"
#include "platform/http/HttpClientCore.h"

namespace platform {
namespace {

std::unique_ptr<HttpClient>& SharedSlot() {
    static std::unique_ptr<HttpClient> client;
    return client;
}

const ClassState::Registrar kReset("platform::HttpClient", [] {
    if (auto& client = SharedSlot()) client->CancelAll();
});

}  // namespace

HttpClient::HttpClient(HttpClientDef def)
    : core_(std::make_shared<HttpClientCore>(std::move(def))) {}

HttpClient::~HttpClient() {
    core_->Close();
}

std::shared_ptr<HttpRequest> HttpClient::Send(HttpRequestDef def, Callback onDone) {
    return core_->Send(std::move(def), std::move(onDone));
}

void HttpClient::Poll() {
    // A callback may destroy this client: from here on only the local reference is used.
    std::shared_ptr<HttpClientCore> core = core_;
    core->Perform();
    core->Deliver();
}

size_t HttpClient::Pending() const {
    return core_->active.size() + core_->ready.size();
}

void HttpClient::CancelAll() {
    core_->CancelAll();
}

std::string HttpClient::CaFileProblem() {
    const std::string path = Config::GetString("net.ca_file");
    if (path.empty()) return {};
    std::string certificates, why;
    if (ReadCaBundle(path, certificates, why)) return {};
    return "the CA bundle of net.ca_file (" + log::Escaped(path) + ") cannot be used: " + why;
}

HttpClient& HttpClient::instance() {
    // The first use registers the per-frame poll; engine hooks belong to the
    // process, so once is right even across class-state resets.
    static const bool kPolled = [] {
        Engine::AddFrameHook(FramePhase::BeforeUpdate, [] { instance().Poll(); });
        return true;
    }();
    (void)kPolled;
    auto& client = SharedSlot();
    if (!client) client = std::make_unique<HttpClient>();
    return *client;
}

}  // namespace platform
