/*
 * Builds sprites from a texture and a rectangle, and gives Resources the two functions it needs
 * for them: one loads a sprite by name through PixelMap, the other lists names under
 * assets/sprites. They are installed during static initialisation. Missing wraps one shared
 * checkerboard texture, by which isMissing recognises it.
 */
#include "platform/render/Sprite.h"

#include <filesystem>
#include <vector>

#include "platform/engine/Paths.h"
#include "platform/engine/Resources.h"
#include "platform/render/PixelMap.h"

namespace platform {
namespace {

std::shared_ptr<Texture> MissingTexture() {
    // Built on first use and then shared, since isMissing compares pointers. Squares are 4 pixels
    // wide: (0, 0) is magenta, (4, 0) black.
    static const std::shared_ptr<Texture> tex = [] {
        auto t = std::make_shared<Texture>("Missing", 16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                t->SetPixel(x, y,
                            ((x / 4 + y / 4) % 2) ? Rgba8{0, 0, 0, 255} : Rgba8{255, 0, 255, 255});
        return t;
    }();
    return tex;
}

// Sprite names below a folder of assets/sprites, for Resources::LoadAll.
std::vector<std::string> ListSprites(std::string_view folder) {
    std::vector<std::string> out;
    std::filesystem::path root = Paths::AssetsDir() / "sprites";
    // The error-code overloads make an absent or unreadable folder end the listing instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".txt") continue;
        std::string name =
            std::filesystem::relative(it->path(), root, ec).replace_extension().generic_string();
        // A plain text prefix test on names such as "ui/button", so an empty folder lists
        // everything.
        if (!ec && name.rfind(folder, 0) == 0) out.push_back(std::move(name));
    }
    return out;
}

// Installed when the library is linked in, so Resources::Load<Sprite> works
// before (and without) a renderer.
const bool kLoaderInstalled = [] {
    Sprite::InstallLoader();
    return true;
}();

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                       float pixelsPerUnit, SpriteBorder border) {
    auto s = std::make_shared<Sprite>();
    if (texture) {
        s->name = texture->name();
        // Without a positive size the sprite covers the whole texture.
        if (rect.width <= 0 || rect.height <= 0)
            rect = {0, 0, static_cast<float>(texture->width()),
                    static_cast<float>(texture->height())};
    }
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // Keeps worldSize from dividing by zero. At 16 pixels per unit, 32 pixels measure 2 units.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->border = border;
    return s;
}

Vec2 Sprite::worldSize() const {
    return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit};
}

bool Sprite::isMissing() const {
    return texture == MissingTexture();
}

std::shared_ptr<Sprite> Sprite::Missing() {
    auto s = Create(MissingTexture(), {}, {0.5f, 0.5f}, 16);
    s->name = "Missing";
    return s;
}

void Sprite::InstallLoader() {
    (void)kLoaderInstalled;
    Resources::SetLoader<Sprite>([](std::string_view name) { return PixelMap::Load(name); },
                                 ListSprites);
}

}  // namespace platform
