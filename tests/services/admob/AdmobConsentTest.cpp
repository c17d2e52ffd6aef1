// The consent chain of the AdMob back-end: the SDK starts only once the consent question is
// settled, the form shows when consent is required and can be reopened afterwards, and every
// service error is one sentence.
#include "AdmobFixture.h"

using namespace servicetest;
using sdk::admob::ConsentStatus;

namespace {

using ConsentChain = AdmobFixture;

// Runs the AdMob back-end on a fake SDK whose consent answers are scripted, and checks the calls,
// the logged sentences and whether the SDK was started. The chain begins in start(), so the
// consent status and the answers it will meet are set before that call. Frames then carry the
// chain forward, and destroying the manager's object ends it.
TEST_F(ConsentChain, TheSdkStartsOnlyOnceTheQuestionIsSettled) {
    const ScriptedAnswer ok = ScriptedAnswer::Success();
    struct Case {
        const char* what;
        ConsentStatus status;
        bool formAvailable;
        ScriptedAnswer update, formLoad, formShow;
        // The two can differ: "not required" starts the SDK but offers no form to reopen, while a
        // required form that was answered gives both. No case is ready without being started.
        bool started, ready;
        std::vector<std::string> sentences;
    };
    const Case cases[] = {
        {"not required", ConsentStatus::NotRequired, true, ok, ok, ok, true, false,
         {"Updating consent info...", "Consent info updated", "Consent form available. Loading consent form...",
          "Consent form loaded", "Consent: NOT_REQUIRED"}},
        {"obtained before", ConsentStatus::Obtained, true, ok, ok, ok, true, true, {"Consent: OBTAINED"}},
        {"required: shown, answered, then started", ConsentStatus::Required, true, ok, ok, ok, true, true,
         {"Consent required. Showing consent form...", "Consent: OBTAINED"}},
        {"no form and not required", ConsentStatus::NotRequired, false, ok, ok, ok, true, false,
         {"Consent info updated"}},
        {"update failed with nothing known", ConsentStatus::Unknown, true, ScriptedAnswer::Failure(7, "offline"), ok,
         ok, false, false, {"Error updating consent info. Error code: 7. Error msg:offline"}},
        {"update failed, an earlier answer stands", ConsentStatus::Obtained, true, ScriptedAnswer::Failure(7, "offline"),
         ok, ok, true, false, {}},
        {"required, form does not load", ConsentStatus::Required, true, ok, ScriptedAnswer::Failure(3, "bad form"), ok,
         false, false, {"Error loading consent form. Error code: 3. Error msg:bad form"}},
        {"required, form does not show", ConsentStatus::Required, true, ok, ok, ScriptedAnswer::Failure(4, "no window"),
         false, false, {"Error showing consent form. Error code: 4. Error msg:no window"}},
        {"every answer from another thread", ConsentStatus::Required, true, ok.fromOtherThread(),
         ok.fromOtherThread(), ok.fromOtherThread(), true, true, {"Consent: OBTAINED"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fake per case begins with zero starts and an empty call list. It is registered
        // before start(), so the back-end of this case is built on it.
        sdk = std::make_shared<FakeAdmobSdk>();
        Corvane::RegisterAdmobBackEnd(sdk);
        sdk->consent->status = c.status;
        sdk->formAvailable = c.formAvailable;
        // Defaults rather than queued answers, because a queued one is used up by the first call
        // and a repeated call would then succeed.
        sdk->script.SetDefault("ConsentUpdate", c.update);
        sdk->script.SetDefault("ConsentFormLoad", c.formLoad);
        sdk->script.SetDefault("ConsentFormShow", c.formShow);
        int readyEvents = 0;
        auto sub = Corvane::AdsManager::OnConsentFormModificationReady.Subscribe([&] { ++readyEvents; });
        start();
        // A case that never starts the SDK runs all 20 turns, which gives a wrong start time to
        // show up.
        for (int i = 0; i < 20 && (sdk->script.Waiting() || !backEnd->IsSDKInitialized()); ++i) {
            // Waiting() does not count answers travelling on other threads, so they are joined
            // here and have arrived before the frame that follows.
            sdk->script.JoinThreads();
            frame();
        }
        EXPECT_EQ(sdk->starts, c.started ? 1 : 0);
        EXPECT_EQ(backEnd->IsSDKInitialized(), c.started);
        EXPECT_EQ(backEnd->IsConsentFormModificationReady(), c.ready);
        // Only whether the event came is checked, not how often.
        EXPECT_EQ(readyEvents > 0, c.ready);
        for (auto& s : c.sentences) EXPECT_EQ(said(s), 1) << s;
        // The consent information is always asked for before the start.
        const auto calls = sdk->script.AllCalls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), "ConsentUpdate");
        if (c.started) {
            EXPECT_EQ(sdk->settingsBeforeStart, 1);
        }
        // The subscriber list is static and the handler refers to this turn's readyEvents, so it
        // must go before the variable does.
        Corvane::AdsManager::OnConsentFormModificationReady.Unsubscribe(sub);
        sdk->script.JoinThreads();
        engine::GameObject::Destroy(ads->gameObject());
        ads = nullptr;
        frame();
        // said() expects exactly one line per sentence; "Consent info updated" from the first case
        // would otherwise be counted again in the fourth.
        forget();
    }
}

TEST_F(ConsentChain, ShowConsentFormReopensTheKeptFormOrLoadsOneFirst) {
    sdk->consent->status = ConsentStatus::Obtained;
    start();
    ASSERT_TRUE(backEnd->IsSDKInitialized());
    ads->ShowConsentForm();  // the form loaded by the chain is kept
    frames(2);
    EXPECT_EQ(sdk->consent->formShows, 1);
    // A failed show drops the form; the next change loads a fresh one and shows it once loaded.
    sdk->script.Script("ConsentFormShow", ScriptedAnswer::Failure(5, "gone"));
    ads->ShowConsentForm();
    frames(2);
    EXPECT_EQ(said("Error showing consent form. Error code: 5. Error msg:gone"), 1);
    // Only the next load is delayed by two seconds of the script's clock: five frames fall short
    // of that, 25 more go past it. The load after the form has closed finds the queue empty and
    // succeeds at once.
    sdk->script.Script("ConsentFormLoad", ScriptedAnswer::Success().later(2));
    // The chain has already logged a loaded form, so the count of two below has to begin from
    // here.
    forget();
    ads->ShowConsentForm();
    frames(5);
    // The failed show was counted as well: one good show and one failed one make two.
    EXPECT_EQ(sdk->consent->formShows, 2);  // still loading
    frames(25);
    EXPECT_EQ(said("Consent form loaded"), 2);  // the user's form, then the fresh one after it closed
    EXPECT_EQ(sdk->consent->formShows, 3);
}

TEST_F(ConsentChain, AnswersArrivingAfterTheBackEndIsGoneAreDropped) {
    sdk->script.Script("ConsentUpdate", ScriptedAnswer::Success().held());
    start();
    engine::GameObject::Destroy(ads->gameObject());
    ads = nullptr;
    frame();
    // A result of 1 proves that the update had been asked for and was still unanswered when its
    // owner went away.
    EXPECT_EQ(sdk->script.ReleaseHeld(), 1);
    // Gives the late answer frames in which it could wrongly carry the chain on.
    frames(3);
    EXPECT_EQ(sdk->starts, 0);
    EXPECT_EQ(said("Consent info updated"), 0);
}

}  // namespace
