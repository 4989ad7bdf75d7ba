#pragma once
// The backend's time: UTC milliseconds since 1970, from the system clock.

#include <chrono>
#include <cstdint>

namespace server {

inline int64_t NowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace server
