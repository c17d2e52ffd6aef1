#pragma once
// Asks the store for its in-app review dialog and falls back to the app's store page when the
// store reports an error or the dialog evidently did not appear (the app kept the input focus).
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "services/sdk/ReviewFlow.h"

class RateNativo : public engine::Behaviour<RateNativo> {
public:
    // The store-page prefix defaults to the app setting.
    RateNativo();

    // The live instance; a second one removes itself on creation.
    static RateNativo* Instance() { return s_instance; }

    // Store-page address prefix; the app identifier is appended to it.
    std::string androidRateUrl;

    // Starts one review request and returns at once.
    void Rate();
    // Completion of the review dialog; nothing to do.
    void OnCompleted() {}

    // The prefix followed by the app identifier; the platform store's address form when the
    // prefix is empty or not an address the app opens.
    std::string StorePageUrl() const;

    // The store page is still to be opened if the dialog does not take the focus.
    bool fallbackPending() const { return abrirUrl; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    engine::Routine ReviewRequest();
    void OpenStorePage();

    static inline RateNativo* s_instance = nullptr;
    std::optional<sdk::ReviewFlow> _reviewManager;
    bool abrirUrl = false;
};
