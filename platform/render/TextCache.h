#pragma once
// Rendered lines of text as SDL textures, least recently used dropped first.
// Lines are rasterised in white and tinted at draw time, so the colour is not
// part of the key. Owned by one SDL renderer; cleared before it goes. Textures
// it lets go of (dropped or cleared) go to `release`, SDL_DestroyTexture unless
// the owner needs them a little longer.

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class TextCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;  // nullptr: nothing to draw (blank line, no font)
        int width = 0, height = 0;
    };

    using Release = std::function<void(SDL_Texture*)>;
    explicit TextCache(size_t capacity = 512, Release release = {});
    ~TextCache() { Clear(); }
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of one line (no '\n'), rasterised on a miss. `rasterised` is
    // set when this call missed the cache.
    const Entry& Get(SDL_Renderer* renderer, std::string_view line, int size, bool bold,
                     bool italic, bool* rasterised = nullptr);
    void Clear();
    size_t size() const { return map_.size(); }

  private:
    struct Node {
        std::string key;
        Entry entry;
    };
    size_t capacity_;
    Release release_;
    std::list<Node> lru_;  // front: most recently used
    std::unordered_map<std::string_view, std::list<Node>::iterator> map_;  // keys live in lru_
    std::string scratch_;
};

}  // namespace platform
