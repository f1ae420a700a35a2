// Anyone who can write a GML document's folder can plant a symbolic link at
// the name of a file the GML side makes there: the work folder, the map of
// the document's bytes, its grammar, its id table and feature offsets (each
// also under the name it is written beside), and the write-back's work file
// and copy. Planted before the document is opened or while it is open,
// dangling or to an existing file: the document is read, changed and written
// back, opened again with the change, and nothing is made, emptied or
// written where a link points.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "GmlSkjemaValg.h"
#include "TirboTestHjelp.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

const char* const KILDE = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"navn":"A","n":1},"geometry":{"type":"Point","coordinates":[600000.5,6600000.5]}},
{"type":"Feature","properties":{"navn":"B","n":2},"geometry":{"type":"LineString","coordinates":[[600000,6600000],[600010,6600020]]}}
]})";

// Every file and link under the folder, with its content (a link by where
// it points).
std::map<std::string, std::string> innhold(const fs::path& mappe)
{
    std::map<std::string, std::string> m;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(mappe, ec)) {
        const std::string navn = fs::relative(e.path(), mappe).string();
        if (e.is_symlink())
            m[navn] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file())
            m[navn] = lesFil(e.path());
        else
            m[navn] = "(folder)";
    }
    return m;
}

class GmlLenke : public ::testing::Test {
protected:
    void SetUp() override
    {
        mappe = tmp / "data";
        utenfor = tmp / "utenfor";
        fs::create_directories(mappe);
        sti = mappe / "Veg.gml";
        const fs::path kilde = tmp / "kilde.geojson";
        skrivFil(kilde, KILDE);
        ASSERT_EQ(kjor({"ogr2ogr", "-f", "GML", (tmp / "Veg.gml").string(), kilde.string(), "-a_srs", "EPSG:25832",
                        "-dsco", "FORMAT=GML3.2"},
                       tmp / "ogr2ogr.txt"),
                  0)
            << lesFil(tmp / "ogr2ogr.txt.err");
        // Its schema beside it, and the GML schemas that one names: the
        // reading keeps a grammar file, and nothing leaves the machine.
        lokaleGmlSkjema(tmp / "Veg.xsd");
        original = lesFil(tmp / "Veg.gml");
    }
    // The folder as the document was made: the document and its schemas,
    // nothing else.
    void nyMappe()
    {
        std::error_code ec;
        fs::remove_all(mappe, ec);
        fs::remove_all(utenfor, ec);
        fs::create_directories(mappe);
        fs::create_directories(utenfor);
        for (const char* f : {"Veg.xsd", "gml.xsd", "gmlsf.xsd"})
            fs::copy_file(tmp / f, mappe / f);
        skrivFil(sti, original);
    }
    LC_FILADM* aapne(CTirbo& t)
    {
        CTbSkjemaHandler h(&t);
        const GmlValg valg = GmlValgForDokument(u16(sti), h);
        CTbGmlFil drv(&h, &valg);
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        return t.LC_OpenGml(&drv, u16(sti), LC_IDX_GJENBRUK, 0, &f, &status) == 1 ? f : nullptr;
    }
    // The group whose ..navn is the value.
    int32_t finn(CTirbo& t, LC_FILADM* f, const std::string& navn)
    {
        for (int32_t nr = 1; nr < f->lAntGr; ++nr)
            if (gruppeTekst(t, f, nr).find("|..navn " + navn + "|") != std::string::npos)
                return nr;
        return -1;
    }

    // The document opened, its second feature changed and written back as
    // it is closed; with lenke, a link to mal is planted there once it is
    // open.
    void skrivTilbake(const std::string& hvor, const std::string& lenke, const fs::path& mal)
    {
        CTirbo t;
        LC_FILADM* f = aapne(t);
        ASSERT_NE(f, nullptr) << hvor;
        if (!lenke.empty())
            plantLenke(mappe, lenke, mal);
        const int32_t nr = finn(t, f, "\"B\"");
        ASSERT_GT(nr, 0) << hvor;
        const LC_BGR b{f, nr};
        ASSERT_GE(t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr), 0) << hvor;
        t.LC_PutGP(u"..navn", u"\"Endret\"", nullptr);
        ASSERT_EQ(t.LC_WxGr(LC_SKRIV_NAA), 1) << hvor;
        t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
    }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    TempKatalog tmp;
    fs::path mappe, utenfor, sti;
    std::string original;
};

} // namespace

TEST_F(GmlLenke, LenkeVedGmlSidefilFolgesIkke)
{
    const std::vector<std::string> navn = {
        "_idx_Veg_gml",
        "_idx_Veg_gml/Veg.kld",
        "_idx_Veg_gml/Veg.kld.ny",
        "_idx_Veg_gml/Veg.fml",
        "_idx_Veg_gml/Veg.fml.ny",
        "_idx_Veg_gml/Veg.gid",
        "_idx_Veg_gml/Veg.gid.ny",
        "_idx_Veg_gml/Veg.idx",
        "_idx_Veg_gml/Veg.idx.ny",
        "Veg_tmp.gml",
        "Veg_cpy.gml",
    };
    struct Mal {
        const char* navn;
        bool finnes;
    };
    const Mal maal[] = {{"dangling", false}, {"to an existing file", true}};
    for (const std::string& n : navn) {
        for (const Mal& m : maal) {
            for (const bool underveis : {false, true}) {
                const std::string hvor = n + ", " + m.navn + (underveis ? ", planted while the document is open" : "");
                nyMappe();
                const fs::path mal = utenfor / "mal";
                if (m.finnes)
                    skrivFil(mal, "ikke filbasens\n");
                const auto foer = innhold(utenfor);
                if (!underveis)
                    plantLenke(mappe, n, mal);
                // The work folder taken away while the document is open
                // takes its work file with it: the base says that another
                // program removed it (1092, thrown here), not a fatal
                // message, and the document is as it was.
                const bool arbeidsfilTatt = underveis && n == "_idx_Veg_gml";
                try {
                    skrivTilbake(hvor, underveis ? n : std::string(), mal);
                    EXPECT_FALSE(arbeidsfilTatt) << hvor;
                } catch (const std::exception& e) {
                    std::string tekst;
                    for (const auto& md : opptak.Meldinger())
                        tekst += std::to_string(md.nr) + " " + u8(md.etikett) + u8(md.tekst) + "\n";
                    if (!arbeidsfilTatt)
                        FAIL() << hvor << ": " << e.what() << "\n" << tekst;
                    EXPECT_NE(tekst.find("1092 (LB_WGru)"), std::string::npos) << hvor << "\n" << tekst;
                    EXPECT_NE(tekst.find("er fjernet eller flyttet av et annet program"), std::string::npos)
                        << hvor << "\n" << tekst;
                }
                if (arbeidsfilTatt) {
                    EXPECT_EQ(lesFil(sti), original) << hvor;
                    CTirbo t;
                    LC_FILADM* f = aapne(t);
                    ASSERT_NE(f, nullptr) << hvor;
                    EXPECT_GT(finn(t, f, "\"B\""), 0) << hvor;
                    t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
                    EXPECT_EQ(innhold(utenfor), foer) << hvor;
                    EXPECT_EQ(fs::exists(mal), m.finnes) << hvor;
                    continue;
                }
                EXPECT_NE(lesFil(sti).find(">Endret<"), std::string::npos) << hvor;
                EXPECT_FALSE(fs::is_symlink(sti)) << hvor;
                // The replaced document is kept as the copy, a file of its own.
                EXPECT_EQ(lesFil(mappe / "Veg_cpy.gml"), original) << hvor;
                EXPECT_FALSE(fs::is_symlink(mappe / "Veg_cpy.gml")) << hvor;
                // Opened again with the change, the grammar of its reading
                // kept.
                {
                    CTirbo t;
                    LC_FILADM* f = aapne(t);
                    ASSERT_NE(f, nullptr) << hvor;
                    EXPECT_GT(finn(t, f, "\"Endret\""), 0) << hvor;
                    t.LC_CloseDatafil(f, LC_IDX_LAGRE, 1);
                }
                // (A link planted at it after the reading is there until a
                // reading looks for the grammar again: it is not read.)
                if (!underveis || n != "_idx_Veg_gml/Veg.fml") {
                    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(mappe / "_idx_Veg_gml" / "Veg.fml"))) << hvor;
                }
                // Nothing made or changed where the link points.
                EXPECT_EQ(innhold(utenfor), foer) << hvor;
                EXPECT_EQ(fs::exists(mal), m.finnes) << hvor;
                if (HasFailure())
                    return;
            }
        }
    }
}
