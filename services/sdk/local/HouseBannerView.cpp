/*
 * Builds a banner strip on a canvas of its own and keeps its contents in proportion to the screen.
 * Create makes the whole widget tree hidden, and Show and Hide just switch the root on and off.
 * LateUpdate calls fitText, which resizes the ad box and the texts when the strip's height in
 * pixels has changed.
 */
#include "services/sdk/local/HouseBannerView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/sdk/local/OverlayWidgets.h"

namespace sdk::local {
using engine::Color;
using engine::GameObject;

HouseBannerView* HouseBannerView::Create(const HouseAd& ad, float heightFraction, bool atTop,
                                         std::function<void()> onClick) {
    GameObject* root = GameObject::Create("LocalBanner");
    GameObject::DontDestroyOnLoad(root);
    root->SetActive(false);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(kBannerSortingOrder);
    auto* view = root->AddComponent<HouseBannerView>();
    // A request for 0.8 becomes 0.5, and heightFraction() then returns the clamped value, not the
    // one asked for.
    view->heightFraction_ = std::clamp(heightFraction, 0.02f, 0.5f);
    view->onClick_ = std::move(onClick);

    const float h = view->heightFraction_;
    // Anchors run from 0 at the bottom to 1 at the top: with h = 0.08 a top strip spans 0.92 to 1
    // and a bottom strip 0 to 0.08.
    GameObject* strip = atTop ? AnchoredRect("Strip", root, {0, 1 - h}, {1, 1}) : AnchoredRect("Strip", root, {0, 0}, {1, h});
    AddPicture(strip, "Sprites/UI/white", Color(0.11f, 0.14f, 0.22f));
    engine::Ref<HouseBannerView> self(view);
    // The ad itself keeps a banner's shape on a wide screen; the strip around it stays full width.
    GameObject* box = AnchoredRect("Ad", strip, {0, 0}, {1, 1});
    view->box_ = box;
    // The button sits on the strip, so a tap beside the ad box counts as a click too. The "Play"
    // piece below is only a picture with a caption.
    auto* tap = strip->AddComponent<engine::Button>();
    tap->onClick.Subscribe(
        [self] {
            if (HouseBannerView* v = self.get(); v && v->onClick_) v->onClick_();
        },
        tap);
    // Laid out by the strip's own height: the picture a square at the left, the words beside it,
    // the button at the right.
    GameObject* icon = AnchoredRect("Picture", box, {0.01f, 0.08f}, {0.2f, 0.92f});
    AddPicture(icon, ad.picture)->setPreserveAspect(true);
    GameObject* badge = AnchoredRect("Badge", box, {0.f, 0.74f}, {0.1f, 1.f});
    AddPicture(badge, "Sprites/UI/white", Color(1.f, 0.76f, 0.18f));
    view->name_ = AddText(AnchoredRect("Name", box, {0.2f, 0.5f}, {0.72f, 0.95f}), Text(ad.scene), 40,
                          Color::white(), true);
    view->tagline_ = AddText(AnchoredRect("Tagline", box, {0.2f, 0.06f}, {0.72f, 0.5f}), Text(ad.tagline), 28,
                             Color(0.85f, 0.88f, 0.95f));
    GameObject* play = AnchoredRect("Play", box, {0.74f, 0.18f}, {0.98f, 0.82f});
    AddPicture(play, "Sprites/UI/button_green");
    view->play_ = AddText(AnchoredRect("Text", play, {0.06f, 0.08f}, {0.94f, 0.92f}), Text(text::kPlay), 32,
                          Color::white(), true);
    AddText(AnchoredRect("Text", badge, {0, 0}, {1, 1}), Text(text::kAdBadge), 20, Color(0.13f, 0.16f, 0.24f), true);
    view->strip_ = strip;
    return view;
}

void HouseBannerView::Show() {
    if (gameObject()) gameObject()->SetActive(true);
}

void HouseBannerView::Hide() {
    if (gameObject()) gameObject()->SetActive(false);
}

bool HouseBannerView::shown() const { return gameObject() && gameObject()->activeSelf(); }

void HouseBannerView::Destroy() {
    if (gameObject()) GameObject::Destroy(gameObject());
}

void HouseBannerView::LateUpdate() { fitText(); }

void HouseBannerView::fitText() {
    // Text sizes follow the strip's height in pixels, which follows the screen.
    const engine::Vec2 screen = engine::Canvas::ScreenSize();
    const float stripPixels = screen.y * heightFraction_;
    // fittedFor_ starts at -1, so the first valid size goes through. A screen without width
    // returns before the height is stored, which leaves it to be tried again and keeps the
    // division below away from zero.
    if (stripPixels == fittedFor_ || screen.x <= 0) return;
    fittedFor_ = stripPixels;
    if (engine::GameObject* box = box_.get()) {
        // On a 1920x1080 screen with a fraction of 0.08 the strip is 86.4 pixels tall, so the ad
        // may be 777.6 wide: a share of 0.405, centred from 0.2975 to 0.7025. On 1080x1920 the
        // ratio is 1.28 and is capped at the full width.
        const float share = std::min(1.f, kWidestShape * stripPixels / screen.x);
        box->transform().setAnchors({0.5f - share / 2, 0}, {0.5f + share / 2, 1});
    }
    // A strip of 86.4 pixels gives sizes 25, 17 and 22 for the name, the tagline and the button.
    // The floor of 10 also keeps the best-fit maximum from falling below its minimum.
    const auto size = [&](float share) { return std::max(10, static_cast<int>(stripPixels * share)); };
    if (engine::Label* l = name_.get()) {
        l->setFontSize(size(0.3f));
        l->setBestFitRange(10, size(0.3f));
    }
    if (engine::Label* l = tagline_.get()) {
        l->setFontSize(size(0.2f));
        l->setBestFitRange(10, size(0.2f));
    }
    if (engine::Label* l = play_.get()) {
        l->setFontSize(size(0.26f));
        l->setBestFitRange(10, size(0.26f));
    }
}

}  // namespace sdk::local
