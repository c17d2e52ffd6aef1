/*
 * Resolves a text code into label text and a matching font, and repeats this when the hub's
 * language differs from the one last used. Awake and Update both lead to CheckAndChangeText, which
 * picks the table and language, sets the font and passes the resolved text to ApplyText. While the
 * hub or the text container is absent, waitingForHub_ stays set, so Update retries once a hub is
 * there.
 */
#include "core/SetText.h"

#include <filesystem>

#include "core/GameManager.h"
#include "core/GameTextsContainer.h"
#include "core/texts/Texts.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Resources.h"
#include "engine/render/Font.h"
#include "engine/ui/Label.h"

namespace mentis {
namespace {
// The table labels read before the hub (and its container) exist, read once per resource folder.
const texts::Texts& TableBeforeHub() {
    // A change of the resource root replaces the contents of this one table, so references
    // returned earlier then show the new texts.
    static std::filesystem::path loadedFrom;
    static texts::Texts table;
    static bool loaded = false;
    if (!loaded || loadedFrom != engine::Resources::root()) {
        table = texts::Texts::FromResource();
        loadedFrom = engine::Resources::root();
        loaded = true;
    }
    return table;
}
}  // namespace

void SetText::Awake() {
    SetTextsComponents();
    ApplyText("");
    CheckAndChangeText();
}

void SetText::Update() {
    const GameManager* hub = GameManager::Instance;
    // With no hub, text already applied is left alone; clearing textChanged forces a new fetch
    // either way.
    if (!textChanged || (hub && (waitingForHub_ || hub->language_ != language_))) CheckAndChangeText();
}

void SetText::SetTextsComponents() {
    if (_textComponentsSet) return;
    for (auto* l : gameObject()->GetComponents<engine::Label>()) {
        if (auto* rich = dynamic_cast<engine::RichLabel*>(l)) {
            if (!richLabel_) richLabel_ = rich;
        } else if (!plainLabel_) {
            plainLabel_ = l;
        }
    }
    // The flag stays false while no label is found, so a later call searches again.
    _textComponentsSet = plainLabel_ || richLabel_;
}

void SetText::CheckAndChangeText() {
    const GameManager* hub = GameManager::Instance;
    const texts::Texts* table = GameTextsContainer::Instance ? &GameTextsContainer::Instance->texts_ : nullptr;
    // Before the hub exists the label still shows something sensible: the device language's text.
    waitingForHub_ = !hub || !table;
    if (!table) table = &TableBeforeHub();
    language_ = hub ? hub->language_ : texts::GetSystemLanguage();

    SetTextsComponents();
    if (!manualFont) {
        const bool russian = language_ == texts::LanguageCode::RU;
        const engine::FontChain* plain =
            hub ? hub->GetFont() : (russian ? &engine::Fonts::Russian() : &engine::Fonts::Normal());
        const engine::FontChain* pro =
            hub ? hub->GetProFont() : (russian ? &engine::Fonts::Russian() : &engine::Fonts::Normal());
        // A plain label takes precedence; the rich one gets font and text only when there is no
        // plain one.
        if (auto* l = plainLabel_.get())
            l->setFont(plain);
        else if (auto* r = richLabel_.get())
            r->setFont(pro);
    }
    text_ = texts::ResolveText(*table, language_, textCode);
    ApplyText(text_);
    textChanged = true;
}

void SetText::ApplyText(std::string_view text) {
    SetTextsComponents();
    // Escapes are expanded in a copy, so text_ and GetRawText keep them as written.
    std::string shown = texts::ExpandLineEscapes(text);
    if (auto* l = plainLabel_.get())
        l->setText(std::move(shown));
    else if (auto* r = richLabel_.get())
        r->setText(std::move(shown));
}

}  // namespace mentis
