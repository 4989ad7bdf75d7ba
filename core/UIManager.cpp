/*
 * Keeps one registered UI manager and puts page instances into its three layers. A lookup returns
 * the registered manager, else one found in the scenes, else a newly built root; the last two
 * paths go through Register, which lets the first live manager win and keeps its tree across scene
 * loads. InitUI then takes its parent from LayerTransform.
 */
#include "core/UIManager.h"

#include "core/CommonTips.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace core {
namespace {

// The function-local static is built on first use, so it does not depend on the order in which
// other files' statics are initialised.
platform::Ref<UIManager>& Instance() {
    static platform::Ref<UIManager> instance;
    return instance;
}
const platform::ClassState::Registrar kReset("core::UIManager", [] { Instance().reset(); });

// Register keeps the whole tree, since the manager may sit below its scene's UI root.
platform::GameObject* RootOf(platform::GameObject* g) {
    platform::Transform* t = &g->transform();
    while (t->parent()) t = t->parent();
    return t->gameObject();
}

platform::GameObject* MakeLayer(platform::Transform* parent, const char* name) {
    platform::GameObject* g = platform::GameObject::Create(name, parent);
    g->AddComponent<platform::RectTransform>()->Stretch();
    return g;
}

}  // namespace

UIManager* UIManager::instance() {
    if (UIManager* live = Instance().get()) return live;
    if (auto* found = platform::GameObject::FindObjectOfType<UIManager>()) {
        found->Register();
        return found;
    }
    return CreateRoot();
}

UIManager* UIManager::CreateRoot() {
    UIManager* manager = nullptr;
    {
        // EnsureLayers fills only unset layers, so an Awake that ran before these assignments
        // would leave a doubled set. All three are assigned while the scope is open.
        platform::Engine::ConstructionScope scope;
        platform::GameObject* root = platform::GameObject::Create("UIRoot");
        root->AddComponent<platform::Canvas>()->sortingOrder = kSortingOrder;
        manager = root->AddComponent<UIManager>();
        manager->MaskLayer = MakeLayer(&root->transform(), "MaskLayer");
        manager->DialogLayer = MakeLayer(&root->transform(), "DialogLayer");
        manager->TipsLayer = MakeLayer(&root->transform(), "TipsLayer");
    }
    manager->Register();
    return manager;
}

void UIManager::Register() {
    // A second manager stays in its scene unregistered; registering the same one again is
    // harmless.
    if (Instance() && Instance().get() != this) return;
    Instance() = this;
    platform::DontDestroyOnLoad(RootOf(gameObject()));
}

void UIManager::Awake() {
    EnsureLayers();
    if (!Instance()) Register();
}

void UIManager::OnDestroy() {
    // Only the registered manager clears the slot; the next instance() call then searches or
    // builds again.
    if (Instance().get() == this) Instance().reset();
}

void UIManager::EnsureLayers() {
    // A scene that brings its own manager may leave layers unset.
    if (!MaskLayer) MaskLayer = MakeLayer(&transform(), "MaskLayer");
    if (!DialogLayer) DialogLayer = MakeLayer(&transform(), "DialogLayer");
    if (!TipsLayer) TipsLayer = MakeLayer(&transform(), "TipsLayer");
}

platform::Transform* UIManager::LayerTransform(UILayer layer) const {
    platform::GameObject* g = nullptr;
    switch (layer) {
        case UILayer::Mask:
            g = MaskLayer.get();
            break;
        case UILayer::Dialog:
            g = DialogLayer.get();
            break;
        case UILayer::Tips:
            g = TipsLayer.get();
            break;
    }
    // Null for an unknown layer value or an unset layer, which InitUI passes on as no parent.
    return g ? &g->transform() : nullptr;
}

platform::GameObject* UIManager::InitUI(const UITemplate& tmpl, UILayer layer) {
    platform::GameObject* obj = platform::Resources::Instantiate(tmpl.path, LayerTransform(layer));
    if (!obj) return nullptr;
    obj->name = tmpl.name;
    obj->transform().localScale = {1, 1};
    obj->transform().localPosition = {};
    auto* rt = obj->GetComponent<platform::RectTransform>();
    // A template root without a RectTransform gets one, because Stretch needs it.
    if (!rt) rt = obj->AddComponent<platform::RectTransform>();
    rt->Stretch();
    return obj;
}

void UIManager::DestroyUI(platform::GameObject* obj) {
    if (obj) platform::Destroy(obj);
}

platform::GameObject* UIManager::CopySceneObject(const platform::GameObject* obj,
                                                 platform::Transform* root) {
    if (!obj) return nullptr;
    platform::GameObject* copy = platform::Instantiate(obj, root);
    if (!copy || !root) return copy;
    // These are local values, so the copy keeps its offset from the new parent, not its place in
    // the world.
    const platform::Transform& src = obj->transform();
    copy->transform().localScale = src.localScale;
    copy->transform().localPosition = src.localPosition;
    copy->transform().localRotation = src.localRotation;
    return copy;
}

void UIManager::ShowTips(const std::string& msg) {
    CommonTips::ShowTips(msg);
}

}  // namespace core
