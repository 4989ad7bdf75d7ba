// The stored "profile" entry as Authenticated reads it at start. The first byte
// picks the form: odd, the rest is stored as it stands (ciphertext from outside);
// even, the rest is encrypted first under the profile key, so the JSON reader
// behind the cipher is reached too.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/GameGPS.h"
#include "fuzz/support/FuzzSetup.h"
#include "platform/crypto/AES.h"
#include "platform/engine/Config.h"
#include "platform/storage/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Setup();
    if (size == 0) return 0;
    std::string rest(fuzzsupport::AsText(data + 1, size - 1));
    std::string stored = (data[0] & 1) ? rest
                                       : platform::AES::Encrypt(
                                             rest, platform::Config::GetString("save.profile_key"));
    platform::PlayerPrefs::DeleteAll();
    platform::PlayerPrefs::SetString(core::GameGPS::kProfileKey, stored);
    core::GameGPS::Authenticated();
    for (const auto& item : core::GameGPS::Data().items) (void)core::GameGPS::GetString(item.Key);
    core::GameGPS::SetData({});
    return 0;
}
