#pragma once
// Plugs the SDK into the framework's boot object (core::SPlayer), which cannot see
// this layer: the SDK's start at boot, its network time as the trusted clock's
// answer, and the framework log switch (core::Util::IsLog) from the test switches.
// Call before SPlayer::CheckInit; calling again sets the same. Main thread only.

namespace sdk {

void ConnectToBoot();

}  // namespace sdk
