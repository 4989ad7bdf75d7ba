#pragma once
// A loaded scene: the root objects it owns, in order.

#include <string>
#include <vector>

#include "platform/engine/SiblingList.h"

namespace platform {

class GameObject;
class Transform;

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return roots_.size(); }

  private:
    friend class GameObject;
    friend class Engine;
    std::string name_;
    SiblingList roots_;  // owns the root objects, in order
};

}  // namespace platform
