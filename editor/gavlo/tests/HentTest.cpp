// The fetch of an extract without windows against the loopback model server:
// two archives, one in two portions, lock keys near 2^31 and beyond it; the
// folder the fetch leaves; and the failures that must end with the extract
// failed (portion beyond the count, clip failing, cancel).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <regex>

#include "GavloFlagg.h"
#include "GavloHent.h"
#include "GavloOppgaver.h"
#include "InterruptedWrite.h"
#include "ZdaAccessMode.h"
#include "ZdaArchive.h"
#include "ZdpTaskAreaOfInterest.h"
#include "GavloRapport.h"
#include "GavloStatus.h"
#include "GavloTestHjelp.h"
#include "GavloTilgang.h"
#include "GavloTjenerHjelp.h"
#include "ProtobufZirk.h"
#include "Uttrekksmappe.h"
#include "ZdiFeature.h"
#include "ZdiGeodataSet.h"
#include "ZdiPrimitiveAttribute.h"
#include "ZdpTask.h"
#include "ZdiCurveShapes.h"
#include "ZdiPosition.h"
#include "ZdiQuery.h"
#include "ZdiSpatialReferenceSystem.h"
#include "ZdiSurface.h"
#include "ZdiSurfaceShapes.h"

namespace fs = std::filesystem;

namespace gavlotest {

// Records what the fetch writes into the status dialog.
class StatusOpptak : public GavloStatusVisning {
public:
    void Rader(const std::vector<std::u16string>&) override {}
    void Celle(std::u16string_view arkiv, GavloKolonne k, std::u16string_view tekst) override
    {
        const std::lock_guard laas(m);
        // Archive, column and text are joined by colons, the column as one digit: column value 3
        // of archive a gives "a:3:" and the text. This form holds for column values up to 9.
        celler.push_back(std::u16string(arkiv) + u":" + static_cast<char16_t>(u'0' + static_cast<int>(k)) + u":" +
                         std::u16string(tekst));
    }
    void TomHvis(std::u16string_view, GavloKolonne, std::u16string_view) override {}
    void Melding(std::u16string_view tekst) override
    {
        const std::lock_guard laas(m);
        meldinger.emplace_back(tekst);
    }
    void Ferdig(bool f) override { feilet = f; }
    std::mutex m;
    std::vector<std::u16string> celler, meldinger;
    // Stays -1 until Ferdig is called and is 0 or 1 after that, so a test that expects 0 also
    // proves that the fetch reported its end.
    int feilet = -1;
    // Finds a part of any one message; the tests ask after the fetch has returned.
    bool Har(std::u16string_view del)
    {
        for (const auto& t : meldinger)
            if (t.find(del) != std::u16string::npos)
                return true;
        return false;
    }
};

} // namespace gavlotest

namespace {

using namespace gavlotest;

// 2147483646, one below the largest 32-bit value, so it still fits in four bytes.
constexpr int64_t kNokkelA = std::numeric_limits<int32_t>::max() - 1;
// 2147483653, which needs more than 32 bits. The 1 is made 64 bits wide before the shift, since a
// shift to 2^31 does not fit in an int.
constexpr int64_t kNokkelB = (int64_t{1} << 31) + 5;

// A test calls Start, which writes the portions, starts the server, logs on and makes the extract
// folder, and then runs the fetch by Hent or through the job. The cancel and failure flags, the
// published status, the clip function and the current task belong to the process and not to the
// fixture, so Start sets up what a fetch needs and TearDown takes it back.
struct HentFixtur : testing::Test {
    Katalog k;
    Register reg;
    std::unique_ptr<ModellTjener> tjener;
    std::shared_ptr<StatusOpptak> status = std::make_shared<StatusOpptak>();
    fs::path mappe;

    // Archive a in antallA portions (announcing meldtA), b in one.
    void Start(int antallA, int meldtA, int64_t nokkelB = kNokkelB, bool oracleRamme = false)
    {
        // Each file carries the announced count, not the number of files. Start(2, 1) thus gives
        // two portions that both say there is one.
        for (int i = 1; i <= antallA; ++i)
            LagrePorsjon(reg, k.Sti("a" + std::to_string(i) + ".bin"), kNokkelA, meldtA, oracleRamme);
        LagrePorsjon(reg, k.Sti("b1.bin"), nokkelB, 1);
        const std::string skript = ToArkiverSkript(k.Sti("a{i}.bin"), antallA, k.Sti("b1.bin"));
        tjener = std::make_unique<ModellTjener>(skript);
        LoggPaaOppdrag(*tjener, k.Sti(""));
        // A fatal failure inside LoggPaaOppdrag leaves only that function, so it is looked for
        // here before anything is built on the log-on.
        if (HasFatalFailure())
            return;
        mappe = k.Sti("Uttrekk1");
        fs::create_directories(mappe);
        // A cancel set by an earlier test, as AvbrytVedForste leaves it, would otherwise end this
        // fetch at once.
        Gavlo_SettAvbrudd(false);
        Gavlo_SettFeil(false);
        Gavlo_PubliserStatus(status);
    }

    // Runs the fetch directly, without the job that writes the record and undoes a failure. Start
    // must have made the folder, since the log is opened in it.
    GavloHentUtfall Hent(cGavloUttrekk& u)
    {
        std::FILE* logg = Gavlo_AapneLogg(mappe / "DBAUT.LOG");
        u.logg = logg;
        GavloHentUtfall r = GavloHentTrd(u, mappe);
        // Closed before returning, so that the tests read the whole of DBAUT.LOG.
        std::fclose(logg);
        return r;
    }

    // An extract without area points, clip or date. "Alle data" gives no condition at all, as the
    // row "ingen" of the condition table shows, and both coordinate systems are the same.
    static cGavloUttrekk Uttrekk()
    {
        cGavloUttrekk u;
        u.koordsysUttrekk = 22;
        u.koordsysSporring = 22;
        u.avgrensning = u"Alle data";
        return u;
    }

    void TearDown() override
    {
        // The recorder and any clip function set by a test would otherwise still be in use in the
        // next one. The task and the task list are freed before the access object is ended.
        Gavlo_PubliserStatus(nullptr);
        Gavlo_SettKlipp({});
        SlettAktivOppgave();
        FrigiOppgaveliste();
        // A fresh access object for every test: nothing of one server is kept for the next.
        AvsluttGavloCPP();
    }
};

} // namespace

// The whole way of a fetch that succeeds: keys, files, the stored task, the serial-number map, the
// log, and last the locks left at the server.
TEST_F(HentFixtur, ToArkiverMedPorsjonerOgNokler)
{
    Start(2, 2);
    cGavloUttrekk u = Uttrekk();
    const GavloHentUtfall r = Hent(u);
    EXPECT_FALSE(r.feilet) << LesFil(mappe / "DBAUT.LOG");
    EXPECT_EQ(status->feilet, 0);
    EXPECT_EQ(r.nokler.at(u"a"), kNokkelA);
    EXPECT_EQ(r.nokler.at(u"b"), kNokkelB);
    for (const char* f : {"a.SOS", "b.SOS", "a.XML", "b.XML", "Oppgave.xml", "Bruker.dat"})
        EXPECT_TRUE(fs::exists(mappe / f)) << f;
    // The key file is as wide as its key needs: 2147483646 takes four bytes, 2147483653 eight.
    EXPECT_EQ(fs::file_size(mappe / "a.DAT"), 4u);
    EXPECT_EQ(fs::file_size(mappe / "b.DAT"), 8u);
    EXPECT_EQ(Gavlo_LesBruker(mappe)->portalId, u"uuid-p");
    // The task file holds the access codes enciphered; read back, the task
    // has them in the clear.
    const std::string oppgave = LesFil(mappe / "Oppgave.xml");
    EXPECT_NE(oppgave.find("ZsKryptert:"), std::string::npos) << oppgave;
    EXPECT_EQ(oppgave.find("hemmelig"), std::string::npos) << oppgave;
    // The task in memory is dropped first, so that the access code checked below can only come
    // from Oppgave.xml.
    SlettAktivOppgave();
    ASSERT_TRUE(Gavlo_LesOppgave(mappe, nullptr));
    {
        const ZdpTaskAreaOfInterest* omr = Gavlo_AktivOppgave()->getDefaultAreaOfInterest();
        ASSERT_NE(omr, nullptr);
        const auto* arkiv = dynamic_cast<const ZdaAvailableArchive*>(omr->getArchive(0, false)->getArchive(0, false));
        ASSERT_NE(arkiv, nullptr);
        ASSERT_GE(arkiv->numPermissions(false), 1);
        EXPECT_EQ(arkiv->getPermission(0, false)->getCode(), "hemmelig");
    }
    // The serial-number map: one "%lld %ld" CR LF line per written object,
    // found again by the conflict reports' lookup.
    const std::string snr = LesFil(mappe / "a.SNR");
    // The first group is the object's id, which may be negative, the second its serial number.
    const std::regex linje(R"((-?\d+) (\d+)\r\n)");
    size_t antallLinjer = 0;
    for (auto it = std::sregex_iterator(snr.begin(), snr.end(), linje); it != std::sregex_iterator(); ++it) {
        ++antallLinjer;
        int32_t funnet = 0;
        const int64_t id = std::stoll((*it)[1]);
        // One lookup is enough, and it is made for the first line only when its id is positive.
        // The path goes in without the extension .SNR.
        if (antallLinjer == 1 && id > 0) {
            EXPECT_TRUE(Gavlo_FinnSnr((mappe / "a").u16string(), id, &funnet));
            EXPECT_EQ(funnet, std::stol((*it)[2]));
        }
    }
    // The second portion alone has 11 objects according to the log line checked below, so fewer
    // lines would mean that objects are missing from the map.
    EXPECT_GE(antallLinjer, 11u) << snr;
    // With every well-formed line taken out nothing may remain, which shows that the file holds no
    // broken line and no other text.
    EXPECT_EQ(std::regex_replace(snr, linje, ""), "") << snr;
    EXPECT_TRUE(fs::exists(mappe / "b.SNR"));
    const std::string logg = LesFil(mappe / "DBAUT.LOG");
    EXPECT_NE(logg.find("Porsjon 2 (11 objekt) fra \"a\""), std::string::npos) << logg;
    EXPECT_NE(logg.find("Uttrekk ferdig"), std::string::npos) << logg;
    EXPECT_TRUE(status->Har(u"Uttrekk ferdig."));
    // Archives that tell no resolution: the unit 0.01, and the user is told.
    EXPECT_TRUE(status->Har(u"a - Klarte ikke å hente oppløsning, bruker ...ENHET 0.01."));
    EXPECT_NE(LesFil(mappe / "a.SOS").find("...ENHET 0.01"), std::string::npos);
    // The log-off needs a server that answers, so it comes before avslutt, which ends the peer and
    // hands over its records.
    LoggAvGavlo();
    const auto poster = tjener->avslutt();
    // The archive holds its lock for this user (the peer locks by 32-bit keys only).
    const auto tilstand = Poster(poster, "state");
    EXPECT_NE(Sammen(tilstand).find("archive=a committed= pending= locks=" + std::to_string(kNokkelA)),
              std::string::npos)
        << Sammen(poster);
}

TEST_F(HentFixtur, PorsjonUtoverAntalletFeiler)
{
    // Two portions are served, but each announces a count of 1, so the second lies beyond it.
    Start(2, 1);
    cGavloUttrekk u = Uttrekk();
    const GavloHentUtfall r = Hent(u);
    EXPECT_TRUE(r.feilet);
    EXPECT_EQ(status->feilet, 1);
    EXPECT_TRUE(status->Har(u"Uttrekk avbrutt på grunn av feil.")) << LesFil(mappe / "DBAUT.LOG");
    // The key of archive a is in the result although the fetch failed; without it the lock could
    // not be released by key afterwards.
    EXPECT_EQ(r.nokler.count(u"a"), 1u) << LesFil(mappe / "DBAUT.LOG");
}

TEST_F(HentFixtur, KlippSomFeilerBeholderUklippet)
{
    Start(1, 1);
    cGavloUttrekk u = Uttrekk();
    u.klipp = true;
    // A closed square of 1000 by 1000, its first corner repeated at the end. The two lists run in
    // parallel: (0,0), (1000,0), (1000,1000), (0,1000), (0,0).
    u.ost = {0, 1000, 1000, 0, 0};
    u.nord = {0, 0, 1000, 1000, 0};
    // Takes the place of the clip and reports failure without touching a file, so what lies in the
    // folder afterwards is the work of the fetch alone.
    Gavlo_SettKlipp([](const fs::path&, const fs::path&, const std::vector<double>&, const std::vector<double>&) {
        return false;
    });
    const GavloHentUtfall r = Hent(u);
    EXPECT_TRUE(r.feilet);
    // The unclipped data stay under the temporary name, and no DBAUT.SOS is made. The query area
    // is on file because points were given; without points there is no such file, as
    // UtenPunktBrukesOracleRammen shows.
    EXPECT_TRUE(fs::exists(mappe / "a__temp.SOS")) << LesFil(mappe / "DBAUT.LOG");
    EXPECT_FALSE(fs::exists(mappe / "DBAUT.SOS"));
    EXPECT_TRUE(fs::exists(mappe / "Spørring.sox"));
}

TEST_F(HentFixtur, AvbruttAvBruker)
{
    Start(1, 1);
    cGavloUttrekk u = Uttrekk();
    // Must come after Start, which clears the flag. The fetch then meets the cancel from its
    // beginning.
    Gavlo_SettAvbrudd(true);
    const GavloHentUtfall r = Hent(u);
    EXPECT_TRUE(r.feilet);
    // A cancel sets both: feilet says that the extract is no good, avbrutt that the user ended it.
    EXPECT_TRUE(r.avbrutt);
    EXPECT_TRUE(status->Har(u"Uttrekk avbrutt av bruker."));
    Gavlo_SettAvbrudd(false);
}

// ---- the job: record, undo of a failed or cancelled fetch ----

#include "GavloUttrekkJobb.h"

namespace {

// Cancels the fetch when the first portion is counted.
class AvbrytVedForste final : public gavlotest::StatusOpptak {
public:
    // The flag is set from inside the fetch's own report, so the cancel always falls in the middle
    // of the work and does not depend on timing. The cell is still recorded, and other columns
    // pass through unchanged.
    void Celle(std::u16string_view arkiv, GavloKolonne k, std::u16string_view tekst) override
    {
        if (k == GavloKolonne::Overfort)
            Gavlo_SettAvbrudd(true);
        StatusOpptak::Celle(arkiv, k, tekst);
    }
};

// Runs the fetch through StartZirkUttrekk, which also keeps the extract's record and undoes a
// fetch that fails or is cancelled.
struct JobbFixtur : HentFixtur {
    void TearDown() override
    {
        // The functions may hold references to a test's local variables, such as aapnet, and must
        // not stay set once the test is over.
        Gavlo_SettJobbVisning({});
        HentFixtur::TearDown();
    }
    // The server's account of its locks and changes. It logs off and ends the peer, so it comes
    // last in a test, after everything that needs the server.
    std::string Laaser()
    {
        LoggAvGavlo();
        return Sammen(Poster(tjener->avslutt(), "state"));
    }
};

} // namespace

TEST_F(JobbFixtur, VellykketUttrekkGirPostOgFiler)
{
    Start(1, 1);
    bool aapnet = false;
    // Only the second function is given. It notes whether a.SOS was already there when the job
    // asked for the extract to be opened, and gives the same answer back.
    Gavlo_SettJobbVisning({{}, [&](const fs::path& m, std::u16string_view) { return aapnet = fs::exists(m / "a.SOS"); },
                           {}, {}});
    // The job gets the parent folder and the name apart; together they are the folder held in
    // mappe.
    const int status = StartZirkUttrekk(std::make_unique<cGavloUttrekk>(Uttrekk()), k.Sti(""), u"Uttrekk1");
    EXPECT_EQ(status, 1) << LesFil(mappe / "DBAUT.LOG");
    EXPECT_TRUE(aapnet);
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(mappe, post));
    EXPECT_EQ(post.version, 7);
    EXPECT_EQ(post.overforingsstatus, 1);
    // With version 7 this value lets the extract be written back, as the table of LagreNekt shows,
    // while 0x44 after an undo is refused.
    EXPECT_EQ(post.typeOgTilstand, 0x42);
    EXPECT_EQ(post.navn, u"Uttrekk1");
    const std::string logg = LesFil(mappe / "DBAUT.LOG");
    EXPECT_NE(logg.find("Bruker ......................: ola"), std::string::npos) << logg;
    // A successful extract keeps its lock after the log-off.
    EXPECT_NE(Laaser().find("locks=" + std::to_string(kNokkelA)), std::string::npos);
}

TEST_F(JobbFixtur, AvbruttUttrekkFrigirLaasene)
{
    // The peer holds locks of 32-bit keys only.
    Start(1, 1, 12);
    // The user cancels while the dialog is open: the job gets 0.
    Gavlo_SettJobbVisning({[](const std::function<void()>& arbeid) {
                               // The fetch runs to its end, so both archives have their locks when
                               // the cancel comes. It is the 0 given back that makes the job undo
                               // a fetch which itself succeeded.
                               arbeid();
                               Gavlo_SettAvbrudd(true);
                               return 0;
                           },
                           {}, {}, {}});
    const int s = StartZirkUttrekk(std::make_unique<cGavloUttrekk>(Uttrekk()), k.Sti(""), u"Uttrekk1");
    EXPECT_EQ(s, 3);
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(mappe, post));
    EXPECT_EQ(post.overforingsstatus, 3);
    EXPECT_EQ(post.typeOgTilstand, 0x44) << LesFil(mappe / "DBAINN.LOG");
    EXPECT_EQ(post.tilbakestatus, 1);
    // The undo writes its own log, apart from that of the fetch.
    const std::string inn = LesFil(mappe / "DBAINN.LOG");
    EXPECT_NE(inn.find("Angring ferdig - OK."), std::string::npos) << inn;
    const std::string laaser = Laaser();
    // The line break right after "locks=" is part of the text looked for; without it a line that
    // still lists keys would match too.
    EXPECT_NE(laaser.find("archive=a committed= pending= locks=\n"), std::string::npos) << laaser;
    EXPECT_NE(laaser.find("archive=b committed= pending= locks=\n"), std::string::npos) << laaser;
}

TEST_F(JobbFixtur, AvbruttUnderHentingFeiler)
{
    Start(1, 1, 12);
    // Start has already published the plain recorder, so the new one must be published as well.
    // The member is replaced so that the check at the end reads the recorder that was used.
    status = std::make_shared<AvbrytVedForste>();
    Gavlo_PubliserStatus(status);
    EXPECT_EQ(StartZirkUttrekk(std::make_unique<cGavloUttrekk>(Uttrekk()), k.Sti(""), u"Uttrekk1"), 3);
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(mappe, post));
    EXPECT_EQ(post.overforingsstatus, 3);
    EXPECT_TRUE(status->Har(u"Uttrekk avbrutt av bruker."));
}

TEST_F(JobbFixtur, NokkelSomIkkeKanLagresFrigisFraMinnet)
{
    Start(1, 1, 12);
    // A folder with the key file's name makes the write fail, while the lock is already held at
    // the server.
    fs::create_directories(mappe / "a.DAT");  // no file can be written there
    const int s = StartZirkUttrekk(std::make_unique<cGavloUttrekk>(Uttrekk()), k.Sti(""), u"Uttrekk1");
    EXPECT_EQ(s, 3);
    cUttrekksfil post;
    ASSERT_TRUE(N_LesUttrekksfil(mappe, post));
    EXPECT_EQ(post.typeOgTilstand, 0x44) << LesFil(mappe / "DBAINN.LOG");
    const std::string laaser = Laaser();
    // The key never reached the disk, so the lock can only have been released by the key held in
    // memory.
    EXPECT_NE(laaser.find("archive=a committed= pending= locks=\n"), std::string::npos) << laaser;
}

TEST_F(JobbFixtur, UlovligNavnAvvises)
{
    Start(1, 1);
    // A name with a step out of the folder is refused with 3, the same status as a failed fetch.
    EXPECT_EQ(StartZirkUttrekk(std::make_unique<cGavloUttrekk>(Uttrekk()), k.Sti(""), u"../ut"), 3);
    EXPECT_FALSE(fs::exists(k.Sti("ut")));
}

// ---- the query without area points, and the history request ----

#include "ZdiAttribute.h"
#include "ZdiPredicate.h"
#include "ZdiQueryOperands.h"

namespace {

// One extract setting and the condition it must give. Rows that fill several fields show which of
// them wins.
struct HvorTilfelle {
    const char* navn;
    int32_t omraadeId;
    std::u16string prosjekt, dato, op, avgrensning, parameter1;
    // Expected: attribute name ("" for a UUID list, "-" for none), operator, value text.
    std::string attributt;
    ZsQuery::comparision forventetOp;
    std::string verdi;
};

// The value as text, by the attribute's actual type: numbers and strings as they are, a time as 14
// digits. Another type, or null, gives "?", which no row expects.
std::string VerdiTekst(const ZdiAttribute* a)
{
    if (auto* i = dynamic_cast<const ZdiIntegerAttribute*>(a))
        return std::to_string(i->getValue());
    if (auto* s = dynamic_cast<const ZdiStringAttribute*>(a))
        return s->getValue();
    // The const is cast away only to call getDateTime; nothing is changed.
    if (auto* d = dynamic_cast<ZdiDateTimeAttribute*>(const_cast<ZdiAttribute*>(a))) {
        int32_t y = 0, mo = 0, da = 0, h = 0, mi = 0, se = 0;
        d->getDateTime(y, mo, da, h, mi, se);
        char b[32];
        std::snprintf(b, sizeof b, "%04d%02d%02d%02d%02d%02d", y, mo, da, h, mi, se);
        return b;
    }
    return "?";
}

} // namespace

TEST(GavloHentHvor, ForsteTreffVinner)
{
    const char* a = "0c6f1a52-9d3e-4b0a-8f1e-2a7d4c5b6e70";
    const char* b = "1d7f2b63-ae4f-4c1b-9f2f-3b8e5d6c7f81";
    // The area id wins over project, date and local id, and the project wins over the date.
    // Missing parts of a date are filled in, so "2020" becomes 20200101000000, and an empty
    // operator means equal. Names and values are expected in Latin-1, where å is E5. That literal
    // is split because the letters d and e after it would be read as more hex digits.
    const HvorTilfelle tabell[] = {
        {"område", 42, u"P1", u"20200101", u"<", u"Lokalid", u"", "omr\xE5" "deId", ZsQuery::EQ, "42"},
        {"prosjekt", 0, u"Å-17", u"20200101", u"<", u"", u"", "prosjektnummer", ZsQuery::EQ, "\xC5-17"},
        {"dato før", 0, u"", u"20200102030405", u"<", u"", u"", "oppdateringsdato", ZsQuery::LT, "20200102030405"},
        {"dato etter", 0, u"", u"20200102", u">", u"", u"", "oppdateringsdato", ZsQuery::GT, "20200102000000"},
        {"dato lik", 0, u"", u"2020", u"", u"", u"", "oppdateringsdato", ZsQuery::EQ, "20200101000000"},
        {"lokalid", 0, u"", u"", u"", u"Lokalid",
         std::u16string(u"0c6f1a52-9d3e-4b0a-8f1e-2a7d4c5b6e70 tull,\n1d7f2b63-ae4f-4c1b-9f2f-3b8e5d6c7f81"), "",
         ZsQuery::EQ, std::string(a) + "," + b},
        {"ingen", 0, u"", u"", u"", u"Alle data", u"", "-", ZsQuery::EQ, ""},
    };
    for (const HvorTilfelle& t : tabell) {
        cGavloUttrekk u;
        u.kopidataOmraadeId = t.omraadeId;
        u.prosjektnummer = t.prosjekt;
        u.oppdateringsdato = t.dato;
        u.oppdateringsOperator = t.op;
        u.avgrensning = t.avgrensning;
        u.parameter1 = t.parameter1;
        std::FILE* logg = std::tmpfile();
        std::unique_ptr<ZdiPredicate> hvor(Gavlo_HentHvor(u, logg));
        // Back to the start before reading what was just written; the stream needs a positioning
        // call between writing and reading.
        std::rewind(logg);
        std::string loggTekst(4096, '\0');
        loggTekst.resize(std::fread(loggTekst.data(), 1, loggTekst.size(), logg));
        std::fclose(logg);
        // No condition is null, not an empty predicate.
        if (t.attributt == "-") {
            EXPECT_EQ(hvor, nullptr) << t.navn;
            continue;
        }
        ASSERT_NE(hvor, nullptr) << t.navn;
        if (t.attributt.empty()) {
            auto* uuider = dynamic_cast<ZdiQueryUUIDs*>(hvor.get());
            ASSERT_NE(uuider, nullptr) << t.navn;
            std::string sammen;
            // The two valid ids must come in the order given; comma, space and line break have all
            // served as separators.
            for (const std::string& v : uuider->getValues())
                sammen += (sammen.empty() ? "" : ",") + v;
            EXPECT_EQ(sammen, t.verdi) << t.navn;
            EXPECT_NE(loggTekst.find("LOKALID \"tull\" er ulovlig, blir ikke brukt."), std::string::npos) << loggTekst;
            continue;
        }
        auto* k = dynamic_cast<ZdiComparison*>(hvor.get());
        ASSERT_NE(k, nullptr) << t.navn;
        EXPECT_EQ(k->getValue(), t.forventetOp) << t.navn;
        // The name stands on the left side and the value on the right, so the value's own
        // attribute has an empty name.
        auto* type = dynamic_cast<ZdiQueryAttributeType*>(k->getValue1());
        auto* verdi = dynamic_cast<ZdiQueryValue*>(k->getValue2());
        ASSERT_TRUE(type && type->getAttributeType() && verdi && verdi->getAttribute()) << t.navn;
        EXPECT_EQ(type->getAttributeType()->getName(), t.attributt) << t.navn;
        EXPECT_EQ(verdi->getAttribute()->getName(), "") << t.navn;
        EXPECT_EQ(VerdiTekst(verdi->getAttribute()), t.verdi) << t.navn;
    }
}

// The date of a historic extract travels as a feature with one struct attribute, which holds the
// time as its only member.
TEST(GavloHentHvor, HistorikkObjekt)
{
    std::unique_ptr<ZdiFeature> f(Gavlo_HistorikkObjekt(u"20190203040506"));
    ASSERT_EQ(f->numAttributes(), 1);
    auto* s = dynamic_cast<ZdiStructAttribute*>(f->getAttribute(0));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getName(), "historic_query");
    ASSERT_EQ(s->numAttributes(), 1);
    EXPECT_EQ(s->getAttribute(0)->getName(), "transaction_timestamp_at");
    EXPECT_EQ(VerdiTekst(s->getAttribute(0)), "20190203040506");
}

TEST_F(HentFixtur, HistoriskUttrekk)
{
    Start(1, 1);
    cGavloUttrekk u = Uttrekk();
    // The same request with a history date added must still be answered and written like an
    // ordinary one.
    u.historikkdato = u"20190203040506";
    const GavloHentUtfall r = Hent(u);
    EXPECT_FALSE(r.feilet) << LesFil(mappe / "DBAUT.LOG");
    EXPECT_TRUE(fs::exists(mappe / "a.SOS"));
}

// No points are given, so the area must come from the extent that the server announces, and
// DBAUT.SOS is made from it.
TEST_F(HentFixtur, UtenPunktBrukesOracleRammen)
{
    Start(1, 1, kNokkelB, true);
    cGavloUttrekk u = Uttrekk();
    const GavloHentUtfall r = Hent(u);
    ASSERT_FALSE(r.feilet) << LesFil(mappe / "DBAUT.LOG");
    ASSERT_TRUE(fs::exists(mappe / "DBAUT.SOS"));
    const std::string sos = LesFil(mappe / "DBAUT.SOS");
    EXPECT_NE(sos.find("KantUtsnitt"), std::string::npos) << sos;
    // The area of the file is the ring's.
    EXPECT_TRUE(std::regex_search(sos, std::regex("MIN-N\xC3\x98 +-60 +-50\r?\n"))) << sos;
    EXPECT_TRUE(std::regex_search(sos, std::regex("MAX-N\xC3\x98 +840 +950\r?\n"))) << sos;
    EXPECT_FALSE(fs::exists(mappe / "Spørring.sox"));
}

// The area file is made through the durable writer, filled by the base by its name:
// every cut of the shared table leaves the old file or the new one, and nothing that
// the next write does not remove.
TEST(GavloOppgaveomraade, UtsnittSkrivesVarig)
{
    gavlotest::Katalog k;
    std::vector<double> ost, nord;
    // A circle of radius 1000 in 12000 steps. The steps are about 0.52 long and the values are
    // rounded to whole numbers, so some neighbouring points coincide.
    for (int i = 0; i < 12000; ++i) {
        const double v = i * 6.283185307179586 / 12000;
        ost.push_back(std::round(1000 * std::cos(v)));
        nord.push_back(std::round(1000 * std::sin(v)));
    }
    // The first point is copied, not calculated again, so that the ring closes exactly.
    ost.push_back(ost.front());
    nord.push_back(nord.front());
    zs_test::DurableWriter skriver;
    // A write the disk does not take ends in the base's exception, as in a fetch.
    skriver.write = [&](const std::string& sti) {
        try {
            return Gavlo_SkrivUtsnitt(sti, 22, ost, nord);
        } catch (const std::exception&) {
            return false;
        }
    };
    // An empty ring is the input that must be refused.
    skriver.refuse = [&](const std::string& sti) { return Gavlo_SkrivUtsnitt(sti, 22, {}, {}); };
    skriver.name = "DBAUT.SOS";
    zs_test::checkDurableWriter(skriver, k.Sti("varig"));
}

TEST(GavloOppgaveomraade, RomligeObjekterBlirOppgavegrupper)
{
    gavlotest::Katalog k;
    const fs::path fil = k.Sti("DBAUT.SOS");
    // The file with its outline must exist first; the task groups are then added to it.
    ASSERT_TRUE(Gavlo_SkrivUtsnitt(fil, 22, {0, 100, 100, 0, 0}, {0, 0, 100, 100, 0}));
    ZdiQuery tom;
    // A query without spatial objects gives nothing to add and is answered with false.
    EXPECT_FALSE(GavloSkrivOppgaveomraade(fil, tom));
    ZdiQuery q;
    auto* linje = new ZdiPolyline();
    // A closed ring 50 wide and 60 high. Its corner at east 60, north 70 must come out as "70000
    // 60000"; as the two differ, swapped axes would show.
    for (const auto& [o, n] : std::vector<std::pair<double, double>>{{10, 10}, {60, 10}, {60, 70}, {10, 70}, {10, 10}})
        linje->appendPosition(new ZdiPosition2D(o, n));
    q.addSpatial(new ZdiGeometrySurface(nullptr, new ZdiCoordinateReferenceSystem(22), new ZdiPolygon(linje)));
    ASSERT_TRUE(GavloSkrivOppgaveomraade(fil, q));
    const std::string sos = LesFil(fil);
    EXPECT_NE(sos.find("..OBJTYPE Oppgave"), std::string::npos) << sos;
    EXPECT_NE(sos.find("..OBJTYPE Utsnitt"), std::string::npos) << sos;
    // The surface's ring in units of 0.001, north before east.
    EXPECT_NE(sos.find("70000 60000"), std::string::npos) << sos;
    EXPECT_TRUE(std::regex_search(sos, std::regex(R"(\.FLATE \d+:\r?\n\.\.OBJTYPE Oppgave)"))) << sos;
}

TEST_F(HentFixtur, Kompaktifiseringsregler)
{
    Start(1, 1);
    {
        // The block ends the stream's life, so the rules are on disk before the fetch reads them.
        std::ofstream regler(k.Sti("regler.def"), std::ios::binary);
        regler << ".KOMPAKTIFISERING\r\n..ADRESSE GATE NUMMER\r\n";
    }
    cGavloUttrekk u = Uttrekk();
    u.kompaktifiseringsregler = k.Sti("regler.def").u16string();
    const GavloHentUtfall r = Hent(u);
    ASSERT_FALSE(r.feilet) << LesFil(mappe / "DBAUT.LOG");
    const std::string sos = LesFil(mappe / "a.SOS");
    // Street and number now stand on the ..ADRESSE line itself. The quotes around the street may
    // be there or not.
    EXPECT_TRUE(std::regex_search(sos, std::regex(R"(\.\.ADRESSE +"?Storgata"? +5)"))) << sos;
}

TEST_F(HentFixtur, UtenKompaktifiseringsregler)
{
    Start(1, 1);
    cGavloUttrekk u = Uttrekk();
    // A file that cannot be read is reported; the fetch goes on uncompacted.
    u.kompaktifiseringsregler = k.Sti("finnes_ikke.def").u16string();
    const GavloHentUtfall r = Hent(u);
    ASSERT_FALSE(r.feilet) << LesFil(mappe / "DBAUT.LOG");
    const std::string sos = LesFil(mappe / "a.SOS");
    // The street is still on a line of its own with three dots, as without rules.
    EXPECT_TRUE(std::regex_search(sos, std::regex(R"(\.\.\.GATE +"?Storgata)"))) << sos;
}
