/*
 * Passes button clicks on to the SDK's terms and privacy pages.
 */
#include "account/ToProtocol.h"

#include "sdk/Sdk.h"

namespace account {

void ToProtocol::ToTermsUse() {
    sdk::Sdk::Jump2TermsUse("");
}

void ToProtocol::ToPrivacyCenter() {
    sdk::Sdk::Jump2PrivacyCenter("");
}

}  // namespace account
