#pragma once
// Development path of `play`: open an account dialog once the hub (or the scene
// asked for) runs, in a state that shows what the page can show: typed values with
// an error mark, and a toast (--dialog NAME; screenshots and hand checks). Nothing
// is sent and nothing is stored.

#include <string>
#include <vector>

namespace app {

// Names accepted by --dialog.
const std::vector<std::string>& DevDialogNames();
bool ValidDialog(const std::string& name);
// Arms a frame hook that opens the dialog when the scene is ready.
void ArmDevDialog(const std::string& name);

}  // namespace app
