/*
 * Hooks a spdlog sink into the engine log for the lifetime of a LogCapture and appends each
 * message it is handed to a vector. The query methods take the same mutex that base_sink holds
 * around sink_it_, so a test can read or clear the lines while other threads still log.
 */
#include "tests/support/LogCapture.h"

#include "platform/engine/Log.h"

namespace testsupport {

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    struct Line {
        spdlog::level::level_enum level;
        std::string text;
    };
    std::vector<Line> lines;
    std::mutex& Mutex() { return mutex_; }

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is a view of the logger's buffer, valid only during this call, hence the
        // copy.
        lines.push_back({msg.level, std::string(msg.payload.begin(), msg.payload.end())});
    }
    void flush_() override {}
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
    platform::log::AddSink(sink_);
}

LogCapture::~LogCapture() {
    platform::log::RemoveSink(sink_);
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(sink_->Mutex());
    std::vector<std::string> out;
    for (auto& l : sink_->lines) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(sink_->Mutex());
    for (auto& l : sink_->lines)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::ContainsError(std::string_view text) const {
    std::lock_guard lock(sink_->Mutex());
    // Levels compare by severity, so err and critical lines match as well as warn.
    for (auto& l : sink_->lines)
        if (l.level >= spdlog::level::warn && l.text.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(sink_->Mutex());
    sink_->lines.clear();
}

}  // namespace testsupport
