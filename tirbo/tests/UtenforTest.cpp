// What other programs do to a data file's side files while the base has the
// file open, or between two openings: the ring buffer cut or zeroed under an
// open base, an index record that points past the end of the text. The base
// reports the file base's error, writes nothing it read from a damaged side
// file, saves no index for the file, and the next opening reads the text.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AvbruttSkriving.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "LC_Lagring.h"
#include "LI_IdxMerke.h"
#include "LI_RbKart.h"
#include "TirboTestHjelp.h"
#include "UT_Fil.h"
#include "UT_Format.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

// A file of many groups, whose ring buffer holds some MB. Another offset
// (in hundredths) gives a sibling of the same size and layout with other
// coordinates; omvendt numbers the groups from the other end, and another
// object type of the same length gives a sibling of the same size whose
// group table and serial numbers differ as well.
std::string mangeGrupper(int antall, int forskyvning = 0, bool omvendt = false, const std::string& objtype = "Veg")
{
    std::vector<std::string> l;
    for (int i = 1; i <= antall; ++i) {
        const int s = omvendt ? antall + 1 - i : i;
        l.push_back(".KURVE " + std::to_string(s) + ":");
        l.push_back("..OBJTYPE " + objtype);
        l.push_back("..INFO \"gruppe " + std::to_string(s) + "\"");
        l.push_back("..NØ");
        for (int p = 0; p < 20; ++p)
            l.push_back(std::to_string(100000 + forskyvning + i * 10 + p) + " " +
                        std::to_string(200000 + forskyvning + i * 7 - p));
    }
    return zozo(l);
}

// A whole second: an archive keeps a file's time so.
constexpr time_t HEL_SEKUND = 1700000000;

void settTid(const fs::path& fil, time_t sekund)
{
    const struct timespec t[2] = {{sekund, 0}, {sekund, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, fil.c_str(), t, 0), 0) << fil;
}

// Where a planted link leads: nowhere, to a file or to a folder outside.
struct Mal {
    const char* navn;
    bool finnes;
    bool mappe;
};
constexpr Mal MAAL[] = {{"dangling", false, false}, {"to an existing file", true, false},
                        {"to an existing folder", true, true}};

class Utenfor : public ::testing::Test {
protected:
    void SetUp() override { fil = tmp / "Kart.sos"; }
    fs::path idx() const { return tmp / "_idx_Kart_sos"; }
    // The record of the file's links while its index folder is gone.
    fs::path lenkerVedSiden() const { return tmp / ".idx_Kart_sos.lenker"; }
    LC_FILADM* aapne(CTirbo& t, int16_t* status = nullptr)
    {
        LC_FILADM* f = nullptr;
        int16_t st = 0;
        const int16_t ok = t.LC_OpenSos(u16(fil), LC_IDX_GJENBRUK, 0, &f, &st);
        if (status)
            *status = st;
        return ok ? f : nullptr;
    }
    // The file written anew (with the time of a whole second where given),
    // opened once and closed with its index.
    void medIndeks(const std::string& innhold, time_t sekund = 0)
    {
        std::error_code ec;
        fs::remove_all(idx(), ec);
        fs::remove(lenkerVedSiden(), ec);
        skrivFil(fil, innhold);
        if (sekund != 0)
            settTid(fil, sekund);
        CTirbo t;
        LC_FILADM* f = aapne(t);
        ASSERT_NE(f, nullptr);
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        ASSERT_TRUE(fs::exists(idx() / "Akt.Idx"));
    }
    // The file anew with its index, the folder outside emptied (what the
    // last planting moved aside gone) and the link's target made there as m
    // says: the target.
    fs::path medMal(const std::string& data, const fs::path& utenfor, const Mal& m)
    {
        std::error_code ec;
        fs::remove_all(utenfor, ec);
        for (const auto& e : fs::directory_iterator(tmp.sti()))
            if (e.path().filename().string().ends_with(".flyttet"))
                fs::remove_all(e.path(), ec);
        medIndeks(data);
        fs::create_directories(utenfor);
        const fs::path mal = utenfor / "mal";
        if (m.finnes && m.mappe)
            fs::create_directories(mal);
        else if (m.finnes)
            skrivFil(mal, "ikke filbasens\n");
        return mal;
    }
    // The file opened with a link planted at navn before it or once it is
    // open (underveis), arbeid run on it while open; false when it did not open.
    bool aapnetMedLenke(const std::string& navn, const fs::path& mal, bool underveis, const std::string& hvor,
                        const std::function<void(CTirbo&, LC_FILADM*)>& arbeid)
    {
        if (!underveis)
            plantLenke(tmp.sti(), navn, mal);
        CTirbo t;
        LC_FILADM* f = aapne(t);
        if (!f) {
            ADD_FAILURE() << hvor << ": not opened";
            return false;
        }
        if (underveis)
            plantLenke(tmp.sti(), navn, mal);
        arbeid(t, f);
        return true;
    }
    std::vector<int32_t> meldinger() const { return opptak.Meldingsnumre(); }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    TempKatalog tmp;
    fs::path fil;
};

// The text's groups without their coordinates.
Tekst utenKoordinater(Tekst t)
{
    for (auto& [k, l] : t.grupper)
        std::erase_if(l, [](const std::string& s) { return s.empty() || (s[0] != '.' && s[0] != '!'); });
    for (auto& [k, l] : t.grupper)
        std::erase_if(l, [](const std::string& s) { return s == "..NØ"; });
    return t;
}

// ---------------------------------------------------------------------------

// Another program cuts Rb.Idx to half, or zeroes its first 256 kB, while a
// job reads every group from it and writes it back (at once, or in batches),
// in each way the base reads its records: one at a time, in blocks read
// ahead, or from a map of the file. The job ends with 1073 and CTirboFilFeil;
// every group of the text is its old or its new version and none is lost;
// the index is not saved, and the next opening reads the text.
TEST_F(Utenfor, RingbufferKuttetEllerNullstiltUnderApenBase)
{
    const std::string innhold = mangeGrupper(3000);
    const Tekst gammel = lesTekst(innhold);
    ASSERT_EQ(gammel.feil, "");
    struct Endring {
        const char* navn;
        std::function<void(const fs::path&)> gjor;
    };
    const std::vector<Endring> endringer = {
        {"cut to half", [](const fs::path& rb) { fs::resize_file(rb, fs::file_size(rb) / 2); }},
        {"its first 256 kB zeroed",
         [](const fs::path& rb) {
             const int fd = ::open(rb.c_str(), O_WRONLY);
             ASSERT_GE(fd, 0);
             const std::string null(256 * 1024, '\0');
             ASSERT_EQ(::pwrite(fd, null.data(), null.size(), 0), static_cast<ssize_t>(null.size()));
             ::close(fd);
         }},
    };
    struct Lesemaate {
        const char* navn;
        bool forut;
        uint64_t kartFra;  // LI_RbKart from this size (UINT64_MAX: never)
    };
    const Lesemaate maater[] = {
        {"one record at a time", false, UINT64_MAX},
        {"blocks read ahead", true, UINT64_MAX},
        {"the file's map", true, 1},
    };
    for (const Endring& e : endringer) {
        for (const Lesemaate& m : maater) {
            for (const int16_t modus : {LC_SKRIV_NAA, LC_SKRIV_VENT}) {
                const std::string hvor = std::string(e.navn) + ", " + m.navn + ", write mode " + std::to_string(modus);
                medIndeks(innhold);
                LI_RbKart::Sett(m.kartFra);
                opptak.Tom();
                Tekst ny;
                int skrevet = 0;
                bool kastet = false;
                {
                    CTirbo t;
                    t.LI_SetRbLesForut(m.forut);
                    t.LC_SetIdxLagreIntervall(100);
                    LC_FILADM* f = aapne(t);
                    ASSERT_NE(f, nullptr) << hvor;
                    const int32_t ant = f->lAntGr;
                    try {
                        for (int32_t nr = 1; nr < ant; ++nr) {
                            if (nr == 200)
                                e.gjor(idx() / "Rb.Idx");
                            const LC_BGR b{f, nr};
                            t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
                            t.LC_PutGP(u"..INFO", UT_Fmt(u"\"gruppe %ld skrevet\"", t.LC_GetSn()), nullptr);
                            t.LC_WxGr(modus);
                            ++skrevet;
                        }
                        t.LC_SkrivEndrede();
                    } catch (const CTirboFilFeil& ex) {
                        kastet = ex.nr == 1073 || ex.nr == 1092;
                    }
                    EXPECT_TRUE(kastet) << hvor;
                    EXPECT_LT(skrevet, ant - 1) << hvor;
                    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                }
                LI_RbKart::Sett(0);
                const std::vector<int32_t> ms = meldinger();
                EXPECT_NE(std::count(ms.begin(), ms.end(), 1073), 0) << hvor;
                // No group lost, none written from a damaged record.
                const Tekst etter = lesTekst(lesFil(fil));
                ASSERT_EQ(etter.feil, "") << hvor;
                EXPECT_EQ(etter.grupper.size(), gammel.grupper.size()) << hvor;
                for (const auto& [k, l] : etter.grupper) {
                    if (k == "HODE")
                        continue;
                    const std::vector<std::string>& g = gammel.grupper.at(k);
                    std::vector<std::string> n = g;
                    n[2] = "..INFO \"gruppe " + k.substr(0, k.size() - 1) + " skrevet\"";
                    EXPECT_TRUE(l == g || l == n) << hvor << ": group " << k;
                }
                // Not saved: the next opening reads the text, and agrees with it.
                EXPECT_FALSE(fs::exists(idx() / "Akt.Idx")) << hvor;
                CTirbo b;
                LC_FILADM* g = aapne(b);
                ASSERT_NE(g, nullptr) << hvor;
                EXPECT_EQ(lesBase(b, g, false).grupper, utenKoordinater(etter).grupper) << hvor;
                b.LC_CloseDatafil(g, LC_IDX_LAGRE, 1);
                if (HasFailure())
                    return;
            }
        }
    }
}

// An index that does not describe its text: a group-table record whose text
// position lies past the end of the text, or inside another group, and an
// administration record whose name table says a name takes no parameters
// (which held the reader at the first line it could not take). The reading
// gives the file base's error (or the index is refused); the index is not
// saved again, and the next opening reads the text.
TEST_F(Utenfor, IndekspostSomIkkeBeskriverTeksten)
{
    const std::string innhold = mangeGrupper(40);
    const Tekst tekst = lesTekst(innhold);
    struct Skade {
        const char* navn;
        const char* filnavn;
        std::function<void(std::string&)> gjor;
    };
    const auto sosPos = [](std::string& grt, int32_t nr, int64_t pos) {
        LC_PutI64(reinterpret_cast<uint8_t*>(grt.data()) + static_cast<size_t>(nr) * LC_GRTAB_STORRELSE +
                      LC_GRT::SOS_POS,
                  pos);
    };
    const std::vector<Skade> skader = {
        {"a group's text past the end of the text", "Grt.Idx",
         [&](std::string& grt) { sosPos(grt, 7, static_cast<int64_t>(innhold.size()) + 1000); }},
        {"a group's text at the end of the text", "Grt.Idx",
         [&](std::string& grt) { sosPos(grt, 7, static_cast<int64_t>(innhold.size())); }},
        {"a group's text inside another group", "Grt.Idx",
         [&](std::string& grt) {
             sosPos(grt, 7, static_cast<int64_t>(innhold.find("..INFO \"gruppe 9\"")));
         }},
        {"a name that takes no parameters", "Adm.Idx",
         [&](std::string& adm) {
             // ..OBJTYPE (41): its parameter count is the byte after its name.
             const std::u16string n = u"..OBJTYPE";
             const std::string bytes(reinterpret_cast<const char*>(n.data()), n.size() * 2);
             const size_t at = adm.find(bytes + std::string(2, '\0'));
             ASSERT_NE(at, std::string::npos);
             adm[at + 2 * LN_NAVN_LENGDE] = 0;
         }},
    };
    for (const Skade& s : skader) {
        medIndeks(innhold);
        std::string f = lesFil(idx() / s.filnavn);
        s.gjor(f);
        // Saved so by the base itself: the table's mark fits its records.
        const bool adm = std::string(s.filnavn) == "Adm.Idx";
        ASSERT_TRUE(LI_MerkIgjen(f, adm ? LI_MERKET_TABELL::Adm : LI_MERKET_TABELL::Grt,
                                 adm ? lesFil(idx() / "Snr.Idx") : std::string()))
            << s.navn;
        skrivFil(idx() / s.filnavn, f);
        opptak.Tom();
        {
            CTirbo t;
            LC_FILADM* d = aapne(t);
            ASSERT_NE(d, nullptr) << s.navn;
            // Every group read from its record and from its text.
            bool kastet = false;
            for (int32_t nr = 0; nr < d->lAntGr; ++nr) {
                const LC_BGR b{d, nr};
                try {
                    t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
                    t.LC_RxGr(&b, LC_LES_ZOZO, nullptr, nullptr, nullptr);
                } catch (const CTirboFilFeil&) {
                    kastet = true;
                }
            }
            // A refused name table is no error: the text is read instead.
            EXPECT_EQ(kastet, !adm) << s.navn;
            EXPECT_EQ(meldinger().empty(), adm) << s.navn;
            t.LC_CloseDatafil(d, LC_IDX_LAGRE, 1);
            if (!adm) {
                EXPECT_FALSE(fs::exists(idx() / "Akt.Idx")) << s.navn;
            }
        }
        // Read anew from the text.
        opptak.Tom();
        CTirbo t;
        LC_FILADM* d = aapne(t);
        ASSERT_NE(d, nullptr) << s.navn;
        EXPECT_TRUE(meldinger().empty()) << s.navn;
        EXPECT_EQ(lesBase(t, d, false).grupper, utenKoordinater(tekst).grupper) << s.navn;
        for (int32_t nr = 0; nr < d->lAntGr; ++nr) {
            const LC_BGR b{d, nr};
            EXPECT_GE(t.LC_RxGr(&b, LC_LES_ZOZO, nullptr, nullptr, nullptr), 0) << s.navn;
        }
        t.LC_CloseDatafil(d, LC_IDX_LAGRE, 1);
        if (HasFailure())
            return;
    }
}

// The groups searches of a few windows find, each sorted: the whole area of
// the file of mangeGrupper (offset 0, the unit 0.01), a small window in it,
// the sibling's area, and the whole plane.
std::vector<std::vector<int32_t>> sokene(CTirbo& t)
{
    static const double vinduer[][4] = {
        {1999, 1000, 2022, 1031}, {2005, 1010, 2010, 1013}, {4999, 4000, 5022, 4031}, {0, 0, 1e7, 1e7}};
    std::vector<std::vector<int32_t>> ut;
    for (const auto& v : vinduer) {
        std::vector<int32_t> treff = sokTreff(t, v);
        std::sort(treff.begin(), treff.end());
        ut.push_back(std::move(treff));
    }
    return ut;
}

// An index that is not its text's. (1) The text replaced by a file of the
// same size and layout (every point moved 7 cm) with the same time: cp -p,
// tar x of an archive whose member has the text's whole second, and an edit
// in place whose time touch -r sets back, each of them run; inode, size and
// time stay, and only the status change time tells. (2) Each table from an
// older state of the same file (before every group got a line through the
// base and the last a new serial number) put back. (3) Each table of a
// sibling of the same size (other coordinates, numbers, object type and
// kept bits) put into the index folder, as it is, with this file's own mark
// spliced onto its records, or with its time kept; its whole folder; and
// this file's tables saved without a mark (Snr.Idx has none: its bytes are
// in the sum of Adm.Idx's mark). The file is opened from its
// index, searched, and every group read and written back. A table that is
// not this index's is refused with 1073 and the index built anew from the
// text; a text that changed is read anew without a message (as a text
// touched is); either way the searches find what an index built from the
// text finds, every group read is the text's, and the write-back writes
// what the text holds.
TEST_F(Utenfor, IndeksSomIkkeErTekstens)
{
    const int antall = 300;
    const std::string vaar = mangeGrupper(antall);
    const std::string tvilling = mangeGrupper(antall, 7);
    // The sibling covers another area: its administration record differs.
    std::string sosken = mangeGrupper(antall, 300000, true, "Bru");
    const std::string omr = "...MAX-NØ 100 100";
    sosken.replace(sosken.find(omr), omr.size(), "...MAX-NØ 900 900");
    ASSERT_EQ(vaar.size(), tvilling.size());
    ASSERT_EQ(vaar.size(), sosken.size());
    ASSERT_NE(vaar, tvilling);
    const Tekst gammel = lesTekst(vaar);
    ASSERT_EQ(gammel.feil, "");
    const fs::path soskenIdx = tmp / "_idx_Sosken_sos";
    const fs::path lagret = tmp / "lagret";
    const fs::path tvillingFil = tmp / "Tvilling.sos";
    const auto fraSosken = [&](const char* navn) {
        return [&, navn] { fs::copy_file(soskenIdx / navn, idx() / navn, fs::copy_options::overwrite_existing); };
    };
    // The sibling's records with this file's own mark after them.
    const auto spleiset = [&](const char* navn) {
        return [&, navn] {
            const std::string egen = lesFil(idx() / navn);
            ASSERT_NE(utenIdxMerke(egen), egen) << navn;
            skrivFil(idx() / navn, utenIdxMerke(lesFil(soskenIdx / navn)) + egen.substr(utenIdxMerke(egen).size()));
        };
    };
    // The text as the file system tells it, but for the status change time.
    const auto stat = [&] {
        UT_FILSTAT s;
        EXPECT_TRUE(UT_LesFilstat(u16(fil).c_str(), &s));
        return s;
    };
    const auto erstattet = [&](const std::function<void()>& erstatt, bool sammeInode) {
        return [&, erstatt, sammeInode] {
            const UT_FILSTAT foer = stat();
            erstatt();
            const UT_FILSTAT etter = stat();
            EXPECT_EQ(etter.storrelse, foer.storrelse);
            EXPECT_EQ(etter.mtidNs, foer.mtidNs);
            if (sammeInode) {
                EXPECT_TRUE(UT_SammeFil(etter, foer));
            }
            EXPECT_NE(lesFil(fil), vaar);
        };
    };
    struct Tilfelle {
        std::string hva;
        std::function<void()> gjor;
        bool meldt;  // 1073 at the opening
    };
    std::vector<Tilfelle> tilfeller;
    // (1)
    const auto cp = [&] {
        skrivFil(tvillingFil, tvilling);
        ASSERT_EQ(kjor({"touch", "-r", fil.string(), tvillingFil.string()}), 0);
        ASSERT_EQ(kjor({"cp", "-p", tvillingFil.string(), fil.string()}), 0);
    };
    const auto tar = [&] {
        const fs::path arkiv = tmp / "arkiv";
        fs::create_directories(arkiv);
        skrivFil(arkiv / "Kart.sos", tvilling);
        settTid(arkiv / "Kart.sos", HEL_SEKUND);
        const std::string a = (tmp / "a.tar").string();
        ASSERT_EQ(kjor({"tar", "-cf", a, "-C", arkiv.string(), "Kart.sos"}), 0);
        ASSERT_EQ(kjor({"tar", "-xf", a, "-C", tmp.sti().string()}), 0);
    };
    const auto touch = [&] {
        const fs::path ref = tmp / "ref";
        skrivFil(ref, "");
        ASSERT_EQ(kjor({"touch", "-r", fil.string(), ref.string()}), 0);
        // The first half of the groups get the sibling's points.
        const int fd = ::open(fil.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const size_t n = tvilling.find(".KURVE 151:");
        ASSERT_EQ(::pwrite(fd, tvilling.data(), n, 0), static_cast<ssize_t>(n));
        ::close(fd);
        ASSERT_EQ(kjor({"touch", "-r", ref.string(), fil.string()}), 0);
    };
    tilfeller.push_back({"cp -p of a file of the same size and time over the text", erstattet(cp, true), false});
    tilfeller.push_back({"tar x of an archive whose member has the text's time", erstattet(tar, false), false});
    tilfeller.push_back(
        {"an edit in place of the same size, its time set back with touch -r", erstattet(touch, true), false});
    // (2)
    for (const char* navn : {"Adm.Idx", "Rb.Idx", "Grt.Idx", "Snr.Idx", "Bt.Idx", "Geo.Idx"})
        tilfeller.push_back({std::string(navn) + " of the file before a line was added to every group",
                             [&, navn] {
                                 fs::copy_file(idx() / navn, lagret, fs::copy_options::overwrite_existing);
                                 {
                                     CTirbo t;
                                     LC_FILADM* f = aapne(t);
                                     ASSERT_NE(f, nullptr);
                                     for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
                                         const LC_BGR b{f, nr};
                                         ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0);
                                         t.LC_PutGi(t.LC_AppGiL(), u"..INFO \"lagt til\"");
                                         if (nr == f->lAntGr - 1)
                                             t.LC_PutSn(antall + 1000);
                                         ASSERT_EQ(t.LC_WxGr(LC_SKRIV_VENT), 1);
                                     }
                                     t.LC_SkrivEndrede();
                                     t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                                 }
                                 ASSERT_TRUE(fs::exists(idx() / "Akt.Idx"));
                                 fs::copy_file(lagret, idx() / navn, fs::copy_options::overwrite_existing);
                             },
                             true});
    // (3)
    for (const char* navn : {"Adm.Idx", "Rb.Idx", "Grt.Idx", "Snr.Idx", "Bt.Idx", "Geo.Idx"})
        tilfeller.push_back({std::string(navn) + " of the sibling", fraSosken(navn), true});
    for (const char* navn : {"Adm.Idx", "Rb.Idx", "Grt.Idx", "Bt.Idx", "Geo.Idx"}) {
        const std::string n = navn;
        tilfeller.push_back({n + " of the sibling with this file's mark", spleiset(navn), true});
        tilfeller.push_back({n + " of the sibling, its time kept",
                             [&, navn] {
                                 fraSosken(navn)();
                                 fs::last_write_time(idx() / navn, fs::last_write_time(soskenIdx / navn));
                             },
                             true});
        tilfeller.push_back({n + " saved without a mark",
                             [&, navn] {
                                 const std::string tabell = lesFil(idx() / navn);
                                 ASSERT_NE(utenIdxMerke(tabell), tabell);
                                 skrivFil(idx() / navn, utenIdxMerke(tabell));
                             },
                             false});
    }
    tilfeller.push_back({"the sibling's whole folder",
                         [&] {
                             for (const auto& e : fs::directory_iterator(soskenIdx))
                                 fs::copy_file(e.path(), idx() / e.path().filename(),
                                               fs::copy_options::overwrite_existing);
                         },
                         false});
    for (const Tilfelle& c : tilfeller) {
        std::error_code ec;
        fs::remove_all(soskenIdx, ec);
        skrivFil(tmp / "Sosken.sos", sosken);
        settTid(tmp / "Sosken.sos", HEL_SEKUND);
        {
            // Kept bits on some groups: its bit words differ from this file's.
            CTirbo t;
            LC_FILADM* f = nullptr;
            int16_t st = 0;
            ASSERT_TRUE(t.LC_OpenSos(u16(tmp / "Sosken.sos"), LC_IDX_GJENBRUK, 0, &f, &st));
            for (int32_t nr = 1; nr < f->lAntGr; nr += 3)
                t.LI_SetBtNr(f, nr, 30);
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        medIndeks(vaar, HEL_SEKUND);
        c.gjor();
        if (HasFailure())
            return;
        // What the text holds now, and every group of it with the line
        // the write-back gives it.
        const Tekst foer = lesTekst(lesFil(fil));
        ASSERT_EQ(foer.feil, "") << c.hva;
        // What an index built from the text finds.
        std::vector<std::vector<int32_t>> frisk;
        {
            const fs::path kopi = tmp / "frisk" / "Kart.sos";
            fs::create_directories(kopi.parent_path());
            fs::copy_file(fil, kopi, fs::copy_options::overwrite_existing);
            CTirbo t;
            LC_FILADM* f = nullptr;
            int16_t st = 0;
            ASSERT_TRUE(t.LC_OpenSos(u16(kopi), LC_IDX_BYGG, 0, &f, &st)) << c.hva;
            frisk = sokene(t);
            t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
        }
        ASSERT_EQ(frisk.size(), 4u);
        EXPECT_EQ(frisk[0].size(), static_cast<size_t>(antall)) << c.hva;
        EXPECT_FALSE(frisk[1].empty()) << c.hva;
        EXPECT_TRUE(frisk[2].empty()) << c.hva;
        Tekst forventet = foer;
        for (auto& [k, l] : forventet.grupper)
            if (k != "HODE")
                l[2] = "..INFO \"gruppe " + k.substr(0, k.size() - 1) + " skrevet\"";
        opptak.Tom();
        {
            CTirbo t;
            LC_FILADM* f = aapne(t);
            ASSERT_NE(f, nullptr) << c.hva;
            const std::vector<int32_t> ms = meldinger();
            EXPECT_EQ(std::count(ms.begin(), ms.end(), 1073), c.meldt ? 1 : 0) << c.hva;
            ASSERT_EQ(f->lAntGr, antall + 1) << c.hva;
            EXPECT_EQ(sokene(t), frisk) << c.hva;
            // Every group as the text has it, and written back.
            Tekst lest = lesBase(t, f, true);
            lest.grupper.erase("HODE");
            Tekst tekst = foer;
            tekst.grupper.erase("HODE");
            for (auto& [k, l] : tekst.grupper)
                std::erase(l, "..NØ");
            EXPECT_EQ(lest.grupper, tekst.grupper) << c.hva;
            for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
                const LC_BGR b{f, nr};
                ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0) << c.hva;
                t.LC_PutGP(u"..INFO", UT_Fmt(u"\"gruppe %ld skrevet\"", t.LC_GetSn()), nullptr);
                t.LC_WxGr(LC_SKRIV_VENT);
            }
            t.LC_SkrivEndrede();
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        const std::vector<int32_t> ms = meldinger();
        EXPECT_EQ(std::count(ms.begin(), ms.end(), 1073), c.meldt ? 1 : 0) << c.hva;
        const Tekst etter = lesTekst(lesFil(fil));
        ASSERT_EQ(etter.feil, "") << c.hva;
        EXPECT_EQ(etter.grupper, forventet.grupper) << c.hva;
        EXPECT_EQ(etter.grupper.at("7:").at(4), foer.grupper.at("7:").at(4)) << c.hva;
        // Opened again from the index saved: the groups are the text's.
        opptak.Tom();
        CTirbo t;
        LC_FILADM* f = aapne(t);
        ASSERT_NE(f, nullptr) << c.hva;
        Tekst base = lesBase(t, f, true);
        base.grupper.erase("HODE");
        // The base has the points' lines without their name.
        Tekst tekst = etter;
        tekst.grupper.erase("HODE");
        for (auto& [k, l] : tekst.grupper)
            std::erase(l, "..NØ");
        EXPECT_EQ(base.grupper, tekst.grupper) << c.hva;
        EXPECT_EQ(sokene(t), frisk) << c.hva;
        EXPECT_TRUE(meldinger().empty()) << c.hva;
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        if (HasFailure())
            return;
    }
}

// Records the base wrote in an earlier session whose text a reading gives
// back otherwise than they stand (two blanks after a name, a line too long
// for the text cut with its mark, point information with blanks of its
// own, a point moved by part of a unit, a height between whole units) are
// their text's: after a reopen from the saved index they are written back
// again without a word, and the index is saved.
TEST_F(Utenfor, EgnePosterSkrivesTilbakeEtterGjenaapning)
{
    medIndeks(mangeGrupper(40));
    const std::u16string lang = u"..MERKNAD \"" + std::u16string(2100, u'x') + u"\"";
    for (const int16_t modus : {LC_SKRIV_NAA, LC_SKRIV_VENT}) {
        const std::string hvor = "write mode " + std::to_string(modus);
        {
            CTirbo t;
            LC_FILADM* f = aapne(t);
            ASSERT_NE(f, nullptr) << hvor;
            for (int32_t nr = 3; nr <= 6; ++nr) {
                const LC_BGR b{f, nr};
                ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0) << hvor;
                t.LC_PutGi(t.LC_AppGiL(), u"..MERKNAD  \"to  blanke\"  ");
                t.LC_PutGi(t.LC_AppGiL(), lang);
                ASSERT_TRUE(t.LC_PutPi(2, u"...KVALITET  82   ...MERK  a")) << hvor;
                double a = 0.0, n = 0.0;
                t.LC_GetTK(3, &a, &n);
                t.LC_PutTK(3, a + 0.00437, n - 0.00291);
                ASSERT_EQ(t.LC_WxGr(modus), 1) << hvor;
            }
            t.LC_SkrivEndrede();
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        ASSERT_NE(lesFil(fil).find("_?????"), std::string::npos) << hvor;
        ASSERT_TRUE(fs::exists(idx() / "Akt.Idx")) << hvor;
        opptak.Tom();
        {
            CTirbo t;
            LC_FILADM* f = aapne(t);
            ASSERT_NE(f, nullptr) << hvor;
            for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
                const LC_BGR b{f, nr};
                ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0) << hvor;
                t.LC_PutGP(u"..INFO", UT_Fmt(u"\"gruppe %ld igjen\"", t.LC_GetSn()), nullptr);
                EXPECT_NO_THROW(t.LC_WxGr(modus)) << hvor << ", group " << nr;
            }
            t.LC_SkrivEndrede();
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        EXPECT_TRUE(meldinger().empty()) << hvor;
        EXPECT_TRUE(fs::exists(idx() / "Akt.Idx")) << hvor;
        EXPECT_NE(lesFil(fil).find("..INFO \"gruppe 5 igjen\""), std::string::npos) << hvor;
        if (HasFailure())
            return;
    }
}

// Another file's Rb.Idx with this file's own mark spliced onto its records,
// the two files alike but for one point of one group whose record no piece
// of the ring buffer's sum takes: the reopen takes the table without a word.
// A job reads every group through the index and writes it back (at once, or
// with the pending writes). The write-back of that group finds its record
// is not the text at its place: it is refused with 1073, as a table that is
// not this index's is, and the group is taken again from its text; every
// other group is written. The other file's point never reaches the text,
// the index is not saved, and the next opening reads the text.
TEST_F(Utenfor, FremmedPostSkrivesIkkeTilbake)
{
    const int antall = 300;
    const std::string vaar = mangeGrupper(antall);
    const fs::path soskenFil = tmp / "Sosken.sos", soskenIdx = tmp / "_idx_Sosken_sos";
    medIndeks(vaar);
    // A group whose record lies between the pieces the ring buffer's sum takes.
    const std::string grt = lesFil(idx() / "Grt.Idx"), rb = lesFil(idx() / "Rb.Idx");
    const auto* merke = reinterpret_cast<const uint8_t*>(rb.data()) + rb.size() - LI_IDX_MERKE_STORRELSE;
    const uint64_t slutt = LC_GetU64(merke + 8);
    ASSERT_GT(slutt, 16u * 256u);
    const uint64_t steg = (slutt - 256) / 15;
    int32_t nr = -1;
    for (int32_t k = antall / 3; k < antall && nr < 0; ++k) {
        LC_GRTAB_LINJE g;
        LC_LesGrt(reinterpret_cast<const uint8_t*>(grt.data()) + static_cast<size_t>(k) * LC_GRTAB_STORRELSE, g);
        const uint64_t fra = static_cast<uint64_t>(g.n64RbPos);
        const uint64_t til = fra + CTirbo::LI_RbStorrelse(g.ulAntTegnGi, g.lAntPkt, g.lAntTegnPi);
        bool tatt = false;
        for (uint64_t i = 0; i < 16; ++i) {
            const uint64_t bit = (steg * i) & ~uint64_t{7};
            tatt = tatt || (bit < til && bit + 256 > fra);
        }
        if (!tatt)
            nr = k;
    }
    ASSERT_GT(nr, 0);
    // Group nr (serial number nr) with its first point moved 7 cm north.
    std::string sosken = vaar;
    const std::string egenLinje = std::to_string(100000 + nr * 10) + " " + std::to_string(200000 + nr * 7) + "\r\n";
    const std::string fremmedLinje =
        std::to_string(100000 + nr * 10 + 7) + " " + std::to_string(200000 + nr * 7) + "\r\n";
    const size_t at = sosken.find(egenLinje, sosken.find(".KURVE " + std::to_string(nr) + ":"));
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(vaar.find(fremmedLinje), std::string::npos);
    sosken.replace(at, egenLinje.size(), fremmedLinje);
    ASSERT_EQ(sosken.size(), vaar.size());
    const std::string gruppe = std::to_string(nr) + ":";
    for (const int16_t modus : {LC_SKRIV_NAA, LC_SKRIV_VENT}) {
        const std::string hvor = "write mode " + std::to_string(modus);
        std::error_code ec;
        fs::remove_all(soskenIdx, ec);
        skrivFil(soskenFil, sosken);
        {
            CTirbo t;
            LC_FILADM* f = nullptr;
            int16_t st = 0;
            ASSERT_TRUE(t.LC_OpenSos(u16(soskenFil), LC_IDX_GJENBRUK, 0, &f, &st));
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        medIndeks(vaar);
        {
            const std::string egen = lesFil(idx() / "Rb.Idx");
            skrivFil(idx() / "Rb.Idx", utenIdxMerke(lesFil(soskenIdx / "Rb.Idx")) + egen.substr(utenIdxMerke(egen).size()));
            ASSERT_NE(lesFil(idx() / "Rb.Idx"), egen) << hvor;
        }
        opptak.Tom();
        std::vector<std::pair<int32_t, int32_t>> nektet;  // group, message
        {
            CTirbo t;
            t.LC_SetIdxLagreIntervall(100);
            LC_FILADM* f = aapne(t);
            ASSERT_NE(f, nullptr) << hvor;
            ASSERT_TRUE(meldinger().empty()) << hvor << ": the spliced table was refused at the opening";
            // Read through the index, the group has the other file's point.
            const auto nord = [&] {
                double a = 0.0, n = 0.0;
                const LC_BGR b{f, nr};
                EXPECT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0) << hvor;
                t.LC_GetTK(1, &a, &n);
                return n;
            };
            ASSERT_DOUBLE_EQ(nord(), (100000 + nr * 10 + 7) * 0.01) << hvor;
            for (int32_t n = 1; n < f->lAntGr; ++n) {
                const LC_BGR b{f, n};
                ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0) << hvor;
                t.LC_PutGP(u"..INFO", UT_Fmt(u"\"gruppe %ld skrevet\"", t.LC_GetSn()), nullptr);
                try {
                    t.LC_WxGr(modus);
                } catch (const CTirboFilFeil& ex) {
                    nektet.emplace_back(n, ex.nr);
                }
            }
            t.LC_SkrivEndrede();
            // The refused group's record is its text's now.
            EXPECT_DOUBLE_EQ(nord(), (100000 + nr * 10) * 0.01) << hvor;
            t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        }
        EXPECT_EQ(nektet, (std::vector<std::pair<int32_t, int32_t>>{{nr, 1073}})) << hvor;
        const std::vector<int32_t> ms = meldinger();
        EXPECT_EQ(std::count(ms.begin(), ms.end(), 1073), 1) << hvor;
        EXPECT_FALSE(fs::exists(idx() / "Akt.Idx")) << hvor;
        const std::string etter = lesFil(fil);
        EXPECT_EQ(etter.find(fremmedLinje), std::string::npos) << hvor;
        Tekst forventet = lesTekst(vaar);
        for (auto& [k, l] : forventet.grupper)
            if (k != "HODE" && k != gruppe)
                l[2] = "..INFO \"gruppe " + k.substr(0, k.size() - 1) + " skrevet\"";
        const Tekst tekst = lesTekst(etter);
        ASSERT_EQ(tekst.feil, "") << hvor;
        EXPECT_TRUE(tekst.grupper == forventet.grupper) << hvor;
        // The next opening reads the text.
        opptak.Tom();
        CTirbo t;
        LC_FILADM* f = aapne(t);
        ASSERT_NE(f, nullptr) << hvor;
        EXPECT_TRUE(meldinger().empty()) << hvor;
        Tekst base = lesBase(t, f, true);
        Tekst ventet = tekst;
        for (auto& [k, l] : ventet.grupper)
            std::erase(l, "..NØ");
        EXPECT_TRUE(base.grupper == ventet.grupper) << hvor;
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
        if (HasFailure())
            return;
    }
}

} // namespace

namespace {

// Every file under the folder, with its content.
std::map<std::string, std::string> innhold(const fs::path& mappe)
{
    std::map<std::string, std::string> m;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(mappe, ec))
        if (e.is_regular_file())
            m[fs::relative(e.path(), mappe).string()] = lesFil(e.path());
    return m;
}

} // namespace

// Anyone who can write the data folder can plant a link at the name of a
// side file the base makes: its journal, its index folder and each file in
// it, the record of what the index was made from, a table a reopen keeps
// aside, the backup folder. Planted before the file is opened or while the
// base has it open, dangling or to an existing file: the base writes its
// group, saves its index, makes its backup and opens the file again, and
// nothing is made, emptied or written where a link points.
TEST_F(Utenfor, LenkeVedSidefilFolgesIkke)
{
    const std::string data = mangeGrupper(30);
    const fs::path utenfor = tmp / "utenfor";
    const std::vector<std::string> navn = {
        "Kart.sos.journal",
        "_idx_Kart_sos",
        "_idx_Kart_sos/Adm.Idx",
        "_idx_Kart_sos/Rb.Idx",
        "_idx_Kart_sos/Grt.Idx",
        "_idx_Kart_sos/Snr.Idx",
        "_idx_Kart_sos/Bt.Idx",
        "_idx_Kart_sos/Geo.Idx",
        "_idx_Kart_sos/Akt.Idx",
        "_idx_Kart_sos/Akt.Idx.ny",
        "_idx_Kart_sos/Lenker.Idx",
        "_idx_Kart_sos/Lenker.Idx.ny",
        "_idx_Kart_sos/GrtKart.Idx",
        "Backup",
        "Backup/Kart.b00",
    };
    for (const std::string& n : navn) {
        for (const Mal& m : MAAL) {
            for (const bool underveis : {false, true}) {
                const std::string hvor = n + ", " + m.navn + (underveis ? ", planted while the file is open" : "");
                std::error_code ec;
                fs::remove_all(tmp / "Backup", ec);
                fs::remove(tmp / "Kart.sos.journal", ec);
                const fs::path mal = medMal(data, utenfor, m);
                const auto foer = innhold(utenfor);
                ASSERT_TRUE(aapnetMedLenke(n, mal, underveis, hvor, [&](CTirbo& t, LC_FILADM* f) {
                    const LC_BGR b{f, 3};
                    ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0) << hvor;
                    t.LC_PutGP(u"..INFO", u"\"gruppe 3 endret\"", nullptr);
                    EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1) << hvor;
                    EXPECT_EQ(t.LC_Backup(f, u"", nullptr, 3, 0), 1) << hvor;
                    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                }));
                if (HasFatalFailure())
                    return;
                // Opened again, from the index or the text, with the change.
                {
                    CTirbo t;
                    LC_FILADM* f = aapne(t);
                    ASSERT_NE(f, nullptr) << hvor;
                    // Read from the text the group may have another number.
                    EXPECT_EQ(lesBase(t, f, false).grupper.at("3:").at(2), "..INFO \"gruppe 3 endret\"") << hvor;
                    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                }
                EXPECT_NE(lesFil(fil).find("..INFO \"gruppe 3 endret\""), std::string::npos) << hvor;
                // Nothing made or changed where the link points.
                EXPECT_EQ(innhold(utenfor), foer) << hvor;
                EXPECT_EQ(fs::exists(mal), m.finnes) << hvor;
                if (HasFailure())
                    return;
            }
        }
    }
}

// The record of the file's links lies beside the file while its index
// folder is gone, where anyone who can write the data folder can plant a
// link at its name or at the name it is written under first: dangling, to
// an existing file or to a folder, before a session that deletes the index
// and while it is open. The session moves the record there and the next one
// takes it back into the index folder; nothing is made, emptied or written
// where a link points, the link left at the record's name is gone, and the
// record still tells a snapshot linked between the sessions: the next
// session's write makes the file its own and the snapshot keeps its bytes.
TEST_F(Utenfor, LenkeVedLenkepostenFolgesIkke)
{
    const std::string data = mangeGrupper(30);
    const fs::path utenfor = tmp / "utenfor";
    for (const std::string n : {".idx_Kart_sos.lenker", ".idx_Kart_sos.lenker.ny"}) {
        for (const Mal& m : MAAL) {
            for (const bool underveis : {false, true}) {
                const std::string hvor = n + ", " + m.navn + (underveis ? ", planted while the file is open" : "");
                std::error_code ec;
                fs::remove_all(tmp / "snap", ec);
                const fs::path mal = medMal(data, utenfor, m);
                const auto foer = innhold(utenfor);
                ASSERT_TRUE(aapnetMedLenke(n, mal, underveis, hvor,
                                           [](CTirbo& t, LC_FILADM* f) { t.LC_CloseDatafil(f, LC_IDX_SLETT, 1); }));
                EXPECT_FALSE(fs::exists(idx())) << hvor;
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lenkerVedSiden()))) << hvor;
                fs::create_directories(tmp / "snap");
                ASSERT_EQ(kjor({"ln", fil.string(), (tmp / "snap" / "Kart.sos").string()}), 0) << hvor;
                opptak.Tom();
                {
                    CTirbo t;
                    LC_FILADM* f = aapne(t);
                    ASSERT_NE(f, nullptr) << hvor;
                    const LC_BGR b{f, 3};
                    ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0) << hvor;
                    t.LC_PutGP(u"..INFO", u"\"gruppe 3 endret\"", nullptr);
                    EXPECT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1) << hvor;
                    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                }
                EXPECT_NE(opptak.LoggTekst().find("er gjort til sin egen"), std::string::npos) << hvor;
                EXPECT_NE(lesFil(fil).find("..INFO \"gruppe 3 endret\""), std::string::npos) << hvor;
                EXPECT_EQ(lesFil(tmp / "snap" / "Kart.sos"), data) << hvor << ": the snapshot keeps its bytes";
                EXPECT_TRUE(fs::exists(idx() / "Lenker.Idx")) << hvor;
                EXPECT_FALSE(fs::exists(fs::symlink_status(lenkerVedSiden()))) << hvor;
                // Nothing made or changed where the link points.
                EXPECT_EQ(innhold(utenfor), foer) << hvor;
                EXPECT_EQ(fs::exists(mal), m.finnes) << hvor;
                if (HasFailure())
                    return;
            }
        }
    }
}
