/*
 * Sends messages through one shared spdlog logger into a distributing sink, so outputs can be
 * added and removed at run time. A message given to Write passes g_level, then the logger's level,
 * then the level of each sink.
 */
#include "platform/engine/Log.h"

#include <atomic>
#include <mutex>

#include <spdlog/logger.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace platform::log {
namespace {

// Kept outside State so that Enabled is one cheap atomic read; relaxed order suffices because no
// other data depends on it.
std::atomic<int> g_level{static_cast<int>(Level::Debug)};

struct State {
    std::shared_ptr<spdlog::sinks::dist_sink_mt> dist;
    std::shared_ptr<spdlog::sinks::sink> console;
    std::shared_ptr<spdlog::logger> logger;
};

State& Get() {
    // A static local is initialised once, even when several threads log first at the same time.
    static State s = [] {
        State st;
        st.dist = std::make_shared<spdlog::sinks::dist_sink_mt>();
        st.console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        st.console->set_level(spdlog::level::debug);
        st.dist->add_sink(st.console);
        st.logger = std::make_shared<spdlog::logger>("corvath", st.dist);
        st.logger->set_level(spdlog::level::debug);
        // Reaches only sinks already in dist, so the console is added earlier; sinks added later
        // keep their own format.
        st.logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        st.logger->flush_on(spdlog::level::warn);
        return st;
    }();
    return s;
}

spdlog::level::level_enum ToSpd(Level level) {
    switch (level) {
        case Level::Debug:
            return spdlog::level::debug;
        case Level::Info:
            return spdlog::level::info;
        case Level::Warning:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

std::shared_ptr<spdlog::logger> Logger() {
    return Get().logger;
}

void AddSink(std::shared_ptr<spdlog::sinks::sink> sink) {
    Get().dist->add_sink(std::move(sink));
}

void RemoveSink(const std::shared_ptr<spdlog::sinks::sink>& sink) {
    Get().dist->remove_sink(sink);
}

void SetConsoleLevel(Level level) {
    Get().console->set_level(ToSpd(level));
}

// Both levels must move together, because code using Logger() directly bypasses the g_level check.
void SetLevel(Level level) {
    g_level.store(static_cast<int>(level), std::memory_order_relaxed);
    Get().logger->set_level(ToSpd(level));
}

Level CurrentLevel() {
    return static_cast<Level>(g_level.load(std::memory_order_relaxed));
}

bool Enabled(Level level) {
    // Relies on the values of Level rising with severity.
    return static_cast<int>(level) >= g_level.load(std::memory_order_relaxed);
}

// Matches exact lower-case names: "warning" works, "Warning" and "warn" return false and leave out
// untouched.
bool ParseLevel(std::string_view name, Level& out) {
    static constexpr std::pair<std::string_view, Level> kNames[] = {
        {"debug", Level::Debug},
        {"info", Level::Info},
        {"warning", Level::Warning},
        {"error", Level::Error},
    };
    for (const auto& [text, level] : kNames) {
        if (name == text) {
            out = level;
            return true;
        }
    }
    return false;
}

void Flush() {
    Get().logger->flush();
}

void Write(Level level, std::string_view message) {
    if (!Enabled(level)) return;
    // The message is passed as an argument, so braces in it are not read as format fields.
    Get().logger->log(ToSpd(level), "{}", message);
}

}  // namespace platform::log
