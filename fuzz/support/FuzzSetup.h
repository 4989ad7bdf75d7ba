#pragma once
// What every fuzz target needs once per process: the shipped settings loaded, a
// scratch data folder (the stored settings live there), and the log silenced
// unless CORVATH_FUZZ_LOG is set (a log line per input would drown the fuzzer).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzzsupport {

// Safe to call from every input; does the work once.
void Setup();

// The scratch data folder of this process.
const std::filesystem::path& DataDir();

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzsupport
