#pragma once
// The scene component that holds the three UI layers pages and tips go into:
// mask (bottom), dialog, tips (top), each an object stretched over the canvas.
//
// instance(): the registered manager; if none yet, the first one found in the
// scenes (then kept across scene loads); if there is none at all, a default UI
// root ("UIRoot": canvas, three layers, manager) is made, so callers always get one.

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace core {

enum class UILayer { Mask = 0, Dialog = 1, Tips = 2 };

// A page template: a registered resource ("Prefab/LoginPage") and the name its
// instances get ("LoginPage").
struct UITemplate {
    std::string path;
    std::string name;
};

class UIManager : public platform::Component {
  public:
    UIManager() = default;
    UIManager(const UIManager&) = default;

    static constexpr int kSortingOrder = 100;  // above the scenes' own canvases

    platform::Ref<platform::GameObject> MaskLayer;
    platform::Ref<platform::GameObject> DialogLayer;
    platform::Ref<platform::GameObject> TipsLayer;

    static UIManager* instance();
    // The default root: a canvas object with the three layers and a manager.
    static UIManager* CreateRoot();

    // An instance of the template in the layer (another layer value: no parent),
    // named like the template, scale 1, position 0, stretched over the layer.
    // nullptr when the template cannot be built.
    platform::GameObject* InitUI(const UITemplate& tmpl, UILayer layer);
    void DestroyUI(platform::GameObject* obj);
    // A copy of a live object; under root with the source's local scale, position
    // and rotation when root is given.
    platform::GameObject* CopySceneObject(const platform::GameObject* obj,
                                          platform::Transform* root);
    // A short self-closing tip (CommonTips); logs "tips prefab doesn't exist"
    // when "Prefab/Tips" is missing.
    void ShowTips(const std::string& msg);

    platform::Transform* LayerTransform(UILayer layer) const;

    void Awake() override;
    void OnDestroy() override;

  private:
    void Register();
    void EnsureLayers();
};

}  // namespace core
