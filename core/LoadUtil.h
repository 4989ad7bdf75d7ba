#pragma once
// Loading assets from the game's resources by path, and JSON text assets into objects.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace core {

class LoadUtil {
  public:
    template <class T>
    static std::shared_ptr<T> Load(std::string_view fileName) {
        return platform::Resources::Load<T>(fileName);
    }
    static std::shared_ptr<platform::TextAsset> LoadJsonMetaText(std::string_view fileName) {
        return Load<platform::TextAsset>(fileName);
    }
};

class SJsonMeta {
  public:
    // The text asset at `value` read as T; nothing (with a log line) when the asset
    // is missing or its JSON does not fit T.
    template <class T>
    static std::optional<T> Load(std::string_view value) {
        std::string origin;
        return LoadOrigin<T>(value, origin);
    }
    template <class T>
    static std::optional<T> LoadOrigin(std::string_view value, std::string& originData) {
        auto asset = LoadUtil::LoadJsonMetaText(value);
        if (!asset) {
            originData.clear();
            platform::log::Warn("Not Found Json File:" + std::string(value));
            return std::nullopt;
        }
        originData = asset->text;
        return LoadData<T>(originData);
    }
    template <class T>
    static std::optional<T> LoadData(std::string_view value) {
        auto j = nlohmann::json::parse(value, nullptr, false);
        if (j.is_discarded()) {
            platform::log::Error("SJsonMeta: not valid JSON");
            return std::nullopt;
        }
        try {
            return j.get<T>();
        } catch (const nlohmann::json::exception& e) {
            platform::log::Error(std::string("SJsonMeta: JSON does not fit: ") + e.what());
            return std::nullopt;
        }
    }
};

}  // namespace core
