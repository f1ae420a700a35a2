// The extract list's road against the loopback model server, as a user
// walks it: log on, fetch an extract, edit some of its groups and write it
// back with commit; fetch a second extract and undo it; delete both. The
// peer ends with the edits committed, nothing pending and no lock, and the
// extract root keeps everything but the two folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "GavloLagre.h"
#include "GavloOppgaver.h"
#include "GavloStatus.h"
#include "GavloTestHjelp.h"
#include "GavloTilgang.h"
#include "GavloTjenerHjelp.h"
#include "GavloUttrekkJobb.h"
#include "TilbakeHjelp.h"
#include "UttrekkEndeHjelp.h"
#include "UttrekkListe.h"
#include "Uttrekksmappe.h"

namespace {

namespace fs = std::filesystem;

// The lock keys of the two extracts.
constexpr int32_t kEteLaas = 31;
constexpr int32_t kEteLaas2 = 32;

// The status dialog's side: whether the thread ended failed.
class EteStatus final : public GavloStatusVisning {
public:
    void Rader(const std::vector<std::u16string>&) override {}
    void Celle(std::u16string_view, GavloKolonne, std::u16string_view) override {}
    void TomHvis(std::u16string_view, GavloKolonne, std::u16string_view) override {}
    void Melding(std::u16string_view) override {}
    void Ferdig(bool f) override { feilet = f; }
    int feilet = -1;
};

// The peer answers its queries in order: each fetch asks for the
// archive's extent first (empty) and then takes the next portion.
std::string EteSkript(const fs::path& porsjon, const fs::path& porsjon2)
{
    return "user ola hemmelig\n"
           "server portal PORTAL uuid-p\n"
           "server a ARCHIVE uuid-a\n"
           "stateful a\n"
           "tasks portal 7:Oppdrag[hemmelig/{archive:a}]\n"
           "facts a extent=-100000,-100000,100000,100000@22 resolution=0.01 saveunknown=1\n"
           "answer a 8822 kind 8822; file result geodata\n"
           "answer a 8822 portions 1 from " +
           porsjon.string() + "; kind 8822; file result geodata\n"
           "answer a 8822 kind 8822; file result geodata\n"
           "answer a 8822 portions 1 from " +
           porsjon2.string() + "; kind 8822; file result geodata\n";
}

std::set<std::string> EteInnhold(const fs::path& rot)
{
    std::set<std::string> ut;
    for (const auto& e : fs::recursive_directory_iterator(rot))
        ut.insert(fs::relative(e.path(), rot).generic_string());
    return ut;
}

} // namespace

TEST(UttrekkLagreEndeTilEnde, HentRedigerLagreAngreSlett)
{
    using namespace gavlotest;
    Katalog k;
    Register reg;
    EndeTilEndePorsjon(reg, k.Sti("a1.bin"), kEteLaas, 700);
    EndeTilEndePorsjon(reg, k.Sti("a2.bin"), kEteLaas2, 900);
    ModellTjener tjener(EteSkript(k.Sti("a1.bin"), k.Sti("a2.bin")));
    const fs::path rot = k.Sti("rot");
    fs::create_directories(rot / "Annet");
    { std::ofstream(rot / "Annet" / "behold.txt") << "x"; }
    auto status = std::make_shared<EteStatus>();

    // Log on and fetch the two extracts.
    LoggPaaOppdrag(tjener, rot);
    ASSERT_FALSE(HasFatalFailure());
    const std::set<std::string> foer = EteInnhold(rot);
    auto hent = [&](const char16_t* navn) {
        auto u = std::make_unique<cGavloUttrekk>();
        u->koordsysUttrekk = 22;
        u->koordsysSporring = 22;
        u->avgrensning = u"Alle data";
        return StartZirkUttrekk(std::move(u), rot, navn);
    };
    ASSERT_EQ(hent(u"Ut1"), 1) << LesFil(rot / "Ut1" / "DBAUT.LOG");
    ASSERT_EQ(hent(u"Ut2"), 1) << LesFil(rot / "Ut2" / "DBAUT.LOG");

    // Edit a point and the path as the editor does.
    EndeTilEndeEndre(rot / "Ut1" / "a.SOS", {u"F702", u"F801"});
    ASSERT_FALSE(HasFatalFailure());

    // Write back from the list: check pass, update pass, commit.
    Gavlo_PubliserStatus(status);
    std::vector<UttrekkElement> liste = LesUttrekk(rot);
    ASSERT_EQ(liste.size(), 2u);
    auto med = [&](const char* navn) {
        auto e = std::find_if(liste.begin(), liste.end(), [&](const UttrekkElement& u) {
            return u.mappe.filename() == navn;
        });
        return e == liste.end() ? nullptr : &*e;
    };
    UttrekkElement* ut1 = med("Ut1");
    ASSERT_NE(ut1, nullptr);
    ASSERT_EQ(UttrekkLagreNekt(ut1->post), 0);
    EXPECT_EQ(N_LagreUttrekk(*ut1), 1) << LesFil(rot / "Ut1" / "DBAINN.LOG");
    EXPECT_EQ(ut1->post.typeOgTilstand, 0x43);
    EXPECT_EQ(status->feilet, 0);
    Gavlo_PubliserStatus(nullptr);

    // The second extract undone: its locks given back.
    UttrekkElement* ut2 = med("Ut2");
    ASSERT_NE(ut2, nullptr);
    ASSERT_EQ(UttrekkAngreNekt(ut2->post), 0);
    EXPECT_EQ(N_AngreUttrekk(*ut2), 1) << LesFil(rot / "Ut2" / "DBAINN.LOG");
    EXPECT_EQ(ut2->post.typeOgTilstand, 0x44);

    // Both deleted with "Ja til alle": asked once, nothing refused.
    liste = LesUttrekk(rot);
    ASSERT_EQ(liste.size(), 2u);
    for (UttrekkElement& e : liste)
        EXPECT_EQ(UttrekkSlettNekt(e.post), u"") << e.mappe;
    int spurt = 0;
    std::vector<std::u16string> nektet;
    std::vector<fs::path> slettet;
    ASSERT_TRUE(N_SlettUttrekk(rot, {&liste[0], &liste[1]},
                               [&](const std::u16string&) {
                                   ++spurt;
                                   return int{kSlettJaTilAlle};
                               },
                               [&](const std::u16string& t) { nektet.push_back(t); }, &slettet));
    EXPECT_EQ(spurt, 1);
    EXPECT_TRUE(nektet.empty());
    EXPECT_EQ(slettet.size(), 2u);
    EXPECT_FALSE(fs::exists(rot / "Ut1"));
    EXPECT_FALSE(fs::exists(rot / "Ut2"));
    EXPECT_EQ(EteInnhold(rot), foer);
    EXPECT_TRUE(LesUttrekk(rot).empty());

    LoggAvGavlo();
    const std::vector<std::string> poster = tjener.avslutt();
    const std::vector<std::string> aksjoner = Poster(poster, "actions");
    // The write-back's portions and its one commit, then the undo's unlock
    // and commit.
    ASSERT_GE(aksjoner.size(), 4u) << Sammen(poster);
    const std::string laas = "Unlock(key=" + std::to_string(kEteLaas2) + ")";
    size_t commits = 0;
    for (const std::string& a : aksjoner) {
        EXPECT_EQ(a.find("Rollback"), std::string::npos) << Sammen(poster);
        commits += a.find("ExecuteAction(Commit)") != std::string::npos;
    }
    EXPECT_EQ(commits, 2u) << Sammen(poster);
    EXPECT_EQ(aksjoner[aksjoner.size() - 2], "actions a accepted " + laas) << Sammen(poster);
    EXPECT_EQ(aksjoner.back(), "actions a accepted ExecuteAction(Commit)") << Sammen(poster);
    // The write-back's edits went under the first key and committed before
    // the undo touched the second.
    EXPECT_EQ(aksjoner.front(), "actions a accepted Replace(ids=702,801)") << Sammen(poster);
    for (size_t i = 0; i + 2 < aksjoner.size(); ++i)
        EXPECT_EQ(aksjoner[i].find("key=" + std::to_string(kEteLaas2)), std::string::npos) << Sammen(poster);
    EXPECT_NE(aksjoner[aksjoner.size() - 3].find("ExecuteAction(Commit)"), std::string::npos) << Sammen(poster);
    const std::string tilstand = Sammen(Poster(poster, "state"));
    EXPECT_EQ(tilstand, "state archive=a committed=Replace(ids=702,801) pending= locks=\n") << Sammen(poster);

    SlettAktivOppgave();
    FrigiOppgaveliste();
    AvsluttGavloCPP();
}
