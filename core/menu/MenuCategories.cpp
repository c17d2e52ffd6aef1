/*
 * Holds the fixed table that ties each category to its analytics name, title code and art name.
 */
#include "core/menu/MenuCategories.h"

namespace mentis::menu {
namespace {

// The span returned below points straight into this array, whose static storage keeps it valid.
constexpr MenuCategory kCategories[] = {
    {GameCategory::Memory, "Memoria", "category_memory", "memory"},
    {GameCategory::Reasoning, "Razonamiento", "category_reasoning", "reasoning"},
    {GameCategory::Attention, "Atencion", "category_attention", "attention"},
    {GameCategory::Visuospatial, "Visuoespacial", "category_visuospatial", "visuospatial"},
    {GameCategory::Coordination, "Coordinacion", "category_coordination", "coordination"},
};

}  // namespace

std::span<const MenuCategory> Categories() { return kCategories; }

}  // namespace mentis::menu
