/*
 * Turns option objects into Base64 JSON text in the player settings and back again. SetDirty marks
 * an option, Update lets its waiting time run and hands it to SaveData, and SaveData raises a
 * shared flag, so the disk write comes at the end of an Update. SaveDataNow skips the waiting but
 * still needs an Update after it to reach the disk.
 */
#include "core/SDataManager.h"

#include <chrono>

#include "core/JsonText.h"
#include "core/PlayerPrefsMgr.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/CryptoError.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "platform/storage/PlayerPrefs.h"

namespace core {

std::vector<std::unique_ptr<ISDataOption>> SDataManager::_options;
bool SDataManager::_needFlushData = false;

namespace {
const platform::ClassState::Registrar kReset("core::SDataManager", [] { SDataManager::Reset(); });
}

// With false, the time already waited still counts; with true the option is due at the next Update
// that reaches it.
void ISDataOption::SetDirty(bool saveOnUpdate) {
    isDirty = true;
    if (saveOnUpdate) savePassTime = saveInterval;
}

void ISDataOption::SaveNow() {
    SDataManager::instance().SaveDataNow(*this);
}

SDataManager& SDataManager::instance() {
    static SDataManager m;
    return m;
}

// The list owns the options, so references from AddOption and pointers from GetOption end here.
void SDataManager::Reset() {
    _options.clear();
    _needFlushData = false;
    instance()._isInit = false;
}

void SDataManager::Update(float dt) {
    for (auto& opt : _options) {
        // A clean option gathers no time: with an interval of 10 and a dt of 0.5, a lone dirty
        // option is saved on its 20th frame.
        if (!opt->isDirty) continue;
        opt->savePassTime += dt;
        if (opt->savePassTime < opt->saveInterval) continue;
        opt->savePassTime = 0;
        opt->isDirty = false;
        auto start = std::chrono::steady_clock::now();
        SaveData(*opt);
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        platform::log::Debug("save->" + opt->name + ", " + std::to_string(ms) + "ms");
        break;  // one option per frame
    }
    if (_needFlushData) {
        _needFlushData = false;
        platform::PlayerPrefs::Save();
    }
}

void SDataManager::SaveData(ISDataOption& option) {
    // As the save table does: a string that is not UTF-8 (a name cut in the middle
    // of a letter) is stored with U+FFFD in place of the broken bytes instead of
    // throwing out of the frame.
    std::string text =
        option.GetStoreObject().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    PlayerPrefsMgr::SetString(option.name,
                              platform::Crypto::Base64Encode(platform::Crypto::ToBytes(text)));
    NeedFlushData();
}

void SDataManager::LoadData(ISDataOption& option) {
    std::string stored = PlayerPrefsMgr::GetString(option.name);
    if (stored.empty()) {
        option.ResetToDefault();
        return;
    }
    try {
        auto json =
            JsonText::Parse(platform::Crypto::ToText(platform::Crypto::Base64Decode(stored)));
        // Discarded JSON, a shape the object refuses and both exceptions end in the same fallback
        // below. It does not mark the option dirty, so the default is not written back by itself.
        if (!json.is_discarded() && option.SetStoreObject(json)) return;
    } catch (const platform::CryptoError&) {
    } catch (const nlohmann::json::exception&) {
    }
    platform::log::Error("SDataManager: stored option " + option.name +
                         " is unreadable; using a default");
    option.ResetToDefault();
}

void SDataManager::LoadAllData() {
    for (auto& o : _options) LoadData(*o);
}

void SDataManager::SaveDataNow(ISDataOption& option) {
    if (!option.isDirty) return;
    option.isDirty = false;
    option.savePassTime = 0;
    SaveData(option);
}

void SDataManager::SaveAllDataNow() {
    for (auto& o : _options) SaveDataNow(*o);
}

// Makes dirty options due without writing them: three of them take three Updates, one each.
void SDataManager::SaveAllDataOnFrame() {
    for (auto& o : _options)
        if (o->isDirty) o->savePassTime = o->saveInterval;
}

}  // namespace core
