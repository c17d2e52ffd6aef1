#pragma once
// Wiring of the UI into the frame: layout in the layout phase, drawing in the draw phase, pointer
// events in the input phase.
namespace engine {

class Engine;
class GameObject;

class UISystem {
public:
    // Hook order of the UI draw (after world drawing, which uses lower orders).
    static constexpr int kDrawOrder = 1000;
    // Creates the event system and registers the hooks. Calling it again does nothing.
    static void Install(Engine& engine);
};

class UILayout {
public:
    // Fits root canvases to the screen, then runs every active layout group; does nothing when
    // nothing that layout reads changed since the last pass and that pass changed nothing.
    static void Run();
    // Passes Run made since start-up.
    static long passes();
    // Runs the layout groups in one subtree at once (for code that needs sizes before the
    // layout phase, like a scroll view set to its top right after its rows were added).
    static void Rebuild(GameObject& root);
};

class UIRenderer {
public:
    // Draws every active canvas in sorting order. Nothing happens without a renderer.
    static void DrawAll();
};

}  // namespace engine
