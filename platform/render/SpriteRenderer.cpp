#include "platform/render/SpriteRenderer.h"

#include "platform/render/Sprite.h"

namespace platform {
namespace {

std::vector<SpriteRenderer*>& Registry() {
    // Never destroyed: objects still alive at exit unlist themselves in their destructors.
    static auto* list = new std::vector<SpriteRenderer*>();
    return *list;
}

// Only orders ties; it never needs to restart.
long NextSerial() {
    static long next = 0;
    return next++;
}

}  // namespace

SpriteRenderer::SpriteRenderer() : serial_(NextSerial()) {}

long SpriteRenderer::NewCreationSerial() {
    return NextSerial();
}

SpriteRenderer::SpriteRenderer(const SpriteRenderer& o)
    : Component(o),
      sprite(o.sprite),
      color(o.color),
      flipX(o.flipX),
      flipY(o.flipY),
      sortingOrder(o.sortingOrder),
      serial_(NextSerial()) {}

SpriteRenderer::~SpriteRenderer() {
    // Teardown frees objects without OnDisable; never leave a dangling entry.
    Unlist();
}

void SpriteRenderer::Awake() {
    // A recycled object is a new object: it draws in ties as one made now.
    if (awoken_) serial_ = NextSerial();
    awoken_ = true;
}

void SpriteRenderer::OnEnable() {
    if (listed_) return;
    index_ = Registry().size();
    Registry().push_back(this);
    listed_ = true;
}

void SpriteRenderer::OnDisable() {
    Unlist();
    visible_ = false;
}

void SpriteRenderer::Unlist() {
    if (!listed_) return;
    auto& list = Registry();
    SpriteRenderer* last = list.back();
    list[index_] = last;
    last->index_ = index_;
    list.pop_back();
    listed_ = false;
}

const std::vector<SpriteRenderer*>& SpriteRenderer::Live() {
    return Registry();
}

}  // namespace platform
