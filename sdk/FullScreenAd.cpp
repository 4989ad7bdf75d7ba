/*
 * Ties a caller's close action to an accepted show request; a refusal discards the action without
 * calling it.
 */
#include "sdk/FullScreenAd.h"

namespace sdk {

bool FullScreenAd::RequestShow(ShowRequest show, std::function<void()> closeAction,
                               AdEvent* event) {
    AdEvent fresh;
    AdEvent& e = event ? *event : fresh;
    e.Put(AdEvent::ExtKey1, Name);
    _canCallBack = true;
    if (show(PositionId, &e)) {
        _closeAction = std::move(closeAction);
        return true;
    }
    _canCallBack = false;
    return false;
}

void FullScreenAd::onAdClosed() {
    // Emptied before the call, so a close action that starts another show can store a new action
    // without losing it afterwards.
    auto close = std::move(_closeAction);
    _closeAction = nullptr;
    if (close) close();
}

}  // namespace sdk
