#include "ServiceTestWorld.h"

#include "platform/services/simulated/ConsentService.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
using namespace servicetest;

struct Consent : ::testing::Test, ServiceWorld {
    ConsentService& consent = world.system<ConsentService>();

    // Runs the usual sequence: update, then the form if one is required; returns the error of the
    // step that failed, or none.
    struct Outcome {
        bool finished = false;
        std::optional<FormError> error;
    };
    Outcome outcome; // a member: a form answered later still reports here
    // Returns a copy of the outcome. When a form is waiting, the copy says unfinished and the
    // member is filled in later, once the form is answered.
    Outcome gather() {
        outcome = {};
        ConsentRequestParameters request;
        request.consentDebugSettings.debugGeography = DebugGeography::EEA;
        // An error here ends the flow without asking for a form. The lambdas use members and not
        // locals of gather, so they may run after it has returned.
        consent.update(request, [&](std::optional<FormError> error) {
            if (error) {
                outcome = {true, error};
                return;
            }
            consent.loadAndShowConsentFormIfRequired([&](std::optional<FormError> e) {
                outcome = {true, e};
            });
        });
        // An open form also ends the wait, because its callback cannot come until someone answers.
        // After 50 frames without either, the outcome stays unfinished.
        stepUntil([&] { return outcome.finished || consent.formShowing(); }, 50);
        return outcome;
    }
};

TEST_F(Consent, eachBehaviourGivesItsStatusAndForm) {
    struct Case {
        ConsentBehaviour behaviour;
        ConsentStatus before, after;
        bool form, error, canRequestAds;
    };
    // Refused differs from Required in that it starts out already answered: no form appears and
    // the flow finishes without an error, yet ads stay disallowed. Error leaves the status
    // Unknown.
    const Case cases[] = {
        {ConsentBehaviour::Obtained, ConsentStatus::Obtained, ConsentStatus::Obtained, false, false, true},
        {ConsentBehaviour::Required, ConsentStatus::Unknown, ConsentStatus::Required, true, false, false},
        {ConsentBehaviour::Refused, ConsentStatus::Required, ConsentStatus::Required, false, false, false},
        {ConsentBehaviour::Error, ConsentStatus::Unknown, ConsentStatus::Unknown, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.behaviour));
        consent.setBehaviour(c.behaviour);
        EXPECT_EQ(consent.consentStatus(), c.before);
        const Outcome result = gather();
        EXPECT_EQ(consent.formShowing(), c.form);
        EXPECT_EQ(panels.top(PanelKind::Consent) != nullptr, c.form);
        EXPECT_EQ(result.finished, !c.form);
        EXPECT_EQ(result.error.has_value(), c.error);
        EXPECT_EQ(consent.consentStatus(), c.after);
        EXPECT_EQ(consent.canRequestAds(), c.canRequestAds);
        // Closes the form so that the next case does not find it still open. The late report lands
        // in outcome, which the next gather clears.
        if (c.form) consent.refuse();
    }
}

TEST_F(Consent, theFormsAnswerDecidesWhetherAdsMayBeRequested) {
    struct Case {
        const char* button;
        ConsentStatus status;
        bool canRequestAds;
    };
    for (const Case& c :
         {Case{"Accept", ConsentStatus::Obtained, true}, Case{"Refuse", ConsentStatus::Required, false}}) {
        SCOPED_TRACE(c.button);
        consent.setBehaviour(ConsentBehaviour::Required);
        bool done = false;
        std::optional<FormError> error;
        consent.update({}, [&](std::optional<FormError>) {
            consent.loadAndShowConsentFormIfRequired([&](std::optional<FormError> e) {
                done = true;
                error = e;
            });
        });
        stepUntil([&] { return consent.formShowing(); });
        // The pointer is read before the press and not afterwards, since pressing a button takes
        // the panel down.
        const ServicePanel* form = panels.top(PanelKind::Consent);
        ASSERT_NE(form, nullptr);
        EXPECT_NE(form->button("Accept"), nullptr);
        EXPECT_NE(form->button("Refuse"), nullptr);
        EXPECT_TRUE(panels.press(PanelKind::Consent, c.button));
        // No frame is stepped after the press, so the answer must reach the callback from inside
        // it.
        EXPECT_TRUE(done);
        EXPECT_FALSE(error);
        EXPECT_EQ(consent.consentStatus(), c.status);
        EXPECT_EQ(consent.canRequestAds(), c.canRequestAds);
        EXPECT_EQ(panels.top(PanelKind::Consent), nullptr);
    }
}

TEST_F(Consent, resetForgetsTheAnswerAndThePrivacyFormChangesIt) {
    consent.setBehaviour(ConsentBehaviour::Obtained);
    // Without the reset, Obtained would count as an earlier answer and gather would finish with no
    // form, as in the table of behaviours above.
    consent.reset();
    EXPECT_EQ(consent.consentStatus(), ConsentStatus::Unknown);
    EXPECT_FALSE(consent.canRequestAds());
    gather();
    EXPECT_TRUE(consent.formShowing()) << "asked again after a reset";
    consent.accept();
    EXPECT_TRUE(consent.canRequestAds());

    bool done = false;
    // done becomes true only if the callback runs and carries no error, so one flag checks both.
    consent.showPrivacyOptionsForm([&](std::optional<FormError> e) { done = !e; });
    ASSERT_TRUE(consent.formShowing());
    EXPECT_EQ(panels.top(PanelKind::Consent)->title, "Privacy options");
    consent.refuse();
    EXPECT_TRUE(done);
    EXPECT_FALSE(consent.canRequestAds());
}

TEST_F(Consent, aFormBeforeAnUpdateIsAnError) {
    consent.setBehaviour(ConsentBehaviour::Required);
    std::optional<FormError> error;
    consent.loadAndShowConsentFormIfRequired([&](std::optional<FormError> e) { error = e; });
    world.step();
    // The optional starts empty, so this fails both when the callback did not run within the frame
    // and when it ran without an error.
    ASSERT_TRUE(error);
    EXPECT_FALSE(consent.formShowing());
}

} // namespace
