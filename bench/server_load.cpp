// A bounded load test of corvath-server on loopback: N concurrent players, each on its
// own kept-alive HTTPS connection, alternately polling the reward list (plain request)
// and uploading their gem balance (sealed request), for a fixed time. Prints requests
// per second and the latency percentiles (the first exchange of each connection, which
// carries the TLS handshake, is left out of the percentiles). tools/server_load.sh starts the
// servers (SQLite; PostgreSQL with one and with two processes) and runs this against them.
//
//   bench_server_load --client-settings DIR/client.toml --url https://127.0.0.1:8443
//                     [--url ...] [--clients 200] [--seconds 10] [--rate R]
//
// --rate R spreads R requests a second over the players (each sends on its own
// beat, as polling games do); 0 (the default) sends as fast as answers come, which
// measures the most the servers can take.

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "net/NetClient.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Args {
    std::vector<std::string> urls;
    std::string clientSettings;
    int clients = 200;
    double seconds = 10;
    double rate = 0;  // requests per second over all players; 0: as fast as possible
};

struct Target {
    std::string host;
    int port = 0;
};

Target Parse(const std::string& url) {
    Target t;
    auto hostStart = url.find("://") + 3;
    auto colon = url.rfind(':');
    t.host = url.substr(hostStart, colon - hostStart);
    t.port = std::stoi(url.substr(colon + 1));
    return t;
}

std::string PlainBody(const nlohmann::ordered_json& record) {
    nlohmann::ordered_json r = record;
    r["basic"] = {{"product_id", 21025}};
    r["user_id"] = nullptr;
    return nlohmann::ordered_json{
        {"requestData", r}, {"request_data", ""}, {"sign", ""}, {"timestamp", 0}}
        .dump();
}

struct Result {
    std::vector<double> pollMs, uploadMs;
    int errors = 0;
};

double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(i), v.end());
    return v[i];
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--url")
            a.urls.push_back(v);
        else if (k == "--client-settings")
            a.clientSettings = v;
        else if (k == "--clients")
            a.clients = std::clamp(std::stoi(v), 1, 2000);
        else if (k == "--rate")
            a.rate = std::clamp(std::stod(v), 0.0, 1e6);
        else if (k == "--seconds")
            a.seconds = std::clamp(std::stod(v), 1.0, 120.0);
        else {
            std::fprintf(stderr, "unknown option %s\n", k.c_str());
            return 2;
        }
    }
    if (a.urls.empty() || a.clientSettings.empty()) {
        std::fprintf(stderr,
                     "usage: %s --client-settings FILE --url URL [--url URL] "
                     "[--clients N] [--seconds S]\n",
                     argv[0]);
        return 2;
    }
    platform::log::SetConsoleLevel(platform::log::Level::Error);
    platform::Config::Load(platform::Config::ShippedPath(), a.clientSettings);
    std::string ca = platform::Config::GetString("net.ca_file");

    // One visitor account per player (no password hashing in the way).
    std::vector<std::string> ids(static_cast<size_t>(a.clients));
    {
        Target t = Parse(a.urls[0]);
        httplib::SSLClient c(t.host, t.port);
        c.set_ca_cert_path(ca.c_str());
        c.enable_server_certificate_verification(true);
        for (int i = 0; i < a.clients; ++i) {
            auto res = c.Post(
                "/hpay/sys/vistorLogin",
                PlainBody(
                    {{"uuid", "load-" + std::to_string(i)}, {"userId", ""}, {"timeZone", "0"}}),
                "application/json");
            auto j = res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
            if (!j.is_object() || j.value("code", 0) != 200) {
                std::fprintf(stderr, "could not make the load accounts (is the server up?)\n");
                return 1;
            }
            ids[static_cast<size_t>(i)] = j["data"]["id"];
        }
    }

    std::vector<Result> results(static_cast<size_t>(a.clients));
    std::barrier start(a.clients + 1);
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < a.clients; ++i) {
        threads.emplace_back([&, i] {
            Result& r = results[static_cast<size_t>(i)];
            const std::string& id = ids[static_cast<size_t>(i)];
            Target t = Parse(a.urls[static_cast<size_t>(i) % a.urls.size()]);
            httplib::SSLClient c(t.host, t.port);
            c.set_ca_cert_path(ca.c_str());
            c.enable_server_certificate_verification(true);
            c.set_keep_alive(true);
            c.set_tcp_nodelay(true);
            std::string poll = PlainBody({{"uuid", "load"}, {"userId", std::stoll(id)}});
            start.arrive_and_wait();
            // Paced players start spread over one beat, so their requests interleave.
            auto beat = a.rate > 0 ? std::chrono::duration<double>(a.clients / a.rate)
                                   : std::chrono::duration<double>(0);
            auto next = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           beat * (static_cast<double>(i) / a.clients));
            for (int n = 0; !stop; ++n) {
                if (a.rate > 0) {
                    std::this_thread::sleep_until(next);
                    next += std::chrono::duration_cast<Clock::duration>(beat);
                    if (stop) break;
                }
                auto t0 = Clock::now();
                bool upload = n % 2 == 1;
                auto send = [&]() -> httplib::Result {
                    if (!upload) return c.Post("/hpay/reward/list", poll, "application/json");
                    auto sealed = net::NetClient::Seal(
                        {{"userId", id}, {"data", {{"wallet", {{"gem", n}}}}}});
                    httplib::Headers h = {{"s-encode-v1", "s0514"},
                                          {"s-encode-rsa", sealed.rsa},
                                          {"s-encode-sign", sealed.sign},
                                          {"s-encode-timestamp", sealed.stamp},
                                          {"REQ_POST_ID", "0"}};
                    httplib::Params form = {{"request_data", sealed.requestData}};
                    return c.Post("/hpay/sys/sync/data/upload", h, form);
                };
                httplib::Result res = send();
                double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                bool ok = res && res->status == 200 &&
                          res->body.find("\"code\":200") != std::string::npos;
                if (!ok) {
                    ++r.errors;
                    continue;
                }
                // The first exchange carries the TLS handshake; games keep their
                // connection, so it is counted but not timed.
                if (n == 0) continue;
                (upload ? r.uploadMs : r.pollMs).push_back(ms);
            }
        });
    }
    start.arrive_and_wait();
    auto began = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(a.seconds));
    stop = true;
    for (auto& t : threads) t.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - began).count();

    std::vector<double> all, polls, uploads;
    int errors = 0;
    for (auto& r : results) {
        polls.insert(polls.end(), r.pollMs.begin(), r.pollMs.end());
        uploads.insert(uploads.end(), r.uploadMs.begin(), r.uploadMs.end());
        errors += r.errors;
    }
    all = polls;
    all.insert(all.end(), uploads.begin(), uploads.end());
    std::printf(
        "%d clients, %zu server(s), %.1f s: %zu requests, %.0f req/s, "
        "p50 %.2f ms, p99 %.2f ms (poll p99 %.2f, upload p99 %.2f), %d errors\n",
        a.clients, a.urls.size(), elapsed, all.size(), static_cast<double>(all.size()) / elapsed,
        Percentile(all, 0.50), Percentile(all, 0.99), Percentile(polls, 0.99),
        Percentile(uploads, 0.99), errors);
    return errors == 0 ? 0 : 1;
}
