#include <gtest/gtest.h>

#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "tests/platform/engine/EngineFixture.h"

namespace {

using namespace platform;
using enginetest::Calls;
using enginetest::Probe;

class Objects : public ::testing::Test {
  protected:
    void SetUp() override { Calls().clear(); }
};

TEST_F(Objects, LifecycleRunsInTheDocumentedOrder) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Probe>("a");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Engine::Step(1 / 60.f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                 "a.LateUpdate"}));
    Calls().clear();
    Destroy(go);
    EXPECT_TRUE(Calls().empty()) << "Destroy waits for the end of the frame";
    Engine::Step(1 / 60.f);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Objects, RefReadsNullOnceDestroyed) {
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    Ref<GameObject> obj(go);
    Ref<Probe> comp(p);
    DestroyImmediate(go);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(Objects, InactiveObjectsGetNoCallsUntilActivated) {
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* child = GameObject::Create("child", &parent->transform());
    child->AddComponent<Probe>("c");
    Engine::Step(0.1f);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(GameObject::Find("child"), nullptr) << "Find sees active objects only";
    parent->SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Calls().back(), "c.OnDisable");
}

TEST_F(Objects, ConstructionScopeDefersAwakeUntilTheWholeTreeExists) {
    int seenChildren = -1;
    struct Counter : Component {
        int* out;
        explicit Counter(int* o) : out(o) {}
        void Awake() override { *out = transform().childCount(); }
    };
    {
        Engine::ConstructionScope scope;
        auto* root = GameObject::Create("root");
        root->AddComponent<Counter>(&seenChildren);
        GameObject::Create("x", &root->transform());
        GameObject::Create("y", &root->transform());
        EXPECT_EQ(seenChildren, -1);
    }
    EXPECT_EQ(seenChildren, 2);
}

TEST_F(Objects, ChildPathLookupAndWorldTransforms) {
    auto* root = GameObject::Create("Canvas");
    auto* bg = GameObject::Create("bg", &root->transform());
    auto* title = GameObject::Create("title", &bg->transform());
    root->transform().localPosition = {10, 0, 0};
    root->transform().localRotation = 90;
    bg->transform().localPosition = {1, 0, 0};
    EXPECT_EQ(root->transform().Find("bg/title"), &title->transform());
    EXPECT_EQ(root->transform().Find("bg/none"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas/bg/title"), title);
    EXPECT_EQ(GameObject::Find("/Canvas/bg"), bg);
    EXPECT_EQ(GameObject::Find("/Canvas"), root) << "a leading slash names a root";
    Vec3 p = bg->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 1, 1e-4);
    bg->transform().SetParent(nullptr);
    EXPECT_NEAR(bg->transform().position().y, 1, 1e-4) << "world position stays";
}

TEST_F(Objects, InstantiateCopiesHierarchyAndComponents) {
    auto* src = GameObject::Create("item");
    src->tag = "Enemy";
    src->AddComponent<Probe>("orig");
    GameObject::Create("child", &src->transform());
    Calls().clear();
    GameObject* copy = Instantiate(src);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, src);
    EXPECT_EQ(copy->tag, "Enemy");
    EXPECT_NE(copy->transform().Find("child"), nullptr);
    ASSERT_NE(copy->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Probe>()->id, "orig");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"orig.Awake", "orig.OnEnable"}));
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 2u);
}

TEST_F(Objects, InstantiateUnderTheOriginalCopiesItAsItWas) {
    auto* src = GameObject::Create("branch");
    GameObject::Create("leaf", &src->transform());
    GameObject::Create("bud", &src->transform());
    GameObject* copy = Instantiate(src, &src->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(src->transform().childCount(), 3) << "leaf, bud and the copy";
    EXPECT_EQ(copy->transform().childCount(), 2) << "only what the original had";
}

TEST_F(Objects, SceneChangeKeepsOnlyObjectsMarkedToSurvive) {
    SceneManager::RegisterScene("TestA",
                                [] { GameObject::Create("inA")->AddComponent<Probe>("a"); });
    SceneManager::RegisterScene("TestB", [] { GameObject::Create("inB"); });
    SceneManager::LoadScene("TestA");
    Engine::Step(0.01f);
    auto* keep = GameObject::Create("keeper");
    DontDestroyOnLoad(keep);
    ASSERT_NE(GameObject::Find("inA"), nullptr);
    SceneManager::LoadScene("TestB");
    Engine::Step(0.01f);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "TestB");
    EXPECT_EQ(GameObject::Find("inA"), nullptr);
    EXPECT_NE(GameObject::Find("inB"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(Calls().back(), "a.OnDestroy");
}

TEST_F(Objects, ObjectsMadeWhileASceneUnloadsGoWithIt) {
    // Leaves something behind when it goes, as a broken crate drops its loot.
    struct Dropper : Component {
        void OnDestroy() override { GameObject::Create("drop")->AddComponent<Probe>("drop"); }
    };
    SceneManager::RegisterScene("TestDropper",
                                [] { GameObject::Create("crate")->AddComponent<Dropper>(); });
    SceneManager::RegisterScene("TestAfterDropper", [] { GameObject::Create("next"); });
    SceneManager::LoadScene("TestDropper");
    Engine::Step(0.01f);
    SceneManager::LoadScene("TestAfterDropper");
    Engine::Step(0.01f);
    EXPECT_EQ(GameObject::Find("drop"), nullptr);
    EXPECT_EQ(Calls().back(), "drop.OnDestroy");
    Calls().clear();
    Engine::Step(0.01f);  // nothing of the old scene is called any more
    EXPECT_TRUE(Calls().empty());
}

TEST_F(Objects, AsyncLoadWaitsForActivation) {
    SceneManager::RegisterScene("TestAsync", [] { GameObject::Create("async"); });
    auto op = SceneManager::LoadSceneAsync("TestAsync");
    op->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i) Engine::Step(0.1f);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(GameObject::Find("async"), nullptr);
    op->allowSceneActivation = true;
    Engine::Step(0.1f);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(GameObject::Find("async"), nullptr);
}

TEST_F(Objects, TemplatesBuildFreshInstancesUnderAParent) {
    Resources::RegisterTemplate("Prefab/TestThing", [] {
        auto* g = GameObject::Create("Thing");
        GameObject::Create("bg", &g->transform());
        return g;
    });
    auto* parent = GameObject::Create("parent");
    GameObject* a = Resources::Instantiate("Prefab/TestThing", &parent->transform());
    GameObject* b = Resources::Instantiate("Prefab/TestThing", &parent->transform());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(parent->transform().childCount(), 2);
    EXPECT_EQ(Resources::Instantiate("Prefab/Missing"), nullptr);
}

}  // namespace

namespace {

struct SelfDestroyer : platform::Component {
    int* calls;
    explicit SelfDestroyer(int* c) : calls(c) {}
    void OnDestroy() override {
        ++*calls;
        platform::DestroyImmediate(gameObject());
    }
};

TEST(ObjectsDestroy, OnDestroyRunsOnceWhenItDestroysItsOwnObjectAgain) {
    int calls = 0;
    auto* go = platform::GameObject::Create("x");
    go->AddComponent<SelfDestroyer>(&calls);
    platform::Ref<platform::GameObject> ref(go);
    platform::Destroy(go);
    platform::Engine::Step(0.01f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ref);
}

}  // namespace

namespace {

struct Pointer : platform::Component {
    platform::Ref<platform::GameObject> inside, outside;
    void OnCloned(const platform::CloneMap& map) override {
        map.Remap(inside);
        map.Remap(outside);
    }
};

TEST(ObjectsInstantiate, RefsIntoTheCopiedHierarchyPointAtTheCopies) {
    auto* elsewhere = platform::GameObject::Create("elsewhere");
    auto* src = platform::GameObject::Create("slider");
    auto* fill = platform::GameObject::Create("fill", &src->transform());
    auto* p = src->AddComponent<Pointer>();
    p->inside = platform::Ref<platform::GameObject>(fill);
    p->outside = platform::Ref<platform::GameObject>(elsewhere);
    platform::GameObject* copy = platform::Instantiate(src);
    auto* cp = copy->GetComponent<Pointer>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->inside.get(), copy->transform().Find("fill")->gameObject());
    EXPECT_EQ(cp->outside.get(), elsewhere);
    EXPECT_EQ(p->inside.get(), fill) << "the original is untouched";
}

}  // namespace
