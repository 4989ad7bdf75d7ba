#pragma once
// The version of this build and the commit it was built from ("unknown" outside a
// git checkout, with "-modified" when the checkout had uncommitted changes).
// Written at build time (cmake/BuildInfo.cmake).

namespace app {

extern const char* const kVersion;
extern const char* const kCommit;

}  // namespace app
