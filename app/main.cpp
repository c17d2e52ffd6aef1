#include "engine/core/Engine.h"

int main() {
    engine::Engine e;
    e.Tick(0.016f);
    return 0;
}
