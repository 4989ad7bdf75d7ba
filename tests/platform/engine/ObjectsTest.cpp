/*
 * Builds small object trees, acts on them, advances time with Engine::Step and compares recorded
 * calls, lookups or counts with what is expected. The subjects run from lifecycle, lookup and
 * scene changes through copying and child order to per-frame calls and recycling. Tests step the
 * engine after Destroy or LoadScene before they expect the result, while DestroyImmediate shows
 * its effect at once. Scenes, hooks and the probes' call list are reached through static
 * functions, so what a test leaves in them can outlast it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "tests/platform/engine/EngineFixture.h"

namespace {

using namespace platform;
using enginetest::Calls;
using enginetest::Probe;

class Objects : public ::testing::Test {
  protected:
    // Without this, calls logged by an earlier test would appear in the exact comparisons below.
    void SetUp() override { Calls().clear(); }
};

TEST_F(Objects, LifecycleRunsInTheDocumentedOrder) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Probe>("a");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // Awake and OnEnable already ran inside AddComponent; Start waits for the first frame and
    // comes just before the first Update.
    Engine::Step(1 / 60.f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                 "a.LateUpdate"}));
    Calls().clear();
    Destroy(go);
    EXPECT_TRUE(Calls().empty()) << "Destroy waits for the end of the frame";
    // The doomed object still gets this frame's Update and LateUpdate before it is disabled and
    // destroyed.
    Engine::Step(1 / 60.f);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Objects, RefReadsNullOnceDestroyed) {
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    Ref<GameObject> obj(go);
    Ref<Probe> comp(p);
    // Only the object is named here, yet the Ref to its component must go null too. The raw
    // pointers go and p are not to be used after this.
    DestroyImmediate(go);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(Objects, InactiveObjectsGetNoCallsUntilActivated) {
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    // The child itself is never switched off. Its inactive parent alone is enough to hold back
    // even Awake.
    auto* child = GameObject::Create("child", &parent->transform());
    child->AddComponent<Probe>("c");
    Engine::Step(0.1f);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(GameObject::Find("child"), nullptr) << "Find sees active objects only";
    // The delayed Awake runs before SetActive returns, with no frame in between.
    parent->SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Calls().back(), "c.OnDisable");
}

TEST_F(Objects, ConstructionScopeDefersAwakeUntilTheWholeTreeExists) {
    // No child count can be -1, so this value tells "Awake has not run" apart from "Awake ran and
    // saw no children", which would be 0.
    int seenChildren = -1;
    struct Counter : Component {
        int* out;
        explicit Counter(int* o) : out(o) {}
        void Awake() override { *out = transform().childCount(); }
    };
    {
        // Outside such a scope Awake would run within AddComponent and count 0 children. The
        // scope's end releases it, when x and y are both in place.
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
    // The child's offset (1, 0) turned by the root's 90 degrees becomes (0, 1); adding the root's
    // (10, 0) gives (10, 1). The tolerance absorbs the rounding of the rotation.
    Vec3 p = bg->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 1, 1e-4);
    // Detaching must rewrite the local values: the old local position was (1, 0), which would put
    // y at 0 instead of 1.
    bg->transform().SetParent(nullptr);
    EXPECT_NEAR(bg->transform().position().y, 1, 1e-4) << "world position stays";
}

// Lookups stop at their first find, so which one is first matters: the active
// scene before the persistent one, a parent before its children, earlier siblings
// first; inactive subtrees and objects about to go are passed over.
TEST_F(Objects, LookupsAnswerTheFirstInWalkOrder) {
    // Name and tag are set together so that Find and FindWithTag choose among the same candidates
    // and must agree.
    auto tagged = [](const char* name, Transform* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent);
        g->tag = "Mark";
        return g;
    };
    GameObject* kept = tagged("a");
    DontDestroyOnLoad(kept);  // a root of the persistent scene, made first
    tagged("a")->SetActive(false);
    GameObject* holder = GameObject::Create("holder");
    // No frame is run afterwards, so this object is still waiting to be destroyed, ahead of the
    // expected answer, when the lookups have to skip it.
    Destroy(tagged("a", &holder->transform()));  // goes at the frame's end
    GameObject* inactiveParent = GameObject::Create("off", &holder->transform());
    inactiveParent->SetActive(false);
    tagged("a", &inactiveParent->transform());
    GameObject* first = tagged("a", &holder->transform());
    tagged("a", &first->transform());
    GameObject* last = tagged("a", &holder->transform());

    EXPECT_EQ(GameObject::Find("a"), first);
    EXPECT_EQ(GameObject::FindWithTag("Mark"), first);
    // Seven objects carry the tag. One is inactive, one is about to be destroyed and one sits
    // under an inactive parent, which leaves first, its child, last and kept.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Mark").size(), 4u) << "and the kept one";
    first->SetActive(false);
    EXPECT_EQ(GameObject::Find("a"), last) << "the deeper one is under an inactive parent now";
    // This takes first, its child and last along, so the persistent object is the only active
    // candidate left.
    DestroyImmediate(holder);
    EXPECT_EQ(GameObject::Find("a"), kept);
    EXPECT_EQ(GameObject::FindWithTag("Mark"), kept);

    // A path looks past a root of the same name that does not hold it.
    GameObject::Create("Canvas");
    // The earlier root of this name has no children. A search that settled on the first matching
    // root would never reach bg.
    GameObject* second = GameObject::Create("Canvas");
    GameObject* bg = GameObject::Create("bg", &second->transform());
    EXPECT_EQ(GameObject::Find("Canvas/bg"), bg);
    EXPECT_EQ(GameObject::FindWithTag("none"), nullptr);
}

TEST_F(Objects, InstantiateCopiesHierarchyAndComponents) {
    auto* src = GameObject::Create("item");
    src->tag = "Enemy";
    src->AddComponent<Probe>("orig");
    GameObject::Create("child", &src->transform());
    // Drops the original's own Awake and OnEnable, so that the list shows just the calls caused by
    // the copy.
    Calls().clear();
    GameObject* copy = Instantiate(src);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, src);
    EXPECT_EQ(copy->tag, "Enemy");
    EXPECT_NE(copy->transform().Find("child"), nullptr);
    ASSERT_NE(copy->GetComponent<Probe>(), nullptr);
    // The id was given to the original's constructor and nobody passes it again, so it can only
    // have come from copying the component.
    EXPECT_EQ(copy->GetComponent<Probe>()->id, "orig");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"orig.Awake", "orig.OnEnable"}));
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 2u);
}

TEST_F(Objects, InstantiateUnderTheOriginalCopiesItAsItWas) {
    auto* src = GameObject::Create("branch");
    GameObject::Create("leaf", &src->transform());
    GameObject::Create("bud", &src->transform());
    // The copy becomes a child of the very object being copied. Walking the live child list would
    // reach the copy as well, giving it a third child or never ending; the copy must hold just
    // leaf and bud.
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
    // The keeper is created while TestA is active, so without this mark it would go with that
    // scene.
    DontDestroyOnLoad(keep);
    ASSERT_NE(GameObject::Find("inA"), nullptr);
    SceneManager::LoadScene("TestB");
    Engine::Step(0.01f);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "TestB");
    EXPECT_EQ(GameObject::Find("inA"), nullptr);
    EXPECT_NE(GameObject::Find("inB"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    // The inB object has no probe, so the last recorded call belongs to the scene that was left.
    EXPECT_EQ(Calls().back(), "a.OnDestroy");
}

TEST_F(Objects, ObjectsMadeWhileASceneUnloadsGoWithIt) {
    // Leaves something behind when it goes, as a broken crate drops its loot.
    struct Dropper : Component {
        // Creates an object in the middle of the unload. A single pass over the objects that
        // existed at its start would miss this one and leave it alive in a scene that is gone.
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
    // The dropped object is not merely discarded: its component gets a regular OnDestroy, within
    // the same step.
    EXPECT_EQ(Calls().back(), "drop.OnDestroy");
    Calls().clear();
    Engine::Step(0.01f);  // nothing of the old scene is called any more
    EXPECT_TRUE(Calls().empty());
}

TEST_F(Objects, LiveCountsComeBackToTheSameNumbersWhenASceneIsShownAgain) {
    // A scene with a hierarchy, a component, and an object destroyed later.
    SceneManager::RegisterScene("TestCountA", [] {
        auto* root = GameObject::Create("root");
        GameObject::Create("child", &root->transform())->AddComponent<Probe>("c");
        GameObject::Create("late");
    });
    SceneManager::RegisterScene("TestCountB", [] { GameObject::Create("only"); });
    SceneManager::LoadScene("TestCountA");
    Engine::Step(0.01f);
    // The counts cover whatever else is alive at this point, so they serve as a baseline and the
    // later checks are relative to them.
    const int objects = Engine::LiveObjectCount(), components = Engine::LiveComponentCount();
    EXPECT_GE(objects, 3);
    Destroy(GameObject::Find("late"));
    Engine::Step(0.01f);
    EXPECT_EQ(Engine::LiveObjectCount(), objects - 1) << "a destroyed object is freed";
    SceneManager::LoadScene("TestCountB");
    Engine::Step(0.01f);
    // With n objects at first, destroying late gives n - 1. The scene change then removes root and
    // child and adds only, so n - 1 - 2 + 1 = n - 2.
    EXPECT_EQ(Engine::LiveObjectCount(), objects - 2);
    SceneManager::LoadScene("TestCountA");
    Engine::Step(0.01f);
    // One object goes and three come back: n - 2 - 1 + 3 = n. A higher number would mean that
    // something of the earlier visit was never freed.
    EXPECT_EQ(Engine::LiveObjectCount(), objects);
    EXPECT_EQ(Engine::LiveComponentCount(), components);
}

TEST_F(Objects, AsyncLoadWaitsForActivation) {
    SceneManager::RegisterScene("TestAsync", [] { GameObject::Create("async"); });
    auto op = SceneManager::LoadSceneAsync("TestAsync");
    // Set before the first step, so that no frame can activate the scene first.
    op->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i) Engine::Step(0.1f);
    // Progress stops at 0.9 while activation is withheld, even after five frames; the scene's
    // objects do not exist until it is allowed.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(GameObject::Find("async"), nullptr);
    op->allowSceneActivation = true;
    Engine::Step(0.1f);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(GameObject::Find("async"), nullptr);
}

TEST_F(Objects, TemplatesBuildFreshInstancesUnderAParent) {
    // The builder makes its root without a parent, so putting the result under the requested one
    // is left to Resources::Instantiate.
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
    // The count lives outside the component, because the test reads it after the component has
    // been destroyed.
    int* calls;
    explicit SelfDestroyer(int* c) : calls(c) {}
    void OnDestroy() override {
        ++*calls;
        // Asks again for a destruction that is already under way. If the engine did not notice,
        // this would call OnDestroy again and recurse without end.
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
        // Remap changes a Ref whose target was copied along and leaves others alone: inside moves
        // to the copy's fill, while outside keeps pointing at elsewhere.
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
    // The new fill is looked up through the copy's own tree, so the check does not depend on the
    // Ref it verifies.
    EXPECT_EQ(cp->inside.get(), copy->transform().Find("fill")->gameObject());
    EXPECT_EQ(cp->outside.get(), elsewhere);
    EXPECT_EQ(p->inside.get(), fill) << "the original is untouched";
}

}  // namespace

namespace {

using platform::GameObject;
using platform::Ref;

// Refs wherever a component keeps them, with the copy constructor the compiler writes.
struct Holder : platform::Component {
    // This type has no OnCloned, so Refs held in a container must be redirected without help from
    // the component.
    std::vector<Ref<GameObject>> parts;
    struct {
        Ref<platform::Component> probe;
        int uses = 0;
    } nested;
    // The Ref is hidden in the lambda's capture, where no code can reach it by name; it is copied
    // when the function object is copied.
    std::function<GameObject*()> firstPart;
    Ref<GameObject> outside;
    platform::NotCopied<Ref<GameObject>> opened;  // belongs to the original alone
};

TEST(ObjectsInstantiate, EveryRefOfTheCopyIntoTheOriginalPointsAtTheCopyWhereverItIsKept) {
    auto* elsewhere = GameObject::Create("elsewhere");
    auto* src = GameObject::Create("bag");
    auto* a = GameObject::Create("a", &src->transform());
    auto* b = GameObject::Create("b", &a->transform());
    auto* h = src->AddComponent<Holder>();
    h->parts = {a, b, elsewhere};
    h->nested.probe = b->AddComponent<enginetest::Probe>("b");
    Ref<GameObject> first(a);
    // Captures the Ref by value. A captured GameObject* would be copied as a plain address, and
    // the copy's function would still return the original's a.
    h->firstPart = [first] { return first.get(); };
    h->outside = elsewhere;
    h->opened = Ref<GameObject>(a);

    GameObject* copy = platform::Instantiate(src);
    auto* ch = copy->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    GameObject* ca = copy->transform().Find("a")->gameObject();
    GameObject* cb = copy->transform().Find("a/b")->gameObject();
    // Of {a, b, elsewhere} the first two lie in the copied tree and are replaced by their
    // counterparts, in the same positions. The third was not copied and stays.
    EXPECT_EQ(ch->parts, (std::vector<Ref<GameObject>>{ca, cb, elsewhere}));
    EXPECT_EQ(ch->nested.probe.get(), cb->GetComponent<enginetest::Probe>());
    EXPECT_EQ(ch->firstPart(), ca);
    EXPECT_EQ(ch->outside.get(), elsewhere);
    EXPECT_FALSE(*ch->opened) << "a NotCopied field starts afresh";
    EXPECT_EQ(h->parts, (std::vector<Ref<GameObject>>{a, b, elsewhere})) << "original untouched";
    EXPECT_EQ(h->firstPart(), a);
    EXPECT_EQ(h->opened->get(), a);
}

}  // namespace

namespace {

using platform::GameObject;

struct WalkCase {
    const char* at;       // the object being visited when the walk changes the tree
    const char* destroy;  // what it destroys at once (nullptr: nothing)
    const char* add;      // a new child of the root it makes (nullptr: none)
    const char* visited;  // the walk, in order
};

class HierarchyWalk : public testing::TestWithParam<WalkCase> {};

// root { a { a1 }, b, c }
TEST_P(HierarchyWalk, SkipsWhatIsDestroyedDuringTheWalkAndNeverTouchesItAgain) {
    const WalkCase& w = GetParam();
    // Lets a table row name its target. A pointer here is stale once its object is destroyed,
    // which is harmless because names are unique and a row makes its change on a single visit.
    std::map<std::string, GameObject*> named;
    GameObject* root = named["root"] = GameObject::Create("root");
    GameObject* a = named["a"] = GameObject::Create("a", &root->transform());
    named["a1"] = GameObject::Create("a1", &a->transform());
    named["b"] = GameObject::Create("b", &root->transform());
    named["c"] = GameObject::Create("c", &root->transform());
    std::string visited;
    root->ForEachInHierarchy([&](GameObject* g) {
        // The name is noted before the change, so an object that destroys itself still appears in
        // the walk.
        visited += (visited.empty() ? "" : " ") + g->name;
        if (g->name != w.at) return;
        if (w.add) GameObject::Create(w.add, &root->transform());
        // Must stay the last step: where a destroys itself, or a1 destroys the root, g no longer
        // exists afterwards.
        if (w.destroy) platform::DestroyImmediate(named.at(w.destroy));
    });
    EXPECT_EQ(visited, w.visited);
}

// In the row where a destroys itself, a is already listed, its child a1 is never reached, and the
// walk goes on with b and c. When a1 destroys the root, nothing is left to visit and the walk ends
// there.
INSTANTIATE_TEST_SUITE_P(
    Changes, HierarchyWalk,
    testing::Values(
        // at      destroy  add      visited
        WalkCase{"a", "b", nullptr, "root a a1 c"},      // a later sibling
        WalkCase{"b", "a", nullptr, "root a a1 b c"},    // an earlier one
        WalkCase{"a", "a", nullptr, "root a b c"},       // itself, with its children
        WalkCase{"a1", "c", nullptr, "root a a1 b"},     // a sibling of its parent
        WalkCase{"a1", "root", nullptr, "root a a1"},    // the whole tree
        WalkCase{"root", "a", nullptr, "root b c"},      // before its children are walked
        WalkCase{"a", nullptr, "d", "root a a1 b c"}));  // new objects wait for the next walk

}  // namespace

namespace {

using platform::GameObject;

// One change of a parent's children: destroy at once ('d'), destroy at the end of
// the frame and run it ('q'), add at the end ('a'), move to a sibling index ('m'),
// move to another parent and back ('r').
struct ChildOp {
    char kind;
    const char* name;
    // Read for moves only; the other kinds leave it at 0.
    int index = 0;
};

struct ChildOrderCase {
    std::vector<ChildOp> ops;
    const char* order;  // the children afterwards
};

class ChildOrder : public testing::TestWithParam<ChildOrderCase> {};

std::string Names(const platform::Transform& t) {
    std::string s;
    for (const platform::Transform* c : t.children())
        s += (s.empty() ? "" : " ") + c->gameObject()->name;
    return s;
}

TEST_P(ChildOrder, RemovalsKeepTheOrderOfTheRestAndEveryIndexAgrees) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* elsewhere = GameObject::Create("elsewhere");
    for (const char* n : {"c0", "c1", "c2", "c3", "c4", "c5"})
        GameObject::Create(n, &parent->transform());
    platform::Transform& t = parent->transform();
    for (const ChildOp& op : GetParam().ops) {
        // An added child does not exist yet, so there is nothing to look up for it.
        platform::Transform* child = op.kind == 'a' ? nullptr : t.Find(op.name);
        if (op.kind != 'a') {
            ASSERT_NE(child, nullptr) << op.name;
        }
        switch (op.kind) {
            case 'd':
                platform::DestroyImmediate(child->gameObject());
                break;
            case 'q':
                platform::Destroy(child->gameObject());
                platform::Engine::Step(0.01f);
                break;
            case 'a':
                GameObject::Create(op.name, &t);
                break;
            case 'm':
                child->SetSiblingIndex(op.index);
                break;
            case 'r':
                // Leaving and returning loses the old place: c2 comes back as the last child,
                // giving c0 c1 c3 c4 c5 c2.
                child->SetParent(&elsewhere->transform());
                child->SetParent(&t);
                break;
        }
        // Every read agrees with the order after each change.
        ASSERT_EQ(t.childCount(), static_cast<int>(t.children().size()));
        // Checked after each change rather than once at the end, so a sibling index left stale by
        // a removal or move shows up at the step that caused it.
        for (int i = 0; i < t.childCount(); ++i) {
            EXPECT_EQ(t.GetChild(i), t.children()[i]);
            EXPECT_EQ(t.GetChild(i)->GetSiblingIndex(), i);
        }
    }
    EXPECT_EQ(Names(t), GetParam().order);
}

// Indexes out of range are clamped: moving c0 to 99 puts it last, then moving c4 to -3 puts it
// first, giving c4 c1 c2 c3 c5 c0. An index counts the children present at that moment: with c4
// gone, c5 moves to 2, and removing c1 then leaves c0 c5 c2 c3.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChildOrder,
    testing::Values(
        // changes, in turn                                  the children afterwards
        ChildOrderCase{{{'d', "c2"}, {'d', "c3"}}, "c0 c1 c4 c5"},
        ChildOrderCase{{{'d', "c0"}, {'d', "c5"}, {'m', "c3", 0}}, "c3 c1 c2 c4"},
        ChildOrderCase{{{'d', "c1"}, {'a', "x"}, {'m', "x", 1}}, "c0 x c2 c3 c4 c5"},
        ChildOrderCase{{{'r', "c2"}}, "c0 c1 c3 c4 c5 c2"},
        ChildOrderCase{
            {{'q', "c0"}, {'q', "c1"}, {'q', "c2"}, {'q', "c3"}, {'q', "c5"}, {'a', "y"}}, "c4 y"},
        ChildOrderCase{{{'m', "c5", 0}, {'d', "c0"}}, "c5 c1 c2 c3 c4"},
        ChildOrderCase{{{'m', "c0", 99}, {'m', "c4", -3}}, "c4 c1 c2 c3 c5 c0"},
        ChildOrderCase{{{'d', "c4"}, {'m', "c5", 2}, {'d', "c1"}}, "c0 c5 c2 c3"}));

}  // namespace

namespace {

using platform::GameObject;

struct Order : platform::Component {
    std::string id;
    std::vector<std::string>* out;
    Order(std::string i, std::vector<std::string>* o) : id(std::move(i)), out(o) {}
    void Update() override { out->push_back(id + ".U"); }
    void LateUpdate() override { out->push_back(id + ".L"); }
};

// Components update in creation order, not in hierarchy order, even after objects
// are moved and many others are destroyed around them.
TEST(FrameOrder, ComponentsAreCalledInCreationOrder) {
    std::vector<std::string> calls;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    // The child gets its component before the parent does, so creation order and hierarchy order
    // disagree from the start.
    child->AddComponent<Order>("first", &calls);
    std::vector<GameObject*> filler;
    for (int i = 0; i < 200; ++i) filler.push_back(GameObject::Create("filler"));
    // These components stand between first and second in creation order; destroying them later
    // leaves a long gap that must not disturb the rest.
    for (GameObject* f : filler) f->AddComponent<Order>("f", &calls);
    parent->AddComponent<Order>("second", &calls);
    GameObject::Create("late")->AddComponent<Order>("third", &calls);
    child->transform().SetParent(nullptr);
    parent->transform().SetAsFirstSibling();
    for (GameObject* f : filler) platform::DestroyImmediate(f);
    platform::Engine::Step(0.01f);  // compacts the call list
    // The first step's calls are dropped, so the comparison sees a full frame that starts after
    // the compaction.
    calls.clear();
    platform::Engine::Step(0.01f);
    // The phases are not interleaved per component: all three get Update before the first
    // LateUpdate.
    EXPECT_EQ(calls, (std::vector<std::string>{"first.U", "second.U", "third.U", "first.L",
                                               "second.L", "third.L"}));
}

}  // namespace

// The engine visits a component only for the per-frame calls its type overrides,
// wherever in its bases the override sits.
struct NoCalls : platform::Component {};
struct OwnUpdate : platform::Component {
    void Update() override { ++updates; }
    int updates = 0;
};
// Declares nothing itself, so a check that looked only at the class's own members would miss the
// inherited Update.
struct UpdateFromBase : OwnUpdate {};
struct HiddenLate : platform::Component {
    int lates = 0;

  private:
    // Private, so code outside the class cannot name it, yet a virtual call through the base still
    // reaches it. Detection must not depend on access.
    void LateUpdate() override { ++lates; }
};
// Overrides no per-frame call, so its delayed call and its routine have to be driven by other
// means.
struct TimedOnly : platform::Component {
    void Start() override {
        Invoke(
            "tick", [this] { ++ticks; }, 0);
        StartCoroutine(Count());
    }
    platform::Routine Count() {
        // The loop has no exit of its own; the routine lives until its owner or the engine drops
        // it.
        for (;;) {
            co_await platform::NextFrame();
            ++frames;
        }
    }
    int ticks = 0, frames = 0;
};

TEST(FrameCalls, AreTheOnesTheTypeOverrides) {
    using C = platform::Component;
    // The answer comes from the type alone, without an instance, and 0 means that no per-frame
    // call is overridden.
    EXPECT_EQ(C::FrameCallsOf<NoCalls>(), 0);
    EXPECT_EQ(C::FrameCallsOf<OwnUpdate>(), C::kUpdate);
    EXPECT_EQ(C::FrameCallsOf<UpdateFromBase>(), C::kUpdate);
    EXPECT_EQ(C::FrameCallsOf<HiddenLate>(), C::kLateUpdate);
}

TEST(FrameCalls, OverridesFromBasesCopiesAndTimedCallsAllRun) {
    GameObject* go = GameObject::Create("a");
    auto* inherited = go->AddComponent<UpdateFromBase>();
    auto* hidden = go->AddComponent<HiddenLate>();
    auto* timed = go->AddComponent<TimedOnly>();
    // Copied before any frame has run, so the clone's counters begin at 0 and its own Start sets
    // up its timed call and routine, bound to the clone.
    GameObject* copy = Instantiate(go);
    for (int i = 0; i < 3; ++i) platform::Engine::Step(0.01f);
    EXPECT_EQ(inherited->updates, 3);
    EXPECT_EQ(hidden->lates, 3);
    EXPECT_EQ(copy->GetComponent<UpdateFromBase>()->updates, 3);
    EXPECT_EQ(timed->ticks, 1) << "a component without frame calls still gets its timed calls";
    // The first step brings the routine to its first wait, so just the second and third steps
    // count: 2, not 3.
    EXPECT_EQ(timed->frames, 2) << "... and its routines";
    EXPECT_EQ(copy->GetComponent<TimedOnly>()->frames, 2);
}

// Hooks edited by a hook while their phase runs: an added one runs from the next
// phase on, a removed one (itself or another) no longer runs, nothing runs twice.
TEST(FrameHooks, EditsDuringAPhaseTakeEffectSafely) {
    using platform::Engine;
    using platform::FramePhase;
    std::vector<std::string> calls;
    // The ids are declared ahead of the hooks and captured by reference, because an id is known
    // only after AddFrameHook has returned.
    Engine::HookId second = 0, added = 0;
    Engine::HookId first = Engine::AddFrameHook(FramePhase::BeforeUpdate, [&] {
        calls.push_back("first");
        // Makes the edit happen once. It relies on AddFrameHook never handing out 0 as an id.
        if (!added) {
            // The order -5 places the new hook before the one now running. Inserting it shifts the
            // others, which must neither run first twice nor skip self.
            added = Engine::AddFrameHook(
                FramePhase::BeforeUpdate, [&] { calls.push_back("added"); }, -5);
            Engine::RemoveFrameHook(second);
        }
    });
    second = Engine::AddFrameHook(FramePhase::BeforeUpdate, [&] { calls.push_back("second"); });
    Engine::HookId selfRemoving = 0;
    selfRemoving = Engine::AddFrameHook(FramePhase::BeforeUpdate, [&] {
        calls.push_back("self");
        Engine::RemoveFrameHook(selfRemoving);
    });
    Engine::Step(0.01f);
    Engine::Step(0.01f);
    // The hooks refer to local variables of this test, so the remaining two must be removed before
    // it returns.
    Engine::RemoveFrameHook(first);
    Engine::RemoveFrameHook(added);
    // The first step gives first and self, since second is removed before its turn. The second
    // gives added, ahead because of its -5, and then first.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "added", "first"}));
}

namespace {

using namespace platform;
using enginetest::Calls;
using enginetest::Probe;

// Keeps what it is given, as a pool of spell objects does.
struct Keeper : ObjectRecycler {
    // Taking the pointer makes the keeper the owner, so the object's memory stays valid after its
    // destruction.
    void Keep(std::unique_ptr<GameObject> obj) override { kept.push_back(std::move(obj)); }
    std::vector<std::unique_ptr<GameObject>> kept;
};

class Recycled : public ::testing::Test {
  protected:
    void SetUp() override {
        Calls().clear();
        obj = GameObject::Create("shot");
        probe = obj->AddComponent<Probe>("s");
        // The engine gets a plain pointer to the keeper, so the keeper must outlive any object
        // that may still be handed to it.
        Engine::SetRecycler(obj, &keeper);
        // Gets Start out of the way, so that a later s.Start can only belong to a second life.
        Engine::Step(1 / 60.f);
        Calls().clear();
    }
    // The objects in the scene point at the keeper: they go first, without calls.
    void TearDown() override { Engine::Teardown(); }
    Keeper keeper;
    GameObject* obj = nullptr;
    Probe* probe = nullptr;
};

TEST_F(Recycled, ADestroyedObjectLooksGoneToEveryHolderButIsKept) {
    Ref<GameObject> heldObject(obj);
    Ref<Probe> heldProbe(probe);
    int invoked = 0;
    probe->Invoke(
        "later", [&invoked] { ++invoked; }, 0.5f);
    // Leaves a delayed destroy pending on purpose, next to the delayed call; the object is gone
    // before either falls due.
    Destroy(obj, 0.4f);
    DestroyImmediate(obj);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"s.OnDisable", "s.OnDestroy"}));
    EXPECT_FALSE(heldObject);
    EXPECT_FALSE(heldProbe);
    EXPECT_EQ(GameObject::Find("shot"), nullptr);
    ASSERT_EQ(keeper.kept.size(), 1u);
    EXPECT_EQ(keeper.kept[0].get(), obj) << "the same memory";
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_EQ(obj->scene(), nullptr);

    // Back as a new object: the whole life again, and nothing of the old one reaches it.
    Calls().clear();
    {
        Engine::ConstructionScope scope;
        // Ownership returns to the engine, and the plain pointer obj is valid again for the same
        // address.
        EXPECT_EQ(Engine::Revive(std::move(keeper.kept[0])), obj);
        // Moving out left an empty pointer in the list. It is removed so that the final check can
        // tell whether the object was handed back again.
        keeper.kept.clear();
        EXPECT_TRUE(Calls().empty()) << "set up before it wakes";
    }
    EXPECT_EQ(Calls(), (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    EXPECT_EQ(GameObject::Find("shot"), obj);
    EXPECT_FALSE(heldObject) << "an old Ref stays null";
    Calls().clear();
    // Sixty frames of 1/60 make about one second, well past the old call due at 0.5 and the old
    // destroy due at 0.4.
    for (int i = 0; i < 60; ++i) Engine::Step(1 / 60.f);
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls()[0], "s.Start");
    EXPECT_EQ(invoked, 0) << "timed calls of the old life are gone";
    EXPECT_TRUE(obj->activeSelf()) << "a destroy due from the old life does not reach it";
    EXPECT_TRUE(keeper.kept.empty());
}

TEST_F(Recycled, ASceneChangeRecyclesItToo) {
    SceneManager::RegisterScene("next", [] {});
    SceneManager::LoadScene("next");
    Engine::Step(1 / 60.f);
    // A scene unload has to go through the recycler just as an explicit destroy does, instead of
    // freeing the object.
    ASSERT_EQ(keeper.kept.size(), 1u);
    EXPECT_EQ(Calls().back(), "s.OnDestroy");
    Calls().clear();
    // With no construction scope open, Awake and OnEnable run before Revive returns.
    Engine::Revive(std::move(keeper.kept[0]));
    // The object joins the scene active now, not the one it was in when it was destroyed.
    EXPECT_EQ(obj->scene(), SceneManager::GetActiveScene());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
}

}  // namespace
