/*
 * Gives the menu screens their shared pieces: a picture with a fallback, a colour per category, a
 * label that shrinks to fit and a rect hung from its parent's top edge. A colour request goes
 * first to a table parsed from the menu_colors resource and kept in function statics, then to
 * constants compiled in here. A missing resource or a bad entry therefore costs a log line, and
 * the caller still gets a colour.
 */
#include "core/menu/MenuArt.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/SetText.h"
#include "core/UiBuild.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/runtime/Assets.h"
#include "engine/ui/Label.h"

namespace mentis::menu {

std::shared_ptr<engine::Sprite> SpriteOr(const std::string& path, const std::string& fallback) {
    // The asset loader applies the picture's sidecar (9-slice border) when it is the first to load it.
    if (auto sprite = engine::LoadSprite(path)) return sprite;
    engine::Log::error("missing picture resource '" + path + "'");
    return fallback.empty() ? nullptr : ui::LoadSprite(fallback);
}

namespace {
// "#rrggbb"; nothing for any other text.
std::optional<engine::Color> ParseHex(const std::string& text) {
    // The length is tested first, so text[0] and the six reads below stay in range; empty text
    // ends here.
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return std::nullopt;
        // Each digit moves the earlier ones up four bits, so "#1e88e5" ends as 0x1e88e5 and splits
        // into 30, 136, 229.
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return engine::Color::rgba8((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff);
}

engine::Color BuiltInColor(std::string_view artName) {
    if (artName == "memory") return engine::Color::rgba8(126, 87, 194);
    if (artName == "reasoning") return engine::Color::rgba8(30, 136, 229);
    if (artName == "attention") return engine::Color::rgba8(239, 108, 0);
    if (artName == "visuospatial") return engine::Color::rgba8(0, 137, 123);
    if (artName == "coordination") return engine::Color::rgba8(216, 27, 96);
    return engine::Color::rgba8(96, 125, 139);
}

// The colours the pictures were drawn in, read once per resource folder.
const std::map<std::string, engine::Color, std::less<>>& ColorTable() {
    static std::filesystem::path loadedFrom;
    static std::map<std::string, engine::Color, std::less<>> table;
    static bool loaded = false;
    // The root is part of the cache test, so a change of resource folder rebuilds the table. The
    // separate flag is needed because an empty table is also a valid cached result.
    if (loaded && loadedFrom == engine::Resources::root()) return table;
    // Set before the read, so a missing or malformed resource is logged once per root and not on
    // every colour request.
    loaded = true;
    loadedFrom = engine::Resources::root();
    table.clear();
    const auto text = engine::Resources::LoadText("menu_colors");
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so takes the same exit as a missing resource.
    const auto json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!json.is_object()) {
        engine::Log::error("Menu: menu_colors is missing or not an object; using the built-in colours");
        return table;
    }
    for (const auto& [name, value] : json.items()) {
        const auto color = value.is_string() ? ParseHex(value.get<std::string>()) : std::nullopt;
        if (color)
            table[name] = *color;
        else
            engine::Log::error("Menu: menu_colors entry '" + name + "' is not #rrggbb; using the built-in colour");
    }
    return table;
}
}  // namespace

engine::Color CategoryColor(std::string_view artName) {
    const auto& table = ColorTable();
    if (auto it = table.find(artName); it != table.end()) return it->second;
    return BuiltInColor(artName);
}

engine::Label* FittedLabel(engine::GameObject* object, const std::string& textCode, int maxSize, int minSize,
                           engine::Color color, bool bold) {
    engine::Label* label = ui::AddCodedLabel(object, textCode, maxSize, color);
    label->setBold(bold);
    label->setBestFit(true);
    label->setBestFitRange(minSize, maxSize);
    label->setRaycastTarget(false);
    return label;
}

engine::GameObject* TopRect(const std::string& name, engine::GameObject* parent, float left, float top, float right,
                            float bottom) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->transform().stretch();
    o->transform().setAnchors({0, 1}, {1, 1});
    // Both anchors lie on the parent's top edge, so distances measured downwards are negated and
    // bottom goes into the min corner: top 20 and bottom 100 give y from -100 to -20, a rect 80
    // high.
    o->transform().setOffsetMin({left, -bottom});
    o->transform().setOffsetMax({-right, -top});
    return o;
}

}  // namespace mentis::menu
