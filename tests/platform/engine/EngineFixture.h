/*
 * Probe components append their id and the callback's name to one list shared by the whole
 * process, so a test can compare the exact order of engine calls across objects; entries stay
 * until someone clears the list.
 */
#pragma once
// Records lifecycle calls of probe components, in order, across objects.

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace enginetest {

inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Probe : public platform::Component {
  public:
    explicit Probe(std::string id = "p") : id(std::move(id)) {}
    // A copy keeps the id, so calls on a clone are logged under the original's name.
    Probe(const Probe&) = default;
    std::string id;
    void Awake() override { Calls().push_back(id + ".Awake"); }
    void OnEnable() override { Calls().push_back(id + ".OnEnable"); }
    void Start() override { Calls().push_back(id + ".Start"); }
    void Update() override { Calls().push_back(id + ".Update"); }
    void LateUpdate() override { Calls().push_back(id + ".LateUpdate"); }
    void OnDisable() override { Calls().push_back(id + ".OnDisable"); }
    void OnDestroy() override { Calls().push_back(id + ".OnDestroy"); }
};

}  // namespace enginetest
