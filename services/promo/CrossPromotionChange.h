#pragma once
// The promotion banner: one promoted app's name in the interface language and its picture; a tap
// opens its store page. The name list, picture and links come from the remote configuration once
// it is ready; until then (and when the remote values name this app itself) the built-in ones of
// the settings stay.
//
// Name lists: entries separated by ";", each a language code ("EN", "ES", ...), "|" and the name;
// text after a second "|" is ignored.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Label;
}  // namespace engine
namespace sdk {
class PictureDownload;
}

class CrossPromotionChange : public engine::Behaviour<CrossPromotionChange> {
public:
    // Defaults from the "crossPromotion" section of the settings.
    CrossPromotionChange();
    CrossPromotionChange(const CrossPromotionChange& other);
    ~CrossPromotionChange() override;

    engine::Ref<engine::Image> img;
    engine::Ref<engine::Label> txtNombre;
    std::string link_android;
    std::string link_ios;  // kept, never opened here
    std::string nombresDefecto;
    std::string sNombresIdiomas;
    // The interface language by its code name ("ES"); services cannot see the hub, so whoever puts
    // the banner on a screen supplies it. Without one: "EN".
    std::function<std::string()> languageSource;
    std::string idiomaAct = "EN";
    bool cargadoRemoteConfig = false;
    int secondsToChange_ = 30;
    float startTime_ = 0;
    int adIndex_ = 0;
    // Number of promotion entries of the hub, for incAdIndex.
    int promoEntryCount = 0;

    void ClickCrossPromotion();
    void ActualizarNombreConIdioma();
    void ChangeAd() {}
    void incAdIndex();

    // Every entry holds a "|".
    static bool IsWellFormed(const std::string& names);
    // The last entry of `language`, else the last "EN" entry, else empty.
    static std::string NameFor(const std::string& names, const std::string& language);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void startLoading();
    std::string currentLanguage() const;
    std::unique_ptr<sdk::PictureDownload> download_;
    bool enabledOnce_ = false;
};
