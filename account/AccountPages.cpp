/*
 * Builds the account pages in code as object trees and registers each builder under "Prefab/" plus
 * the page's name. A builder starts with MakePage, which makes the root, the frame and the title,
 * then creates widgets and adds them as rows, top to bottom in the order of the calls. PageStack
 * reads that list at run time and sets the vertical positions, so the y values given for row nodes
 * are only placeholders. Node names are a contract: dialogs bind buttons and fields by these
 * paths, so renaming a node here breaks its binding there.
 */
#include "account/AccountPages.h"

#include <algorithm>
#include <tuple>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/AnimatorCanvasGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIImage.h"

namespace account {
namespace {

using namespace platform;

// The game's palette (the tip and the loading page use the same).
const Color kParchment = Color::Rgb(244, 232, 206);
const Color kGold = Color::Rgb(226, 189, 98);
const Color kMuted = Color::Rgb(176, 164, 142);
const Color kHint = Color::Rgb(132, 122, 108);
const Color kError = Color::Rgb(255, 112, 92);
const Color kLink = Color::Rgb(240, 200, 110);
const Color kFieldWrong = Color::Rgb(255, 168, 156);

constexpr float kFieldHeight = 50;
constexpr float kMarkSpace = 24;  // room under a field for its error line
constexpr float kRowGap = 10;

// --- layout components of the pages

// Stacks the page's rows from the top, skipping hidden ones, sizes the frame to
// them and pins the close button to its corner; a field whose error mark shows is
// tinted. Runs before drawing, so switching a mode never shows a gap.
class PageStack : public Component {
  public:
    // A row takes up its height, then markSpace, then gap, going down. While its rect is unset or
    // switched off it takes no room at all, and its mark and the nodes in "also" are not moved.
    struct Row {
        Ref<RectTransform> rect;
        Ref<GameObject> mark;  // an error mark kept under the row (may be none)
        Ref<UIImage> field;    // tinted while the mark shows
        float height = kFieldHeight;
        float markSpace = 0;
        float gap = kRowGap;
        std::vector<Ref<RectTransform>> also;  // more nodes on the row's line (own x)
    };

    PageStack() = default;
    PageStack(const PageStack&) = default;
    // The rows point at nodes of the tree they were built in. In a copy each reference has to be
    // moved to the copy's own node, or the copy would lay out the original page; a reference added
    // to Row or to this class needs a line here too.
    void OnCloned(const CloneMap& map) override {
        for (Row& r : rows) {
            map.Remap(r.rect);
            map.Remap(r.mark);
            map.Remap(r.field);
            for (auto& a : r.also) map.Remap(a);
        }
        map.Remap(frame);
        map.Remap(close);
    }

    std::vector<Row> rows;
    Ref<RectTransform> frame;
    Ref<RectTransform> close;
    float padTop = 44;
    float padBottom = 40;

    void Start() override { Layout(); }
    void LateUpdate() override { Layout(); }

    // Two passes: the first adds up the shown rows, the second places them downwards around the
    // page's centre. For NoNetPage the total is 84 of padding + (50 + 22) + (64 + 26) + 66 = 312,
    // so y starts at 156 - 44 = 112. The row centres come out at 87, 8 and -83, and the OK button
    // ends at -116, which is 40 above the frame's bottom edge.
    void Layout() {
        float total = padTop + padBottom;
        const Row* last = nullptr;
        for (const Row& r : rows)
            if (Shown(r)) {
                total += r.height + r.markSpace + r.gap;
                last = &r;
            }
        // The gap after the lowest shown row is taken back, so just padBottom remains under it.
        // Which row that is depends on what is hidden at the moment, not on the end of the list.
        if (last) total -= last->gap;
        float y = total / 2 - padTop;
        for (const Row& r : rows) {
            if (!Shown(r)) continue;
            r.rect->anchoredPosition.y = y - r.height / 2;
            for (const auto& a : r.also)
                if (a) a->anchoredPosition.y = y - r.height / 2;
            // Centred in the band under the row. That band is reserved whether or not the mark
            // shows, so an error appearing does not push the rows below it.
            if (RectTransform* m = MarkRect(r))
                m->anchoredPosition.y = y - r.height - r.markSpace / 2;
            // Set again on each layout, so a colour given to the field's image elsewhere does not
            // last. A row without a mark stays white.
            if (r.field)
                r.field->color = r.mark && r.mark->activeSelf() ? kFieldWrong : Color::White();
            y -= r.height + r.markSpace + r.gap;
        }
        if (frame) frame->sizeDelta.y = total;
        // The centre of the button sits 40 in from the right and top edges; a frame 600 wide puts
        // it at x = 260. Pages without a close button leave the reference unset.
        if (close && frame) close->anchoredPosition = {frame->sizeDelta.x / 2 - 40, total / 2 - 40};
    }

  private:
    // Looks at the node's own switch, not at its parents'.
    static bool Shown(const Row& r) { return r.rect && r.rect->gameObject()->activeSelf(); }
    static RectTransform* MarkRect(const Row& r) {
        if (!r.mark) return nullptr;
        // A mark inside the row (the e-mail's text) moves with it.
        if (r.mark->transform().parent() == &r.rect->transform()) return nullptr;
        return r.mark->GetComponent<RectTransform>();
    }
};

// Lights the tab of the mode in use: the phone tab while the phone row shows.
class ModeTabs : public Component {
  public:
    ModeTabs() = default;
    ModeTabs(const ModeTabs&) = default;
    void OnCloned(const CloneMap& map) override {
        map.Remap(emailTab);
        map.Remap(phoneTab);
        map.Remap(emailLabel);
        map.Remap(phoneLabel);
        map.Remap(phoneRoot);
    }

    Ref<UIImage> emailTab, phoneTab;
    Ref<Text> emailLabel, phoneLabel;
    Ref<GameObject> phoneRoot;

    // The mode is read from the phone row instead of being told, so code that switches the mode
    // only has to show or hide that row. With no phoneRoot linked, the e-mail tab is the one lit.
    void LateUpdate() override {
        const bool phone = phoneRoot && phoneRoot->activeSelf();
        Light(emailTab, emailLabel, !phone);
        Light(phoneTab, phoneLabel, phone);
    }

  private:
    static void Light(const Ref<UIImage>& tab, const Ref<Text>& label, bool on) {
        if (tab) tab->color = on ? Color::White() : Color::Rgb(120, 108, 100, 200);
        if (label) label->color = on ? kParchment : kMuted;
    }
};

// --- the kit

GameObject* Node(GameObject* parent, const char* name, Vec2 pos = {}, Vec2 size = {100, 40}) {
    // Anchored to the parent's centre, so pos is an offset from there. Callers that need an edge
    // or a stretched node change the RectTransform afterwards.
    auto* g = GameObject::Create(name, &parent->transform());
    g->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, pos, size);
    return g;
}

Text* AddText(GameObject* g, const std::string& text, int size, Color color,
              TextAnchor align = TextAnchor::MiddleCenter) {
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    // Text lies on top of the pictures that take the press, so it must not catch it itself;
    // MakeLink, which has no picture, turns this back on.
    t->raycastTarget = false;
    return t;
}

Text* Label(GameObject* parent, const char* name, const std::string& text, int size, Color color,
            Vec2 pos, Vec2 sz, TextAnchor align = TextAnchor::MiddleCenter) {
    return AddText(Node(parent, name, pos, sz), text, size, color, align);
}

UIImage* Picture(GameObject* g, const char* sprite, Color color = Color::White()) {
    auto* img = g->AddComponent<UIImage>();
    if (sprite) img->sprite = Resources::Load<Sprite>(sprite);
    img->color = color;
    return img;
}

Button* MakeButton(GameObject* parent, const char* name, const std::string& text, Vec2 pos,
                   Vec2 size, int fontSize = 26) {
    auto* g = Node(parent, name, pos, size);
    Picture(g, "UI/Button");
    auto* b = g->AddComponent<Button>();
    // AddModeTabs finds the caption by the name "label" and uses the result unchecked, so the name
    // has to stay.
    auto* label = Node(g, "label");
    label->GetComponent<RectTransform>()->Stretch();
    AddText(label, text, fontSize, kParchment)->bold = true;
    return b;
}

// A button drawn as underlined-looking gold text (secondary actions).
Button* MakeLink(GameObject* parent, const char* name, const std::string& text, Vec2 pos, Vec2 size,
                 int fontSize = 20) {
    auto* g = Node(parent, name, pos, size);
    auto* t = AddText(g, text, fontSize, kLink);
    t->raycastTarget = true;  // the text is what takes the press
    auto* b = g->AddComponent<Button>();
    b->colors.highlightedColor = Color::Rgb(255, 236, 190);
    b->colors.pressedColor = Color::Rgb(200, 160, 90);
    return b;
}

InputField* MakeInput(GameObject* parent, const char* name, const std::string& placeholder,
                      Vec2 pos, Vec2 size, ContentType type, int limit, float textLeft = 20,
                      float textRight = 20) {
    auto* g = Node(parent, name, pos, size);
    Picture(g, "UI/InputField");
    // The typed text and the hint get the same insets, so typing starts where the hint stood. The
    // insets also keep room for what lies inside the field: the dial code box ends at 7 + 128 =
    // 135 and the phone text starts at 150; the eye reaches 60 in from the right and the password
    // text stops at 70.
    auto* text = Node(g, "Text");
    auto* trt = text->GetComponent<RectTransform>();
    trt->Stretch();
    trt->SetOffsetMin({textLeft, 4});
    trt->SetOffsetMax({-textRight, -4});
    auto* shown = AddText(text, "", 24, kParchment, TextAnchor::MiddleLeft);
    shown->wrap = false;
    auto* hint = Node(g, "Placeholder");
    auto* hrt = hint->GetComponent<RectTransform>();
    hrt->Stretch();
    hrt->SetOffsetMin({textLeft, 4});
    hrt->SetOffsetMax({-textRight, -4});
    auto* ht = AddText(hint, placeholder, 22, kHint, TextAnchor::MiddleLeft);
    ht->italic = true;
    ht->wrap = false;
    auto* input = g->AddComponent<InputField>();
    input->textComponent = shown;
    input->placeholder = ht;
    input->contentType = type;
    input->characterLimit = limit;
    return input;
}

// The red cross in front of an error line; the line's own text stays what it says.
void MarkIcon(GameObject* mark) {
    // The cross hangs 24 to the left of the line it belongs to. With a field 500 wide, a mark
    // centred at x = 12 and 476 wide starts at -226, so the cross starts at -250, exactly at the
    // field's left edge, and the text follows 4 after it.
    auto* icon = Node(mark, "icon", {0, 0}, {20, kMarkSpace});
    auto* rt = icon->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0.5f};
    rt->pivot = {0, 0.5f};
    rt->anchoredPosition = {-24, 0};
    AddText(icon, "\u2716", 17, kError, TextAnchor::MiddleLeft);
}

// An error line under a field, hidden until the field is wrong.
GameObject* Mark(GameObject* parent, const char* name, const std::string& text, float width) {
    auto* g = Node(parent, name, {12, 0}, {width - 24, kMarkSpace});
    auto* t = AddText(g, text, 18, kError, TextAnchor::MiddleLeft);
    t->wrap = false;
    MarkIcon(g);
    g->SetActive(false);
    return g;
}

// Root of a page: stretched over the dialog layer, with the frame and the title.
struct Page {
    GameObject* root = nullptr;
    GameObject* frame = nullptr;
    PageStack* stack = nullptr;
    float width = 0;
};

AnimationCurve Curve(const char* property, std::vector<Keyframe> keys) {
    return {property, std::move(keys)};
}

Page MakePage(const char* name, float width, const std::string& title) {
    Page p;
    p.width = width;
    p.root = GameObject::Create(name);
    p.root->AddComponent<RectTransform>()->Stretch();
    // Pops in, fades out; the dialog waits for "PageClose" before the page goes.
    p.root->AddComponent<CanvasGroup>()->alpha = 0;
    // The scale passes 1 and reaches 1.02 at 0.12 s, the moment the page is fully opaque, then
    // settles by 0.18 s. The group's alpha of 0 above matches the first key, so the page is not
    // seen at full strength before the clip starts.
    AnimationClip open;
    open.name = "PageOpen";
    open.length = 0.18f;
    open.curves = {Curve("alpha", {{0, 0}, {0.12f, 1}}),
                   Curve("localScale", {{0, 0.92f}, {0.12f, 1.02f}, {0.18f, 1}})};
    AnimationClip close;
    close.name = "PageClose";
    close.length = 0.14f;
    close.curves = {Curve("alpha", {{0, 1}, {0.14f, 0}}),
                    Curve("localScale", {{0, 1}, {0.14f, 0.96f}})};
    auto* animator =
        p.root->AddComponent<Animator>(AnimatorController::FromClips({open, close}, "PageOpen"));
    // Keeps the page opening and closing while the game's time scale is zero.
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    p.root->AddComponent<AnimatorCanvasGroup>();

    // The height of 400 is only a start value, replaced by the first layout; the width stays as
    // given.
    p.frame = Node(p.root, "bg", {0, 0}, {width, 400});
    Picture(p.frame, "UI/DialogFrame");
    p.stack = p.root->AddComponent<PageStack>();
    p.stack->frame = p.frame->GetComponent<RectTransform>();
    auto* t = Label(p.root, "title", title, 34, kGold, {0, 0}, {width - 140, 50});
    t->bold = true;
    // The title is rows[0] on each page built here, which BuildRegisterPage relies on when it
    // tightens the gaps.
    p.stack->rows.push_back({t->GetComponent<RectTransform>(), nullptr, nullptr, 50, 0, 22, {}});
    return p;
}

void AddCloseButton(Page& p) {
    // Created at the centre and moved to the frame's corner by the layout, through the reference
    // set below.
    auto* g = Node(p.root, "closeBtn", {0, 0}, {56, 56});
    Picture(g, "UI/CloseButton");
    g->AddComponent<Button>();
    p.stack->close = g->GetComponent<RectTransform>();
}

void AddRow(Page& p, GameObject* row, float height, float gap = kRowGap, GameObject* mark = nullptr,
            UIImage* field = nullptr, float markSpace = 0) {
    // A mark brings kMarkSpace with it; the markSpace argument counts only for a row without one.
    // The height has to agree with the node's own, because the layout moves nodes but does not
    // resize them.
    p.stack->rows.push_back({row->GetComponent<RectTransform>(),
                             mark,
                             field,
                             height,
                             mark ? kMarkSpace : markSpace,
                             gap,
                             {}});
}

// A paragraph row of the page.
Text* AddParagraph(Page& p, const char* name, const std::string& text, float height, int size = 22,
                   Color color = kParchment, float gap = kRowGap) {
    auto* t = Label(p.root, name, text, size, color, {0, 0}, {p.width - 110, height});
    t->wrap = true;
    // The row keeps the given height whatever the text, so a longer text needs a larger height
    // from the caller.
    AddRow(p, t->gameObject(), height, gap);
    return t;
}

float FieldWidth(const Page& p) {
    // Leaves 60 on either side: a page 620 wide gets fields of 500.
    return p.width - 120;
}

// --- the form rows (names as LoginInputItem finds them)

void AddEmailRow(Page& p, GameObject* parent) {
    const float w = FieldWidth(p);
    auto* root = Node(parent, "email", {0, 0}, {w, kFieldHeight});
    auto* input = MakeInput(root, "inputEmail", "E-mail address", {0, 0}, {w, kFieldHeight},
                            ContentType::Standard, 254);
    input->GetComponent<RectTransform>()->Stretch();
    // Lined up with the other marks, cross included; its text changes with the fault.
    auto* error =
        Label(root, "errorEmail", "Invalid email address.", 18, kError,
              {12, -(kFieldHeight + kMarkSpace) / 2}, {w - 24, kMarkSpace}, TextAnchor::MiddleLeft);
    error->wrap = false;
    MarkIcon(error->gameObject());
    error->gameObject()->SetActive(false);
    // This mark is a child of its row, so the layout leaves it in place and it moves along with
    // the row. Its y of -(50 + 24) / 2 = -37 is half the field (25) plus half the band under it
    // (12), the spot where the layout puts the other marks.
    AddRow(p, root, kFieldHeight, kRowGap, error->gameObject(), input->GetComponent<UIImage>());
}

void AddPhoneRow(Page& p, GameObject* parent) {
    const float w = FieldWidth(p);
    auto* root = Node(parent, "phone", {0, 0}, {w, kFieldHeight});
    auto* input = MakeInput(root, "inputPhone", "Phone number", {0, 0}, {w, kFieldHeight},
                            ContentType::IntegerNumber, 15, 150);
    // The input fills its row node from here on, replacing the centred placement it was created
    // with.
    input->GetComponent<RectTransform>()->Stretch();
    // The dial code sits inside the field, at its left end.
    auto* dd = Node(input->gameObject(), "dropdown", {0, 0}, {128, kFieldHeight - 12});
    auto* drt = dd->GetComponent<RectTransform>();
    drt->anchorMin = drt->anchorMax = {0, 0.5f};
    drt->pivot = {0, 0.5f};
    drt->anchoredPosition = {7, 0};
    Picture(dd, "UI/Button");
    auto* caption = Node(dd, "label");
    auto* crt = caption->GetComponent<RectTransform>();
    crt->Stretch();
    crt->SetOffsetMin({14, 0});
    crt->SetOffsetMax({-34, 0});
    auto* ct = AddText(caption, "+1", 22, kParchment, TextAnchor::MiddleLeft);
    ct->bold = true;
    auto* arrow = Node(dd, "arrow", {0, 0}, {21, 14});
    auto* art = arrow->GetComponent<RectTransform>();
    art->anchorMin = art->anchorMax = {1, 0.5f};
    art->anchoredPosition = {-19, 0};
    // The arrow lies over the dropdown's box and must let the press through to it.
    Picture(arrow, "UI/DropdownArrow")->raycastTarget = false;
    auto* dropdown = dd->AddComponent<Dropdown>();
    dropdown->captionText = ct;
    dropdown->listSprite = Resources::Load<Sprite>("UI/PanelStone");
    dropdown->fontSize = 22;
    dropdown->maxListHeight = 300;
    // Attached to the parent, not to the phone node, so its place is worked out by the layout and
    // not inherited from the row.
    auto* mark = Mark(parent, "errorPhone", "Enter the phone number", w);
    AddRow(p, root, kFieldHeight, kRowGap, mark, input->GetComponent<UIImage>());
}

// A password row ("password" or "passwordConfirm") with its eye switch.
void AddPasswordRow(Page& p, GameObject* parent, const char* rootName, const char* inputName,
                    const char* markName, const std::string& placeholder,
                    const std::string& markText) {
    const float w = FieldWidth(p);
    auto* root = Node(parent, rootName, {0, 0}, {w, kFieldHeight});
    auto* input = MakeInput(root, inputName, placeholder, {0, 0}, {w, kFieldHeight},
                            ContentType::Password, 64, 20, 70);
    input->GetComponent<RectTransform>()->Stretch();
    auto* eye = Node(root, "eye", {0, 0}, {48, 36});
    auto* ert = eye->GetComponent<RectTransform>();
    ert->anchorMin = ert->anchorMax = {1, 0.5f};
    ert->anchoredPosition = {-36, 0};
    // The eye starts shut because the field starts as ContentType::Password; code that switches
    // one has to switch the other.
    auto* img = Picture(eye, "UI/EyeShut");
    img->preserveAspect = true;
    eye->AddComponent<Button>();
    auto* mark = Mark(parent, markName, markText, w);
    AddRow(p, root, kFieldHeight, kRowGap, mark, input->GetComponent<UIImage>());
}

void AddCodeRow(Page& p, GameObject* parent) {
    const float w = FieldWidth(p);
    auto* root = Node(parent, "code", {0, 0}, {w, kFieldHeight});
    auto* input = MakeInput(root, "inputCode", "Secure code from the e-mail", {0, 0},
                            {w, kFieldHeight}, ContentType::Standard, 16);
    input->GetComponent<RectTransform>()->Stretch();
    auto* mark = Mark(parent, "errorCode", "The code has at least 4 characters", w);
    AddRow(p, root, kFieldHeight, kRowGap, mark, input->GetComponent<UIImage>());
}

// "EmailBtn" and "PhoneBtn" side by side, lit by the mode in use.
void AddModeTabs(Page& p) {
    const float w = FieldWidth(p);
    // With w = 500 each tab is 242 wide and centred at -129 or 129. They span -250 to -8 and 8 to
    // 250, so their outer edges line up with the fields below and 16 stays free between them.
    auto* email = MakeButton(p.root, "EmailBtn", "E-mail", {-w / 4 - 4, 0}, {w / 2 - 8, 46}, 22);
    auto* phone = MakeButton(p.root, "PhoneBtn", "Phone", {w / 4 + 4, 0}, {w / 2 - 8, 46}, 22);
    auto* tabs = p.root->AddComponent<ModeTabs>();
    tabs->emailTab = email->GetComponent<UIImage>();
    tabs->phoneTab = phone->GetComponent<UIImage>();
    tabs->emailLabel = email->transform().Find("label")->gameObject()->GetComponent<Text>();
    tabs->phoneLabel = phone->transform().Find("label")->gameObject()->GetComponent<Text>();
    AddRow(p, email->gameObject(), 46, 20);
    // The phone tab shares the e-mail tab's row: it keeps its own x and takes its y from there. It
    // has to follow that AddRow directly, since rows.back() is whichever row came last.
    p.stack->rows.back().also.push_back(phone->GetComponent<RectTransform>());
}

// Buttons side by side on one row, each a direct child of the page.
void AddButtonPair(Page& p, Button* left, Button* right, float height, float gap = kRowGap) {
    // The left button stands for the row. Hiding it takes the whole line out of the layout, while
    // hiding only the right one leaves the line's room as it is.
    AddRow(p, left->gameObject(), height, gap);
    p.stack->rows.back().also.push_back(right->GetComponent<RectTransform>());
}

void LinkPhoneTabs(Page& p, GameObject* content) {
    // Runs after AddModeTabs and AddPhoneRow: without tabs it does nothing, and with them the
    // "phone" node must already be in the content.
    if (auto* tabs = p.root->GetComponent<ModeTabs>())
        tabs->phoneRoot = content->transform().Find("phone")->gameObject();
}

GameObject* Content(Page& p) {
    auto* content = GameObject::Create("content", &p.root->transform());
    // Stretched over the root, so both share one centre. That is why PageStack can give the same y
    // values to rows inside the content and to rows directly under the page.
    content->AddComponent<RectTransform>()->Stretch();
    return content;
}

// --- the pages

GameObject* BuildLoginPage() {
    Page p = MakePage("LoginPage", 620, "Log In");
    AddModeTabs(p);
    GameObject* content = Content(p);
    AddEmailRow(p, content);
    AddPhoneRow(p, content);
    AddPasswordRow(p, content, "password", "inputPassword", "errorPassword", "Password",
                   "The password has at least 6 characters");
    LinkPhoneTabs(p, content);
    // The page starts in e-mail mode; the hidden phone row takes no room, so the password field
    // moves up under the e-mail.
    content->transform().Find("phone")->gameObject()->SetActive(false);
    // Flush with the right end of the password field above it.
    auto* forget = MakeLink(p.root, "ForgetPassword", "Forgot the password?", {0, 0}, {240, 32});
    // 500 / 2 - 120 = 130 is the centre of a link 240 wide, whose right edge then lies at 250,
    // where the field ends. The layout changes only y, so this x stays.
    forget->GetComponent<RectTransform>()->anchoredPosition.x = FieldWidth(p) / 2 - 120;
    forget->GetComponent<Text>()->alignment = TextAnchor::MiddleRight;
    AddRow(p, forget->gameObject(), 32, 16);
    AddRow(p, MakeButton(p.root, "LoginBtn", "Log In", {0, 0}, {300, 66}, 28)->gameObject(), 66,
           16);
    AddRow(p,
           MakeLink(p.root, "CreateAccount", "No account yet? Create one", {0, 0}, {420, 32})
               ->gameObject(),
           32);
    AddCloseButton(p);
    return p.root;
}

GameObject* BuildRegisterPage() {
    Page p = MakePage("RegisterPage", 640, "Create Account");
    AddModeTabs(p);
    GameObject* content = Content(p);
    AddEmailRow(p, content);
    AddPhoneRow(p, content);
    AddPasswordRow(p, content, "password", "inputPassword", "errorPassword", "Password",
                   "The password has at least 6 characters");
    AddPasswordRow(p, content, "passwordConfirm", "inputPasswordConfirm", "errorPasswordConfirm",
                   "Password again", "The two passwords differ");
    LinkPhoneTabs(p, content);
    content->transform().Find("phone")->gameObject()->SetActive(false);
    // Four fields in phone mode: tighter rows keep the page inside a 720 high screen.
    p.stack->padTop = 36;
    p.stack->padBottom = 30;
    // At this point the list holds the title, the tabs and then the fields, so the indexes depend
    // on the order of the calls above. Rows added further down bring their own gaps and are not
    // touched by the loop. With all four fields showing, the page comes to a height of 678.
    p.stack->rows[0].gap = 12;
    p.stack->rows[1].gap = 12;
    for (size_t i = 2; i < p.stack->rows.size(); ++i) p.stack->rows[i].gap = 6;

    // "AgreeToggle": the box, the sentence and its two links.
    const float w = FieldWidth(p);
    auto* agree = Node(p.root, "AgreeToggle", {0, 0}, {w, 40});
    // The x values on this line are counted from the row's left edge, -w / 2 = -260 here. They are
    // fixed numbers fitted to these texts at size 19, so a longer sentence or link means moving
    // the nodes after it.
    auto* box = Node(agree, "box", {-w / 2 + 18, 0}, {36, 36});
    auto* boxImage = Picture(box, "UI/ToggleBox");
    auto* check = Node(box, "check", {0, 0}, {30, 30});
    auto* checkImage = Picture(check, "UI/ToggleCheck");
    checkImage->raycastTarget = false;
    auto* toggle = agree->AddComponent<Toggle>();
    toggle->targetGraphic = boxImage;
    toggle->graphic = checkImage;
    // Starts unticked, set without raising the toggle's change event.
    toggle->SetIsOnWithoutNotify(false);
    auto* sentence = Label(agree, "label", "I agree to the", 19, kParchment, {-w / 2 + 44, 0},
                           {150, 40}, TextAnchor::MiddleLeft);
    // With the pivot on the left, x is where the sentence starts and not its middle.
    sentence->GetComponent<RectTransform>()->pivot = {0, 0.5f};
    MakeLink(agree, "TOU", "Terms of Use", {-w / 2 + 250, 0}, {130, 40}, 19);
    Label(agree, "and", "and", 19, kParchment, {-w / 2 + 340, 0}, {40, 40});
    MakeLink(agree, "PP", "Privacy Policy", {-w / 2 + 432, 0}, {140, 40}, 19);
    auto* please = Mark(p.root, "PleaseAgreeTips", "Please agree to the terms first", w);
    // The mark is given without a field, so the reminder shows and nothing is tinted.
    AddRow(p, agree, 40, 8, please);

    AddRow(p, MakeButton(p.root, "SignBtn", "Sign Up", {0, 0}, {300, 60}, 28)->gameObject(), 60, 8);
    AddRow(p,
           MakeLink(p.root, "HaveAccount", "Already have an account? Log in", {0, 0}, {440, 32})
               ->gameObject(),
           32);
    AddCloseButton(p);
    return p.root;
}

GameObject* BuildConfirmPage() {
    // No close button is added to this page: it is left through "Modify" or "Confirm".
    Page p = MakePage("ConfirmPage", 600, "Check Your E-mail");
    AddParagraph(p, "hint", "The account will be registered to this address:", 34, 22, kMuted, 6);
    auto* email = AddParagraph(p, "email", "", 44, 28, kGold, 10);
    email->bold = true;
    AddParagraph(p, "hint2", "Your secure codes will be sent there.", 32, 20, kMuted, 24);
    AddButtonPair(p, MakeButton(p.root, "Modify", "Modify", {-120, 0}, {220, 64}),
                  MakeButton(p.root, "Confirm", "Confirm", {120, 0}, {220, 64}), 64);
    return p.root;
}

GameObject* BuildSignUpGuidePage() {
    Page p = MakePage("SignUpGuidePage", 600, "Join the Adventure");
    // The name starts empty, but its row is 44 high from the beginning, so filling it in does not
    // move the rest of the page.
    auto* name = AddParagraph(p, "gameName", "", 44, 32, kGold, 8);
    name->bold = true;
    AddParagraph(p, "text",
                 "Sign up to buy gems and keep your purchases safe on every device you play on.",
                 64, 22, kParchment, 26);
    AddRow(p, MakeButton(p.root, "signUpBtn", "Sign Up", {0, 0}, {300, 66}, 28)->gameObject(), 66);
    AddCloseButton(p);
    return p.root;
}

GameObject* BuildForgetPasswordPage() {
    Page p = MakePage("ForgetPasswordPage", 600, "Forgot the Password");
    AddParagraph(p, "hint", "We will send a secure code to the e-mail of your account.", 56, 21,
                 kMuted, 18);
    // There are no modes here, so the row sits directly under the page and its path is "email",
    // without the "content/" of the login and register pages.
    AddEmailRow(p, p.root);
    // The field helpers take no gap of their own, so the last row's gap is changed right after the
    // call; a row added in between would get it instead.
    p.stack->rows.back().gap = 24;
    AddRow(p, MakeButton(p.root, "ConfirmBtn", "Send Code", {0, 0}, {300, 66}, 28)->gameObject(),
           66);
    AddCloseButton(p);
    return p.root;
}

GameObject* BuildResetPage() {
    Page p = MakePage("ResetPage", 620, "New Password");
    AddParagraph(p, "hint", "Enter the code we sent to", 30, 21, kMuted, 2);
    AddParagraph(p, "emailText", "", 34, 24, kGold, 16)->bold = true;
    // The code and both passwords also hang directly on the page, and their marks with them.
    AddCodeRow(p, p.root);
    AddPasswordRow(p, p.root, "password", "inputPassword", "errorPassword", "New password",
                   "The password has at least 6 characters");
    AddPasswordRow(p, p.root, "passwordConfirm", "inputPasswordConfirm", "errorPasswordConfirm",
                   "New password again", "The two passwords differ");
    p.stack->rows.back().gap = 22;
    AddRow(p,
           MakeButton(p.root, "ConfirmBtn", "Change Password", {0, 0}, {340, 66}, 28)->gameObject(),
           66);
    AddCloseButton(p);
    return p.root;
}

GameObject* BuildNoNetPage() {
    Page p = MakePage("NoNetPage", 560, "No Connection");
    AddParagraph(p, "text",
                 "The server cannot be reached. Check the network connection and try again.", 64,
                 22, kParchment, 26);
    AddRow(p, MakeButton(p.root, "OK", "OK", {0, 0}, {240, 66}, 28)->gameObject(), 66);
    AddCloseButton(p);
    return p.root;
}

GameObject* BuildAccountPage() {
    Page p = MakePage("AccountPage", 600, "Account");
    AddParagraph(p, "signedIn", "Signed in as", 28, 20, kMuted, 2);
    auto* who = AddParagraph(p, "accountText", "No User", 44, 28, kGold, 22);
    who->bold = true;
    // A long address stays on one line; AccountDialog::Refresh makes the type smaller to fit it.
    who->wrap = false;
    const float w = FieldWidth(p);
    // "noUser" and "haveLogin" take the same place; one of them shows.
    for (const char* group : {"noUser", "haveLogin"}) {
        // Each group is a row of its own. As long as one of them is switched off the other gets
        // the room; with both on, the page would grow by a second line of buttons.
        auto* g = Node(p.root, group, {0, 0}, {w, 66});
        const bool none = std::string(group) == "noUser";
        MakeButton(g, none ? "login" : "Logout", none ? "Log In" : "Log Out", {-w / 4 - 6, 0},
                   {w / 2 - 12, 66}, 26);
        // The node called "Cancel" carries the text "Delete Account", and AccountDialog binds
        // "haveLogin/Cancel" to the deletion question.
        MakeButton(g, none ? "signUp" : "Cancel", none ? "Sign Up" : "Delete Account",
                   {w / 4 + 6, 0}, {w / 2 - 12, 66}, 24);
        AddRow(p, g, 66, 28);
        if (!none) g->SetActive(false);
    }
    // "TAC" is the row itself and the other two links only follow its height, so the line keeps
    // its room only while "TAC" is switched on.
    AddRow(p, MakeLink(p.root, "TAC", "Terms of Use", {-w / 3, 0}, {170, 32}, 19)->gameObject(),
           32);
    for (auto [name, text, x] :
         {std::tuple{"PP", "Privacy Policy", 0.0f}, std::tuple{"CU", "Contact Us", w / 3}})
        p.stack->rows.back().also.push_back(
            MakeLink(p.root, name, text, {x, 0}, {170, 32}, 19)->GetComponent<RectTransform>());
    AddCloseButton(p);
    return p.root;
}

GameObject* BuildDeleteConfirmPage() {
    Page p = MakePage("DeleteConfirmPage", 600, "Delete the Account?");
    AddParagraph(p, "text",
                 "The account and everything this game stored on this device will be deleted. "
                 "This cannot be undone, and the game closes afterwards.",
                 96, 22, kParchment, 26);
    // Here "Cancel" keeps the account, unlike the node of the same name on AccountPage, which
    // leads to this question.
    auto* keep = MakeButton(p.root, "Cancel", "Keep It", {-120, 0}, {220, 64});
    auto* del = MakeButton(p.root, "Delete", "Delete", {120, 0}, {220, 64});
    del->GetComponent<UIImage>()->color = Color::Rgb(255, 150, 130);
    AddButtonPair(p, keep, del, 64);
    AddCloseButton(p);
    return p.root;
}

struct PageDef {
    const char* name;
    GameObject* (*build)();
};

// The one list behind both functions below: a page added here is registered and named together. It
// is built on the first call and lives until the program ends, so the returned reference stays
// valid.
const std::vector<PageDef>& Pages() {
    static const std::vector<PageDef> pages = {
        {"LoginPage", BuildLoginPage},
        {"RegisterPage", BuildRegisterPage},
        {"ConfirmPage", BuildConfirmPage},
        {"SignUpGuidePage", BuildSignUpGuidePage},
        {"ForgetPasswordPage", BuildForgetPasswordPage},
        {"ResetPage", BuildResetPage},
        {"NoNetPage", BuildNoNetPage},
        {"AccountPage", BuildAccountPage},
        {"DeleteConfirmPage", BuildDeleteConfirmPage},
    };
    return pages;
}

}  // namespace

void RegisterAccountPages() {
    // The names have to match what the dialogs pass to SetContentWith, such as "AccountPage" and
    // "DeleteConfirmPage".
    for (const PageDef& page : Pages())
        Resources::RegisterTemplate(std::string("Prefab/") + page.name, page.build);
}

const std::vector<std::string>& AccountPageNames() {
    // Filled once, on the first call, in the table's order and without the "Prefab/" prefix; later
    // calls return the same vector.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const PageDef& page : Pages()) out.push_back(page.name);
        return out;
    }();
    return names;
}

}  // namespace account
