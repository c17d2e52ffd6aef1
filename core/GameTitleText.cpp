/*
 * Picks the title's language from the stored preferences alone and writes the translated title
 * into the label beside it.
 */
#include "core/GameTitleText.h"

#include "core/texts/Texts.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Label.h"

namespace mentis {

void GameTitleText::Awake() {
    const texts::Texts table = texts::Texts::FromResource();
    const engine::Prefs& prefs = engine::Prefs::Global();
    // The literal keys match the hub's PP_gameLaunched and PP_language; renaming one side means
    // renaming both.
    const auto language =
        texts::TitleLanguage(prefs.GetInt("Launched", 0) != 0, prefs.GetString("Language", ""));
    if (auto* label = gameObject()->GetComponent<engine::Label>()) label->setText(table.GetText(language, "game_title"));
}

}  // namespace mentis
