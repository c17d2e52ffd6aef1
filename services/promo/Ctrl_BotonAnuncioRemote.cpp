/*
 * Puts one promoted app on a button, drawn by weight from a remote JSON list. The first enable
 * starts a routine that polls until the remote values are ready; Iniciar then parses and filters
 * the list, CargarAnuncioRandom draws an entry, and SetAnuncio selects it and starts the picture
 * download. A tap looks at useDefault and anuncioSelec, so when loading stops before a selection
 * the tap keeps its earlier target, at first the default link.
 */
#include "services/promo/Ctrl_BotonAnuncioRemote.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "services/analytics/FirebaseManager.h"
#include "services/config/SettingSection.h"
#include "services/promo/PromoLinks.h"
#include "services/sdk/PictureDownload.h"

Ctrl_BotonAnuncioRemote::Ctrl_BotonAnuncioRemote() {
    mentis::SettingSection s("crossPromotion");
    s.read("listKeyAndroid", sJsonAndroid);
    s.read("defaultLinkAndroid", m_defaultCrossPromoLink_Android);
}

// Copies the configuration only: the list, the selection, the download and enabledOnce_ start
// fresh, so a copy waits for the remote values and draws its own entry.
Ctrl_BotonAnuncioRemote::Ctrl_BotonAnuncioRemote(const Ctrl_BotonAnuncioRemote& o)
    : Behaviour(o),
      imgJuego(o.imgJuego),
      sJsonAndroid(o.sJsonAndroid),
      sJsonIOS(o.sJsonIOS),
      m_defaultCrossPromoImage_Android(o.m_defaultCrossPromoImage_Android),
      m_defaultCrossPromoLink_Android(o.m_defaultCrossPromoLink_Android) {}

// Defined here because the header only forward-declares PictureDownload, and unique_ptr needs the
// complete type to delete it.
Ctrl_BotonAnuncioRemote::~Ctrl_BotonAnuncioRemote() = default;

void Ctrl_BotonAnuncioRemote::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    StartRoutine(WaitForRemote());
}

engine::Routine Ctrl_BotonAnuncioRemote::WaitForRemote() {
    if (engine::Image* i = imgJuego.get(); i && m_defaultCrossPromoImage_Android)
        i->setSprite(m_defaultCrossPromoImage_Android);
    for (;;) {
        FirebaseManager* fm = FirebaseManager::Instance();
        // A missing manager counts the same as one that is not ready; the wait has no time limit.
        if (fm && fm->isRemoteReady()) break;
        co_await engine::waitRealtime(1.f);
    }
    Iniciar();
}

std::optional<std::vector<AnuncioRemote>> Ctrl_BotonAnuncioRemote::ParseList(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) return std::nullopt;
    std::vector<AnuncioRemote> out;
    for (const auto& e : j) {
        if (!e.is_object()) continue;
        auto str = [&](const char* k) -> const nlohmann::json* {
            auto it = e.find(k);
            return it != e.end() && it->is_string() ? &*it : nullptr;
        };
        auto prob = e.find("prob");
        if (!str("nombre") || !str("link") || !str("img") || prob == e.end() || !prob->is_number_integer()) {
            engine::Log::warning("Promotion list: an entry without nombre, link, img and a whole-number prob is skipped");
            continue;
        }
        long long p = prob->get<long long>();
        // The weight is clamped before it is narrowed to int, so 3000000000 becomes 2147483647
        // instead of wrapping to a negative number.
        out.push_back({e["nombre"], e["link"], e["img"], static_cast<int>(std::clamp<long long>(p, INT_MIN, INT_MAX))});
    }
    return out;
}

// With weights 50, 0 and 30, r from 0 to 49 picks index 0, r from 50 to 79 picks index 2, and r =
// 80 gives -1. Entries at zero or below take no share but still count in the returned index.
int Ctrl_BotonAnuncioRemote::PickWeighted(const std::vector<AnuncioRemote>& entries, int r) {
    long long sum = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].prob <= 0) continue;
        sum += entries[i].prob;
        if (sum > r) return static_cast<int>(i);
    }
    return -1;
}

void Ctrl_BotonAnuncioRemote::Iniciar() {
    const std::string text = FirebaseManager::RemoteValue(sJsonAndroid);
    engine::Log::info("JSON: " + text);
    auto j = nlohmann::json::parse(text, nullptr, false);
    // Empty text also fails to parse, so this test has to come before ParseList for it to be
    // logged as not loaded rather than as a malformed list.
    if (text.empty() || (!j.is_discarded() && j.is_null())) {
        engine::Log::warning("CrossPromos no cargadas por remote config");
        return;
    }
    auto list = ParseList(text);
    if (!list) {
        engine::Log::error("Promotion list \"" + sJsonAndroid + "\" is not a JSON list; the default promotion stays");
        return;
    }
    lAnuncios.clear();
    // Never promote this very app, and never offer a link that cannot be opened.
    for (auto& e : *list)
        if (!mentis::promo::PromotesThisApp(e.link) && mentis::promo::IsOpenableLink(e.link)) lAnuncios.push_back(e);
    CargarAnuncioRandom();
}

void Ctrl_BotonAnuncioRemote::CargarAnuncioRandom() {
    long long total = 0;
    for (const auto& e : lAnuncios) {
        engine::Log::info("url " + e.link + " img:" + e.img + " prob:" + std::to_string(e.prob));
        if (e.prob > 0) total += e.prob;
    }
    // The list is empty or has no positive weight, so there is nothing to draw and the current
    // selection stays.
    if (total <= 0) return;
    const int r = engine::Random::Global().Range(0, static_cast<int>(std::min<long long>(total, INT_MAX)));
    engine::Log::info("-->numR " + std::to_string(r));
    const int picked = PickWeighted(lAnuncios, r);
    if (picked >= 0) SetAnuncio(picked);
}

void Ctrl_BotonAnuncioRemote::SetAnuncio(int iAnuncio) {
    if (iAnuncio < 0 || iAnuncio >= static_cast<int>(lAnuncios.size())) return;
    engine::Log::info(">>>Set ANUNCIO " + std::to_string(iAnuncio));
    anuncioSelec = lAnuncios[iAnuncio];
    // The selection counts from here on, before the picture is there: a tap opens this entry's
    // link even if the download fails.
    useDefault = false;
    if (!mentis::promo::IsOpenableLink(anuncioSelec->img)) {
        engine::Log::warning("Promotion picture not fetched: its address is not https; the default picture stays");
        return;
    }
    engine::Ref<engine::Image> target = imgJuego;
    engine::Ref<engine::GameObject> self = gameObject();
    // The callback captures Refs instead of this and checks each for null, so it does not touch
    // the button's members when the answer arrives.
    download_ = std::make_unique<sdk::PictureDownload>(
        anuncioSelec->img, mentis::promo::PictureLimits(),
        [target, self](std::shared_ptr<engine::Sprite> sprite, const std::string& failure) {
            if (!sprite) {
                engine::Log::warning("Promotion picture not shown: " + failure + "; the default picture stays");
                return;
            }
            if (engine::Image* i = target.get()) i->setSprite(std::move(sprite));
            if (engine::GameObject* o = self.get()) o->SetActive(true);
        });
}

void Ctrl_BotonAnuncioRemote::ClickBoton() {
    if (useDefault || !anuncioSelec) {
        mentis::promo::LeaveAppFor(m_defaultCrossPromoLink_Android);
        return;
    }
    mentis::promo::LeaveAppFor(anuncioSelec->link);
    if (FirebaseManager* fm = FirebaseManager::Instance()) fm->FirebaseEvent("more_games", "game", anuncioSelec->nombre);
}
