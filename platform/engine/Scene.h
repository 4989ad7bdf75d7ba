#pragma once
// A loaded scene: the root objects it owns, in order.

#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class Transform;

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(roots_.size()); }

  private:
    friend class GameObject;
    friend class Engine;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<Transform*> roots_;  // order of the roots
};

}  // namespace platform
