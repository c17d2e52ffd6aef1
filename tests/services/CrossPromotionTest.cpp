// Cross-promotion: names by language, remote values taken once the remote configuration is ready,
// this app never promoted, weighted pick, https-only pictures within their caps, and taps that
// tell the ad layer before leaving the app.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "ServiceTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/analytics/FirebaseManager.h"
#include "services/promo/CrossPromotionChange.h"
#include "services/promo/Ctrl_BotonAnuncioRemote.h"
#include "services/sdk/HttpsFetch.h"
#include "services/sdk/PictureDownload.h"

using servicetest::ServiceFixture;

namespace {

// A 4x2 PNG, as a server would send it.
std::string pngBytes(int w = 4, int h = 2) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    // SDL_RWFromMem writes into a fixed block that can't grow, so 1 MiB is set aside, far more
    // than these tiny pictures need.
    std::vector<char> buf(1 << 20);
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
    // The last argument 0 leaves the stream open, which the position query on the next line
    // depends on.
    IMG_SavePNG_RW(s, rw, 0);
    // The write position is the length of the PNG; the rest of the buffer is unused zeros and must
    // not be sent along.
    auto n = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return std::string(buf.data(), static_cast<size_t>(n));
}

// Replaces both ways out of the app: opened links are collected in opened, and fetches are
// answered from memory. A test calls remote() first, builds its banner or button, then
// waitReady(), and compares the state before and after.
class ServicePromo : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        engine::Application::setUrlOpenerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        sdk::SetHttpsTransportForTests([this](const std::string& url, const sdk::FetchLimits& limits,
                                              const std::atomic<bool>*) {
            // Downloads run on worker threads while the test thread counts them, so the list is
            // touched only under the lock.
            std::lock_guard lock(fetchMutex);
            fetched.push_back(url);
            // The answer is chosen by a piece of the URL, tested in this order; an address that
            // matches none of them gets a valid 4x2 PNG.
            if (url.find("config") != std::string::npos) return sdk::FetchResult{sdk::FetchError::None, remoteDoc, ""};
            // One byte over the limit, yet reported as a success, so the refusal has to come from
            // the code that receives the body.
            if (url.find("big") != std::string::npos)
                return sdk::FetchResult{sdk::FetchError::None, std::string(limits.maxBytes + 1, 'x'), ""};
            if (url.find("notapicture") != std::string::npos)
                return sdk::FetchResult{sdk::FetchError::None, "<html></html>", ""};
            return sdk::FetchResult{sdk::FetchError::None, pngBytes(), ""};
        });
    }
    void TearDown() override {
        // The installed transport captures this fixture, so it must be gone before the fixture is.
        sdk::SetHttpsTransportForTests(nullptr);
        ServiceFixture::TearDown();
    }
    void remote(nlohmann::json doc) {
        // The document and the settings go in before the Firebase component is created, so it
        // can't start from those of an earlier case.
        remoteDoc = doc.dump();
        mentis::AppSettings s;
        s.setSection("remoteConfig", {{"source", "https://config.example.test/app.json"}});
        s.setSection("crossPromotion", {{"linkAndroid", "https://store.example.test/default"},
                                        {"defaultNames", "EN|Word Garden;ES|Jardín de Palabras"},
                                        {"defaultLinkAndroid", "https://store.example.test/developer"}});
        mentis::AppSettings::Set(s);
        fm = engine::GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
    }
    void waitReady() { ASSERT_TRUE(tickUntil([this] { return fm->isRemoteReady(); })); }
    // Counts by substring, so "self.png" finds the picture whatever the host. Each comparison adds
    // 0 or 1.
    int fetchesOf(const std::string& part) {
        std::lock_guard lock(fetchMutex);
        int n = 0;
        for (auto& u : fetched) n += u.find(part) != std::string::npos;
        return n;
    }
    CrossPromotionChange* banner(std::string* language) {
        auto* o = engine::GameObject::Create("PromoBanner");
        auto* image = o->AddComponent<engine::Image>();
        auto* label = engine::GameObject::Create("Name", o)->AddComponent<engine::Label>();
        // The label already shows a name in the right language when banner() returns, so the label
        // and the language source must be wired before EndConstruction().
        engine.BeginConstruction();
        auto* b = o->AddComponent<CrossPromotionChange>();
        b->img = image;
        b->txtNombre = label;
        // Reads through the caller's pointer on each call, so a test changes the language by
        // assigning to its own string, which has to outlive the banner's use.
        b->languageSource = [language] { return *language; };
        engine.EndConstruction();
        return b;
    }
    Ctrl_BotonAnuncioRemote* button() {
        auto* o = engine::GameObject::Create("PromoButton");
        auto* image = o->AddComponent<engine::Image>();
        engine.BeginConstruction();
        auto* b = o->AddComponent<Ctrl_BotonAnuncioRemote>();
        b->imgJuego = image;
        // A picture of the button's own, so a test can tell by the sprite pointer whether a
        // download has replaced it.
        b->m_defaultCrossPromoImage_Android = engine::SpriteCache::Solid("promo-default", 2, 2, engine::Color::white());
        engine.EndConstruction();
        return b;
    }

    // Set by remote() and null until then; tests that loop over cases destroy it and get a new one
    // each time.
    FirebaseManager* fm = nullptr;
    std::string remoteDoc = "{}";
    std::vector<std::string> opened;
    std::mutex fetchMutex;
    std::vector<std::string> fetched;
};

// Weights 1, 0 and 3: four possible draws, with an entry in the middle that must never be picked.
const char* kList =
    R"([{"nombre":"A","link":"https://store.example.test/a","img":"https://img.example.test/a.png","prob":1},)"
    R"({"nombre":"B","link":"https://store.example.test/b","img":"https://img.example.test/b.png","prob":0},)"
    R"({"nombre":"C","link":"https://store.example.test/c","img":"https://img.example.test/c.png","prob":3}])";

}  // namespace

// "DE" has no entry and falls back to English; "FR" against "ES|uno" has no English either and
// gives an empty name. When a language occurs twice the last entry wins, and a third field after
// the name is ignored.
TEST(CrossPromoNames, LanguageThenEnglishThenNothing) {
    const std::string names = "EN|Word Garden;ES|Jardín de Palabras|ignored";
    EXPECT_EQ(CrossPromotionChange::NameFor(names, "ES"), "Jardín de Palabras");
    EXPECT_EQ(CrossPromotionChange::NameFor(names, "DE"), "Word Garden");
    EXPECT_EQ(CrossPromotionChange::NameFor("ES|uno;ES|dos", "ES"), "dos");
    EXPECT_EQ(CrossPromotionChange::NameFor("ES|uno", "FR"), "");
    EXPECT_TRUE(CrossPromotionChange::IsWellFormed(names));
    EXPECT_FALSE(CrossPromotionChange::IsWellFormed("EN|a;broken"));
    EXPECT_FALSE(CrossPromotionChange::IsWellFormed(""));
}

// The running sums of the weights are 1, 1 and 4, and the first one greater than the draw wins.
// Draw 0 gives A; draw 1 is not below 1, so it passes A and B and lands on C, as do 2 and 3.
TEST(CrossPromoPick, WeightsPickTheFirstEntryPastTheDraw) {
    auto list = Ctrl_BotonAnuncioRemote::ParseList(kList);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    const int expected[] = {0, 2, 2, 2};
    for (int r = 0; r < 4; ++r) EXPECT_EQ(Ctrl_BotonAnuncioRemote::PickWeighted(*list, r), expected[r]) << r;
    // With nothing to pick from, the index is -1, which callers must not use to index the list.
    EXPECT_EQ(Ctrl_BotonAnuncioRemote::PickWeighted({}, 0), -1);
    EXPECT_FALSE(Ctrl_BotonAnuncioRemote::ParseList("not json"));
    // Text that isn't JSON gives no list at all, while a proper array whose entries are incomplete
    // or not objects gives a list with those entries dropped, here an empty one.
    EXPECT_EQ(Ctrl_BotonAnuncioRemote::ParseList(R"([{"nombre":"x"}, 3])")->size(), 0u);
}

TEST_F(ServicePromo, BannerTakesRemoteValuesOnceReadyAndFollowsTheLanguage) {
    std::string language = "ES";
    remote({{"cross_promo_name", "EN|Number Trails;ES|Senderos"},
            {"cross_promo_img", "https://img.example.test/trails.png"},
            {"cross_promo_link_android", "https://store.example.test/trails"},
            {"cross_promo_link_ios", "https://store.example.test/ios/trails"}});
    auto* b = banner(&language);
    EXPECT_EQ(b->txtNombre->text(), "Jardín de Palabras");  // built-in until the remote values come
    waitReady();
    // The picture is downloaded after the configuration is ready, so it needs a wait of its own.
    ASSERT_TRUE(tickUntil([&] { return b->img->sprite() != nullptr; }));
    EXPECT_EQ(b->txtNombre->text(), "Senderos");
    EXPECT_EQ(b->link_android, "https://store.example.test/trails");
    // The width of 4 matches the PNG served by the fake transport.
    EXPECT_EQ(b->img->sprite()->region.w, 4.f);
    EXPECT_EQ(b->img->sprite()->pivot.x, 0.f);
    // The remote names have no "FR", so the next tick must switch the label to the English one.
    language = "FR";
    engine.Tick(0.016f);
    EXPECT_EQ(b->txtNombre->text(), "Number Trails");
    b->ClickCrossPromotion();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example.test/trails"}));
}

// The banner's link spells the app id in a different case from the button's list, so the
// comparison has to ignore case. Both must keep their defaults.
TEST_F(ServicePromo, ThisAppIsNeverPromoted) {
    std::string language = "EN";
    remote({{"cross_promo_name", "EN|Mentis itself"},
            {"cross_promo_img", "https://img.example.test/self.png"},
            {"cross_promo_link_android", "https://store.example.test/details?id=COM.Mentis.BrainTraining"},
            {"json_android", R"([{"nombre":"Self","link":"https://store.example.test/details?id=com.mentis.braintraining","img":"https://img.example.test/self.png","prob":5}])"}});
    auto* b = banner(&language);
    // The local variable hides the method of the same name, hence the explicit this.
    auto* button = this->button();
    waitReady();
    for (int i = 0; i < 5; ++i) engine.Tick(0.5f);
    // The remote values were looked at and turned down, so the unchanged name and link below are
    // not just a sign of checking too early.
    EXPECT_TRUE(b->cargadoRemoteConfig);
    EXPECT_EQ(b->txtNombre->text(), "Word Garden");
    EXPECT_EQ(b->link_android, "https://store.example.test/default");
    // The app's own entry must be dropped before its picture is requested, not merely left
    // undisplayed.
    EXPECT_EQ(fetchesOf("self.png"), 0);
    EXPECT_TRUE(button->useDefault);
    button->ClickBoton();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example.test/developer"}));
}

// A refused picture costs only the picture: the entry's link is still the one opened, and
// useDefault stays false.
TEST_F(ServicePromo, ButtonPicturesAreHttpsOnlyWithinTheirCaps) {
    struct Case {
        const char* what;
        std::string img;
        bool shown;
    };
    const Case cases[] = {
        {"a picture", "https://img.example.test/a.png", true},
        {"plain http is refused", "http://img.example.test/a.png", false},
        {"oversized", "https://img.example.test/big.png", false},
        {"not a picture", "https://img.example.test/notapicture.png", false},
        {"no picture", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The outer braces are the array and the next pair its single element, which becomes an
        // object because it consists of key and value pairs.
        nlohmann::json list = nlohmann::json::array(
            {{{"nombre", "A"}, {"link", "https://store.example.test/a"}, {"img", c.img}, {"prob", 1}}});
        remote({{"json_android", list.dump()}});
        auto* b = button();
        auto defaultPicture = b->imgJuego->sprite();
        waitReady();
        // A picture arrives from its worker; a refused one never does.
        const bool changed = tickUntil([&] { return b->imgJuego->sprite() != defaultPicture; }, 0.5f,
                                       std::chrono::milliseconds(c.shown ? 2000 : 300));
        EXPECT_FALSE(b->useDefault);
        EXPECT_EQ(changed, c.shown);
        // Plain http must be turned down before any request goes out, unlike the oversized and
        // undecodable bodies, which are fetched first.
        if (c.img.rfind("http://", 0) == 0) {
            EXPECT_EQ(fetchesOf(c.img), 0);
        }
        b->ClickBoton();
        EXPECT_EQ(opened.back(), "https://store.example.test/a");
        engine::GameObject::Destroy(b->gameObject());
        engine::GameObject::Destroy(fm->gameObject());
        engine.Tick(0.016f);
    }
}

// All four texts leave the button on its default link, but only the empty text and "null" give
// this warning. "{oops" and "[]" must not, so the expected count depends on the text.
TEST_F(ServicePromo, ButtonKeepsItsDefaultsWithoutAList) {
    for (const char* text : {"", "null", "{oops", "[]"}) {
        SCOPED_TRACE(text);
        clearLogs();
        remote({{"json_android", text}});
        auto* b = button();
        waitReady();
        for (int i = 0; i < 3; ++i) engine.Tick(0.5f);
        EXPECT_TRUE(b->useDefault);
        EXPECT_EQ(countLogs("CrossPromos no cargadas por remote config", engine::LogLevel::Warning),
                  std::string(text).empty() || std::string(text) == "null" ? 1 : 0);
        b->ClickBoton();
        EXPECT_EQ(opened.back(), "https://store.example.test/developer");
        engine::GameObject::Destroy(b->gameObject());
        engine::GameObject::Destroy(fm->gameObject());
        engine.Tick(0.016f);
    }
}

// The same kind of PNG passes at 4x2 and fails at 16x2 under a cap of 8, and the reason must name
// the cap. The last input is only the start of a GIF and yields no picture.
TEST(PictureDecode, RefusesPicturesBeyondThePixelCap) {
    std::string why;
    EXPECT_NE(sdk::PictureDownload::Decode(pngBytes(4, 2), 8, "ok", why), nullptr);
    EXPECT_EQ(sdk::PictureDownload::Decode(pngBytes(16, 2), 8, "wide", why), nullptr);
    EXPECT_NE(why.find("larger than 8 pixels"), std::string::npos);
    EXPECT_EQ(sdk::PictureDownload::Decode("GIF89a", 8, "gif", why), nullptr);
}
