/*
 * Builds the two settings panels in code, as object trees with their controllers already wired.
 * Both start from a full-size overlay with its own canvas and a dim layer, then add a centred
 * panel whose children are placed by anchors, that is, fractions of their parent. The builders
 * hand the controllers references to the labels, images and objects they redraw, and the buttons
 * call back into the controllers. Both trees end up switched off; the menu's panel is registered
 * with the menu controller, while the older one is returned for the hub's open and close calls to
 * act on.
 */
#include "core/settings/SettingsPanels.h"

#include "core/UiBuild.h"
#include "core/menu/Ctrl_MainMenu.h"
#include "core/menu/MenuArt.h"
#include "core/settings/Ctrl_Settings.h"
#include "core/settings/Settings.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "services/consent/ModifyConsentButton.h"

namespace mentis {
using engine::Color;
using engine::GameObject;
using engine::Ref;

namespace {

constexpr int kPanelSortingOrder = 100;
const Color kInk = Color::rgba8(40, 44, 52);

GameObject* Overlay(GameObject* parent, const std::string& name) {
    GameObject* o = ui::Rect(name, parent, {0, 0}, {1, 1});
    // The canvas overrides sorting so that the overlay is ordered by its own number and not by its
    // place under the parent.
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(kPanelSortingOrder);
    // Taps outside the panel stop at the dim layer.
    ui::AddImage(ui::Rect("Dim", o, {0, 0}, {1, 1}), "Sprites/UI/white", Color(0, 0, 0, 0.6f));
    return o;
}

GameObject* Panel(GameObject* overlay, engine::Vec2 min, engine::Vec2 max) {
    GameObject* panel = ui::Rect("Panel", overlay, min, max);
    ui::AddImage(panel, "Sprites/UI/panel")->setType(engine::ImageType::Sliced);
    return panel;
}

engine::Button* IconButton(GameObject* parent, const std::string& name, engine::Vec2 min, engine::Vec2 max,
                           const std::string& sprite, std::function<void()> onClick) {
    engine::Button* b = ui::AddButton(parent, name, min, max, sprite, "", std::move(onClick));
    // The anchors rarely give an exact square, so the icon keeps its own proportions inside them.
    b->gameObject()->GetComponent<engine::Image>()->setPreserveAspect(true);
    return b;
}

engine::Button* TextButton(GameObject* parent, const std::string& name, engine::Vec2 min, engine::Vec2 max,
                           const std::string& sprite, const std::string& code, std::function<void()> onClick) {
    engine::Button* b = ui::AddButton(parent, name, min, max, sprite, code, std::move(onClick));
    b->gameObject()->GetComponent<engine::Image>()->setType(engine::ImageType::Sliced);
    // Relies on ui::AddButton having made a child named "Text"; the anchors below are set on it
    // directly.
    GameObject* text = b->gameObject()->FindChild("Text");
    // On the button's face, clear of its lip, however low the stacked buttons get.
    text->transform().setAnchors({0.06f, 0.22f}, {0.94f, 0.78f});
    if (auto* caption = text->GetComponent<engine::Label>()) {
        caption->setColor(Color::white());
        caption->setBold(true);
        caption->setBestFit(true);
        caption->setBestFitRange(22, 40);
    }
    return b;
}

}  // namespace

Ctrl_Settings* BuildMenuSettingsPanel(GameObject* parent, Ctrl_MainMenu* menu) {
    GameObject* root = Overlay(parent, "Settings");
    auto* panelCtrl = root->AddComponent<Ctrl_Settings>();
    // The callbacks below capture these references instead of raw pointers and ask them again at
    // each tap, so a tap does nothing when get() returns null.
    Ref<Ctrl_Settings> self(panelCtrl);
    Ref<Ctrl_MainMenu> menuRef(menu);
    // A null menu is accepted: the panel is still built, but its close button and the back key
    // then have nothing to call.
    panelCtrl->mainMenu = menu;
    // Both lists are filled in one pass, which keeps position i the same language in each;
    // Ctrl_Settings looks up the code in one and shows the name from the other.
    for (auto code : texts::kSelectableLanguages) {
        panelCtrl->lIdiomas.push_back(code);
        panelCtrl->lIdiomasString.emplace_back(texts::NativeLanguageName(code));
    }

    // The panel takes 88 percent of the overlay's width and 60 percent of its height, centred. The
    // anchors below are fractions of this panel, not of the screen.
    GameObject* panel = Panel(root, {0.06f, 0.2f}, {0.94f, 0.8f});
    menu::FittedLabel(ui::Rect("Title", panel, {0.1f, 0.86f}, {0.9f, 0.96f}), "settings_title", 64, 32, kInk, true);
    IconButton(panel, "Close", {0.84f, 0.87f}, {0.96f, 0.97f}, "Sprites/UI/icon_close", [menuRef] {
        if (Ctrl_MainMenu* m = menuRef.get()) m->MostrarSettings(false);
    });

    // Language: previous, the language's own name, next.
    menu::FittedLabel(ui::Rect("LanguageCaption", panel, {0.08f, 0.74f}, {0.92f, 0.82f}), "settings_language", 40, 24,
                      kInk);
    // The row is symmetric: each arrow is 0.14 wide and the name box runs from 0.22 to 0.78, with
    // 0.02 free on either side.
    IconButton(panel, "Previous", {0.06f, 0.62f}, {0.2f, 0.73f}, "Sprites/UI/icon_back", [self] {
        if (Ctrl_Settings* s = self.get()) s->PreviousIdioma();
    });
    IconButton(panel, "Next", {0.8f, 0.62f}, {0.94f, 0.73f}, "Sprites/UI/icon_next", [self] {
        if (Ctrl_Settings* s = self.get()) s->NextIdioma();
    });
    GameObject* languageBox = ui::Rect("Language", panel, {0.22f, 0.62f}, {0.78f, 0.73f});
    ui::AddImage(languageBox, "Sprites/UI/rounded_rect", Color::rgba8(236, 239, 244))->setType(engine::ImageType::Sliced);
    // The text stays unset here because Ctrl_Settings::ActualizarIdioma writes it, along with the
    // font.
    auto* languageTxt = ui::Rect("Text", languageBox, {0.04f, 0.1f}, {0.96f, 0.9f})->AddComponent<engine::Label>();
    languageTxt->setFontSize(46);
    languageTxt->setBold(true);
    languageTxt->setAlignment(engine::TextAnchor::MiddleCenter);
    languageTxt->setColor(kInk);
    // Long language names shrink from 46 down to 24 to stay inside the box.
    languageTxt->setBestFit(true);
    languageTxt->setBestFitRange(24, 46);
    languageTxt->setRaycastTarget(false);
    panelCtrl->LanguageTxt = languageTxt;

    // Sound switch.
    menu::FittedLabel(ui::Rect("SoundCaption", panel, {0.08f, 0.5f}, {0.62f, 0.6f}), "settings_sound", 40, 24, kInk)
        ->setAlignment(engine::TextAnchor::MiddleLeft);
    engine::Button* sound = IconButton(panel, "Sound", {0.68f, 0.49f}, {0.9f, 0.61f}, "Sprites/UI/icon_sound_on", [self] {
        if (Ctrl_Settings* s = self.get()) s->CambiarSonidoActivo();
    });
    // This is the button's own image, so ActualizarSonido swaps the icon by changing the sprite of
    // the button itself. The sprite given above is just the starting one.
    panelCtrl->imgSonido = sound->gameObject()->GetComponent<engine::Image>();
    panelCtrl->sSonidoOn = ui::LoadSprite("Sprites/UI/icon_sound_on");
    panelCtrl->sSonidoOff = ui::LoadSprite("Sprites/UI/icon_sound_off");

    // The action buttons stack from the top; hidden ones leave no gap.
    GameObject* actions = ui::Rect("Actions", panel, {0.12f, 0.15f}, {0.88f, 0.445f});
    // Three buttons need 3 x 104 + 2 x 14 = 340 units. On a canvas 1920 high the strip has 0.295 x
    // 0.6 x 1920, also about 340, so a fourth button or a larger spacing would need more room.
    auto* column = actions->AddComponent<engine::VerticalLayoutGroup>();
    column->setSpacing(14);
    column->setChildControlSize(true, true);
    // Buttons are stretched across the column but not down it, so two visible buttons keep their
    // height of 104 instead of sharing the whole strip.
    column->setChildForceExpand(true, false);
    // Gives a button the height the column works with and returns it, so the call can wrap the one
    // that creates it. The full-size anchors passed to TextButton are placeholders, since the
    // column sets position and size.
    auto stacked = [](engine::Button* b) {
        b->gameObject()->AddComponent<engine::LayoutElement>()->preferredHeight = 104;
        return b;
    };
    stacked(TextButton(actions, "Rate", {0, 0}, {1, 1}, "Sprites/UI/button_green", "settings_rate", [self] {
        if (Ctrl_Settings* s = self.get()) s->ClickRate();
    }));
    engine::Button* more =
        stacked(TextButton(actions, "MoreGames", {0, 0}, {1, 1}, "Sprites/UI/button_blue", "settings_more_games", [self] {
            if (Ctrl_Settings* s = self.get()) s->ClickMoreGames();
        }));
    more->gameObject()->SetActive(false);  // shown by the panel when it starts
    panelCtrl->goMoreGames = more->gameObject();
    // Reopens the ad network's consent form once the back-end allows it.
    auto* consent = actions->AddComponent<Corvane::ModifyConsentButton>();
    Ref<Corvane::ModifyConsentButton> consentRef(consent);
    engine::Button* consentButton =
        stacked(TextButton(actions, "ModifyConsent", {0, 0}, {1, 1}, "Sprites/UI/button_orange", "settings_consent",
                           [consentRef] {
                               if (Corvane::ModifyConsentButton* c = consentRef.get()) c->ButtonClick();
                           }));
    // Set last because the two need each other: the button's callback needs the component, and the
    // component needs the finished button.
    consent->_buttonObject = consentButton->gameObject();

    // Caption and number meet at the middle with one space's width between them.
    menu::FittedLabel(ui::Rect("VersionCaption", panel, {0.1f, 0.05f}, {0.496f, 0.13f}), "settings_version", 30, 18,
                      Color::rgba8(110, 116, 128))
        ->setAlignment(engine::TextAnchor::MiddleRight);
    // The caption ends at 0.496 and the number starts at 0.504. On a canvas 1080 wide the panel is
    // about 950 wide, so the gap is roughly 8 units.
    auto* version = ui::Rect("Version", panel, {0.504f, 0.05f}, {0.9f, 0.13f})->AddComponent<engine::Label>();
    version->setFontSize(30);
    version->setAlignment(engine::TextAnchor::MiddleLeft);
    version->setColor(Color::rgba8(110, 116, 128));
    version->setRaycastTarget(false);
    panelCtrl->versionText = version;

    // Switched off only after the tree is complete; the menu reaches it through goSettings.
    root->SetActive(false);
    if (menu) menu->goSettings = root;
    return panelCtrl;
}

Settings* BuildOlderSettingsPanel(GameObject* parent) {
    // The hub's OpenSettings switches on the object in its own Settings reference, and this
    // function does not set that reference.
    GameObject* root = Overlay(parent, "Settings");
    auto* settings = root->AddComponent<Settings>();
    Ref<Settings> self(settings);
    GameObject* panel = Panel(root, {0.06f, 0.18f}, {0.94f, 0.82f});
    menu::FittedLabel(ui::Rect("Title", panel, {0.1f, 0.87f}, {0.9f, 0.96f}), "settings_title", 64, 32, kInk, true);
    IconButton(panel, "Close", {0.84f, 0.88f}, {0.96f, 0.97f}, "Sprites/UI/icon_close", [self] {
        if (Settings* s = self.get()) s->PressCloseSettingButton();
    });

    // One flag per language, five to a row.
    GameObject* flags = ui::Rect("Flags", panel, {0.05f, 0.5f}, {0.95f, 0.85f});
    auto* grid = flags->AddComponent<engine::GridLayoutGroup>();
    grid->setConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->setConstraintCount(5);
    // Five cells and four gaps take 5 x 160 + 4 x 14 = 856 units across. Six languages already
    // need a second row, which makes the grid 2 x 190 + 20 = 400 high.
    grid->setCellSize({160, 190});
    grid->setSpacing({14, 20});
    grid->setChildAlignment(engine::TextAnchor::MiddleCenter);
    for (auto code : texts::kSelectableLanguages) {
        const std::string name(texts::LanguageName(code));
        // The object's name carries the language: PressLanguageButton turns it back into a code
        // and SetLanguageFlags compares it with the current one. The name "Selector" below matters
        // in the same way.
        GameObject* flag = GameObject::Create(name, flags);
        flag->transform().setRect(true);
        // The selector is larger than the picture, so it shows as a frame around it: in a 160 by
        // 190 cell, about 13 units at the sides and 11 above and below. All of them start visible
        // until SetLanguageFlags leaves just the current one on.
        GameObject* selector = ui::Rect("Selector", flag, {0, 0.2f}, {1, 1});
        ui::AddImage(selector, "Sprites/UI/rounded_rect", Color::rgba8(255, 193, 7))->setType(engine::ImageType::Sliced);
        selector->GetComponent<engine::Image>()->setRaycastTarget(false);
        GameObject* picture = ui::Rect("Flag", flag, {0.08f, 0.26f}, {0.92f, 0.94f});
        auto* img = picture->AddComponent<engine::Image>();
        img->setSprite(menu::SpriteOr("Sprites/Flags/" + name, "Sprites/UI/rounded_rect"));
        img->setPreserveAspect(true);
        auto* button = picture->AddComponent<engine::Button>();
        // The button is on the picture, but the callback passes the parent, because that is the
        // object named after the language.
        Ref<GameObject> flagRef(flag);
        button->onClick.Subscribe([self, flagRef] {
            if (Settings* s = self.get()) s->PressLanguageButton(flagRef.get());
        });
        auto* caption = ui::Rect("Name", flag, {0, 0}, {1, 0.2f})->AddComponent<engine::Label>();
        caption->setText(std::string(texts::NativeLanguageName(code)));
        caption->setFontSize(26);
        caption->setBestFit(true);
        caption->setBestFitRange(14, 26);
        caption->setAlignment(engine::TextAnchor::MiddleCenter);
        caption->setColor(kInk);
        caption->setRaycastTarget(false);
    }
    settings->flags = flags;

    menu::FittedLabel(ui::Rect("SoundCaption", panel, {0.08f, 0.37f}, {0.6f, 0.46f}), "settings_sound", 40, 24, kInk)
        ->setAlignment(engine::TextAnchor::MiddleLeft);
    engine::Button* sound = IconButton(panel, "Sound", {0.68f, 0.36f}, {0.9f, 0.47f}, "Sprites/UI/icon_sound_on", [self] {
        if (Settings* s = self.get()) s->PressSoundButton();
    });
    // SetAudioButton changes the sprite on this image to one of the two loaded below.
    settings->soundButton = sound->gameObject()->GetComponent<engine::Image>();
    settings->audioOn = ui::LoadSprite("Sprites/UI/icon_sound_on");
    settings->audioOff = ui::LoadSprite("Sprites/UI/icon_sound_off");

    menu::FittedLabel(ui::Rect("NotificationsCaption", panel, {0.08f, 0.25f}, {0.6f, 0.34f}), "settings_notifications",
                      40, 22, kInk)
        ->setAlignment(engine::TextAnchor::MiddleLeft);
    engine::Button* notifications =
        ui::AddButton(panel, "Notifications", {0.7f, 0.25f}, {0.88f, 0.34f}, "Sprites/UI/rounded_rect", "", [self] {
            if (Settings* s = self.get()) s->ClickActivarNotificaciones();
        });
    notifications->gameObject()->GetComponent<engine::Image>()->setColor(Color::rgba8(207, 216, 220));
    // The check mark is a child of the button, so hiding it for "off" leaves the box visible and
    // tappable.
    GameObject* mark = ui::Rect("On", notifications->gameObject(), {0.1f, 0.1f}, {0.9f, 0.9f});
    ui::AddImage(mark, "Sprites/UI/icon_check")->setPreserveAspect(true);
    // Taps on the mark have to reach the button beneath it.
    mark->GetComponent<engine::Image>()->setRaycastTarget(false);
    settings->objNotificacionesActivas = mark;

    TextButton(panel, "FollowUs", {0.08f, 0.12f}, {0.48f, 0.21f}, "Sprites/UI/button_blue", "settings_follow_us", [self] {
        if (Settings* s = self.get()) s->PressFacebookButton();
    });
    TextButton(panel, "Community", {0.52f, 0.12f}, {0.92f, 0.21f}, "Sprites/UI/button_orange", "settings_community",
               [self] {
                   if (Settings* s = self.get()) s->PressInstagramButton();
               });

    auto* version = ui::Rect("Version", panel, {0.1f, 0.03f}, {0.9f, 0.1f})->AddComponent<engine::Label>();
    version->setFontSize(28);
    version->setAlignment(engine::TextAnchor::MiddleCenter);
    version->setColor(Color::rgba8(110, 116, 128));
    version->setRaycastTarget(false);
    settings->versionText = version;

    // The opening pop; the sound button reacts once it is over.
    auto* anim = root->AddComponent<engine::Animation>();
    anim->setClip(engine::ClipBuilder("SettingsOpen", kOlderPanelOpenTime)
                      .scale("Panel", {{0, {0.85f, 0.85f}}, {kOlderPanelOpenTime, {1.f, 1.f}}})
                      .event(kOlderPanelOpenTime, "SetInteractable")
                      .build());
    root->SetActive(false);
    return settings;
}

}  // namespace mentis
