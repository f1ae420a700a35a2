// The numbered messages of the node-point routines (module TBKP): every
// number the sources give has its text in the message table, at its level,
// so a user with numbered messages on never sees "Hjelpetekst mangler".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "HL_Melding.h"
#include "UT_Tegnsett.h"

namespace fs = std::filesystem;

namespace {

// The local numbers the sources of the checks hand to module TBKP, directly
// or through GP_Feil.
std::map<int, std::string> tbkpNumreIKilden()
{
    std::map<int, std::string> funnet;
    const std::regex direkte(R"(HL_ModulMelding\(u"TBKP",\s*(\d+))");
    const std::regex gjennom(R"(GP_Feil\((\d+))");
    const fs::path kilde = fs::canonical(ZS_TOPO_KILDE);
    for (const auto& e : fs::recursive_directory_iterator(kilde)) {
        const std::string del = e.path().lexically_relative(kilde).begin()->string();
        if (e.path().extension() != ".cpp" || del == "tests" || del == "bench")
            continue;
        std::ifstream inn(e.path());
        const std::string tekst((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
        for (const std::regex* r : {&direkte, &gjennom})
            for (std::sregex_iterator it(tekst.begin(), tekst.end(), *r), slutt; it != slutt; ++it)
                funnet.emplace(std::stoi((*it)[1].str()), e.path().filename().string());
    }
    return funnet;
}

}  // namespace

TEST(TBKP_Melding, HvertNummerKildenGirHarTekst)
{
    const std::map<int, std::string> numre = tbkpNumreIKilden();
    // The routines give at least the refusals the node-point computation knows.
    for (int nr : {17, 18, 20, 21, 22, 37, 40, 41, 42, 43, 44, 45, 51})
        EXPECT_TRUE(numre.count(nr)) << "TBKP " << nr << " no longer given";
    for (const auto& [nr, fil] : numre) {
        const std::u16string t = HL_HentHjelpetekst(HL_ModulBase(u"TBKP") + nr);
        int16_t nivaa = 0;
        std::u16string melding;
        HL_DelMeldingstekst(t, nivaa, melding);
        EXPECT_EQ(melding.find(u"Hjelpetekst mangler"), std::u16string::npos) << "TBKP " << nr << " (" << fil << ")";
        EXPECT_TRUE(nivaa == 2 || nivaa == 3) << "TBKP " << nr << ": " << UT_TilUtf8(t);
    }
}

TEST(TBKP_Melding, TeksteneStaarSomDeSkal)
{
    struct Tilfelle {
        int nr;
        const char16_t* tekst;
    };
    const Tilfelle tilfeller[] = {
        {717, u"2,Avstanden overstig søketoleransen, lagrar ikkje KP."},
        {718, u"2,For mange datagrupper i struktur."},
        {720, u"2,Sletter gruppe med ett punkt :"},
        {721, u"2,Fjerner dobbeltpunkt fra :"},
        {740, u"2,Forskjellen mellom min- og maks-høyde for midling av høyde for KP overstiger høydetoleransen. "
              u"Sett ny toleranse eller rett i fila."},
        {741, u"2,Heile datagruppa ligg innanfor søkeradiusen. Kontroller manuelt eller set mindre søkeradius."},
        {742, u"3,Kan ikke behandle grupper med ulik enhet, avbryter beregning:"},
    };
    for (const Tilfelle& t : tilfeller)
        EXPECT_EQ(UT_TilUtf8(HL_HentHjelpetekst(t.nr)), UT_TilUtf8(t.tekst)) << t.nr;
    // The group's name follows the text.
    EXPECT_EQ(UT_TilUtf8(HL_HentMeldingstekst(721, u"KURVE 7")), UT_TilUtf8(u"2,Fjerner dobbeltpunkt fra :KURVE 7"));
}
