/*
 * Sets up small scenes for the physics tests and turns trigger calls into strings that can be
 * compared. A test makes objects with Box and Body, adds a Recorder where it wants to listen, runs
 * Step, then reads the log with TakeCalls. The recorders write to one shared list, so its order is
 * the order of calls across objects. SetUp empties it before each test.
 */
#pragma once
// Objects with bodies and colliders, and a component that records its trigger calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace physicstest {

using namespace platform;

// One list for the whole test program, since a static inside an inline function is shared by the
// files that include it.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records "<object>.Enter(<other object>)" and reads the other side's tag on every call,
// so a dangling `other` shows up under the sanitizer.
class Recorder : public Component {
  public:
    void OnTriggerEnter2D(Collider2D* other) override { Record("Enter", other); }
    void OnTriggerStay2D(Collider2D* other) override { Record("Stay", other); }
    void OnTriggerExit2D(Collider2D* other) override { Record("Exit", other); }
    // One tag per call, oldest first. TakeCalls does not empty it.
    std::vector<std::string> lastTags;

  private:
    void Record(const char* what, Collider2D* other) {
        lastTags.push_back(other->gameObject()->tag);
        Calls().push_back(name() + "." + what + "(" + other->name() + ")");
    }
};

class PhysicsTest : public testing::Test {
  protected:
    void SetUp() override { Calls().clear(); }

    // One engine frame of exactly one physics step.
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Step(0.02f);
    }
    static std::vector<std::string> TakeCalls() {
        // A moved-from vector has no promised content, so the clear below is what guarantees an
        // empty log.
        auto c = std::move(Calls());
        Calls().clear();
        return c;
    }

    static GameObject* Box(const std::string& name, Vec2 pos, Vec2 size, bool trigger = false,
                           std::string tag = "Untagged") {
        GameObject* g = GameObject::Create(name);
        g->tag = std::move(tag);
        g->transform().localPosition = Vec3(pos);
        g->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = size, .isTrigger = trigger});
        return g;
    }
    static GameObject* Body(const std::string& name, Vec2 pos, RigidbodyType2D type,
                            float radius = 0.4f, bool trigger = false,
                            std::string tag = "Untagged") {
        GameObject* g = GameObject::Create(name);
        g->tag = std::move(tag);
        g->transform().localPosition = Vec3(pos);
        // The body is added before its collider.
        g->AddComponent<Rigidbody2D>(Rigidbody2DDef{.bodyType = type});
        g->AddComponent<CircleCollider2D>(
            CircleCollider2DDef{.radius = radius, .isTrigger = trigger});
        return g;
    }
};

}  // namespace physicstest
