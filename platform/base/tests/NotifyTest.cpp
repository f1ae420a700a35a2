/*
 * Follows a message from plat::notify to a hook set by the test, or to standard error when there
 * is none, and checks what happens to messages raised during a deferral. A hook both records the
 * request and decides the answer. It belongs to the whole process and refers to locals of the
 * test, so each test puts the previous one back before it ends.
 */
#include <gtest/gtest.h>

#include "Notify.h"
#include "Process.h"
#include "TestSupport.h"

using namespace zs_test;

TEST(Notify, HookGetsRequestsAndAnswers) {
    std::vector<std::pair<plat::NotifyKind, std::u16string>> seen;
    auto previous = plat::setNotifyHook([&](const plat::NotifyRequest& r) {
        // The text is copied, so the list does not lean on the request once the hook has returned.
        seen.emplace_back(r.kind, std::u16string(r.text));
        return plat::NotifyAnswer::No;
    });
    plat::NotifyRequest question;
    question.kind = plat::NotifyKind::Question;
    question.text = u"Lagre endringer?";
    question.buttons = plat::NotifyButtons::YesNo;
    // The default differs from what the hook answers, so the No below can only be the hook's.
    question.defaultAnswer = plat::NotifyAnswer::Yes;
    EXPECT_EQ(plat::notify(question), plat::NotifyAnswer::No);
    plat::debugOutput(u"spor");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(plat::NotifyKind::Question, std::u16string(u"Lagre endringer?")));
    EXPECT_EQ(seen[1], std::make_pair(plat::NotifyKind::Debug, std::u16string(u"spor")));

    // Putting the old hook back hands out ours.
    auto ours = plat::setNotifyHook(previous);
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours(question), plat::NotifyAnswer::No);
}

TEST(Notify, DefaultWritesUtf8ToStandardError) {
    TempDir dir;
    plat::SpawnOptions opt;
    opt.stderrFile = dir / "err";
    auto p = plat::Process::spawn({helper(), "notify"}, opt);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->wait(), 0);  // answered with the default button
    // The b is written as \x62 because a hex escape takes every hex digit that follows it: after
    // \xA5 a plain b would become part of the number.
    EXPECT_EQ(readFile(dir / "err"), "warning: Tittel: Bl\xC3\xA5\x62\xC3\xA6r p\xC3\xA5 tur\n");
}

// A box raised while a lock is held would wait for the UI thread, which may
// wait for that lock: it is shown once the lock is gone.
TEST(Notify, DeferralKeepsInformingBoxesUntilTheOutermostEnds) {
    std::vector<std::u16string> seen;
    auto previous = plat::setNotifyHook([&](const plat::NotifyRequest& r) {
        seen.emplace_back(r.text);
        return plat::NotifyAnswer::No;
    });
    plat::NotifyRequest info;
    info.kind = plat::NotifyKind::Warning;
    info.text = u"Fonten mangler";
    plat::NotifyRequest question;
    question.kind = plat::NotifyKind::Question;
    question.text = u"Lagre?";
    question.buttons = plat::NotifyButtons::YesNo;
    question.defaultAnswer = plat::NotifyAnswer::Yes;
    {
        plat::NotifyDeferral ytre;
        {
            plat::NotifyDeferral indre;
            // Answered at once, though nobody has seen the box yet.
            EXPECT_EQ(plat::notify(info), plat::NotifyAnswer::Ok);
        }
        // The inner deferral has ended, but the outer one still holds the message back.
        EXPECT_TRUE(seen.empty());
        // A question needs its answer now.
        EXPECT_EQ(plat::notify(question), plat::NotifyAnswer::No);
        ASSERT_EQ(seen.size(), 1u);
        // The request is used again with another text. The first message still comes out with the
        // old one, so it was kept as it stood when raised.
        info.text = u"Andre";
        plat::notify(info);
    }
    // The question first, as it was not held back, then the two others in the order they were
    // raised.
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"Lagre?", u"Fonten mangler", u"Andre"}));
    plat::setNotifyHook(previous);
}
