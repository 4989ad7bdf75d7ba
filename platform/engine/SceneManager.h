#pragma once
// Scenes by name. A scene is a builder function that creates its objects; the
// engine runs it inside a construction scope, so Awake and OnEnable come after
// the whole scene exists.
//
// Loading takes effect at the end of the current frame (after LateUpdate): the
// active scene's objects are destroyed, except those kept with DontDestroyOnLoad.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Scene;

// Progress of a background load. The scene is "loaded" (progress 0.9) one frame
// after the request and activates at the end of the first frame in which
// allowSceneActivation is true; then isDone and progress 1.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    std::function<void()> completed;
};

class SceneManager {
  public:
    using Builder = std::function<void()>;
    static void RegisterScene(std::string name, Builder builder);
    static bool HasScene(std::string_view name);
    // Logs an error and does nothing for an unknown scene.
    static void LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::string GetActiveSceneName();
    static Scene* GetActiveScene();
};

}  // namespace platform
