#pragma once
// A label that shows a coded text from the text table in the current language, with the font of
// that language, and follows language changes on the next frame.
#include <string>
#include <string_view>

#include "core/texts/LanguageCode.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Label;
class RichLabel;
}  // namespace engine

namespace mentis {

class SetText : public engine::Behaviour<SetText> {
public:
    std::string textCode;
    // Keep the label's own font instead of the language's.
    bool manualFont = false;
    // A text has been applied and is current.
    bool textChanged = false;

    // Fetches the text (and font) again; call after changing textCode.
    void CheckAndChangeText();
    // Shows a text on the label; "\r\n" written as escapes becomes a real line end.
    void ApplyText(std::string_view text);
    void SetTextsComponents();
    const std::string& GetRawText() const { return text_; }
    texts::LanguageCode language() const { return language_; }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::Label> plainLabel_;
    engine::Ref<engine::RichLabel> richLabel_;
    std::string text_;
    texts::LanguageCode language_ = texts::LanguageCode::EN;
    bool _textComponentsSet = false;
    // Shown with the device language because the hub did not exist yet.
    bool waitingForHub_ = false;
};

}  // namespace mentis
