#pragma once
// Resources by path: templates (builder functions that make an object
// hierarchy, what other engines call prefabs), typed assets (sprites, text,
// clips) registered or loaded on demand, and load-all by folder.
//
//   Resources::RegisterTemplate("Prefab/Tips", [] { return BuildTips(); });
//   GameObject* tip = Resources::Instantiate("Prefab/Tips", canvas);
//   auto text = Resources::Load<TextAsset>("Data/items");
//
// Paths are plain strings compared exactly; a folder is a path prefix ending in "/".

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace platform {

class GameObject;
class Transform;

struct TextAsset {
    std::string text;
};

class Resources {
  public:
    // A template builds a fresh hierarchy with GameObject::Create (a root) and
    // returns its root. It runs inside a construction scope.
    using TemplateBuilder = std::function<GameObject*()>;
    static void RegisterTemplate(std::string path, TemplateBuilder builder);
    static bool HasTemplate(std::string_view path);
    // A new instance of the template, under parent when given. nullptr and a log
    // line when no template has that path.
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
    // Paths of the templates below a folder, sorted.
    static std::vector<std::string> TemplatesIn(std::string_view folder);

    // Typed assets. A loader for a type makes assets on demand from their path
    // (sprites from assets/sprites, text from assets/...); a loaded asset is cached.
    template <class T>
    static void Register(std::string path, std::shared_ptr<T> asset) {
        RegisterAny(typeid(T), std::move(path), std::static_pointer_cast<void>(std::move(asset)));
    }
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadAny(typeid(T), path));
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& p : LoadAllAny(typeid(T), folder)) out.push_back(std::static_pointer_cast<T>(p));
        return out;
    }
    template <class T>
    static void SetLoader(
        std::function<std::shared_ptr<T>(std::string_view path)> loader,
        std::function<std::vector<std::string>(std::string_view folder)> list = {}) {
        SetLoaderAny(
            typeid(T),
            [loader](std::string_view p) { return std::static_pointer_cast<void>(loader(p)); },
            std::move(list));
    }

  private:
    using AnyLoader = std::function<std::shared_ptr<void>(std::string_view)>;
    using AnyList = std::function<std::vector<std::string>(std::string_view)>;
    static void RegisterAny(std::type_index type, std::string path, std::shared_ptr<void> asset);
    static std::shared_ptr<void> LoadAny(std::type_index type, std::string_view path);
    static std::vector<std::shared_ptr<void>> LoadAllAny(std::type_index type,
                                                         std::string_view folder);
    static void SetLoaderAny(std::type_index type, AnyLoader loader, AnyList list);
};

}  // namespace platform
