/*
 * Shows a promoted app's name, picture and link, starting with the built-in values and changing to
 * remote ones when they are usable. OnEnable() puts up the default name; Update() then polls until
 * the remote values are ready and the name list is well formed, and calls startLoading() once.
 * That method either returns to the built-in promotion or takes the remote links and starts the
 * picture download. Update() also redraws the name when the language changes.
 */
#include "services/promo/CrossPromotionChange.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/analytics/FirebaseManager.h"
#include "services/config/SettingSection.h"
#include "services/promo/PromoLinks.h"
#include "services/sdk/PictureDownload.h"

namespace {

// Empty pieces are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty piece.
// IsWellFormed() depends on this to notice stray separators.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

}  // namespace

CrossPromotionChange::CrossPromotionChange() {
    mentis::SettingSection s("crossPromotion");
    s.read("linkAndroid", link_android);
    s.read("linkIos", link_ios);
    s.read("defaultNames", nombresDefecto);
}

// The download, the enabled flag and the mark that remote values were taken are not carried over,
// so a copy does not share a running download.
CrossPromotionChange::CrossPromotionChange(const CrossPromotionChange& o)
    : Behaviour(o),
      img(o.img),
      txtNombre(o.txtNombre),
      link_android(o.link_android),
      link_ios(o.link_ios),
      nombresDefecto(o.nombresDefecto),
      languageSource(o.languageSource),
      secondsToChange_(o.secondsToChange_),
      promoEntryCount(o.promoEntryCount) {}

CrossPromotionChange::~CrossPromotionChange() = default;

void CrossPromotionChange::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    startTime_ = engine::Time::time();
    // The built-in names show until the remote ones are taken.
    sNombresIdiomas = nombresDefecto;
    if (IsWellFormed(sNombresIdiomas)) ActualizarNombreConIdioma();
}

// An empty answer from the source counts the same as having no source: both give "EN".
std::string CrossPromotionChange::currentLanguage() const {
    std::string lang = languageSource ? languageSource() : "";
    return lang.empty() ? "EN" : lang;
}

void CrossPromotionChange::Update() {
    if (!cargadoRemoteConfig) {
        // Taken once the remote values are active, not merely once analytics runs.
        FirebaseManager* fm = FirebaseManager::Instance();
        if (fm && fm->isRemoteReady()) {
            std::string names = FirebaseManager::RemoteValue("cross_promo_name");
            // A malformed list leaves cargadoRemoteConfig unset, so the remote value is looked at
            // again on the next update.
            if (IsWellFormed(names)) {
                sNombresIdiomas = names;
                ActualizarNombreConIdioma();
                startLoading();
            }
        }
    }
    if (currentLanguage() != idiomaAct && IsWellFormed(sNombresIdiomas)) ActualizarNombreConIdioma();
    if (engine::Time::time() - startTime_ > static_cast<float>(secondsToChange_)) startTime_ = engine::Time::time();
}

void CrossPromotionChange::startLoading() {
    // Set before the checks, so the early returns below also count as done and Update() does not
    // try again.
    cargadoRemoteConfig = true;
    const std::string picture = FirebaseManager::RemoteValue("cross_promo_img");
    const std::string link = FirebaseManager::RemoteValue("cross_promo_link_android");
    if (mentis::promo::PromotesThisApp(link) || !mentis::promo::IsOpenableLink(link)) {
        // The remote values name this very app (or no usable link): the built-in promotion stays.
        sNombresIdiomas = nombresDefecto;
        ActualizarNombreConIdioma();
        return;
    }
    // The links are taken before the picture address is checked, so an unusable picture still
    // leaves the remote name and link in force beside the built-in picture.
    link_android = link;
    link_ios = FirebaseManager::RemoteValue("cross_promo_link_ios");
    if (!mentis::promo::IsOpenableLink(picture)) {
        engine::Log::warning("Promotion picture not fetched: its address is not https; the built-in picture stays");
        return;
    }
    // The callback holds its own reference to the image instead of this component, and looks the
    // image up only when the picture arrives, by which time it may be gone.
    engine::Ref<engine::Image> target = img;
    download_ = std::make_unique<sdk::PictureDownload>(
        picture, mentis::promo::PictureLimits(), [target](std::shared_ptr<engine::Sprite> sprite, const std::string& failure) {
            if (!sprite) {
                engine::Log::warning("Promotion picture not shown: " + failure + "; the built-in picture stays");
                return;
            }
            if (engine::Image* i = target.get()) i->setSprite(std::move(sprite));
        });
}

// Every entry needs a '|': "EN|Game;ES|Juego" passes, while "EN|Game;" fails because of the empty
// piece after the last semicolon.
bool CrossPromotionChange::IsWellFormed(const std::string& names) {
    if (names.empty()) return false;
    for (const auto& entry : split(names, ';'))
        if (entry.find('|') == std::string::npos) return false;
    return true;
}

// From "EN|Game;ES|Juego", "ES" gives "Juego" and "DE" falls back to "Game". A blank name as in
// "ES|" falls back as well, the last of repeated entries wins, and without an English entry the
// result may be empty.
std::string CrossPromotionChange::NameFor(const std::string& names, const std::string& language) {
    std::string name, english;
    for (const auto& entry : split(names, ';')) {
        auto parts = split(entry, '|');
        if (parts.size() < 2) continue;
        if (parts[0] == language) name = parts[1];
        if (parts[0] == "EN") english = parts[1];
    }
    return name.empty() ? english : name;
}

void CrossPromotionChange::ActualizarNombreConIdioma() {
    // Remembers the language just shown; Update() compares against it and redraws only when it
    // differs.
    idiomaAct = currentLanguage();
    if (engine::Label* l = txtNombre.get()) l->setText(NameFor(sNombresIdiomas, idiomaAct));
}

void CrossPromotionChange::ClickCrossPromotion() { mentis::promo::LeaveAppFor(link_android); }

void CrossPromotionChange::incAdIndex() {
    ++adIndex_;
    // Wraps to the start: with promoEntryCount 3 the index runs 0, 1, 2, 0. A count of zero or
    // less keeps it at 0.
    if (adIndex_ >= promoEntryCount) adIndex_ = 0;
}
