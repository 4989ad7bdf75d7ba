/*
 * Builds the common kinds of request and carries out a handle's cancellation. Cancel goes through
 * the core while that exists and otherwise marks the handle itself, so done() is true either way.
 */
#include "platform/http/HttpRequest.h"

#include "platform/http/HttpClientCore.h"

namespace platform {

HttpRequestDef HttpRequestDef::Get(std::string url, double timeoutSeconds) {
    HttpRequestDef d;
    d.method = HttpMethod::Get;
    d.url = std::move(url);
    d.timeoutSeconds = timeoutSeconds;
    return d;
}

HttpRequestDef HttpRequestDef::PostJson(std::string url, std::string json, double timeoutSeconds) {
    HttpRequestDef d;
    d.method = HttpMethod::Post;
    d.url = std::move(url);
    d.body = std::move(json);
    d.contentType = "application/json";
    d.timeoutSeconds = timeoutSeconds;
    return d;
}

HttpRequestDef HttpRequestDef::PostForm(std::string url, const FormFields& fields,
                                        double timeoutSeconds) {
    HttpRequestDef d;
    d.method = HttpMethod::Post;
    d.url = std::move(url);
    d.body = EncodeForm(fields);
    d.contentType = "application/x-www-form-urlencoded";
    d.timeoutSeconds = timeoutSeconds;
    return d;
}

void HttpRequest::Cancel() {
    // A finished request keeps its response; cancelling it must not overwrite the result.
    if (done_) return;
    // The locked pointer keeps the core alive until its Cancel has returned.
    if (auto core = core_.lock()) core->Cancel(id_);
    // The core marks it; if the core is gone the request was marked when it closed.
    if (!done_) MarkCancelled();
}

void HttpRequest::MarkCancelled() {
    done_ = true;
    cancelled_ = true;
    // Starting from a fresh response leaves ok false and status 0.
    response_ = HttpResponse{};
    response_.error = "cancelled";
}

}  // namespace platform
