#pragma once
// Drawing of world-space renderers (sprites, lines) through the main camera, in the draw phase
// after the frame is cleared and before the UI.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/Canvas.h"  // SortingLayers: one registry for canvases and world renderers

namespace engine {

class Engine;
class Renderer;

// Base of everything the world pass draws. Enabled instances register themselves.
class WorldDrawable : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // Position of the sorting layer in draw order (unknown names fall back to Default).
    int sortingLayerIndex() const { return SortingLayers::Resolve(sortingLayerName); }
    // Draws into the renderer's logical canvas through `view`.
    virtual void Draw(Renderer& renderer, const Camera2D& view) = 0;

    static const std::vector<WorldDrawable*>& All();

protected:
    // Subclasses that override these must call them.
    void OnEnable() override;
    void OnDisable() override;
};

class WorldRenderer {
public:
    // Hook order of the world draw: after the clear (-1000), before the UI (1000).
    static constexpr int kDrawOrder = 0;
    // Registers the draw hook. Calling it again for the same engine does nothing.
    static void Install(Engine& engine);
    // Draws the camera background (when it clears) and every active drawable in sorted order
    // through Camera::main(). Nothing happens without a renderer or a camera.
    static void DrawAll();
    // Active drawables in draw order: sorting layer, sorting order, then farther z first, then
    // hierarchy order. Fills `out` (cleared first).
    static void Sorted(std::vector<WorldDrawable*>& out);
};

}  // namespace engine
