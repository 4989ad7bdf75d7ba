/*
 * Maps path strings to two things: builder functions for object hierarchies, and typed assets held
 * in one store per C++ type. The header's typed wrappers erase to shared_ptr<void> and pass
 * typeid(T), so the type that picks the store is also the type cast back to. A load looks in the
 * store first and then asks the type's loader, keeping what it returns. An asset already stored
 * therefore hides whatever a loader set later would make.
 */
#include "platform/engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"

namespace platform {
namespace {

// loader and list may be empty; then only stored assets are found. std::less<> allows lookup by
// string_view without building a string.
struct TypeStore {
    std::map<std::string, std::shared_ptr<void>, std::less<>> assets;
    std::function<std::shared_ptr<void>(std::string_view)> loader;
    std::function<std::vector<std::string>(std::string_view)> list;
};

std::unordered_map<std::type_index, TypeStore>& Stores() {
    static std::unordered_map<std::type_index, TypeStore> stores;
    return stores;
}

std::map<std::string, Resources::TemplateBuilder, std::less<>>& Templates() {
    static std::map<std::string, Resources::TemplateBuilder, std::less<>> t;
    return t;
}

// Whole path parts are compared: "a/../b" is refused, "a..b" passes. An absolute path is refused
// because joining it with operator/ would discard the assets folder.
bool IsSafeRelative(std::string_view path) {
    std::filesystem::path p(path);
    if (p.is_absolute()) return false;
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

// Text assets come from the assets folder: "Data/items" reads assets/Data/items,
// .txt or .json.
std::shared_ptr<TextAsset> LoadTextFile(std::string_view path) {
    if (!IsSafeRelative(path)) return nullptr;
    // The first regular file wins: for "Data/items", items.txt is taken before items.json, and a
    // folder named items is passed over.
    for (const char* ext : {"", ".txt", ".json"}) {
        auto file = Paths::AssetsDir() / (std::string(path) + ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return std::make_shared<TextAsset>(TextAsset{ss.str()});
    }
    return nullptr;
}

TypeStore& StoreFor(std::type_index type) {
    // Templates load sprites by the hundred: the last type's store is kept at hand,
    // known by its type's name (one string per type), instead of hashing the name
    // again for each asset. The stores never move.
    static const char* lastName = nullptr;
    static TypeStore* last = nullptr;
    if (type.name() == lastName) return *last;
    auto& stores = Stores();
    auto it = stores.find(type);
    if (it == stores.end()) {
        TypeStore s;
        // Gives text a loader from the start. SetLoaderAny fetches the store through here before
        // assigning, so a loader set by the game replaces this one.
        if (type == std::type_index(typeid(TextAsset))) {
            s.loader = [](std::string_view p) {
                return std::static_pointer_cast<void>(LoadTextFile(p));
            };
        }
        it = stores.emplace(type, std::move(s)).first;
    }
    lastName = type.name();
    last = &it->second;
    return it->second;
}

}  // namespace

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) {
    Templates()[std::move(path)] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view path) {
    return Templates().count(path) > 0;
}

GameObject* Resources::Instantiate(std::string_view path, Transform* parent) {
    auto it = Templates().find(path);
    if (it == Templates().end()) {
        log::Error("Resources: no template at " + std::string(path));
        return nullptr;
    }
    // Stays open until return, so the root is already under its parent when the scope ends.
    Engine::ConstructionScope scope;
    GameObject* root = it->second();
    if (root && parent) root->transform().SetParent(parent, false);
    return root;
}

std::vector<std::string> Resources::TemplatesIn(std::string_view folder) {
    std::vector<std::string> out;
    for (auto& [path, _] : Templates())
        if (path.rfind(folder, 0) == 0) out.push_back(path);
    return out;
}

void Resources::RegisterAny(std::type_index type, std::string path, std::shared_ptr<void> asset) {
    StoreFor(type).assets[std::move(path)] = std::move(asset);
}

std::shared_ptr<void> Resources::LoadAny(std::type_index type, std::string_view path) {
    TypeStore& store = StoreFor(type);
    if (auto it = store.assets.find(path); it != store.assets.end()) return it->second;
    if (!store.loader) return nullptr;
    auto asset = store.loader(path);
    // A failed load is not stored, so the next call asks the loader again.
    if (asset) store.assets.emplace(std::string(path), asset);
    return asset;
}

std::vector<std::shared_ptr<void>> Resources::LoadAllAny(std::type_index type,
                                                         std::string_view folder) {
    TypeStore& store = StoreFor(type);
    // Loads the listed paths into the store; the scan below then collects them with registered
    // assets, in path order. The prefix is literal: "Data" without the slash would also match
    // "Database/x".
    if (store.list) {
        for (auto& p : store.list(folder)) LoadAny(type, p);
    }
    std::vector<std::shared_ptr<void>> out;
    for (auto& [path, asset] : store.assets)
        if (path.rfind(folder, 0) == 0 && asset) out.push_back(asset);
    return out;
}

void Resources::SetLoaderAny(std::type_index type, AnyLoader loader, AnyList list) {
    TypeStore& store = StoreFor(type);
    store.loader = std::move(loader);
    store.list = std::move(list);
}

}  // namespace platform
