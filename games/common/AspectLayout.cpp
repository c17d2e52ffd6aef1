#include "games/common/AspectLayout.h"

#include <algorithm>

#include "engine/world/Camera.h"

namespace mentis::games {

float AspectFactor(float aspect) {
    if (!(aspect >= 0.46f)) return 0.0f;  // NaN reads as the narrowest screen
    return (std::min(aspect, 0.75f) - 0.46f) / 0.29f;
}

float MainCameraAspectFactor() {
    const engine::Camera* camera = engine::Camera::main();
    return AspectFactor(camera ? camera->aspect() : 1080.0f / 1920.0f);
}

std::optional<PC_CellLayout> PC_CellResizer::Layout(int cards) {
    switch (cards) {
        case 6: return PC_CellLayout{{125, 165}, {15, 5}, {15, 5}, {65, 0}};
        case 8: return PC_CellLayout{{115, 115}, {5, 65}, {5, 10}, {0, 0}};
        case 12: return PC_CellLayout{{70, 120}, {5, 20}, {20, 20}, {80, 0}};
        case 16: return PC_CellLayout{{55, 100}, {5, 10}, {45, 10}, {85, 55}};
        case 18: return PC_CellLayout{{70, 80}, {5, 50}, {5, 5}, {0, 0}};
        case 20: return PC_CellLayout{{55, 95}, {5, 5}, {30, 5}, {40, 0}};
        case 24: return PC_CellLayout{{55, 80}, {5, 25}, {15, 5}, {30, 0}};
        default: return std::nullopt;
    }
}

PC_CellSize PC_CellResizer::ComputeCellSize(int cards, float f) {
    const std::optional<PC_CellLayout> l = Layout(cards);
    if (!l) return {};
    return {l->cell.truncatedAt(f), l->spacingX.truncatedAt(f), l->spacingY.truncatedAt(f), l->offset.truncatedAt(f)};
}

std::optional<FN_CellLayout> FN_CellResizer::Layout(int cards) {
    switch (cards) {
        case 2: return FN_CellLayout{{125, 140}, {145, 122}, {0, -21}};
        case 3: return FN_CellLayout{{85, 140}, {145, 180}, {0, -21}};
        case 4: return FN_CellLayout{{125, 160}, {145, 180}, {0, -21}};
        case 6: return FN_CellLayout{{125, 140}, {195, 193}, {0, -21}};
        case 8: return FN_CellLayout{{115, 100}, {216, 193}, {-12, -21}};
        case 12: return FN_CellLayout{{85, 100}, {188, 193}, {0, -21}};
        case 16: return FN_CellLayout{{65, 100}, {172, 193}, {0, -21}};
        case 18: return FN_CellLayout{{75, 75}, {212, 209}, {-17, -21}};
        case 20: return FN_CellLayout{{65, 90}, {191, 209}, {0, -21}};
        case 24: return FN_CellLayout{{65, 75}, {203, 209}, {0, -21}};
        default: return std::nullopt;
    }
}

FN_CellSize FN_CellResizer::ComputeCellSize(int cards, float f) {
    const std::optional<FN_CellLayout> l = Layout(cards);
    if (!l) return {};
    return {l->cell.truncatedAt(f), l->textY.truncatedAt(f), l->panelY.truncatedAt(f)};
}

}  // namespace mentis::games
