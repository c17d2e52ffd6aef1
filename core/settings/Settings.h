#pragma once
// The older settings panel, opened through the hub (GameManager::OpenSettings): a flag button per
// language, the sound button, the notifications switch and the two social pages.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Label;
struct Sprite;
}  // namespace engine

namespace mentis {

class Settings : public engine::Behaviour<Settings> {
public:
    static constexpr const char* PP_NOTIFICATIONS = "notificaciones_activadas";

    std::shared_ptr<engine::Sprite> audioOn;
    std::shared_ptr<engine::Sprite> audioOff;
    engine::Ref<engine::Image> soundButton;
    // Holds one button per language, named as the language code, each with a child "Selector".
    engine::Ref<engine::GameObject> flags;
    engine::Ref<engine::Label> versionText;
    bool interactable_ = false;  // set by the panel's opening animation
    engine::Ref<engine::GameObject> objNotificacionesActivas;

    void SetLanguageFlags();
    void SetAudioButton();
    void SetVersionText();
    void ActualizarIndicadorNotificaciones();
    void PressCloseSettingButton();
    void PressSoundButton();
    void PressLanguageButton(engine::GameObject* buttonObject);
    void SetInteractable() { interactable_ = true; }
    void PressFacebookButton();
    void PressInstagramButton();
    void ClickActivarNotificaciones();

    bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace mentis
