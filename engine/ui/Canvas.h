#pragma once
// Root of a screen-space UI tree, and the named sorting layers canvases are ordered by.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LayoutChanges.h"
#include "engine/ui/UIComponent.h"

namespace engine {

class GameObject;

// Position of an object in tree order: scene roots first, then persistent ones; a parent comes
// before its children. Returns <0, 0, >0. Ties of draw order fall back on it.
int CompareTreeOrder(const GameObject* a, const GameObject* b);

// Named layers in draw order (first drawn first). "Default" always exists; when the list given
// to Set lacks it, it is placed first.
class SortingLayers {
public:
    static void Set(std::vector<std::string> names);
    static const std::vector<std::string>& names();
    // Position of a layer in draw order, or -1 when there is no such layer.
    static int IndexOf(std::string_view name);
    // Like IndexOf, but an unknown name resolves to Default, with one warning per name.
    static int Resolve(std::string_view name);
};

// Screen-space overlay canvas. A root canvas covers the renderer's logical canvas (1080x1920
// without a renderer) with its world origin at the bottom-left, so UI world space is logical
// pixels, y up. Nested canvases draw inline with their parent unless they override sorting.
class Canvas : public Behaviour<Canvas, UIComponent> {
public:
    static constexpr float kDefaultWidth = 1080, kDefaultHeight = 1920;

    Canvas();

    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order, RaycastChanges::Mark(); }
    bool overrideSorting() const { return overrideSorting_; }
    void setOverrideSorting(bool on) { overrideSorting_ = on, RaycastChanges::Mark(); }
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void setSortingLayerName(std::string name) {
        sortingLayerName_ = std::move(name);
        RaycastChanges::Mark();
    }
    int sortingLayerIndex() const { return SortingLayers::Resolve(sortingLayerName_); }

    // Nearest enabled canvas above this one, or null.
    Canvas* parentCanvas() const;
    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    // True when this canvas is drawn and raycast by its own sorting (root or overriding).
    bool sortsItself() const { return overrideSorting_ || isRootCanvas(); }
    // The canvas whose sorting applies to this one.
    const Canvas* sortingCanvas() const;

    // Sets a root canvas's rect to the screen (the layout phase does it every frame).
    void FitToScreen();

    // A root canvas laid out for a portrait phone: instead of the whole screen it gets a column
    // kDefaultWidth design units wide, scaled to the screen's width on screens narrower than 9:16
    // (a taller rect), or a kDefaultWidth x kDefaultHeight rect scaled to the screen's height and
    // centred on wider ones, so a screen authored at 1080x1920 fits every shape uncut and unsquashed.
    bool portraitColumn() const { return portraitColumn_; }
    void setPortraitColumn(bool on) { portraitColumn_ = on; LayoutChanges::Mark(); }
    // The rect size (design units) and scale of such a column on a screen of `screen` size.
    static Vec2 ColumnSize(Vec2 screen, float* scale = nullptr);

    // Logical canvas size of the renderer, or the default size without one.
    static Vec2 ScreenSize();
    // Every enabled canvas (roots and nested), in no particular order.
    static const std::vector<Canvas*>& All();
    // Canvases that sort themselves, in draw order: by (layer, order), then hierarchy order.
    // Fills `out` (cleared first) so per-frame callers can keep its storage.
    static void SortedRoots(std::vector<Canvas*>& out);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder_ = 0;
    bool portraitColumn_ = false;
    bool overrideSorting_ = false;
    std::string sortingLayerName_ = "Default";
};

}  // namespace engine
