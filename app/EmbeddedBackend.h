#pragma once
// The game's own backend: with no remote one configured ([backend] url empty), a
// corvath-server of the game's data dir on a free loopback port, SQLite in
// DATA_DIR/backend, its development CA trusted and its wire keys used through the
// client settings it writes there. The game's backend host then points at it.
// With [backend] url = "https://host[:port]" the game uses that server and starts
// nothing.
//
// Calling rules:
// - Start after the settings and the data dir are applied, before the game starts;
//   the object's end (or Stop) ends the server. The server also ends if the game
//   dies without stopping it.
// - A server that does not start is logged and the game plays on offline, as with
//   any unreachable backend. A malformed [backend] url is an error (false).

#include <sys/types.h>
#include <string>

namespace app {

class EmbeddedBackend {
  public:
    EmbeddedBackend() = default;
    ~EmbeddedBackend();
    EmbeddedBackend(const EmbeddedBackend&) = delete;
    EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;

    // False, with the reason in error, only for settings that cannot be right.
    bool Start(std::string& error);
    void Stop();
    // Whether a local server was started and is serving.
    bool Running() const { return pid_ > 0; }
    int Port() const { return port_; }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace app
