#pragma once
// Persisted data options: each option is one object stored as JSON (Base64 of
// its UTF-8 text) under its own key in the stored settings, saved a while after
// it is marked dirty — at most one option per frame — and flushed to disk at
// most once per frame, however many saves asked for it.
//
// The boot object calls Update() once per frame with the unscaled delta.
// Main thread only.

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace core {

class ISDataOption {
  public:
    virtual ~ISDataOption() = default;
    bool isDirty = false;
    float saveInterval = 10;  // seconds from due to saved
    float savePassTime = 0;
    std::string name;  // stored key

    // The data object as JSON, and back. A value of another shape fails the load
    // (returns false, with a log line) and leaves the object as it was.
    virtual nlohmann::json GetStoreObject() const = 0;
    virtual bool SetStoreObject(const nlohmann::json& value) = 0;
    virtual void ResetToDefault() = 0;
    virtual std::type_index dataType() const = 0;

    void SetDirty(bool saveOnUpdate);
    void SaveNow();
};

// T must be default-constructible and convertible with nlohmann::json (to_json/from_json).
template <class T>
class SDataOption : public ISDataOption {
  public:
    T data{};
    nlohmann::json GetStoreObject() const override { return data; }
    bool SetStoreObject(const nlohmann::json& value) override {
        try {
            data = value.get<T>();
            return true;
        } catch (const nlohmann::json::exception&) {
            return false;
        }
    }
    void ResetToDefault() override { data = T{}; }
    std::type_index dataType() const override { return typeid(T); }
};

class SDataManager {
  public:
    static constexpr const char* SaveKey = "__Option_";
    static constexpr const char* PlaceSaveKey = "__PlaceOption_";

    static SDataManager& instance();

    void CheckInit() { _isInit = true; }
    bool isInit() const { return _isInit; }
    void Update(float unscaledDelta);

    // Stores the option now (flushed on the next Update). Text that is not UTF-8 is
    // stored with U+FFFD for each broken sequence, as the save table stores it.
    void SaveData(ISDataOption& option);
    void NeedFlushData() { _needFlushData = true; }
    // A missing, empty or unreadable stored value gives the default object; an
    // unreadable one is logged and left in the store untouched.
    void LoadData(ISDataOption& option);
    void LoadAllData();
    void SaveDataNow(ISDataOption& option);
    void SaveAllDataNow();
    void SaveAllDataOnFrame();

    // Registers an option of type T stored under SaveKey + name, loads it, returns it.
    template <class T>
    SDataOption<T>& AddOption(const std::string& name) {
        auto opt = std::make_unique<SDataOption<T>>();
        opt->name = std::string(SaveKey) + name;
        auto& ref = *opt;
        _options.push_back(std::move(opt));
        LoadData(ref);
        return ref;
    }
    template <class T>
    SDataOption<T>* GetOption() {
        for (auto& o : _options)
            if (auto* t = dynamic_cast<SDataOption<T>*>(o.get())) return t;
        return nullptr;
    }

    static void Reset();

  private:
    static std::vector<std::unique_ptr<ISDataOption>> _options;
    static bool _needFlushData;
    bool _isInit = false;
};

}  // namespace core
