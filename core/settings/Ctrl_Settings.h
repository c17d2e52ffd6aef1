#pragma once
// The menu's settings panel: language cycling, sound switch, version, rate and more games.
#include <memory>
#include <string>
#include <vector>

#include "core/texts/LanguageCode.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Label;
struct Sprite;
}  // namespace engine

namespace mentis {

class Ctrl_MainMenu;

class Ctrl_Settings : public engine::Behaviour<Ctrl_Settings> {
public:
    engine::Ref<Ctrl_MainMenu> mainMenu;
    std::vector<texts::LanguageCode> lIdiomas;  // cycling order
    std::vector<std::string> lIdiomasString;    // the name shown for each, same order
    engine::Ref<engine::Label> LanguageTxt;
    std::shared_ptr<engine::Sprite> sSonidoOn;
    std::shared_ptr<engine::Sprite> sSonidoOff;
    engine::Ref<engine::Image> imgSonido;
    engine::Ref<engine::GameObject> goMoreGames;
    engine::Ref<engine::Label> versionText;

    void ActualizarIdioma();
    void ActualizarSonido();
    void NextIdioma();
    void PreviousIdioma();
    void SetIdioma(int iIdioma);
    void SetIdiomaDropdown(int iIdioma);
    void CambiarSonidoActivo();
    void ClickMoreGames();
    void ClickRate();

protected:
    void Start() override;
    void Update() override;

private:
    // Position of the stored language in lIdiomas, -1 when it is not there.
    int StoredLanguageIndex() const;
    bool ApplyLanguage(int iIdioma);
};

}  // namespace mentis
