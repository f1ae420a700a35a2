// The record of a switch reads back what was written, whatever bytes its
// paths hold, and a record that is torn, or that names folders outside the
// program folder, is refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "ByttJournal.h"

using namespace oppdatering;

namespace {

// A record with one step each of Inn, Ut and Bytt. The two numbers of a step are the old and the
// new inode: Inn has no old one and Ut no new one, so 0 stands there, and Ut has no private path
// either.
ByttJournal journal() {
    ByttJournal j;
    j.fase = "bytter";
    j.privat = "Oppdatering/.kxOppdater-Ab12Cd";
    j.backup = "Oppdatering/$$Backup20240501101500";
    j.statusfil = "Oppdatering/$$Backup20240501101500/Oppdatering.tmp";
    j.backupLaget = true;
    // The paths hold what an escaping line format can trip over: a literal %20 that must not come
    // back as a space, a line break, a tab and letters outside ASCII.
    j.steg = {{ByttType::Inn, "Oppdatering/$$Backup20240501101500/Kart.zip", "n1/Kart.zip", 0, 11},
              {ByttType::Ut, "gammel fil med %20 og\nlinjeskift", {}, 12, 0},
              {ByttType::Bytt, "Blåbær/æøå\ttab", "n2/innhold", 13, 14}};
    return j;
}

TEST(ByttJournal, ReadsBackWhatWasWrittenAndRefusesTheRest) {
    const ByttJournal j = journal();
    const std::string tekst = ByttJournalTekst(j);
    // One line per field and step: the line break in a name is escaped.
    EXPECT_EQ(std::count(tekst.begin(), tekst.end(), '\n'), 10);
    ByttJournal lest;
    std::string feil;
    ASSERT_TRUE(LesByttJournal(tekst, lest, feil)) << feil;
    EXPECT_EQ(lest.fase, j.fase);
    EXPECT_EQ(lest.privat, j.privat);
    EXPECT_EQ(lest.backup, j.backup);
    EXPECT_EQ(lest.statusfil, j.statusfil);
    EXPECT_TRUE(lest.backupLaget);
    // Stops the test on a wrong count, as the loop below indexes three steps.
    ASSERT_EQ(lest.steg.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lest.steg[i].type, j.steg[i].type);
        EXPECT_EQ(lest.steg[i].offentlig, j.steg[i].offentlig);
        EXPECT_EQ(lest.steg[i].privat, j.steg[i].privat);
        EXPECT_EQ(lest.steg[i].gammel, j.steg[i].gammel);
        EXPECT_EQ(lest.steg[i].ny, j.steg[i].ny);
    }

    // Replaces the first match only. Text that is not found is reported, since the case would
    // otherwise try the unchanged record.
    const auto endret = [&](const std::string& fra, const std::string& til) {
        std::string t = tekst;
        const size_t i = t.find(fra);
        EXPECT_NE(i, std::string::npos) << fra;
        return i == std::string::npos ? t : t.replace(i, fra.size(), til);
    };
    // Each entry alters the text that was just read without error, so a refusal comes from the
    // alteration. Cutting 8 bytes takes more than the 6 of "slutt\n". Turning "%0A" into "%0"
    // leaves "%0l" with the start of linjeskift, which is no hex pair. "Oppdatering/annet" lies in
    // the right folder but lacks the .kxOppdater- start.
    const std::pair<const char*, std::string> galt[] = {
        {"torn", tekst.substr(0, tekst.size() - 8)},
        {"no last line", endret("slutt\n", "")},
        {"another head", endret("kxOppdater-journal 1", "kxOppdater-journal 2")},
        {"an unknown phase", endret("fase bytter", "fase kanskje")},
        {"a step less than it says", endret("steg 3", "steg 4")},
        {"a step outside the program folder", endret("bytt 13 14 Bl", "bytt 13 14 ../Bl")},
        {"an absolute step", endret("inn 0 11 Oppdatering", "inn 0 11 /Oppdatering")},
        {"a private folder of another's", endret("privat Oppdatering/.kxOppdater-Ab12Cd", "privat Oppdatering/annet")},
        {"a private folder outside", endret("privat Oppdatering/.kxOppdater-Ab12Cd", "privat ../.kxOppdater-Ab12Cd")},
        {"a backup folder outside", endret("backup Oppdatering/", "backup ../")},
        {"a broken escape", endret("%0A", "%0")},
        {"an inode that is no number", endret("ut 12 0", "ut 1x2 0")},
    };
    for (const auto& [hva, t] : galt) {
        ByttJournal l;
        // Cleared so that a non-empty reason must come from this call.
        feil.clear();
        EXPECT_FALSE(LesByttJournal(t, l, feil)) << hva;
        EXPECT_FALSE(feil.empty()) << hva;
    }
}

} // namespace
