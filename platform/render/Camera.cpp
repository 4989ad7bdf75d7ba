/*
 * Lists the enabled cameras, picks the main one, and converts between world units and pixels.
 * Cameras join the list in OnEnable and leave it in OnDisable or the destructor. The point
 * conversions and the view rectangle share the scale from pixelsPerUnit and put the camera's
 * position at the screen centre, with screen y growing downwards.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/Screen.h"

namespace platform {
namespace {

// Enabled cameras. Few exist, so a plain list is enough.
std::vector<Camera*>& Enabled() {
    // Never destroyed: objects still alive at exit unlist themselves in their destructors.
    static auto* list = new std::vector<Camera*>();
    return *list;
}

long NextSerial() {
    static long next = 0;
    return next++;
}

// Keeps the divisors in pixelsPerUnit above zero when the size is zero or negative.
float SafeSize(float size) {
    return std::max(size, 1e-4f);
}

}  // namespace

Camera::Camera() : serial_(NextSerial()) {}

// The copy takes a new serial and leaves out listed_, so it joins the list through its own
// OnEnable.
Camera::Camera(const Camera& o)
    : Component(o),
      orthographicSize(o.orthographicSize),
      backgroundColor(o.backgroundColor),
      serial_(NextSerial()) {}

Camera::~Camera() {
    // Teardown frees objects without OnDisable; never leave a dangling entry.
    Unlist();
}

void Camera::OnEnable() {
    if (listed_) return;
    Enabled().push_back(this);
    listed_ = true;
}

void Camera::OnDisable() {
    Unlist();
}

void Camera::Unlist() {
    if (!listed_) return;
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    listed_ = false;
}

Camera* Camera::main() {
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    for (Camera* c : Enabled()) {
        // Compares serials, not list positions, because re-enabling a camera moves it to the end.
        if (!first || c->serial_ < first->serial_) first = c;
        if (c->gameObject()->CompareTag("MainCamera") && (!tagged || c->serial_ < tagged->serial_))
            tagged = c;
    }
    return tagged ? tagged : first;
}

float Camera::pixelsPerUnit() const {
    const float h = 2 * SafeSize(orthographicSize);
    // The smaller scale wins, so at least h units fit vertically and h * kMinAspect horizontally.
    // Size 5 on 1000 pixels of height gives 100 pixels per unit; a narrow screen lowers that and
    // shows more height.
    return std::min(Screen::height() / h, Screen::width() / (h * kMinAspect));
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 c = transform().position();
    const float s = pixelsPerUnit();
    return {(world.x - c.x) * s + Screen::width() / 2.0f,
            Screen::height() / 2.0f - (world.y - c.y) * s, world.z - c.z};
}

// Inverse of WorldToScreenPoint; screen.z is an offset from the camera's own z, not a world depth.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec3 c = transform().position();
    const float s = pixelsPerUnit();
    return {(screen.x - Screen::width() / 2.0f) / s + c.x,
            (Screen::height() / 2.0f - screen.y) / s + c.y, c.z + screen.z};
}

Rect Camera::viewRect() const {
    const Vec3 c = transform().position();
    const float s = pixelsPerUnit();
    const float w = Screen::width() / s, h = Screen::height() / s;
    return {c.x - w / 2, c.y - h / 2, w, h};
}

bool Camera::IsBehind(Vec3 world) const {
    const Vec3 d = world - transform().position();
    const Vec3 f = forward();
    // A point level with the camera gives 0 and counts as not behind.
    return d.x * f.x + d.y * f.y + d.z * f.z < 0;
}

}  // namespace platform
