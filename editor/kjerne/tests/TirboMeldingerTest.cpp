// Every message number the file base raises has an entry in the program's
// table, at its level: a user never reads "Ukjent feilmelding" or
// "Hjelpetekst mangler" for a fault of the file base, and a fatal one ends
// the program as fatal. The numbers are found in the file base's sources.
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

// Calls whose first argument is a message number: the file base's message
// routines, the web client's report and the head reader's own helper.
const std::regex kKall(R"(\b(LC_Error|Stopp|HL_VisMelding|rapporter|feil)\s*\()");

// Calls whose number is not written at the call, by file and argument: the
// numbers they carry. A new call of that kind must be added here.
const std::map<std::pair<std::string, std::string>, std::set<int>>& indirekte()
{
    static const std::map<std::pair<std::string, std::string>, std::set<int>> m = {
        // The web client's reports, handed on to the program.
        {{"CTbSkjemaCache.cpp", "nr"}, {3632, 3644}},
        {{"CTbSkjemaHandler.cpp", "MELD_XML_ANTALL_FEIL"}, {1173}},
        {{"CTbSkjemaHandler.cpp", "MELD_XML_INGEN_FEIL"}, {1175}},
        // The head's area, through its helper feil(1007 ... 1009).
        {{"HO_Hode.cpp", "nr"}, {}},
        // A reader's message held back during a write and told as it came.
        {{"LB_Gruppetekst.cpp", "m_nr"}, {}},
        // The base's fatal messages held while a ZOZO file is opened, told
        // as they came where the opening went through.
        {{"LC_Aapningsvakt.cpp", "s.nr"}, {}},
        // The routing itself.
        {{"LC_Melding.cpp", "nr"}, {}},
        // The base's messages held back while a GML reading makes its work
        // file, told as they came where the disk's room was not what failed.
        {{"LC_OpenGml.cpp", "m.nr"}, {}},
        // The XML messages by level.
        {{"VisXmlMelding.cpp", "nr"}, {1166, 1167, 1168, 1174}},
    };
    return m;
}

// The first argument of the call that begins at p (just after its '(').
std::string forsteArgument(const std::string& s, size_t p)
{
    std::string a;
    for (int dybde = 0; p < s.size(); ++p) {
        const char c = s[p];
        if (c == '(' || c == '[' || c == '{') {
            ++dybde;
        } else if (c == ')' || c == ']' || c == '}') {
            if (dybde-- == 0)
                break;
        } else if (c == ',' && dybde == 0) {
            break;
        }
        a += c;
    }
    const size_t a0 = a.find_first_not_of(" \t\r\n");
    const size_t a1 = a.find_last_not_of(" \t\r\n");
    return a0 == std::string::npos ? std::string() : a.substr(a0, a1 - a0 + 1);
}

struct Funn {
    std::map<int, std::string> numre;  // number and a file that raises it
    std::set<std::pair<std::string, std::string>> indirekte;
};

Funn filbasensNumre()
{
    Funn f;
    const std::regex tall(R"(\b(1\d{3}|36\d\d)\b)");
    const fs::path kilde = fs::canonical(ZS_TIRBO_KILDE);
    for (const auto& e : fs::recursive_directory_iterator(kilde)) {
        const std::string del = e.path().lexically_relative(kilde).begin()->string();
        const std::string endelse = e.path().extension().string();
        if ((endelse != ".cpp" && endelse != ".h") || del == "tests" || del == "bench" || del == "testdata")
            continue;
        if (e.path().parent_path().filename() == "tests")
            continue;
        std::ifstream inn(e.path());
        const std::string tekst((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
        const std::string fil = e.path().filename().string();
        for (std::sregex_iterator it(tekst.begin(), tekst.end(), kKall), slutt; it != slutt; ++it) {
            const std::string arg = forsteArgument(tekst, static_cast<size_t>(it->position(0) + it->length(0)));
            bool nummer = false;
            for (std::sregex_iterator t(arg.begin(), arg.end(), tall), ts; t != ts; ++t) {
                f.numre.emplace(std::stoi(t->str()), fil);
                nummer = true;
            }
            // Declarations, calls without a number and the head reader's
            // helpers of other kinds are no messages.
            const bool deklarasjon = arg.rfind("int", 0) == 0 || arg.rfind("const", 0) == 0;
            if (!nummer && !deklarasjon && !arg.empty() && (*it)[1] != "feil")
                f.indirekte.emplace(fil, arg);
        }
    }
    return f;
}

}  // namespace

TEST(TirboMeldinger, HvertNummerFilbasenGirHarTekstOgNivaa)
{
    const Funn funn = filbasensNumre();
    std::map<int, std::string> numre = funn.numre;
    // The scan sees the file base's calls: a few that it must find.
    for (int nr : {1005, 1042, 1105, 1165, 1172, 1176, 1177, 1178, 1179, 1180, 3632})
        EXPECT_TRUE(numre.count(nr)) << nr << " no longer found";
    for (const auto& sted : funn.indirekte) {
        const auto it = indirekte().find(sted);
        if (it == indirekte().end()) {
            ADD_FAILURE() << sted.first << ": a message number passed as \"" << sted.second
                          << "\"; list the numbers it carries";
            continue;
        }
        for (int nr : it->second)
            numre.emplace(nr, sted.first);
    }

    // The levels the program must keep: fatal faults end it; what an
    // opening that went as asked has to say, and the refusal of a file
    // another program changed while it was opened, stays on the screen and
    // in the log, and a macro goes on.
    const std::map<int, int> nivaaer = {{1005, 4}, {1105, 4}, {1120, 4}, {1172, 4}, {1165, 3},
                                        {1176, 3}, {1174, 3}, {1178, 3}, {1177, -3}, {1179, -3}, {1180, -3}};
    for (const auto& [nr, fil] : numre) {
        const std::u16string oppforing = HL_Tabelltekst(nr);
        int16_t nivaa = -99;
        std::u16string tekst;
        HL_DelMeldingstekst(oppforing, nivaa, tekst);
        const std::string hva = std::to_string(nr) + " (" + fil + "): \"" + UT_TilUtf8(oppforing) + "\"";
        EXPECT_FALSE(oppforing.empty()) << hva;
        EXPECT_EQ(tekst.find(u"Ukjent feilmelding"), std::u16string::npos) << hva;
        EXPECT_EQ(tekst.find(u"Hjelpetekst mangler"), std::u16string::npos) << hva;
        const auto fast = nivaaer.find(nr);
        EXPECT_TRUE(nivaa == 0 || nivaa == 2 || nivaa == 3 || nivaa == 4 ||
                    (fast != nivaaer.end() && fast->second == nivaa))
            << hva;
        // Only the XML side's message of other kinds, and the refusal of a
        // file the base does not write, whose file and reason come first,
        // have no text of their own.
        if (nr != 1174 && nr != 1178) {
            EXPECT_FALSE(tekst.empty()) << hva;
        }
        if (const auto n = nivaaer.find(nr); n != nivaaer.end()) {
            EXPECT_EQ(nivaa, n->second) << hva;
        }
    }
}

TEST(TirboMeldinger, DetaljenFolgerTabellteksten)
{
    struct Tilfelle {
        int nr;
        const char16_t* detalj;
        const char16_t* vist;
    };
    const Tilfelle tilfeller[] = {
        {1165, u"utf-9", u"3,Ulovlig ..TEGNSETT i filhode:utf-9"},
        {1174, u"\nLinje 3", u"3,\nLinje 3"},
        {3632, u"Tidsavbrudd", u"3,Feil ved åpning av ekstern fil: Tidsavbrudd"},
    };
    for (const Tilfelle& t : tilfeller)
        EXPECT_EQ(UT_TilUtf8(HL_HentMeldingstekst(t.nr, t.detalj)), UT_TilUtf8(t.vist)) << t.nr;
}
