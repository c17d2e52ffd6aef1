#pragma once
// The promotion button: once the remote configuration is ready it picks one app from the remote
// list by weight, shows its picture and opens its link on a tap; until then (or when the list
// yields nothing) it shows the default picture and opens the default link. Entries that promote
// this very app, or whose link is not https, are left out of the pick.
//
// Remote list: a JSON array of {"nombre", "link", "img" (texts), "prob" (whole-number weight)}.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine
namespace sdk {
class PictureDownload;
}

struct AnuncioRemote {
    std::string nombre;
    std::string link;
    std::string img;
    int prob = 0;
};

class Ctrl_BotonAnuncioRemote : public engine::Behaviour<Ctrl_BotonAnuncioRemote> {
public:
    // Defaults from the "crossPromotion" section of the settings.
    Ctrl_BotonAnuncioRemote();
    Ctrl_BotonAnuncioRemote(const Ctrl_BotonAnuncioRemote& other);
    ~Ctrl_BotonAnuncioRemote() override;

    engine::Ref<engine::Image> imgJuego;
    std::string sJsonAndroid = "json_android";
    std::string sJsonIOS = "json_ios";
    std::vector<AnuncioRemote> lAnuncios;
    std::optional<AnuncioRemote> anuncioSelec;
    std::shared_ptr<engine::Sprite> m_defaultCrossPromoImage_Android;
    std::string m_defaultCrossPromoLink_Android;
    bool useDefault = true;

    void ClickBoton();
    void Iniciar();
    void CargarAnuncioRandom();
    void SetAnuncio(int iAnuncio);

    // Reads the remote list; nullopt when the text holds no list or is not JSON. Entries of the
    // wrong shape are skipped.
    static std::optional<std::vector<AnuncioRemote>> ParseList(const std::string& text);
    // The first entry at which the running sum of weights exceeds r; -1 when none does.
    static int PickWeighted(const std::vector<AnuncioRemote>& entries, int r);

protected:
    void OnEnable() override;

private:
    engine::Routine WaitForRemote();
    std::unique_ptr<sdk::PictureDownload> download_;
    bool enabledOnce_ = false;
};
