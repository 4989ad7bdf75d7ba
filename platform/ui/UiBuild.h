#pragma once
// Short builders for UI made in code: a child node with a RectTransform, a
// picture, a text label, a button on a picture, a captioned button and a root
// canvas. Each returns what it made; a node starts with the RectTransform's
// defaults, and the caller places it (RT(g)->Place(...), Stretch()) unless the
// builder takes a place.
//
//   GameObject* root = ui::OverlayCanvas("Shop", 20);
//   UIImage* frame = ui::Picture(root, "frame", "UI/Frame");
//   ui::RT(frame)->Place({0.5f, 0.5f}, {0, 0}, {600, 400});
//   ui::Label(frame, "title", "Shop", 40, Color::White());

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/ui/Text.h"

namespace platform {
class Button;
class Component;
class GameObject;
class RectTransform;
class Slider;
class Transform;
class UIImage;
}  // namespace platform

namespace platform::ui {

// Where a new node goes: under an object or a transform, or at the top of the
// scene (nullptr).
class Parent {
  public:
    Parent(std::nullptr_t) {}
    Parent(Transform* t) : transform_(t) {}
    Parent(GameObject* g);
    // Under the object a component sits on (a picture, a label, a button).
    Parent(Component* c);

    Transform* transform() const { return transform_; }

  private:
    Transform* transform_ = nullptr;
};

// A child object with a RectTransform.
GameObject* Node(Parent parent, std::string name);
RectTransform* RT(GameObject* g);
RectTransform* RT(Component* c);  // of the object c sits on

// A node with a UIImage showing sprite (a Resources path; empty for a plain
// rectangle of color).
UIImage* Picture(Parent parent, std::string name, std::string_view sprite,
                 Color color = Color::White());
// A node with a Text that lets presses through to what is under it.
Text* Label(Parent parent, std::string name, std::string text, int size, Color color,
            TextAnchor align = TextAnchor::MiddleCenter);
// A Button on face's object, with face as its graphic; onClick may be empty.
Button* MakeButton(UIImage* face, std::function<void()> onClick);

// How a captioned button looks.
struct ButtonStyle {
    std::string_view face;  // the sprite of its picture
    int fontSize = 24;
    Color textColor = Color::White();
};
// A button on a picture of style.face placed at anchor/pos/size (as
// RectTransform::Place), with a bold caption over all of it (the child "label").
Button* TextButton(Parent parent, std::string name, std::string text, const ButtonStyle& style,
                   Vec2 anchor, Vec2 pos, Vec2 size, std::function<void()> onClick);

// How a slider looks: a track picture, the fill inside its rim and a handle that
// travels along it.
struct SliderStyle {
    std::string_view track, fill, handle;  // sprites
    float fillInset = 0;                   // the fill's margin inside the track, on every side
    float handleInset = 0;  // how far short of the track's ends the handle's centre stops
    Vec2 handleSize;        // the handle's width, and how much taller than the track it is
};
// A Slider on a picture of style.track placed at anchor/pos/size (as
// RectTransform::Place), with the children "Fill Area" (its "Fill") and
// "Handle Slide Area" (its "Handle"). The fill lets presses through; a press on
// the handle, where it stands out of the track too, is the slider's.
Slider* MakeSlider(Parent parent, std::string name, const SliderStyle& style, Vec2 anchor, Vec2 pos,
                   Vec2 size);

// A root canvas drawn in sortingOrder order, covering the screen.
GameObject* OverlayCanvas(std::string name, int order);

}  // namespace platform::ui
