#pragma once
// Opens the legal pages through the SDK (which knows their addresses); scenes bind
// their buttons' clicks to these.

#include "platform/engine/Component.h"

namespace account {

class ToProtocol : public platform::Component {
  public:
    ToProtocol() = default;
    ToProtocol(const ToProtocol&) = default;
    void ToTermsUse();
    void ToPrivacyCenter();
};

}  // namespace account
