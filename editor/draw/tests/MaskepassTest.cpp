// Masks bound to selections: a line drawn by a rule that names a mask breaks
// under the texts of the mask's selections; other lines stay whole.
#include "TegneTestBilde.h"

namespace {

// Two roads across the sheet (north 100 and 30) and a name on the upper one.
const std::string kMaskeGrupper = ".TEKST 1:\n..OBJTYPE Navn\n..STRENG \"HHHH\"\n..NØ\n" + nø(60, 92) +
                                  ".KURVE 2:\n..OBJTYPE Veg\n..NØ\n" + nø(10, 100) + nø(190, 100) +
                                  ".KURVE 3:\n..OBJTYPE Veg\n..NØ\n" + nø(10, 30) + nø(190, 30);

std::string maskeRegler(const std::string& foran, const std::string& tekstTillegg, const std::string& utvalg = "Navn")
{
    return foran + ".DEF-MASKE Tekster\n..BRUK-UTVALG " + utvalg +
           "\n"
           ".GRUPPE-UTVALG Navn\n..VELG ..OBJTYPE = Navn\n..BRUK-REGEL Navn\n"
           ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Veg\n"
           ".DEF-TEGNEREGEL Navn\n..TEGN-TEKST\n...TEKST ..STRENG\n...DIMENSJON 6\n" +
           tekstTillegg +
           ".DEF-TEGNEREGEL Veg\n..BRUK-MASKE Tekster\n..TEGN-STREK\n...FARGE-RGB 255 0 0\n"
           "...STREK-BREDDE 1\n";
}

// The priority drawing of a layer: masks prepared for the window, the name
// first, then the roads over it. Gives the text areas of the first mask.
std::vector<cTegneregler::TR_Maskeomraade> tegnMedMasker(Tegning& d)
{
    d.regel->NullstillMasker();
    d.regel->ForberedMasker(u"", 0, 0, 200, 200);
    const auto omraader = d.regel->Maskeomraader(0);
    for (int32_t nr : {1, 2, 3}) {
        d.regel->AktiverMasker();
        LC_BGR bgr{d.fil, nr};
        if (d.t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
            d.regel->TegnGruppe(TR_TEGN_ALT, TR_EGEN_FARGE, 1, INT32_MAX);
    }
    d.regel->AvsluttMasker();
    EXPECT_TRUE(d.regel->Maskeomraader(0).empty());
    return omraader;
}

int tellRad(const Tegning& d, uint32_t farge, int nord, int fra, int til)
{
    return d.Tell(farge, fra, nord, til, nord);
}

TEST(Maskepass, LinjeBrytesUnderTekstboksen)
{
    // Mask type 2: the whole box of the text is cut out.
    Tegning d(kMaskeGrupper, maskeRegler("", "...MASKE-TYPE 2\n"));
    ASSERT_EQ(d.lest, 1);
    const auto omraader = tegnMedMasker(d);
    ASSERT_EQ(omraader.size(), 1u);
    const auto& o = omraader[0];
    EXPECT_LT(o.minN, 100);
    EXPECT_GT(o.maxN, 100);
    const int fra = static_cast<int>(std::ceil(o.minA)) + 2, til = static_cast<int>(std::floor(o.maxA)) - 2;
    ASSERT_GT(til - fra, 20);
    // Under the box no red; outside it the road is whole, and the road that
    // touches no text is whole from end to end.
    EXPECT_EQ(tellRad(d, kRod, 100, fra, til), 0);
    EXPECT_GT(tellRad(d, kSvart, 100, fra, til), 0);
    EXPECT_EQ(tellRad(d, kRod, 100, 12, fra - 6), fra - 6 - 12 + 1);
    EXPECT_EQ(tellRad(d, kRod, 100, til + 6, 188), 188 - til - 6 + 1);
    EXPECT_EQ(tellRad(d, kRod, 30, 12, 188), 188 - 12 + 1);
    EXPECT_FALSE(d.regel->MaskerIBruk());
    // The working bit 4 marks the road that ran under the text, only it.
    const auto bit4 = [&](int32_t nr) {
        const LC_BGR bgr{d.fil, nr};
        return d.t.LC_GetBt(&bgr, 4);
    };
    EXPECT_EQ(bit4(2), 1);
    EXPECT_EQ(bit4(3), 0);
    EXPECT_EQ(bit4(1), 0);
}

TEST(Maskepass, BokstaveneSkjaeresUt)
{
    // The letters alone: the road stays red between the strokes of the H's
    // but not over them, where drawing without masks paints it over.
    Tegning med(kMaskeGrupper, maskeRegler("", ""), 3780.0, "_med");
    Tegning uten(kMaskeGrupper, maskeRegler(".MASKE-UTELAT 1\n", ""), 3780.0, "_uten");
    ASSERT_EQ(med.lest, 1);
    ASSERT_EQ(uten.lest, 1);
    EXPECT_EQ(tegnMedMasker(med).size(), 1u);
    EXPECT_TRUE(tegnMedMasker(uten).empty());
    EXPECT_EQ(tellRad(uten, kRod, 100, 12, 188), 188 - 12 + 1);
    const int rodMed = tellRad(med, kRod, 100, 12, 188);
    EXPECT_LT(rodMed, 188 - 12 + 1 - 8);
    EXPECT_GT(rodMed, 100);
    EXPECT_GT(tellRad(med, kRod, 100, 62, 125), 0); // between the strokes
    EXPECT_GT(tellRad(med, kSvart, 100, 55, 130), 8);
    EXPECT_EQ(tellRad(med, kRod, 30, 12, 188), 188 - 12 + 1);
}

TEST(Maskepass, UkjentUtvalgMeldesEnGangOgTegnerUtenMasker)
{
    BoksOpptak bokser;
    Tegning d(kMaskeGrupper, maskeRegler("", "...MASKE-TYPE 2\n", "Finnesikke"));
    ASSERT_EQ(d.lest, 1);
    EXPECT_TRUE(tegnMedMasker(d).empty());
    EXPECT_TRUE(tegnMedMasker(d).empty());
    size_t meldt = 0;
    for (const auto& b : bokser.bokser)
        meldt += b.tekst.find(u"Feil i FilTest: \"Tekster, linjen ..BRUK-UTVALG Finnesikke\"") != std::u16string::npos;
    EXPECT_EQ(meldt, 1u);
    EXPECT_EQ(tellRad(d, kRod, 100, 12, 188), 188 - 12 + 1);
}

} // namespace
