#pragma once
// The engine's log. Everything goes through one spdlog logger named "corvath";
// tests attach a capture sink (tests/support/LogCapture.h) to read the lines.
//
// Never pass a secret (password, key) to these functions.

#include <memory>
#include <string_view>

#include <spdlog/fwd.h>

namespace platform::log {

enum class Level { Debug, Info, Warning, Error };

// Lowest level written at all (every sink); Debug until the game sets it from its
// settings. A line below it costs a comparison: check Enabled before building an
// expensive one.
void SetLevel(Level level);
Level CurrentLevel();
bool Enabled(Level level);
// Reads a level's name ("debug", "info", "warning", "error"); false for any other text.
bool ParseLevel(std::string_view name, Level& out);
// Writes out what the sinks hold back (before the process ends).
void Flush();

// The shared logger; created on first use with a console sink (stderr).
std::shared_ptr<spdlog::logger> Logger();

// Adds or removes an extra sink (a capture sink in tests, a file in play).
void AddSink(std::shared_ptr<spdlog::sinks::sink> sink);
void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink);

// Lowest level written by the console sink; Debug by default.
void SetConsoleLevel(Level level);

void Write(Level level, std::string_view message);
inline void Debug(std::string_view m) {
    Write(Level::Debug, m);
}
inline void Info(std::string_view m) {
    Write(Level::Info, m);
}
inline void Warn(std::string_view m) {
    Write(Level::Warning, m);
}
inline void Error(std::string_view m) {
    Write(Level::Error, m);
}

}  // namespace platform::log
