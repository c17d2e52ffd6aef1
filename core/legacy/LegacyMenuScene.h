#pragma once
// "LegacyMenu": the older flat grid of memory games with its menu buttons and the older settings
// panel, built from the hub's grid operations.
namespace mentis {
void BuildLegacyMenuScene();
}  // namespace mentis
