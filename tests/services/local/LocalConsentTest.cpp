// The local network's consent: the kept answer (atomic, a bad file reported and asked again), the
// status by locale, and the form window (answers saved; the back key closes only a reopened form).
#include <fstream>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "services/sdk/local/ConsentFormWindow.h"
#include "services/sdk/local/ConsentStore.h"
#include "services/sdk/local/LocalConsentService.h"
#include "services/sdk/local/OverlayWidgets.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/services/local/ManualDelivery.h"

namespace {

using sdk::local::AdError;
using sdk::local::ConsentRecord;
using sdk::local::ConsentStatus;
using sdk::local::ConsentStore;
using sdk::local::LocalConsentService;

// Runs the consent service on a real file in the test's data folder, with a hand-advanced delivery
// and a country chosen by the test. An update settles the status, a form is then shown and
// answered in engine frames, and the result is heard only when the delivery advances. The file is
// the state shared between services and stores, so a new store on the same path shows what was
// really saved.
class LocalConsent : public servicetest::ServiceFixture {
protected:
    std::filesystem::path file() const { return dataDir / "ad_consent.json"; }
    void write(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }

    std::unique_ptr<LocalConsentService> service(const std::string& country) {
        // The country is captured by value, because the service may call the function long after
        // the argument has gone.
        return std::make_unique<LocalConsentService>(ConsentStore(file()), delivery, [country] { return country; });
    }
    // Runs the update and returns the error it reported.
    AdError update(LocalConsentService& s) {
        // Starts with a code of -1, so a request that is never answered cannot pass for a success.
        AdError out{-1, "not answered"};
        s.RequestInfoUpdate(false, [&](AdError e) { out = e; });
        delivery->Advance(0);
        return out;
    }
    // Down and up take a frame each, so every call is a separate press.
    void pressBack() {
        engine::Input::NewFrame();
        engine::Input::KeyDown(engine::KeyCode::Escape);
        engine.Tick(0.016f);
        engine::Input::NewFrame();
        engine::Input::KeyUp(engine::KeyCode::Escape);
        engine.Tick(0.016f);
    }

    // Shared with the service but also held here, so it can still be advanced once the service is
    // destroyed.
    std::shared_ptr<localtest::ManualDelivery> delivery = std::make_shared<localtest::ManualDelivery>();
};

TEST_F(LocalConsent, StoreKeepsTheAnswerAndReadsABadFileAsNeverAsked) {
    ConsentStore store(file());
    EXPECT_FALSE(store.Load().answered) << "no file yet";
    ASSERT_TRUE(store.Save({true, false}));
    // The answer is written to a temporary file beside the real one, and a successful save must
    // leave none behind.
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".tmp"));
    // A new store is used so that the answer has to come from the disk and not from the first
    // store's memory.
    ConsentRecord back = ConsentStore(file()).Load();
    EXPECT_TRUE(back.answered);
    EXPECT_FALSE(back.personalisedAds);

    // Broken JSON, the wrong top-level type, a wrongly typed field, a field left out and an empty
    // file. Each counts as never asked, but unlike a file that does not exist, each also logs one
    // error naming the path.
    for (const char* bad : {"{not json", "[]", R"({"answered": "yes", "personalisedAds": true})",
                            R"({"answered": true})", ""}) {
        SCOPED_TRACE(bad);
        write(bad);
        clearLogs();
        EXPECT_FALSE(store.Load().answered);
        EXPECT_EQ(countLogs(file().string(), engine::LogLevel::Error), 1);
    }
}

TEST_F(LocalConsent, AFailedSaveIsReportedAndLeavesTheOldAnswer) {
    ConsentStore store(file());
    ASSERT_TRUE(store.Save({true, true}));
    // A folder where the temporary file should go: the write cannot start.
    std::filesystem::create_directories(file().string() + ".tmp");
    clearLogs();
    EXPECT_FALSE(store.Save({true, false}));
    EXPECT_EQ(countLogs("cannot save", engine::LogLevel::Error), 1);
    // True is the first save's value; the failed save asked for false.
    EXPECT_TRUE(store.Load().personalisedAds);
}

TEST_F(LocalConsent, StatusFollowsTheLocaleAndTheKeptAnswer) {
    struct Case {
        const char* country;
        bool answeredBefore;
        ConsentStatus status;
        bool formAvailable;
    };
    // A kept answer outranks the locale: US alone needs no consent and has no form, but US with an
    // answer is OBTAINED and its form can be opened again. An empty country counts as not
    // required.
    const Case cases[] = {
        {"FR", false, ConsentStatus::REQUIRED, true},     {"DE", false, ConsentStatus::REQUIRED, true},
        {"US", false, ConsentStatus::NOT_REQUIRED, false}, {"", false, ConsentStatus::NOT_REQUIRED, false},
        {"FR", true, ConsentStatus::OBTAINED, true},       {"US", true, ConsentStatus::OBTAINED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country) + (c.answeredBefore ? " answered" : ""));
        // The rows share one file, so an answer kept by one would otherwise turn the next into an
        // answered case.
        std::filesystem::remove(file());
        if (c.answeredBefore) ConsentStore(file()).Save({true, true});
        auto s = service(c.country);
        // Creating the service settles nothing, even with an answer on disk; the status waits for
        // the update.
        EXPECT_EQ(s->status(), ConsentStatus::UNKNOWN);
        EXPECT_FALSE(update(*s));
        EXPECT_EQ(s->status(), c.status);
        EXPECT_EQ(s->formAvailable(), c.formAvailable);
        // Begins as an error, so in the rows with a form only a real successful answer can clear
        // it.
        AdError load{-1, ""};
        s->LoadForm([&](AdError e) { load = e; });
        delivery->Advance(0);
        EXPECT_EQ(static_cast<bool>(load), !c.formAvailable);
    }
}

TEST_F(LocalConsent, LoadingTheFormBeforeTheUpdateFails) {
    auto s = service("FR");
    AdError load;
    s->LoadForm([&](AdError e) { load = e; });
    delivery->Advance(0);
    EXPECT_EQ(load.code, AdError::INVALID_REQUEST);
}

TEST_F(LocalConsent, AnAnswerIsSavedAndHeardThroughTheDelivery) {
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        std::filesystem::remove(file());
        auto s = service("FR");
        update(*s);
        int dismissed = 0;
        s->ShowForm(false, [&](AdError e) {
            EXPECT_FALSE(e);
            ++dismissed;
        });
        engine.Tick(0.016f);
        EXPECT_TRUE(s->formShowing());
        EXPECT_EQ(sdk::local::OpenOverlays(), 1);
        auto* window = engine.FindObjectOfType<sdk::local::ConsentFormWindow>();
        ASSERT_NE(window, nullptr);
        accept ? window->Accept() : window->Decline();
        // A whole frame passes after the tap and still nothing may be heard; only advancing the
        // delivery runs the callback.
        engine.Tick(0.016f);
        EXPECT_EQ(dismissed, 0) << "heard inside the tap, not through the delivery";
        delivery->Advance(0);
        EXPECT_EQ(dismissed, 1);
        EXPECT_FALSE(s->formShowing());
        EXPECT_EQ(sdk::local::OpenOverlays(), 0);
        // Both answers give OBTAINED. The status says only that the question was answered, and
        // personalisedAds tells which way.
        EXPECT_EQ(s->status(), ConsentStatus::OBTAINED);
        EXPECT_EQ(s->personalisedAds(), accept);
        EXPECT_TRUE(ConsentStore(file()).Load().answered);
    }
}

TEST_F(LocalConsent, BackKeyClosesOnlyAReopenedFormAndKeepsTheEarlierAnswer) {
    ConsentStore(file()).Save({true, true});
    auto s = service("FR");
    update(*s);
    int dismissed = 0;
    // False asks as if for the first time, so the back key must not close the form, even though an
    // answer is already on file.
    s->ShowForm(false, [&](AdError) { ++dismissed; });
    engine.Tick(0.016f);
    pressBack();
    delivery->Advance(0);
    EXPECT_TRUE(s->formShowing()) << "the first asking waits for an answer";
    engine.FindObjectOfType<sdk::local::ConsentFormWindow>()->Decline();
    delivery->Advance(0);
    ASSERT_EQ(dismissed, 1);

    // The kept answer is now false after the decline. Reopened with true, the form may be closed
    // by the back key, which must still run the callback but leave that false alone.
    s->ShowForm(true, [&](AdError) { ++dismissed; });
    engine.Tick(0.016f);
    pressBack();
    delivery->Advance(0);
    EXPECT_EQ(dismissed, 2);
    EXPECT_FALSE(s->formShowing());
    EXPECT_FALSE(s->personalisedAds()) << "closing changed the answer";
}

TEST_F(LocalConsent, AServiceGoneWhileItsFormIsOpenClosesTheFormUnheard) {
    auto s = service("FR");
    update(*s);
    bool heard = false;
    s->ShowForm(false, [&](AdError) { heard = true; });
    engine.Tick(0.016f);
    // Destroys the service with its form still up. The frame after it lets the window go, and the
    // delivery is advanced so that a callback left waiting there would be caught.
    s.reset();
    engine.Tick(0.016f);
    delivery->Advance(0);
    EXPECT_FALSE(heard);
    EXPECT_EQ(engine.FindObjectOfType<sdk::local::ConsentFormWindow>(), nullptr);
    EXPECT_EQ(sdk::local::OpenOverlays(), 0);
}

}  // namespace
