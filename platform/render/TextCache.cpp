/*
 * Finds a line by a key built in a reused buffer: a hit moves its node to the front of the list, a
 * miss rasterises the line, evicts from the back and inserts at the front. The map's keys are
 * views into strings held by the list nodes, so a node's map entry must go before the node does.
 */
#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/render/Font.h"

namespace platform {

TextCache::TextCache(size_t capacity, Release release)
    : capacity_(capacity), release_(std::move(release)) {
    if (!release_) release_ = SDL_DestroyTexture;
}

const TextCache::Entry& TextCache::Get(SDL_Renderer* renderer, std::string_view line, int size,
                                       bool bold, bool italic, bool* rasterised) {
    // Key: size, style, then the text itself.
    scratch_.clear();
    scratch_.append(std::to_string(size));
    // The style is one digit from 0 to 3, so size 16, bold and italic, with the text Hi gives the
    // key 163|Hi.
    scratch_.push_back(static_cast<char>('0' + (bold ? 1 : 0) + (italic ? 2 : 0)));
    scratch_.push_back('|');
    scratch_.append(line);
    if (rasterised) *rasterised = false;
    if (auto it = map_.find(scratch_); it != map_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->entry;
    }
    if (rasterised) *rasterised = true;

    // A line that yields no texture is stored as well, so asking again is a hit rather than
    // another attempt.
    Entry e;
    if (TTF_Font* font = Font::Get(size, bold, italic); font && !line.empty()) {
        std::string text(line);
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255})) {
            e.texture = SDL_CreateTextureFromSurface(renderer, s);
            e.width = s->w;
            e.height = s->h;
            SDL_FreeSurface(s);
            if (e.texture) {
                SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeNearest);
            }
        }
    }
    // With capacity 0 the loop ends on the empty list and the new line is still stored, which
    // gives the returned reference something to refer to.
    while (lru_.size() >= capacity_ && !lru_.empty()) {
        Node& last = lru_.back();
        if (last.entry.texture) release_(last.entry.texture);
        map_.erase(last.key);
        lru_.pop_back();
    }
    lru_.push_front(Node{scratch_, e});
    map_.emplace(lru_.front().key, lru_.begin());
    return lru_.front().entry;
}

void TextCache::Clear() {
    for (Node& n : lru_)
        if (n.entry.texture) release_(n.entry.texture);
    map_.clear();
    lru_.clear();
}

}  // namespace platform
