#pragma once
// Captures the engine log while alive, for tests that read log lines.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/sinks/base_sink.h>

namespace testsupport {

class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every message so far (without time stamp or level).
    std::vector<std::string> Lines() const;
    // Whether some line contains the text.
    bool Contains(std::string_view text) const;
    // Whether some line of at least warning level contains the text.
    bool ContainsError(std::string_view text) const;
    void Clear();

  private:
    class Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace testsupport
