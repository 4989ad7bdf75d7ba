#include "items/InventoryPanel.h"

#include <algorithm>
#include <string>

#include "combat/ActiveSpellManager.h"
#include "items/Inventory.h"
#include "items/InventoryDrop.h"
#include "items/InventoryShop.h"
#include "items/InventoryTemplate.h"
#include "items/ItemCatalogue.h"
#include "items/ItemContent.h"
#include "items/ItemText.h"
#include "items/ItemWords.h"
#include "items/SpriteCollector.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace items {

using namespace platform;

namespace {

constexpr float kCell = 72;  // canvas units per bag cell
const Color kParchment = Color::Rgb(244, 232, 206);
const Color kGold = Color::Rgb(226, 189, 98);
const Color kMuted = Color::Rgb(170, 164, 186);

Color RarityColor(int index) {
    switch (index) {
        case 0:
            return Color::Rgb(86, 196, 96);
        case 1:
            return Color::Rgb(71, 150, 255);
        case 2:
            return Color::Rgb(248, 72, 255);
        case 3:
            return Color::Rgb(255, 160, 13);
    }
    return Color::Rgb(140, 134, 156);
}

int RarityIndexOf(const std::string& key) {
    const StoreItem* r = ItemCatalogue::Record(key);
    if (!r) return -1;
    auto info = RarityByWord(ItemContent::RarityOf(BaseId(key, r->lvl)));
    return info ? info->index : -1;
}

GameObject* Node(GameObject* parent, const char* name) {
    auto* g = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    g->AddComponent<RectTransform>();
    return g;
}
RectTransform* RT(GameObject* g) {
    return g->GetComponent<RectTransform>();
}
UIImage* Picture(GameObject* parent, const char* name, const std::string& sprite,
                 Color color = Color::White()) {
    auto* g = Node(parent, name);
    auto* img = g->AddComponent<UIImage>();
    if (!sprite.empty()) img->sprite = Resources::Load<Sprite>(sprite);
    img->color = color;
    return img;
}
Text* Label(GameObject* parent, const char* name, const std::string& text, int size, Color color,
            TextAnchor align = TextAnchor::MiddleCenter) {
    auto* g = Node(parent, name);
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->raycastTarget = false;
    return t;
}
Button* MakeButton(GameObject* parent, const char* name, const char* text, Vec2 anchor, Vec2 pos,
                   Vec2 size, std::function<void()> onClick) {
    auto* img = Picture(parent, name, "UI/Button");
    RT(img->gameObject())->Place(anchor, pos, size);
    auto* b = img->gameObject()->AddComponent<Button>();
    b->targetGraphic = Ref<Graphic>(img);
    b->onClick.AddListener(std::move(onClick));
    auto* l = Label(img->gameObject(), "label", text, 24, Color::Rgb(250, 236, 200));
    l->bold = true;
    RT(l->gameObject())->Stretch();
    return b;
}
void Clear(GameObject* g) {
    if (!g) return;
    auto kids = g->transform().children();
    for (Transform* t : kids) DestroyImmediate(t->gameObject());
}

// Grows from small to full size when shown, like the game's other pop-ups.
class PopIn : public Component {
  public:
    PopIn() = default;
    PopIn(const PopIn&) = default;
    float duration = 0.22f;
    void OnEnable() override { t_ = 0; }
    void Update() override {
        t_ += Time::unscaledDeltaTime();
        float k = std::min(t_ / duration, 1.0f);
        // Overshoots a little, then settles.
        float s = k < 0.7f ? 0.7f + 0.36f * (k / 0.7f) : 1.06f - 0.06f * ((k - 0.7f) / 0.3f);
        transform().localScale = {s, s};
    }

  private:
    float t_ = 0;
};

// The alert line: pops in, stays about 1.6 s, fades.
class AlertLine : public Component {
  public:
    AlertLine() = default;
    AlertLine(const AlertLine&) = default;
    Ref<Text> text;
    Ref<CanvasGroup> group;
    float lifeTime = 1.6f;
    void Show(const std::string& s) {
        if (text) text->text = s;
        if (!shown_) transform().localScale = {0.01f, 0.01f};
        shown_ = true;
        gameObject()->SetActive(true);
    }
    void Update() override {
        if (!shown_) return;
        auto& sc = transform().localScale;
        sc.x = sc.y = std::min(1.0f, sc.x + 1 / 17.5f);
        cur_ += Time::unscaledDeltaTime();
        if (group) group->alpha = std::max(0.0f, 1 - cur_ / lifeTime);
        if (cur_ > lifeTime) {
            cur_ = 0;
            shown_ = false;
            gameObject()->SetActive(false);
        }
    }

  private:
    bool shown_ = false;
    float cur_ = 0;
};

// Draws the bag, the ground, the figure and the card from the model.
class BagView : public Component {
  public:
    BagView() = default;
    BagView(const BagView&) = default;
    Ref<Inventory> inv;
    Ref<InventoryShop> shop;
    Ref<GameObject> iconLayer, groundLayer, cardRoot, figure;
    Ref<Text> money, stats, cardTitle, cardBody, cardCount;
    Ref<UIImage> cardPicture, cardBand, cardFrame;
    Ref<GameObject> equipButton, equipOffButton;
    Ref<AlertLine> alert;

    void Redraw() {
        DrawIcons();
        DrawGround();
        DrawFigure();
        DrawCard();
        if (money) money->text = "Деньги: " + std::to_string(Inventory::Money);
        if (stats) {
            using A = combat::ActiveSpellManager;
            stats->text = "<color=#FF3E88>Strength " + ShortNumber(A::mainDamage) +
                          "</color>   <color=#4BB0FD>Defense " + ShortNumber(A::mainDef) +
                          "</color>\n<color=#00FF3D>Agility " + ShortNumber(A::mainAgility) +
                          "</color>   <color=#426EFF>Intelligence " +
                          ShortNumber(A::mainIntellect) + "</color>";
        }
    }

  private:
    void DrawIcons() {
        if (!iconLayer) return;
        Clear(iconLayer.get());
        for (const InventoryIcon& icon : Inventory::pIcon()) {
            if (!icon.isInside) continue;
            ShapeSize s = ShapeOf(icon.size);
            int rarity = RarityIndexOf(icon.item);
            auto* frame = Picture(iconLayer.get(), "Icon", "UI/ItemFrame", RarityColor(rarity));
            RT(frame->gameObject())
                ->Place({0, 1}, {icon.x * kCell + 3, -(icon.y * kCell + 3)},
                        {s.w * kCell - 6, s.h * kCell - 6});
            RT(frame->gameObject())->pivot = {0, 1};
            auto* pic = Picture(frame->gameObject(), "Sprite", "");
            auto t = Inventory::TemplateOf(icon.item);
            pic->sprite = t ? t->icon : nullptr;
            pic->preserveAspect = true;
            pic->raycastTarget = false;
            RT(pic->gameObject())->Stretch();
            RT(pic->gameObject())->SetOffsetMin({6, 6});
            RT(pic->gameObject())->SetOffsetMax({-6, -6});
            if (icon.counter > 1) {
                auto* c = Label(frame->gameObject(), "Count", std::to_string(icon.counter), 20,
                                kParchment, TextAnchor::LowerRight);
                c->bold = true;
                RT(c->gameObject())->Stretch();
                RT(c->gameObject())->SetOffsetMax({-7, 0});
                RT(c->gameObject())->SetOffsetMin({0, 3});
            }
            auto* b = frame->gameObject()->AddComponent<Button>();
            b->targetGraphic = Ref<Graphic>(frame);
            std::string key = icon.item;
            Ref<InventoryShop> s2 = shop;
            b->onClick.AddListener([s2, key] {
                if (s2) s2->ItemInfo(key);
            });
        }
    }
    void DrawGround() {
        if (!groundLayer) return;
        Clear(groundLayer.get());
        const auto& g = InventoryDrop::ground;
        for (size_t i = 0; i < g.size() && i < 7; ++i) {
            auto* frame = Picture(groundLayer.get(), "Dropped", "UI/ItemFrame",
                                  RarityColor(RarityIndexOf(g[i].item)));
            RT(frame->gameObject())->Place({0, 0.5f}, {i * 62.0f + 28, 0}, {56, 56});
            auto* pic = Picture(frame->gameObject(), "Sprite", "");
            auto t = Inventory::TemplateOf(g[i].item);
            pic->sprite = t ? t->icon : nullptr;
            pic->preserveAspect = true;
            pic->raycastTarget = false;
            RT(pic->gameObject())->Stretch();
            RT(pic->gameObject())->SetOffsetMin({5, 5});
            RT(pic->gameObject())->SetOffsetMax({-5, -5});
            auto* b = frame->gameObject()->AddComponent<Button>();
            b->targetGraphic = Ref<Graphic>(frame);
            b->onClick.AddListener([i] { InventoryDrop::PickUp(i); });
        }
    }
    void DrawFigure() {
        if (!figure || !shop) return;
        Clear(figure.get());
        auto* body = Picture(figure.get(), "Body", "Hero/DownIdle0");
        RT(body->gameObject())->Stretch();
        body->raycastTarget = false;
        // Looks in the rig's drawing order: armour, helmet, shield, the hand.
        const Slot order[] = {Slot::Armor, Slot::Helmet, Slot::Shield, Slot::Weapon};
        for (Slot s : order) {
            const StoreItem* r = shop->WornRecord(s);
            if (!r) continue;
            const RigItem* rig = ItemContent::RigAt(ItemContent::RigIndex(BaseId(r->name, r->lvl)));
            if (!rig) continue;
            auto* look = Picture(figure.get(), "Look", "Gear/" + rig->spriteId + "/Down");
            look->raycastTarget = false;
            // Looks are 24 texels wide around the 16 of the body.
            RT(look->gameObject())->Stretch();
            const Vec2 size = RT(figure.get())->sizeDelta;
            RT(look->gameObject())->SetOffsetMin({-size.x / 4, -size.y / 4});
            RT(look->gameObject())->SetOffsetMax({size.x / 4, size.y / 4});
        }
    }
    void DrawCard() {
        if (!cardRoot || !shop) return;
        const ItemCard& c = shop->card;
        cardRoot->SetActive(c.shown);
        if (!c.shown) return;
        if (cardTitle) {
            cardTitle->text = c.title;
            cardTitle->color = c.rarityIndex >= 0 ? RarityColor(c.rarityIndex) : kParchment;
        }
        if (cardBody) cardBody->text = c.body;
        if (cardCount) cardCount->text = c.count.empty() ? "" : "In the bag: " + c.count;
        if (cardPicture) cardPicture->sprite = c.picture;
        if (cardBand) cardBand->color = RarityColor(c.rarityIndex);
        if (cardFrame) cardFrame->color = RarityColor(c.rarityIndex);
        if (equipButton) equipButton->SetActive(c.equipButton);
        if (equipOffButton) equipOffButton->SetActive(c.equipOffButton);
    }
};

void BuildSlots(GameObject* fig, InventoryShop* shop) {
    struct SlotPlace {
        Slot slot;
        const char* type;
        Vec2 pos;
    };
    const SlotPlace places[] = {{Slot::Helmet, "Helmet", {-190, 130}},
                                {Slot::Armor, "Armor", {-190, -10}},
                                {Slot::Weapon, "Weapon", {190, 130}},
                                {Slot::Shield, "Shield", {190, -10}}};
    for (const SlotPlace& p : places) {
        auto* cell = Picture(fig, (std::string("Icon") + p.type).c_str(), "UI/BagCell");
        RT(cell->gameObject())->Place({0.5f, 0.5f}, p.pos, {112, 112});
        auto* img = Picture(cell->gameObject(), "Picture", "");
        img->preserveAspect = true;
        img->raycastTarget = false;
        RT(img->gameObject())->Stretch();
        RT(img->gameObject())->SetOffsetMin({10, 10});
        RT(img->gameObject())->SetOffsetMax({-10, -10});
        shop->slotImages[static_cast<int>(p.slot)] = Ref<UIImage>(img);
        auto* b = cell->gameObject()->AddComponent<Button>();
        b->targetGraphic = Ref<Graphic>(cell);
        Ref<InventoryShop> s(shop);
        std::string type = p.type;
        b->onClick.AddListener([s, type] {
            if (s) s->Click(type);
        });
        auto* cap = Label(cell->gameObject(), "caption",
                          p.type == std::string("Armor") ? "Armour" : p.type, 18, kMuted);
        RT(cap->gameObject())->Place({0.5f, 0}, {0, -16}, {140, 24});
    }
}

}  // namespace

GameObject* BuildInventoryPanel() {
    auto* root = GameObject::Create("Inventory_Parent");
    root->AddComponent<Canvas>()->sortingOrder = 20;
    root->AddComponent<RectTransform>()->Stretch();
    auto* view = root->AddComponent<BagView>();

    auto* dim = Picture(root, "overlapBG", "", Color::Rgb(8, 6, 12, 225));
    RT(dim->gameObject())->Stretch();

    // ---- the equipment figure ----
    auto* pers = Picture(root, "PersEquip", "UI/PanelStone");
    RT(pers->gameObject())->Place({0.5f, 0.5f}, {-318, 0}, {560, 650});
    pers->gameObject()->AddComponent<PopIn>();
    auto* ptitle = Label(pers->gameObject(), "title", "Equipment", 34, kGold);
    ptitle->bold = true;
    RT(ptitle->gameObject())->Place({0.5f, 1}, {0, -40}, {400, 50});
    auto* figure = Node(pers->gameObject(), "Figure");
    RT(figure)->Place({0.5f, 0.5f}, {0, 40}, {224, 224});
    auto* statsText = Label(pers->gameObject(), "stats", "", 21, kParchment);
    RT(statsText->gameObject())->Place({0.5f, 0}, {0, 92}, {500, 70});

    // ---- the bag ----
    auto* bagPanel = Picture(root, "Bag", "UI/PanelStone");
    RT(bagPanel->gameObject())->Place({0.5f, 0.5f}, {300, 0}, {600, 650});
    bagPanel->gameObject()->AddComponent<PopIn>();
    auto* btitle = Label(bagPanel->gameObject(), "title", "Bag", 34, kGold);
    btitle->bold = true;
    RT(btitle->gameObject())->Place({0.5f, 1}, {0, -40}, {400, 50});
    auto* grid = Node(bagPanel->gameObject(), "grid");
    RT(grid)->Place({0.5f, 0.5f}, {0, 40}, {kCell * BagGrid::kWidth, kCell * BagGrid::kHeight});
    auto* cells = Node(grid, "cells");
    RT(cells)->Stretch();
    for (int y = 0; y < BagGrid::kHeight; ++y)
        for (int x = 0; x < BagGrid::kWidth; ++x) {
            auto* c = Picture(cells, "cell", "UI/BagCell");
            RT(c->gameObject())->Place({0, 1}, {x * kCell, -y * kCell}, {kCell, kCell});
            RT(c->gameObject())->pivot = {0, 1};
            c->raycastTarget = false;
        }
    auto* icons = Node(grid, "icons");
    RT(icons)->Stretch();
    auto* moneyText = Label(bagPanel->gameObject(), "money", "", 24, kGold, TextAnchor::MiddleLeft);
    RT(moneyText->gameObject())->Place({0, 0}, {48, 150}, {300, 34});
    RT(moneyText->gameObject())->pivot = {0, 0.5f};
    auto* groundLabel = Label(bagPanel->gameObject(), "groundLabel", "On the ground", 20, kMuted,
                              TextAnchor::MiddleLeft);
    RT(groundLabel->gameObject())->Place({0, 0}, {48, 116}, {300, 26});
    RT(groundLabel->gameObject())->pivot = {0, 0.5f};
    auto* ground = Node(bagPanel->gameObject(), "ground");
    RT(ground)->Place({0, 0}, {44, 50}, {500, 60});
    RT(ground)->pivot = {0, 0};
    auto* close = Picture(bagPanel->gameObject(), "close", "UI/CloseButton");
    RT(close->gameObject())->Place({1, 1}, {-34, -34}, {56, 56});
    close->gameObject()->AddComponent<Button>()->onClick.AddListener([] { CloseInventory(); });

    // ---- the item card ----
    auto* card = Picture(root, "Card", "UI/DialogFrame");
    RT(card->gameObject())->Place({0.5f, 0.5f}, {-318, 0}, {500, 600});
    card->gameObject()->AddComponent<PopIn>();
    auto* band = Picture(card->gameObject(), "band", "", Color::White());
    RT(band->gameObject())->Place({0.5f, 1}, {0, -28}, {420, 6});
    auto* title = Label(card->gameObject(), "title", "-- // --", 32, kParchment);
    title->bold = true;
    RT(title->gameObject())->Place({0.5f, 1}, {0, -70}, {440, 48});
    auto* frame = Picture(card->gameObject(), "avatarBG", "UI/ItemFrame");
    RT(frame->gameObject())->Place({0.5f, 1}, {-120, -210}, {170, 210});
    auto* pic = Picture(frame->gameObject(), "avatar", "");
    pic->preserveAspect = true;
    RT(pic->gameObject())->Stretch();
    RT(pic->gameObject())->SetOffsetMin({14, 14});
    RT(pic->gameObject())->SetOffsetMax({-14, -14});
    auto* body =
        Label(card->gameObject(), "body", "-- // --", 22, kParchment, TextAnchor::UpperLeft);
    body->lineSpacing = 1.15f;
    RT(body->gameObject())->Place({0.5f, 1}, {95, -240}, {250, 230});
    auto* count = Label(card->gameObject(), "count", "", 20, kMuted);
    RT(count->gameObject())->Place({0.5f, 0}, {0, 126}, {400, 28});
    auto* equip =
        MakeButton(card->gameObject(), "equip", "Equip", {0.5f, 0}, {-105, 62}, {190, 64}, [] {
            if (InventoryShop::internal) InventoryShop::internal->Equip();
        });
    auto* off = MakeButton(card->gameObject(), "equipOff", "Take off", {0.5f, 0}, {-105, 62},
                           {190, 64}, [] {
                               if (InventoryShop::internal) InventoryShop::internal->EquipOff();
                           });
    MakeButton(card->gameObject(), "close", "Close", {0.5f, 0}, {105, 62}, {190, 64}, [] {
        if (InventoryShop::internal) InventoryShop::internal->CloseCard();
    });
    card->gameObject()->SetActive(false);

    // ---- the alert ----
    auto* alertObj = Node(root, "alert");
    RT(alertObj)->Place({0.5f, 0}, {0, 40}, {760, 56});
    auto* alertBg = alertObj->AddComponent<UIImage>();
    alertBg->sprite = Resources::Load<Sprite>("UI/TipBanner");
    alertBg->raycastTarget = false;
    auto* alertText = Label(alertObj, "text", "", 26, kParchment);
    RT(alertText->gameObject())->Stretch();
    auto* alert = alertObj->AddComponent<AlertLine>();
    alert->text = Ref<Text>(alertText);
    alert->group = Ref<CanvasGroup>(alertObj->AddComponent<CanvasGroup>());
    alertObj->SetActive(false);

    auto* inv = root->AddComponent<Inventory>();
    auto* shop = root->AddComponent<InventoryShop>();
    inv->inventory = Ref<GameObject>(bagPanel->gameObject());
    inv->PersEquip = Ref<GameObject>(pers->gameObject());
    inv->overlapBG = Ref<GameObject>(dim->gameObject());
    dim->gameObject()->SetActive(false);
    BuildSlots(pers->gameObject(), shop);

    view->inv = Ref<Inventory>(inv);
    view->shop = Ref<InventoryShop>(shop);
    view->iconLayer = Ref<GameObject>(icons);
    view->groundLayer = Ref<GameObject>(ground);
    view->cardRoot = Ref<GameObject>(card->gameObject());
    view->figure = Ref<GameObject>(figure);
    view->money = Ref<Text>(moneyText);
    view->stats = Ref<Text>(statsText);
    view->cardTitle = Ref<Text>(title);
    view->cardBody = Ref<Text>(body);
    view->cardCount = Ref<Text>(count);
    view->cardPicture = Ref<UIImage>(pic);
    view->cardBand = Ref<UIImage>(band);
    view->cardFrame = Ref<UIImage>(frame);
    view->equipButton = Ref<GameObject>(equip->gameObject());
    view->equipOffButton = Ref<GameObject>(off->gameObject());
    view->alert = Ref<AlertLine>(alert);
    Ref<BagView> v(view);
    inv->redraw = [v] {
        if (v) v->Redraw();
    };
    shop->redraw = inv->redraw;
    Ref<AlertLine> a(alert);
    inv->showAlert = [a](const std::string& s) {
        if (a) a->Show(s);
    };
    return root;
}

void OpenInventory() {
    if (!Inventory::internal) return;
    Inventory::internal->Show(false);
}

void CloseInventory() {
    if (InventoryShop::internal) InventoryShop::internal->CloseCard();
    if (Inventory::internal) Inventory::internal->Hide();
}

bool InventoryOpen() {
    return Inventory::Active;
}

}  // namespace items
