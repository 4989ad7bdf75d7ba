#pragma once
// Plugs the account shell into the layers above it, which it cannot see: the pay
// client (who is logged in and under which e-mail, the purchase gate, the server's
// gem balance after a login, the web-recharge poll, the start's configuration check,
// the play-time prompt's countdown) and the presentation (the settings panel's
// account button, the rating dialog). Called once by the game before it boots;
// calling again sets the same. Main thread only.

namespace app {

void ConnectAccount();

}  // namespace app
