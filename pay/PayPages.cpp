/*
 * Builds the node trees of the payment screens in code. RegisterPayPages ties the page builders to
 * template names, while the two hub buttons are built directly under a given parent. The builders
 * rest on small helpers that create a node, add its graphic and place it, and scroll lists get a
 * StackLayout that sizes their content to the active children. What is set here is structure and
 * starting state; changing texts and pictures are filled in later through component references or
 * by node name, so names and parentage are part of the contract with the dialogs.
 */
#include "pay/PayPages.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "core/GameConfig.h"
#include "pay/GemCounter.h"
#include "pay/GeneralProductLisItem.h"
#include "pay/GeneralProductList.h"
#include "pay/OpenMail.h"
#include "pay/ShopButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/render/ProceduralSprite.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace pay {
namespace {

using namespace platform;

// The game's palette (tips, loading page and panels use the same).
const Color kParchment = Color::Rgb(244, 232, 206);
const Color kGold = Color::Rgb(226, 189, 98);
const Color kMuted = Color::Rgb(176, 164, 142);
const Color kGemBlue = Color::Rgb(120, 214, 255);
const Color kButtonText = Color::Rgb(250, 236, 200);
// The fourth value is the opacity: 170 of 255 is about two thirds, so the screen behind a page
// still shows through.
const Color kDim = Color::Rgb(8, 6, 12, 170);

// --- small layout and motion pieces of the pages

// Places the active children of its object one after the other, from the start of
// the row (or the top of the column), and sizes the object to hold them, so a
// scroll view's content always fits what it lists.
class StackLayout : public Component {
  public:
    StackLayout() = default;
    StackLayout(const StackLayout&) = default;
    bool vertical = false;
    float spacing = 14;
    float padding = 12;
    // Laying out again each frame picks up rows that other code added, hid or resized, without
    // that code having to ask for it.
    void LateUpdate() override { Layout(); }
    void Start() override { Layout(); }
    void Layout() {
        auto* rt = gameObject()->GetComponent<RectTransform>();
        if (!rt) return;
        float at = padding;
        for (Transform* t : transform().children()) {
            GameObject* g = t->gameObject();
            // Hidden children take no space, so switching a row off closes the gap it would leave.
            if (!g->activeSelf()) continue;
            auto* c = g->GetComponent<RectTransform>();
            if (!c) continue;
            // Anchor and pivot both go to the leading edge, so anchoredPosition is the plain
            // distance from that edge, and the child is centred on the other axis. Whatever
            // anchors, pivot and position the child had are overwritten; its sizeDelta is read, so
            // a row builder must set that itself.
            if (vertical) {
                c->anchorMin = c->anchorMax = {0.5f, 1};
                c->pivot = {0.5f, 1};
                // y grows upwards, so moving down is negative: with the mailbox's spacing of 10
                // and rows 86 high, the first row sits at -12 and the second at -108.
                c->anchoredPosition = {0, -at};
                at += c->sizeDelta.y + spacing;
            } else {
                c->anchorMin = c->anchorMax = {0, 0.5f};
                c->pivot = {0, 0.5f};
                c->anchoredPosition = {at, 0};
                at += c->sizeDelta.x + spacing;
            }
        }
        // The loop leaves one spacing too many behind the last child; this takes it back and adds
        // the end padding. Three product cards 188 wide give 12 + 3 * 202 = 618, then 616. With no
        // children the default values end at 10, and a spacing above twice the padding would go
        // negative, which the clamp below stops at 0.
        at += padding - spacing;
        // The size is written along the stacking axis alone. The other one belongs to whoever made
        // the content; ScrollList stretches it to the view.
        if (vertical)
            rt->sizeDelta.y = std::max(at, 0.0f);
        else
            rt->sizeDelta.x = std::max(at, 0.0f);
    }
};

// Turns its object while shown, on real time.
class Spin : public Component {
  public:
    Spin() = default;
    Spin(const Spin&) = default;
    float degreesPerSecond = -270;
    void Update() override {
        float& r = transform().localRotation;
        // The wrap keeps the angle small, so float precision does not suffer however long the ring
        // turns. fmod keeps the sign, so with the default negative speed the angle runs from 0
        // down towards -360 and starts over.
        r = std::fmod(r + degreesPerSecond * Time::unscaledDeltaTime(), 360.0f);
    }
};

// Grows from small to full size when shown, overshooting a little.
class PopIn : public Component {
  public:
    PopIn() = default;
    PopIn(const PopIn&) = default;
    float duration = 0.25f;
    // Starting from zero here replays the growth each time the object is enabled; otherwise t_
    // would stay past duration after the first showing.
    void OnEnable() override { t_ = 0; }
    void Update() override {
        t_ += Time::unscaledDeltaTime();
        float k = std::min(t_ / duration, 1.0f);
        // Two straight pieces that meet at k = 0.7: the first climbs from 0.6 to 1.08, the second
        // settles from 1.08 to 1. With the default duration the peak comes at 0.175 s and rest at
        // 0.25 s.
        float s = k < 0.7f ? 0.6f + 0.48f * (k / 0.7f) : 1.08f - 0.08f * ((k - 0.7f) / 0.3f);
        // This goes on writing the scale after the growth has ended, so a scale set on the same
        // object by other code does not last.
        transform().localScale = {s, s};
    }

  private:
    float t_ = 0;
};

// A slow turn and breath of the glow behind a reward.
class Glow : public Component {
  public:
    Glow() = default;
    Glow(const Glow&) = default;
    void Update() override {
        t_ += Time::unscaledDeltaTime();
        // The angle comes from the total time rather than being added up: 20 degrees a second
        // makes a full turn in 18 seconds.
        transform().localRotation = std::fmod(t_ * 20.0f, 360.0f);
        // The scale swings between 0.94 and 1.06, one breath taking 2 * pi / 3, about 2.1 seconds.
        float s = 1 + 0.06f * std::sin(t_ * 3);
        transform().localScale = {s, s};
    }

  private:
    float t_ = 0;
};

// --- builders

GameObject* Node(GameObject* parent, const std::string& name) {
    // A null parent makes a root object. The RectTransform is added at once because RT and the
    // placing calls in the builders count on finding one.
    auto* g = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    g->AddComponent<RectTransform>();
    return g;
}
// The result is used without a check by the builders, so g must have a RectTransform, as objects
// from Node do.
RectTransform* RT(GameObject* g) {
    return g->GetComponent<RectTransform>();
}
// An empty sprite name skips the load and leaves the image without a sprite, for pictures that are
// chosen later. The image's raycastTarget is left untouched, so callers switch it off for
// decoration and keep it for button faces.
UIImage* Picture(GameObject* parent, const std::string& name, const std::string& sprite,
                 Color color = Color::White()) {
    auto* g = Node(parent, name);
    auto* img = g->AddComponent<UIImage>();
    if (!sprite.empty()) img->sprite = Resources::Load<Sprite>(sprite);
    img->color = color;
    return img;
}
// Like Picture, but for a sprite made in code instead of loaded by name. Its users are glows and
// dots, so it takes no presses.
UIImage* Solid(GameObject* parent, const std::string& name, std::shared_ptr<Sprite> sprite,
               Color color = Color::White()) {
    auto* g = Node(parent, name);
    auto* img = g->AddComponent<UIImage>();
    img->sprite = std::move(sprite);
    img->color = color;
    img->raycastTarget = false;
    return img;
}
Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size,
            Color color, TextAnchor align = TextAnchor::MiddleCenter) {
    auto* g = Node(parent, name);
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    // Text lies on top of button faces; if it took presses, it would stand between the pointer and
    // the button under it.
    t->raycastTarget = false;
    return t;
}
// The face must be the image on g or one belonging to it: it becomes the graphic through which the
// button shows its state. What a press does is not set here.
Button* MakeButton(GameObject* g, UIImage* face) {
    auto* b = g->AddComponent<Button>();
    b->targetGraphic = Ref<Graphic>(face);
    return b;
}
// A gold-rimmed button with a label.
Button* TextButton(GameObject* parent, const std::string& name, const std::string& text,
                   Vec2 anchor, Vec2 pos, Vec2 size, int fontSize = 26) {
    auto* face = Picture(parent, name, "UI/Button");
    RT(face->gameObject())->Place(anchor, pos, size);
    // The node name "label" is relied on elsewhere: ProductCard finds the price text of its buy
    // button by it.
    auto* l = Label(face->gameObject(), "label", text, fontSize, kButtonText);
    l->bold = true;
    RT(l->gameObject())->Stretch();
    return MakeButton(face->gameObject(), face);
}
Button* CloseButton(GameObject* parent, const std::string& name) {
    auto* face = Picture(parent, name, "UI/CloseButton");
    // Anchored to the parent's top right corner and moved 14 inwards, so the parent should be the
    // frame itself. A page that hangs the button on its root has to place it again, as
    // BuildHistoryDetailPage does.
    RT(face->gameObject())->Place({1, 1}, {-14, -14}, {58, 58});
    return MakeButton(face->gameObject(), face);
}
// The full-screen dim behind a page; it takes every press that misses the page.
GameObject* PageRoot(const char* name) {
    auto* root = GameObject::Create(name);
    // The root has no parent yet; stretching makes it fill whatever it is put under later.
    root->AddComponent<RectTransform>()->Stretch();
    root->AddComponent<UIImage>()->color = kDim;
    return root;
}
GameObject* Frame(GameObject* parent, const char* name, Vec2 size) {
    auto* frame = Picture(parent, name, "UI/DialogFrame");
    RT(frame->gameObject())->Place({0.5f, 0.5f}, {0, 0}, size);
    return frame->gameObject();
}
// y is the distance from the frame's top edge, negative being down. The text is returned so a page
// can narrow it where 600 is too wide.
Text* Title(GameObject* frame, const std::string& text, float y = -34) {
    auto* t = Label(frame, "title", text, 38, kGold);
    t->bold = true;
    RT(t->gameObject())->Place({0.5f, 1}, {0, y}, {600, 56});
    return t;
}
// A scroll view over `size` (anchored as given) whose content is a StackLayout.
GameObject* ScrollList(GameObject* parent, const std::string& name, bool vertical,
                       GameObject** contentOut) {
    // contentOut must not be null, as it is written without a check. Rows go into that content
    // node, while the returned view is what the caller places and insets.
    auto* view = Node(parent, name);
    view->AddComponent<RectMask2D>();
    auto* hit = view->AddComponent<UIImage>();  // drags start anywhere in the view
    hit->color = Color::Rgb(0, 0, 0, 0);
    auto* content = Node(view, "Content");
    auto* crt = RT(content);
    // The content is stretched across the view on the side that does not scroll, so a size of 0
    // there means exactly the view's. Its pivot sits at the start edge, so when StackLayout
    // lengthens it, it grows away from the first row and that row stays put.
    if (vertical) {
        crt->anchorMin = {0, 1};
        crt->anchorMax = {1, 1};
        crt->pivot = {0.5f, 1};
        crt->anchoredPosition = {0, 0};
        crt->sizeDelta = {0, 0};
    } else {
        crt->anchorMin = {0, 0};
        crt->anchorMax = {0, 1};
        crt->pivot = {0, 0.5f};
        crt->anchoredPosition = {0, 0};
        crt->sizeDelta = {0, 0};
    }
    auto* stack = content->AddComponent<StackLayout>();
    stack->vertical = vertical;
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = Ref<RectTransform>(crt);
    // Scrolling is allowed on the stacking axis alone, so a drag cannot pull the list sideways.
    scroll->horizontal = !vertical;
    scroll->vertical = vertical;
    *contentOut = content;
    return view;
}
// A loading mark: a turning ring and a line of text.
GameObject* LoadingMark(GameObject* parent, const char* name, const std::string& text) {
    auto* mark = Node(parent, name);
    RT(mark)->Place({0.5f, 0.5f}, {0, -10}, {520, 200});
    auto* ring = Picture(mark, "spinner", "UI/LoadingSpinner", kGold);
    ring->preserveAspect = true;
    ring->raycastTarget = false;
    // The ring sits above the centre and the text below it: 36 - 44 = -8 is the ring's lower edge
    // and -40 + 20 = -20 the text's upper one.
    RT(ring->gameObject())->Place({0.5f, 0.5f}, {0, 36}, {88, 88});
    ring->gameObject()->AddComponent<Spin>();
    auto* l = Label(mark, "label", text, 26, kMuted);
    RT(l->gameObject())->Place({0.5f, 0.5f}, {0, -40}, {520, 40});
    return mark;
}
// A small gem beside a number.
void GemAmount(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, int fontSize,
               Text** textOut) {
    auto* row = Node(parent, name);
    // The measures follow from the font size so gem and number stay in proportion. At 28 the row
    // is 44.8 high, the gem 35 wide, and the number starts at 40.6 and gets the remaining 219.4 of
    // the 260.
    RT(row)->Place(anchor, pos, {260, fontSize * 1.6f});
    auto* gem = Picture(row, "gem", "UI/PayGem");
    gem->preserveAspect = true;
    gem->raycastTarget = false;
    RT(gem->gameObject())->Place({0, 0.5f}, {0, 0}, {fontSize * 1.25f, fontSize * 1.25f});
    auto* t = Label(row, "cash", "0", fontSize, kGemBlue, TextAnchor::MiddleLeft);
    t->bold = true;
    RT(t->gameObject())
        ->Place({0, 0.5f}, {fontSize * 1.45f, 0}, {260 - fontSize * 1.45f, fontSize * 1.5f});
    // The number starts as "0"; textOut may be null when the caller does not need to change it.
    if (textOut) *textOut = t;
}

// --- the gem shop

// One product card: picture, title, amount, description, and the buy button with the price.
GameObject* ProductCard(GameObject* parent) {
    auto* card = Picture(parent, "item", "UI/ItemFrame");
    // Size alone is set, because StackLayout decides the position once the card is in a list.
    RT(card->gameObject())->sizeDelta = {188, 318};
    auto* g = card->gameObject();
    auto* item = g->AddComponent<GeneralProductLisItem>();

    // Created before the picture so that it is drawn behind it.
    auto* halo = Solid(g, "halo", ProceduralSprite::Glow(64, Color::Rgb(120, 200, 255, 110)));
    RT(halo->gameObject())->Place({0.5f, 1}, {0, -10}, {170, 150});
    auto* pic = Picture(g, "propIma", "");
    pic->preserveAspect = true;
    pic->raycastTarget = false;
    RT(pic->gameObject())->Place({0.5f, 1}, {0, -22}, {124, 124});
    // The card's component holds direct references to its parts, so it need not search for them by
    // name. Any part added here that it should fill has to be linked the same way.
    item->propIma = Ref<UIImage>(pic);

    auto* title = Label(g, "ProductTitle", "", 22, kParchment);
    title->bold = true;
    // Product texts are shown literally, so angle brackets in them do not act as markup.
    title->supportRichText = false;
    RT(title->gameObject())->Place({0.5f, 1}, {0, -150}, {178, 30});
    item->ProductTitle = Ref<Text>(title);

    auto* count = Label(g, "PropCount", "", 30, kGemBlue);
    count->bold = true;
    RT(count->gameObject())->Place({0.5f, 1}, {0, -182}, {178, 36});
    item->PropCount = Ref<Text>(count);

    auto* describe = Label(g, "ProductDescribe", "", 17, kMuted);
    describe->supportRichText = false;
    RT(describe->gameObject())->Place({0.5f, 1}, {0, -216}, {178, 26});
    item->ProductDescribe = Ref<Text>(describe);

    auto* buy = TextButton(g, "Buy", "", {0.5f, 0}, {0, 16}, {160, 62}, 26);
    item->Buy = Ref<Button>(buy);
    // TextButton returns just the button, so its text is fetched through the "label" child. The
    // result of Find is used unchecked; renaming that child in TextButton would break this line.
    item->Price =
        Ref<Text>(buy->gameObject()->transform().Find("label")->gameObject()->GetComponent<Text>());
    item->Price->supportRichText = false;
    return g;
}

GameObject* ProductList(GameObject* parent, const char* name, int shopType) {
    GameObject* content = nullptr;
    auto* view = ScrollList(parent, name, false, &content);
    auto* rt = RT(view);
    // The view fills its parent less these insets: 26 at the sides, 86 at the bottom, where the
    // note stands, and 150 at the top for the title and tabs.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->SetOffsetMin({26, 86});
    rt->SetOffsetMax({-26, -150});
    // The template sits hidden beside the content; the list copies it into Content.
    auto* templ = ProductCard(view);
    // Being a child of the view and not of the content, the template is never counted by
    // StackLayout.
    templ->SetActive(false);
    auto* list = view->AddComponent<GeneralProductList>();
    list->Item = Ref<GameObject>(templ);
    list->Content = Ref<GameObject>(content);
    list->ShopType = shopType;
    return view;
}

GameObject* Tab(GameObject* parent, const char* name, const char* text, float x) {
    auto* face = Picture(parent, name, "UI/PanelWood");
    // The tabs are 200 wide and sit at -108 and 108, which leaves a gap of 16 between them.
    RT(face->gameObject())->Place({0.5f, 0.5f}, {x, 0}, {200, 54});
    // This picture covers the whole face but lies under the label, so switching it on or off
    // changes the tab's look and leaves the text readable. It starts switched on in both tabs.
    auto* on = Picture(face->gameObject(), "on", "UI/Button");
    on->raycastTarget = false;
    RT(on->gameObject())->Stretch();
    auto* l = Label(face->gameObject(), "label", text, 24, kButtonText);
    l->bold = true;
    RT(l->gameObject())->Stretch();
    MakeButton(face->gameObject(), face);
    return face->gameObject();
}

GameObject* BuildShopPage() {
    auto* root = PageRoot("ShopPage");
    // The dialog sets bg's insets for the screen's orientation.
    auto* bg = Picture(root, "bg", "UI/DialogFrame");
    RT(bg->gameObject())->Stretch();
    GameObject* frame = bg->gameObject();
    Title(frame, "Gem Shop");
    CloseButton(frame, "closeBtn");

    // The balance at the top left.
    Text* balance = nullptr;
    GemAmount(frame, "balance", {0, 1}, {34, -36}, 28, &balance);
    // The counter is attached to the very text it is given as label.
    balance->gameObject()->AddComponent<GemCounter>()->label = Ref<Text>(balance);

    auto* tabs = Node(frame, "tabs");
    RT(tabs)->Place({0.5f, 1}, {0, -110}, {440, 56});
    Tab(tabs, "gems", "Gems", -108);
    Tab(tabs, "medals", "Medals", 108);

    auto* lists = Node(frame, "lists");
    RT(lists)->Stretch();
    // Both lists fill the same rectangle, so two visible ones would lie over each other. Their
    // names repeat those of the tabs; the parents "tabs" and "lists" tell them apart.
    ProductList(lists, "gems", 1);
    ProductList(lists, "medals", 2);

    // The wording is chosen while the page is built, so a later change of IapModel does not reach
    // a page that already exists.
    auto* note = Label(frame, "note",
                       core::GameConfig::instance().IapModel
                           ? "Purchases go through your app store."
                           : "Pay safely on our payment page. Charged in US dollars.",
                       19, kMuted);
    RT(note->gameObject())->Place({0.5f, 0}, {0, 34}, {760, 30});

    auto* loading = LoadingMark(frame, "loadingIcon", "Opening the shop...");
    // As a child of the loading mark, the retry button disappears together with it.
    auto* retry = TextButton(loading, "retry", "Try again", {0.5f, 0.5f}, {0, -100}, {220, 60});
    (void)retry;
    return root;
}

// --- payment channels

GameObject* ChannelButton(GameObject* parent) {
    auto* face = Picture(parent, "payChannel", "UI/PanelWood");
    RT(face->gameObject())->sizeDelta = {500, 84};
    auto* g = face->gameObject();
    MakeButton(g, face);

    // Before its icon arrives: a plain card mark and the label.
    auto* def = Node(g, "default");
    RT(def)->Stretch();
    auto* mark = Picture(def, "mark", "UI/PayGem", Color::Rgb(200, 190, 170));
    mark->preserveAspect = true;
    mark->raycastTarget = false;
    RT(mark->gameObject())->Place({0, 0.5f}, {22, 0}, {52, 52});
    auto* text = Label(def, "channelText", "", 28, kParchment, TextAnchor::MiddleLeft);
    text->bold = true;
    text->supportRichText = false;
    RT(text->gameObject())->Place({0, 0.5f}, {92, 0}, {330, 50});

    // Once the icon came: the icon and the same label beside it.
    auto* image = Picture(g, "image", "");
    image->preserveAspect = true;
    image->raycastTarget = false;
    RT(image->gameObject())->Place({0, 0.5f}, {16, 0}, {64, 64});
    // The icon and its caption start hidden and are separate nodes, so both have to be shown when
    // "default" is hidden. The caption has the same place and size as channelText, so the name
    // does not jump at the change.
    image->gameObject()->SetActive(false);
    auto* caption = Label(g, "caption", "", 28, kParchment, TextAnchor::MiddleLeft);
    caption->bold = true;
    caption->supportRichText = false;
    RT(caption->gameObject())->Place({0, 0.5f}, {92, 0}, {330, 50});
    caption->gameObject()->SetActive(false);

    auto* go = Label(g, "go", "Pay  >", 24, kGold, TextAnchor::MiddleRight);
    go->bold = true;
    RT(go->gameObject())->Place({1, 0.5f}, {-24, 0}, {120, 40});
    return g;
}

GameObject* BuildPaymentPage() {
    auto* root = PageRoot("paymentComponent");
    GameObject* bg = Frame(root, "bg", {620, 600});
    bg->AddComponent<PopIn>();

    auto* top = Node(bg, "top");
    RT(top)->Place({0.5f, 1}, {0, 0}, {620, 250});
    // The close button takes the outer 14 + 58 = 72 of the 620 wide page, leaving 238 from the
    // centre. A title 440 wide reaches 220 and stays clear of it; the usual 600 would not.
    Title(top, "Choose how to pay")->GetComponent<RectTransform>()->sizeDelta.x = 440;
    CloseButton(top, "closeBtn");

    auto* goods = Picture(top, "goods", "UI/PanelStone");
    RT(goods->gameObject())->Place({0.5f, 1}, {0, -90}, {540, 150});
    auto* icon = Picture(goods->gameObject(), "icon", "");
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    RT(icon->gameObject())->Place({0, 0.5f}, {24, 0}, {116, 116});
    auto* gem = Picture(goods->gameObject(), "gem", "UI/PayGem");
    gem->preserveAspect = true;
    gem->raycastTarget = false;
    RT(gem->gameObject())->Place({0, 0.5f}, {164, 20}, {40, 40});
    auto* cash = Label(goods->gameObject(), "cash", "", 38, kGemBlue, TextAnchor::MiddleLeft);
    cash->bold = true;
    RT(cash->gameObject())->Place({0, 0.5f}, {212, 20}, {300, 50});
    auto* priceLabel =
        Label(goods->gameObject(), "priceLabel", "Total", 22, kMuted, TextAnchor::MiddleLeft);
    RT(priceLabel->gameObject())->Place({0, 0.5f}, {164, -34}, {100, 36});

    // The price belongs to "top", not to "goods", though it appears on that panel, so it must be
    // created after it to be drawn over it. The heights are matched by hand: 177 + 22 = 199 below
    // the top edge, the same as the "Total" label's 90 + 75 + 34. Moving one means moving the
    // other.
    auto* price = Node(top, "price");
    RT(price)->Place({0.5f, 1}, {110, -177}, {260, 44});
    auto* priceCash = Label(price, "cash", "", 32, kGold, TextAnchor::MiddleLeft);
    priceCash->bold = true;
    RT(priceCash->gameObject())->Stretch();

    GameObject* content = nullptr;
    auto* channels = ScrollList(bg, "channels", true, &content);
    auto* crt = RT(channels);
    crt->anchorMin = {0, 0};
    crt->anchorMax = {1, 1};
    // The top inset is the 250 of "top" plus a gap of 12. That leaves 600 - 92 - 262 = 246 for the
    // channels: two rows need 204, three need 300 and scroll.
    crt->SetOffsetMin({40, 92});
    crt->SetOffsetMax({-40, -262});
    content->GetComponent<StackLayout>()->spacing = 12;
    // Here the row is built inside the content and active, so StackLayout places it like any other
    // row.
    ChannelButton(content);

    auto* note = Label(bg, "note",
                       "You finish the payment on a secure page in your browser. "
                       "Your gems arrive here a few seconds later.",
                       19, kMuted);
    RT(note->gameObject())->Place({0.5f, 0}, {0, 22}, {540, 60});
    return root;
}

// --- mailbox

GameObject* MailRow(GameObject* parent) {
    auto* face = Picture(parent, "historyItem", "UI/PanelWood");
    RT(face->gameObject())->sizeDelta = {660, 86};
    auto* g = face->gameObject();
    MakeButton(g, face);

    // "noOpen" and "open" share one place, and a row starts as unopened. Showing the other state
    // means switching both nodes.
    auto* closed = Node(g, "noOpen");
    RT(closed)->Place({0, 0.5f}, {20, 0}, {64, 54});
    auto* closedIcon = Picture(closed, "icon", "UI/PayMailClosed");
    closedIcon->preserveAspect = true;
    closedIcon->raycastTarget = false;
    RT(closedIcon->gameObject())->Stretch();
    auto* dot = Solid(closed, "new", ProceduralSprite::Circle(16, Color::Rgb(236, 70, 52)));
    // The dot sits on the envelope's corner, 6 beyond it each way. It is a child of "noOpen", so
    // it goes away with the closed envelope.
    RT(dot->gameObject())->Place({1, 1}, {6, 6}, {18, 18});

    auto* opened = Node(g, "open");
    RT(opened)->Place({0, 0.5f}, {20, 0}, {64, 54});
    auto* openIcon = Picture(opened, "icon", "UI/PayMailOpen", Color::Rgb(210, 200, 186));
    openIcon->preserveAspect = true;
    openIcon->raycastTarget = false;
    RT(openIcon->gameObject())->Stretch();
    opened->SetActive(false);

    auto* title = Label(g, "title", "", 26, kParchment, TextAnchor::MiddleLeft);
    title->bold = true;
    title->supportRichText = false;
    RT(title->gameObject())->Place({0, 0.5f}, {104, 14}, {300, 34});
    auto* amount = Label(g, "amount", "", 20, kGold, TextAnchor::MiddleLeft);
    amount->supportRichText = false;
    RT(amount->gameObject())->Place({0, 0.5f}, {104, -18}, {240, 28});
    auto* time = Label(g, "time", "", 20, kMuted, TextAnchor::MiddleRight);
    RT(time->gameObject())->Place({1, 0.5f}, {-24, 0}, {260, 30});
    return g;
}

GameObject* BuildHistoryPage() {
    auto* root = PageRoot("HistoryPage");
    GameObject* bg = Frame(root, "bg", {760, 620});
    bg->AddComponent<PopIn>();
    Title(bg, "Mailbox");
    CloseButton(bg, "back");
    auto* sub = Label(bg, "subtitle", "Receipts of your purchases", 20, kMuted);
    RT(sub->gameObject())->Place({0.5f, 1}, {0, -78}, {600, 30});

    GameObject* content = nullptr;
    auto* list = ScrollList(bg, "list", true, &content);
    auto* lrt = RT(list);
    lrt->anchorMin = {0, 0};
    lrt->anchorMax = {1, 1};
    // The subtitle ends at 78 + 30 = 108, so the list starts 10 below it. The width left is 760 -
    // 72 = 688, enough for the 660 wide rows.
    lrt->SetOffsetMin({36, 36});
    lrt->SetOffsetMax({-36, -118});
    content->GetComponent<StackLayout>()->spacing = 10;
    MailRow(content);

    // The page starts in its loading state: this mark is visible and "empty" below is hidden. Both
    // come after the list and so are drawn over it.
    LoadingMark(bg, "load", "Fetching your mail...");

    auto* empty = Node(bg, "empty");
    RT(empty)->Place({0.5f, 0.5f}, {0, -20}, {560, 240});
    auto* envelope = Picture(empty, "icon", "UI/PayMailOpen", Color::Rgb(150, 140, 128));
    envelope->preserveAspect = true;
    envelope->raycastTarget = false;
    RT(envelope->gameObject())->Place({0.5f, 0.5f}, {0, 50}, {120, 100});
    auto* none = Label(empty, "label", "No mail yet", 30, kParchment);
    none->bold = true;
    RT(none->gameObject())->Place({0.5f, 0.5f}, {0, -30}, {560, 40});
    auto* hint = Label(empty, "hint", "Each gem purchase sends you a receipt here.", 21, kMuted);
    RT(hint->gameObject())->Place({0.5f, 0.5f}, {0, -70}, {560, 32});
    empty->SetActive(false);
    return root;
}

GameObject* BuildHistoryDetailPage() {
    auto* root = PageRoot("HistoryDetailPage");
    GameObject* bg = Frame(root, "bg", {640, 460});
    bg->AddComponent<PopIn>();
    Title(bg, "Receipt");
    // "close" and "BackBtn" are looked up from the page root.
    auto* close = CloseButton(root, "close");
    // CloseButton's own placing would put it in the corner of the screen, since the root is its
    // parent. Here it is measured from the centre: half the 640 by 460 frame, less 43, which is
    // the 14 margin plus half of the button's 58. A new frame size needs new numbers here.
    RT(close->gameObject())->Place({0.5f, 0.5f}, {320 - 43, 230 - 43}, {58, 58});
    auto* envelope = Picture(bg, "icon", "UI/PayMailOpen");
    envelope->preserveAspect = true;
    envelope->raycastTarget = false;
    RT(envelope->gameObject())->Place({0.5f, 1}, {0, -86}, {84, 70});
    // This panel, like the buttons, is a sibling of bg and created after it, so it is drawn on top
    // but does not take part in bg's PopIn scaling.
    auto* kuang = Picture(root, "kuang", "UI/PanelStone");
    RT(kuang->gameObject())->Place({0.5f, 0.5f}, {0, -20}, {540, 170});
    auto* text =
        Label(kuang->gameObject(), "contentText", "", 22, kParchment, TextAnchor::MiddleCenter);
    auto* trt = RT(text->gameObject());
    trt->Stretch();
    trt->SetOffsetMin({24, 16});
    trt->SetOffsetMax({-24, -16});
    TextButton(root, "BackBtn", "OK", {0.5f, 0.5f}, {0, -168}, {220, 64});
    return root;
}

// --- reward

GameObject* BuildRewardPage() {
    auto* root = PageRoot("RewardPage");
    // The glow comes first so the frame covers its middle. At 560 it is larger than the 460 by 440
    // frame and shows around the edges.
    auto* glow = Solid(root, "glow", ProceduralSprite::Glow(128, Color::Rgb(255, 214, 120, 150)));
    RT(glow->gameObject())->Place({0.5f, 0.5f}, {0, 40}, {560, 560});
    glow->gameObject()->AddComponent<Glow>();
    auto* bgImage = Picture(root, "bg", "UI/DialogFrame");
    RT(bgImage->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {460, 440});
    GameObject* bg = bgImage->gameObject();
    bg->AddComponent<PopIn>();
    Title(bg, "Gems received!");
    auto* halo = Solid(bg, "halo", ProceduralSprite::Glow(64, Color::Rgb(120, 210, 255, 140)));
    RT(halo->gameObject())->Place({0.5f, 0.5f}, {0, 40}, {260, 220});
    // The picture and the number are children of the root, where they keep full size while bg
    // grows. They must follow bg in order, or the frame would hide them.
    auto* image = Picture(root, "Image", "");
    image->preserveAspect = true;
    image->raycastTarget = false;
    RT(image->gameObject())->Place({0.5f, 0.5f}, {0, 42}, {160, 160});
    auto* num = Label(root, "num", "", 50, kGemBlue);
    num->bold = true;
    RT(num->gameObject())->Place({0.5f, 0.5f}, {0, -74}, {400, 64});
    TextButton(root, "BackBtn", "Collect", {0.5f, 0.5f}, {0, -156}, {240, 66}, 28);
    return root;
}

}  // namespace

void RegisterPayPages() {
    // The builder functions are handed over, not finished pages. The names are the keys under
    // which the pages are asked for, so a renamed one has to change on both sides.
    Resources::RegisterTemplate("Prefab/ShopPage", BuildShopPage);
    Resources::RegisterTemplate("Prefab/paymentComponent", BuildPaymentPage);
    Resources::RegisterTemplate("Prefab/HistoryPage", BuildHistoryPage);
    Resources::RegisterTemplate("Prefab/HistoryDetailPage", BuildHistoryDetailPage);
    Resources::RegisterTemplate("Prefab/RewardPage", BuildRewardPage);
}

GameObject* BuildGemButton(GameObject* parent) {
    auto* face = Picture(parent, "GemButton", "UI/PanelWood");
    RT(face->gameObject())->Place({0, 1}, {24, -20}, {250, 64});
    auto* g = face->gameObject();
    MakeButton(g, face);
    // The press is handled by this component on the same object as the button.
    g->AddComponent<ShopButton>();
    Text* balance = nullptr;
    GemAmount(g, "balance", {0, 0.5f}, {14, 0}, 28, &balance);
    balance->gameObject()->AddComponent<GemCounter>()->label = Ref<Text>(balance);
    auto* plus = Picture(g, "plus", "UI/Button");
    // The plus is decoration: with its raycast off, as with the gem and the texts, the whole panel
    // acts as one button.
    plus->raycastTarget = false;
    RT(plus->gameObject())->Place({1, 0.5f}, {-8, 0}, {48, 48});
    auto* sign = Label(plus->gameObject(), "label", "+", 34, kButtonText);
    sign->bold = true;
    RT(sign->gameObject())->Stretch();
    return g;
}

GameObject* BuildMailButton(GameObject* parent) {
    auto* face = Picture(parent, "MailButton", "UI/PanelWood");
    // The gem counter spans 24 to 274 from the left, so 290 leaves a gap of 16; changing the
    // counter's width means moving this too.
    RT(face->gameObject())->Place({0, 1}, {290, -20}, {74, 64});
    auto* g = face->gameObject();
    MakeButton(g, face);
    g->AddComponent<OpenMail>();
    auto* icon = Picture(g, "icon", "UI/PayMailClosed");
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    RT(icon->gameObject())->Place({0.5f, 0.5f}, {0, 0}, {50, 42});
    return g;
}

}  // namespace pay
