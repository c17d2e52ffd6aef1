/*
 * Decides at start whether the data-use window appears, fills in its texts and records that the
 * notice is done. Start() checks the stored flag first and the locale country second; it and
 * AcceptGDPR() both end up in EnableGDPRWindow(), which sets the texts before the window is
 * activated. The country decides whether to show the notice and the language decides its wording,
 * so the two may differ: a device set to Germany with a Spanish interface gets the Spanish text.
 */
#include "services/consent/GDPR.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/ads/AdsManager.h"
#include "services/config/AppSettings.h"

namespace Log = engine::Log;
using engine::Prefs;

namespace {

// The notice ends with a space, here and in the other languages, because NoticeLabelText() appends
// the link words directly to it.
constexpr GDPR::NoticeTexts kSpanish{
    "Nos tomamos muy en serio la protección de tus datos personales, por lo que no recopilamos datos "
    "confidenciales. Puedes jugar y divertirte de forma segura.<br><br>Usamos identificadores para "
    "proporcionar soporte técnico, analizar errores, ofrecer estadísticas del juego y mostrar anuncios "
    "relevantes.<br><br>Para continuar, por favor acepta nuestra ",
    "Política de Uso de datos", "Aceptar"};

constexpr GDPR::NoticeTexts kFrench{
    "Nous prenons très au sérieux la protection de vos données personnelles et ne collectons pas de "
    "données sensibles. Vous pouvez jouer et vous amuser en toute sécurité.<br><br>Nous utilisons des "
    "identifiants pour fournir un support technique, analyser les erreurs, proposer des statistiques de "
    "jeu et diffuser des annonces pertinentes.<br><br>Pour continuer, acceptez notre ",
    "politique d'utilisation des données.", "Acceptez"};

constexpr GDPR::NoticeTexts kPortuguese{
    "Nós levamos a proteção dos seus dados pessoais muito a sério, por isso, não coletamos dados "
    "confidenciais. Você pode jogar e se divertir de uma maneira segura.<br><br>Usamos identificadores "
    "para fornecer suporte técnico, analisar erros, oferecer estatísticas de jogos e exibir anúncios "
    "relevantes.<br><br>Para continuar, aceite nossa ",
    "Política de uso de dados", "Aceite"};

constexpr GDPR::NoticeTexts kItalian{
    "Prendiamo molto sul serio la protezione dei dati personali, quindi non raccogliamo dati riservati. "
    "Puoi giocare e divertirti in sicurezza.<br><br>Utilizziamo gli identificatori per fornire supporto "
    "tecnico, analizzare errori, offrire statistiche sui giochi e mostrare annunci pertinenti.<br><br>Per "
    "continuare, si prega di accettare la nostra ",
    "politica di utilizzo dei dati", "Accettare"};

constexpr GDPR::NoticeTexts kEnglish{
    "We take the protection of your personal data very seriously so we don\u2019t collect any sensitive "
    "data. You can play and have fun in a safe way.<br><br>We use identifiers to provide product support, "
    "analyze errors, offer game statistics and serve relevant ads.<br><br>To continue, please accept our ",
    "Usage Data Policy", "Accept"};

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would match at every position and
// the loop would not end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// The comparison is exact and in capitals: "ES" gives Spanish, while "es" falls through to
// English. The returned views point at string literals, so they stay valid for the whole run.
GDPR::NoticeTexts GDPR::TextsFor(std::string_view language) {
    if (language == "ES") return kSpanish;
    if (language == "FR") return kFrench;
    if (language == "PT") return kPortuguese;
    if (language == "IT") return kItalian;
    return kEnglish;
}

std::string GDPR::NoticeLabelText(std::string_view language) {
    const NoticeTexts t = TextsFor(language);
    return ReplaceAll(std::string(t.notice), "<br>", "\n") + "<color=blue>" + std::string(t.linkWords) + "</color>";
}

std::string GDPR::PrivacyPolicyUrl() {
    const std::string& url = mentis::AppSettings::Get().privacyPolicyUrl();
    if (url.rfind("https://", 0) != 0) return {};
    return url;
}

std::string GDPR::GetLocaleCode() { return engine::Application::localeCountry(); }

// The country must be stored before the search, since IsEu() compares each list entry with
// localeCountry. An unknown country counts as outside the list.
bool GDPR::IsUserInEurope() {
    localeCountry = GetLocaleCode();
    if (localeCountry.empty()) return false;
    return std::any_of(kCountries.begin(), kCountries.end(), [this](std::string_view c) { return IsEu(c); });
}

// A non-zero flag settles the matter without looking at the locale. While the window is merely
// shown the flag stays unwritten, so leaving the app without accepting brings the notice back on
// the next start in a listed country. Outside the list the flag is saved at once, and a later
// change of country no longer shows the notice.
void GDPR::Start() {
    Prefs& prefs = Prefs::Global();
    if (prefs.GetInt(PP_GDPR, 0) != 0) {
        EnableGDPRWindow(false);
    } else if (IsUserInEurope()) {
        EnableGDPRWindow(true);
    } else {
        EnableGDPRWindow(false);
        prefs.SetInt(PP_GDPR, 1);
        prefs.Save();
    }
}

void GDPR::AcceptGDPR() {
    Prefs& prefs = Prefs::Global();
    prefs.SetInt(PP_GDPR, 1);
    prefs.Save();
    Log::info("ACCEPT GDPR");
    EnableGDPRWindow(false);
}

void GDPR::OpenPrivacyPolicy() {
    const std::string url = PrivacyPolicyUrl();
    if (url.empty()) {
        Log::error("GDPR: the privacy-policy address is missing or not https; nothing opened");
        return;
    }
    // The return from the browser must not count as a new session for the app-open ad.
    if (Corvane::AdsManager* ads = Corvane::AdsManager::Instance()) ads->SetAppPausedInternally();
    engine::Application::OpenURL(url);
}

void GDPR::EnableGDPRWindow(bool enable) {
    const char* shown = enable ? "True" : "False";
    Log::info(std::string("ENABLE GDPR WINDOW 1 = ") + shown);
    // The texts are set again at every opening, so they follow the language in force at that
    // moment; hiding needs none.
    if (enable) SetGDPRTexts();
    Log::info(std::string("ENABLE GDPR WINDOW 2 = ") + shown);
    if (engine::Image* curtain = blackCurtain.get()) curtain->setEnabled(enable);
    if (engine::GameObject* window = GDPRWindow.get()) window->SetActive(enable);
}

void GDPR::SetGDPRTexts() {
    const std::string language = currentLanguage();
    if (engine::Label* text = GDPRText.get()) text->setText(NoticeLabelText(language));
    if (engine::Label* button = acceptButtonText.get()) button->setText(std::string(TextsFor(language).button));
}

// A supplied languageSource wins and its result is used as it is. Only the device language is put
// in capitals, "es" becoming "ES", to match TextsFor(). The lambda takes unsigned char because
// toupper is undefined for negative char values.
std::string GDPR::currentLanguage() const {
    if (languageSource) return languageSource();
    std::string iso = engine::Application::systemLanguage();
    std::transform(iso.begin(), iso.end(), iso.begin(), [](unsigned char c) { return std::toupper(c); });
    return iso;
}
