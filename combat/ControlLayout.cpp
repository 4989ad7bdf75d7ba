/*
 * Keeps the arrangement of the on-screen controls, stores it as JSON in the preferences and moves
 * the live controls to match. Storing a layout raises a global revision number; a view compares it
 * with its own copy in each late update and loads the layout again when they differ. A view also
 * applies its layout again when the canvas changes size. Controls must be added before the layout
 * is applied, because their positions at that moment become the homes that offsets count from.
 */
#include "combat/ControlLayout.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/PlayerPrefsMgr.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace combat {

using platform::Rect;
using platform::Vec2;

namespace {

int g_revision = 0;
const platform::ClassState::Registrar kReset("combat::ControlLayout", [] { g_revision = 0; });

int IndexOf(std::string_view control) {
    for (size_t i = 0; i < ControlLayout::kControls.size(); ++i)
        if (ControlLayout::kControls[i] == control) return static_cast<int>(i);
    return -1;
}

// Centres a span inside another, or moves it in by its overflow.
float Inside(float lo, float size, float areaLo, float areaSize) {
    // The result is a distance to move, not a position. A span of 120 at 0 in an area of 100 at 0
    // gives -10, so it sticks out by 10 on both sides; a span starting at -10 that fits gives +10.
    if (size >= areaSize) return areaLo + (areaSize - size) / 2 - lo;
    if (lo < areaLo) return areaLo - lo;
    if (lo + size > areaLo + areaSize) return areaLo + areaSize - (lo + size);
    return 0;
}

}  // namespace

ControlPlace ControlLayout::Get(std::string_view control) const {
    const int i = IndexOf(control);
    return i < 0 ? ControlPlace{} : places_[static_cast<size_t>(i)];
}

void ControlLayout::Set(std::string_view control, ControlPlace place) {
    const int i = IndexOf(control);
    if (i < 0) return;
    // Filtered first because std::clamp lets NaN through; an infinity also becomes 0, not the
    // nearest limit.
    auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    place.offset = {std::clamp(finite(place.offset.x), -kMaxOffset, kMaxOffset),
                    std::clamp(finite(place.offset.y), -kMaxOffset, kMaxOffset)};
    place.scale = std::clamp(std::isfinite(place.scale) ? place.scale : 1.0f, kMinScale, kMaxScale);
    places_[static_cast<size_t>(i)] = place;
}

std::string ControlLayout::ToJson() const {
    nlohmann::json controls = nlohmann::json::object();
    for (size_t i = 0; i < kControls.size(); ++i) {
        const ControlPlace& p = places_[i];
        // Controls at home are left out; reading starts from a default layout, so they come back
        // as home.
        if (p == ControlPlace{}) continue;
        controls[std::string(kControls[i])] = {p.offset.x, p.offset.y, p.scale};
    }
    return nlohmann::json{{"floating", floatingJoystick}, {"controls", controls}}.dump();
}

// All or nothing: the text is read into a separate layout that replaces this one only at the end,
// so a false return leaves this one untouched. Absent keys are accepted and keep their defaults.
bool ControlLayout::FromJson(std::string_view text) {
    if (text.size() > kMaxStoredBytes) return false;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    ControlLayout read;
    if (auto f = j.find("floating"); f != j.end()) {
        if (!f->is_boolean()) return false;
        read.floatingJoystick = f->get<bool>();
    }
    if (auto c = j.find("controls"); c != j.end()) {
        if (!c->is_object()) return false;
        for (auto& [name, v] : c->items()) {
            if (!v.is_array() || v.size() != 3) return false;
            for (const auto& n : v)
                if (!n.is_number()) return false;
            // A control of another build is left out; the rest still counts.
            read.Set(name, {{v[0].get<float>(), v[1].get<float>()}, v[2].get<float>()});
        }
    }
    *this = read;
    return true;
}

ControlLayout ControlLayout::Load() {
    ControlLayout layout;
    if (!core::PlayerPrefsMgr::HasKey(kKey)) return layout;
    const std::string text = core::PlayerPrefsMgr::GetString(kKey);
    if (!layout.FromJson(text))
        platform::log::Warn(
            "ControlLayout: the stored layout cannot be read; the controls stay "
            "at home until a new one is saved: " +
            platform::log::Escaped(text, 200));
    return layout;
}

void ControlLayout::Store() const {
    core::PlayerPrefsMgr::SetString(kKey, ToJson());
    core::PlayerPrefsMgr::Save();
    // Raised after the save, so a view that sees the new number reads the new text.
    ++g_revision;
}

int ControlLayout::revision() {
    return g_revision;
}

void ControlLayoutView::Add(std::string_view control, platform::RectTransform* rt) {
    if (!rt) return;
    targets_.push_back(
        {std::string(control), platform::Ref<platform::RectTransform>(rt), rt->anchoredPosition});
}

Vec2 ControlLayoutView::KeepInside(const Rect& c, const Rect& area) {
    return {Inside(c.x, c.width, area.x, area.width), Inside(c.y, c.height, area.y, area.height)};
}

void ControlLayoutView::Apply(const ControlLayout& layout) {
    // `layout_` keeps what was asked for and `placed_` takes the corrections made below, so a
    // shift needed in a small window is not carried over into the next shape.
    layout_ = placed_ = layout;
    if (platform::GameObject* area = floatingArea.get()) area->SetActive(layout.floatingJoystick);
    platform::Canvas* canvas = nullptr;
    for (Target& t : targets_) {
        platform::RectTransform* rt = t.rt.get();
        if (!rt) continue;
        const ControlPlace p = layout.Get(t.name);
        // Scaled about the pivot; the centre is what the offset moves.
        const Vec2 size = rt->sizeDelta;
        // Scaling about the pivot shifts the centre, and the last term takes that back: with pivot
        // x 0, width 100 and scale 1.5 the centre moves from 50 to 75, and (1 - 1.5) * 0.5 * 100 =
        // -25 undoes it.
        rt->anchoredPosition = {
            t.home.x + p.offset.x + (1 - p.scale) * (0.5f - rt->pivot.x) * size.x,
            t.home.y + p.offset.y + (1 - p.scale) * (0.5f - rt->pivot.y) * size.y};
        rt->transform().localScale = {p.scale, p.scale};
        if (!canvas) canvas = rt->canvas();
        // The controls' parents lie over the whole canvas, in its units.
        if (!canvas) continue;
        // Measured after the new position and scale are set, as the correction depends on both.
        const Vec2 in = KeepInside(rt->canvasRect(), canvas->safeRect());
        rt->anchoredPosition += in;
        placed_.Set(t.name, {p.offset + in, p.scale});
    }
    if (canvas) canvasSize_ = canvas->size();
}

void ControlLayoutView::Start() {
    revision_ = ControlLayout::revision();
    Apply(ControlLayout::Load());
}

void ControlLayoutView::LateUpdate() {
    if (revision_ != ControlLayout::revision()) {
        revision_ = ControlLayout::revision();
        Apply(ControlLayout::Load());
        return;
    }
    // A resized window or a turned phone: the same layout, kept inside the new shape.
    platform::Canvas* canvas = nullptr;
    // The first live target with a canvas is enough, as Apply also uses one canvas for all of
    // them.
    for (Target& t : targets_)
        if (t.rt && (canvas = t.rt->canvas())) break;
    if (canvas && canvas->size() != canvasSize_) Apply(layout_);
}

}  // namespace combat
