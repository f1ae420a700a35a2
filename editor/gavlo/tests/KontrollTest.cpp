// The checks before a write-back that need no server: which groups count as
// changed, the data files of an extract, one data file per archive, and the
// key set of an archive's catalogue.
#include <gtest/gtest.h>

#include <fstream>

#include "CTirbo.h"
#include "GavloKontroll.h"
#include "GavloLagre.h"
#include "GavloTestHjelp.h"
#include "TilbakeHjelp.h"
#include "ZdiTypeRegistry.h"
#include "ZdvGeodataXMLFile.h"

namespace fs = std::filesystem;

namespace {

using namespace gavlotest;

// Small ZOZO files are written into a folder of the test's own and handed to the checks, which
// read them through the base or go through the folder. KontrollZozo gives each file the same head
// and the groups of the test, with a layer line only when a layer is given. The catalogue is
// tested on written registry files, and the refusal to save on records filled in memory.
void KontrollZozo(const fs::path& fil, const std::string& lag, const std::vector<std::string>& grupper)
{
    std::string s = "\xEF\xBB\xBF.HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n"
                    "...ENHET 0.01\r\n..OMRÅDE\r\n...MIN-NØ -1000 -1000\r\n...MAX-NØ 100000 100000\r\n"
                    "..ZOZO-VERSJON 3.2\r\n";
    if (!lag.empty())
        s += "..GAVLO-LAG " + lag + "\r\n";
    for (const auto& g : grupper)
        s += g + "\r\n";
    s += ".SLUTT\r\n";
    // Binary mode keeps the CR LF as written, and the temporary stream closes at the end of the
    // statement, so the file is complete when the function returns.
    std::ofstream(fil, std::ios::binary | std::ios::trunc) << s;
}

struct EndretTilfelle {
    int32_t snr;
    bool endret;
};

} // namespace

TEST(GavloKontroll, EndredeGrupper)
{
    Katalog k;
    const fs::path fil = k.Sti("Arkiv.SOS");
    KontrollZozo(fil, "\"Arkiv\"",
                 {".KURVE 1:", "..OBJTYPE Kant", "..GAVLO-FLAGG E \"Arkiv\" F1", "..NØ", "0 0", "0 100", "100 100",
                  "100 0", "0 0",
                  // Judged through its boundary: the curve changed.
                  ".FLATE 2:", "..OBJTYPE Fl", "..GAVLO-FLAGG V \"Arkiv\" F2", "..REF :1", "..NØ", "50 50",
                  // No flag of its own: not changed, whatever its boundary.
                  ".FLATE 3:", "..OBJTYPE Fl", "..REF :1", "..NØ", "50 50",
                  // Lower-case n is no new group.
                  ".PUNKT 4:", "..OBJTYPE P", "..GAVLO-FLAGG n \"Arkiv\" F4", "..NØ", "1 1",
                  ".PUNKT 5:", "..OBJTYPE P", "..GAVLO-FLAGG N \"Arkiv\"", "..NØ", "2 2",
                  ".KURVE 6:", "..OBJTYPE Kant", "..GAVLO-FLAGG V \"Arkiv\" F6", "..NØ", "0 0", "0 200", "200 200",
                  "0 0",
                  ".FLATE 7:", "..OBJTYPE Fl", "..GAVLO-FLAGG V \"Arkiv\" F7", "..REF :6", "..NØ", "60 120"});
    Base b;
    LC_FILADM* f = Aapne(b.t, fil.u16string());
    ASSERT_NE(f, nullptr);
    // Groups 6 and 7 have the flag V and an unchanged boundary, so V alone is no change. Surface 2
    // has the same flag but refers to curve 1, whose flag is E, and counts as changed.
    const EndretTilfelle tabell[] = {{1, true}, {2, true}, {3, false}, {4, false}, {5, true}, {6, false}, {7, false}};
    LC_BGR bgr{f, 0};
    std::map<int32_t, LC_BGR> etterSnr;
    // The walk stops when the next group belongs to another file. A serial number is known only
    // once the group is read, hence the read before the map is filled.
    while (b.t.LC_NextBgr(&bgr, false) && bgr.pFil == f) {
        b.t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        etterSnr[b.t.LC_GetSn()] = bgr;
    }
    for (const EndretTilfelle& t : tabell) {
        SCOPED_TRACE(t.snr);
        ASSERT_TRUE(etterSnr.contains(t.snr));
        const LC_BGR g = etterSnr.at(t.snr);
        // The group must be in the buffer before the call. For a surface the check has to look at
        // its boundary as well, which is why the serial number is compared again afterwards.
        b.t.LC_RxGr(&g, LC_LES_RB, nullptr, nullptr, nullptr);
        EXPECT_EQ(ErGavloEndret(b.t, g), t.endret);
        // The group is in the buffer again.
        EXPECT_EQ(b.t.LC_GetSn(), t.snr);
    }
    b.t.LC_CloseDatafil(f, LC_IDX_LAGRE, 0);
}

TEST(GavloKontroll, DatafilerOgEnFilPerArkiv)
{
    Katalog k;
    const fs::path mappe = k.Sti("Ut");
    fs::create_directories(mappe);
    KontrollZozo(mappe / "a.SOS", "\"a\"", {});
    KontrollZozo(mappe / "b.SOS", "\"b\"", {});
    KontrollZozo(mappe / "DBAUT.SOS", "", {});
    KontrollZozo(mappe / "c.SOS", "\"0\"", {});
    const auto filer = Gavlo_Datafiler(mappe);
    // Four files lie in the folder but only two count: DBAUT.SOS has no layer line, and the layer
    // of c.SOS is "0".
    ASSERT_EQ(filer.size(), 2u);
    EXPECT_EQ(filer[0].fil.filename(), "a.SOS");
    EXPECT_EQ(filer[1].lag, u"\"b\"");
    std::FILE* logg = std::tmpfile();
    EXPECT_TRUE(KontrollEnFilPerArkiv(mappe, logg));
    // A second file for layer "a" makes three data files for two archives, and the check fails.
    KontrollZozo(mappe / "a2.SOS", "\"a\"", {});
    EXPECT_FALSE(KontrollEnFilPerArkiv(mappe, logg));
    std::fseek(logg, 0, SEEK_SET);
    char linje[256] = {};
    // The message is the first line of the log, so the check that passed wrote nothing to it.
    ASSERT_NE(std::fgets(linje, sizeof linje, logg), nullptr);
    EXPECT_NE(std::string(linje).find("Feil: Uttrekket har 2 datafiler for arkivet \"a\" - avbryter!"),
              std::string::npos)
        << linje;
    std::fclose(logg);
}

TEST(GavloKontroll, EgenskapsKatalog)
{
    Katalog k;
    Register reg;
    std::set<std::u16string> nokler;
    // No file: no catalogue.
    EXPECT_FALSE(LagEgenskapsKatalog(k.Sti(""), u"a", nokler));
    ASSERT_TRUE(writeGeodataXMLFile(k.Sti("a.XML").string(), reinterpret_cast<ZdiBase*>(reg.composed)));
    // The folder and the archive's name lead to a.XML. Each key is the object type, a bar and the
    // attribute's name with its dots.
    ASSERT_TRUE(LagEgenskapsKatalog(k.Sti(""), u"a", nokler));
    // By the ZOZO name in capitals, the name when it has none.
    EXPECT_TRUE(nokler.contains(u"BYGG|..NAVN"));
    EXPECT_TRUE(nokler.contains(u"ALT|..DATAFANGSTDATO"));
    EXPECT_TRUE(nokler.contains(u"ALT|..MÅL"));
    EXPECT_FALSE(nokler.contains(u"BYGG|..KODE"));
    // A registry that is not composed gives an empty set.
    ZdiAttributeTypeRegistry enkel("Egenskaper", 3, 2);
    ASSERT_TRUE(writeGeodataXMLFile(k.Sti("b.XML").string(), reinterpret_cast<ZdiBase*>(&enkel)));
    // The set still holds the keys of archive a, so an empty set shows that the old content is
    // cleared. The call succeeds all the same, unlike the one without a file.
    EXPECT_TRUE(LagEgenskapsKatalog(k.Sti(""), u"b", nokler));
    EXPECT_TRUE(nokler.empty());
}

// The answer is 0 when the extract may be saved, otherwise the number of the message. Version 6 is
// refused with 22 although its state 0x42 passes under version 7, so the version decides first.
TEST(GavloKontroll, LagreNekt)
{
    struct Tilfelle {
        int32_t versjon, typeOgTilstand, melding;
    } tabell[] = {{6, 0x42, 22}, {7, 0x40, 11}, {7, 0x41, 11}, {7, 0x42, 0}, {7, 0x43, 9},
                  {7, 0x44, 10}, {7, 0x45, 11}, {7, 0x46, 11}, {7, 0x47, 0}, {7, 0x12, 0}};
    for (const Tilfelle& t : tabell) {
        cUttrekksfil p;
        p.version = t.versjon;
        p.typeOgTilstand = t.typeOgTilstand;
        EXPECT_EQ(UttrekkLagreNekt(p), t.melding) << t.versjon << " " << t.typeOgTilstand;
    }
}
