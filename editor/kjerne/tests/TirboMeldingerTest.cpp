// Every message number the file base and the editor raise has an entry in
// the program's table, the file base's at its level: a user never reads
// "Ukjent feilmelding" or "Hjelpetekst mangler", and a fatal fault of the
// file base ends the program as fatal. The numbers are found in the
// sources, the editor's with the bases of their modules.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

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
        // The messages of writes held while an opening reads, told as they
        // came where the disk's room was not what failed.
        {{"LC_SkrivefeilVakt.cpp", "m.nr"}, {}},
        // The base's messages held back while a GML reading makes its work
        // file, told as they came where the disk's room was not what failed.
        {{"LC_OpenGml.cpp", "m.nr"}, {}},
        // The XML messages by level.
        {{"VisXmlMelding.cpp", "nr"}, {1166, 1167, 1168, 1174}},
    };
    return m;
}

std::string trimmet(const std::string& a)
{
    const size_t a0 = a.find_first_not_of(" \t\r\n");
    const size_t a1 = a.find_last_not_of(" \t\r\n");
    return a0 == std::string::npos ? std::string() : a.substr(a0, a1 - a0 + 1);
}

// The arguments of the call that begins at p (just after its '('), string
// literals taken whole.
std::vector<std::string> argumenter(const std::string& s, size_t p)
{
    std::vector<std::string> v(1);
    for (int dybde = 0; p < s.size(); ++p) {
        const char c = s[p];
        if (c == '"') {
            const size_t start = p;
            for (++p; p < s.size() && s[p] != '"'; ++p)
                if (s[p] == '\\')
                    ++p;
            v.back() += s.substr(start, p - start + 1);
            continue;
        }
        if (c == '(' || c == '[' || c == '{') {
            ++dybde;
        } else if (c == ')' || c == ']' || c == '}') {
            if (dybde-- == 0)
                break;
        } else if (c == ',' && dybde == 0) {
            v.emplace_back();
            continue;
        }
        v.back() += c;
    }
    for (std::string& a : v)
        a = trimmet(a);
    return v;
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
            const std::string arg = argumenter(tekst, static_cast<size_t>(it->position(0) + it->length(0)))[0];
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
    // A file with more names than its table holds is refused, not the
    // program: a macro opens the next file.
    const std::map<int, int> nivaaer = {{1005, 4}, {1105, 4}, {1120, 4}, {1172, 4}, {1165, 3}, {1176, 3},
                                        {1174, 3}, {1178, 3}, {1177, -3}, {1179, -3}, {1180, -3}, {1021, -3}};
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

namespace {

// A routine of the editor that reports a numbered message: the argument
// that holds the number, and the module whose base it adds (the argument
// that names it, or the module the routine reports for).
struct Rutine {
    const char* navn;
    size_t nummer;
    int modulArgument;           // -1: none
    const char16_t* modul;       // the module, when no argument names it
    const char* fil = nullptr;   // a routine of one file's own
};

const Rutine kRutiner[] = {
    {"HL_ModulMelding", 1, 0, nullptr},
    {"HL_Melding", 0, -1, nullptr},
    {"hl::VisMelding", 0, -1, nullptr},
    {"HL_VisMelding", 0, -1, nullptr},
    {"HL_LoggMelding", 0, -1, nullptr},
    {"LC_Error", 0, -1, nullptr},
    // The modules' own, which pass the number on.
    {"TR_Melding", 0, -1, u"KOVLA"},
    {"POL_Melding", 0, -1, u"POLYGON"},
    {"polMelding", 1, -1, u"POLYGON"},
    {"GP_Feil", 0, -1, u"TBKP"},
    {"TjenerMelding", 2, -1, nullptr},
    {"AvbrytBatchAvspilling", 0, -1, nullptr},
    {"Feil", 0, -1, u"KOVLA", "LesTegneregler.cpp"},
};

// Calls whose number is not written at the call (nor is a constant of the
// file), by file and argument: the numbers they carry, without the module's
// base. A new call of that kind must be added here.
// Some of the statuses the transformation library gives: a step that failed,
// input outside the source system, a local system's zone, a pair it does not
// transform, a longitude out of reach, a position outside the geoid grid.
const std::set<int> kRvtransStatuser = {1, 19, 34, 35, 94, 271};

const std::map<std::pair<std::string, std::string>, std::set<int>>& editorensIndirekte()
{
    static const std::map<std::pair<std::string, std::string>, std::set<int>> m = {
        // The routines above, whose callers are scanned, and the routing.
        {{"POL_Flate.cpp", "nr"}, {}},
        {{"GP_FiGr.cpp", "nr"}, {}},
        {{"TegneMeldinger.cpp", "nr"}, {}},
        {{"LesTegneregler.cpp", "nr"}, {}},
        {{"Tjenermelding.cpp", "nr"}, {}},
        {{"cKovlaDialog.cpp", "melding"}, {}},
        {{"HL_Melding.cpp", "nr"}, {}},
        {{"HL_Melding.cpp", "nr + HL_ModulBase(modul)"}, {}},
        {{"KovlaTjenester.cpp", "nr"}, {}},
        // The transformation library's statuses (module RVTRANS): each has a
        // text, its own or the module's for any status.
        {{"Landsformel.cpp", "holder ? feil : 1"}, kRvtransStatuser},
        {{"KovlaTegnKommandoer.cpp", "feil"}, kRvtransStatuser},
        {{"Hjelpekoordinater.cpp", "status"}, kRvtransStatuser},
        // The quality-control dialog's (module KONTROLL).
        {{"dlgListZozoPruvik.cpp", "nr"}, {1, 2}},
        // The portal's and the version check's messages, handed over from
        // their threads as they were raised.
        {{"PaskoTilgang.cpp", "nr"}, {}},
        {{"PaskoTilgang.cpp", "m.nr"}, {}},
        {{"KovlaOppdatering.cpp", "nr"}, {}},
        {{"KovlaVersjonDialoger.cpp", "nr"}, {}},
        {{"WebTekst.cpp", "nr"}, {}},
        // A Gavlo extract's refusal (module GAVLO): the numbers of its test.
        {{"dlgFilGavlo.cpp", "n"}, {13, 14, 15, 16}},
        {{"dlgFilGavlo.cpp", "melding"}, {18, 19}},
    };
    return m;
}

// The named whole numbers of the sources (constants and enumerators), by
// name; a name given two values is none.
using Konstanter = std::map<std::string, std::optional<int>>;

void finnKonstanter(const std::string& tekst, Konstanter& k)
{
    // Named as constants are: kName or NAME.
    static const std::regex konstant(R"((?:constexpr|const)\s+[\w:]+\s+(k[A-Z]\w*|[A-Z][A-Z0-9_]+)\s*=\s*(\d+)\s*;)");
    static const std::regex oppramset(R"(\b(k[A-Z]\w*|[A-Z][A-Z0-9_]+)\s*=\s*(\d+)\s*[,}])");
    for (const std::regex* r : {&konstant, &oppramset})
        for (std::sregex_iterator it(tekst.begin(), tekst.end(), *r), e; it != e; ++it) {
            const int verdi = std::stoi((*it)[2].str());
            const auto [plass, ny] = k.emplace((*it)[1].str(), verdi);
            if (!ny && plass->second != verdi)
                plass->second.reset();
        }
}

// The numbers an argument can be: a whole number, either branch of a
// choice, or a named constant. None when it is anything else.
std::optional<std::set<int>> numreAv(const std::string& uttrykk, const Konstanter& konstanter)
{
    const std::string a = trimmet(uttrykk);
    static const std::regex tall(R"(\d+)");
    static const std::regex navn(R"([A-Za-z_]\w*)");
    if (std::regex_match(a, tall))
        return std::set<int>{std::stoi(a)};
    int dybde = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == '(')
            ++dybde;
        else if (a[i] == ')')
            --dybde;
        else if (a[i] == '?' && dybde == 0) {
            const size_t kolon = a.find(':', i);
            if (kolon == std::string::npos)
                return std::nullopt;
            auto ja = numreAv(a.substr(i + 1, kolon - i - 1), konstanter);
            auto nei = numreAv(a.substr(kolon + 1), konstanter);
            if (!ja || !nei)
                return std::nullopt;
            ja->insert(nei->begin(), nei->end());
            return ja;
        }
    }
    if (std::regex_match(a, navn))
        if (const auto it = konstanter.find(a); it != konstanter.end() && it->second)
            return std::set<int>{*it->second};
    return std::nullopt;
}

// The numbers of the tables the modules add at run time (HL_LeggTilTekster),
// each with a text.
void modulTekster(const std::string& tekst, const Konstanter& konstanter, std::set<int>& numre)
{
    static const std::regex post(R"(\{\s*(\w+)\s*,\s*u"(\d|-\d)[^"]*,)");
    for (size_t p = tekst.find("HL_Tekst "); p != std::string::npos; p = tekst.find("HL_Tekst ", p + 1)) {
        const size_t start = tekst.find('{', p);
        const size_t semikolon = tekst.find(';', p);
        if (start == std::string::npos || semikolon < start || tekst.compare(p, 30, "HL_Tekst>") == 0)
            continue;
        size_t slutt = start;
        for (int dybde = 0; slutt < tekst.size(); ++slutt) {
            if (tekst[slutt] == '{')
                ++dybde;
            else if (tekst[slutt] == '}' && --dybde == 0)
                break;
        }
        const std::string tabell = tekst.substr(start + 1, slutt - start - 1);
        for (std::sregex_iterator it(tabell.begin(), tabell.end(), post), e; it != e; ++it)
            if (const auto n = numreAv((*it)[1].str(), konstanter); n && n->size() == 1)
                numre.insert(*n->begin());
    }
}

struct Kilde {
    std::string navn;
    std::string tekst;
};

std::vector<Kilde> editorensKilder()
{
    std::vector<Kilde> v;
    const fs::path kilde = fs::canonical(ZS_EDITOR_KILDE);
    for (const auto& e : fs::recursive_directory_iterator(kilde)) {
        const std::string endelse = e.path().extension().string();
        if (endelse != ".cpp" && endelse != ".h")
            continue;
        bool test = false;
        for (const auto& del : e.path().lexically_relative(kilde))
            test = test || del == "tests" || del == "bench";
        if (test)
            continue;
        std::ifstream inn(e.path());
        v.push_back({e.path().filename().string(),
                     std::string((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>())});
    }
    return v;
}

}  // namespace

// Every number the editor reports, with its module's base, has a text in
// the program's table, its own or one a module adds (or the file base's):
// a new number without one fails here. A call whose number is not written
// where it is made must say what it carries.
TEST(KovlaMeldinger, HvertNummerEditorenGirHarTekst)
{
    const std::vector<Kilde> kilder = editorensKilder();
    std::set<int> tillagte;
    Konstanter konstanter;
    for (const Kilde& k : kilder)
        finnKonstanter(k.tekst, konstanter);
    for (const Kilde& k : kilder)
        modulTekster(k.tekst, konstanter, tillagte);
    std::map<int, std::string> numre;  // number and where it is raised
    std::set<std::pair<std::string, std::string>> brukt;
    for (const Kilde& k : kilder) {
        const std::string& s = k.tekst;
        for (const Rutine& r : kRutiner) {
            if (r.fil && k.navn != r.fil)
                continue;
            const std::string navn = r.navn;
            for (size_t p = s.find(navn + "("); p != std::string::npos; p = s.find(navn + "(", p + 1)) {
                // Whole names only.
                if (p > 0 && (std::isalnum(static_cast<unsigned char>(s[p - 1])) || s[p - 1] == '_'))
                    continue;
                const std::vector<std::string> arg = argumenter(s, p + navn.size() + 1);
                if (arg.size() <= r.nummer || arg[r.nummer].empty())
                    continue;
                const std::string& a = arg[r.nummer];
                // A declaration or definition of the routine.
                if (std::regex_search(a, std::regex(R"(^(const\s+)?(std::|u?int|int|size_t|int16_t|int32_t))")))
                    continue;
                std::u16string modul = r.modul ? r.modul : u"";
                if (r.modulArgument >= 0) {
                    const std::string& m = arg[static_cast<size_t>(r.modulArgument)];
                    if (m.size() < 3 || m.compare(0, 2, "u\"") != 0) {
                        ADD_FAILURE() << k.navn << ": the module of a message named as \"" << m << "\"";
                        continue;
                    }
                    modul = UT_FraUtf8(m.substr(2, m.size() - 3));
                }
                const int base = HL_ModulBase(modul);
                std::optional<std::set<int>> tall = numreAv(a, konstanter);
                if (!tall) {
                    const auto it = editorensIndirekte().find({k.navn, a});
                    if (it == editorensIndirekte().end()) {
                        ADD_FAILURE() << k.navn << ": a message number passed as \"" << a
                                      << "\"; list the numbers it carries";
                        continue;
                    }
                    brukt.insert(it->first);
                    tall = it->second;
                }
                for (const int n : *tall)
                    numre.emplace(base + n, k.navn + " " + UT_TilUtf8(modul) + " " + std::to_string(n));
            }
        }
    }
    // The scan sees the editor's calls: a few that it must find.
    for (const int nr : {13, 15, 717, 1174, 1501, 3501, 3644})
        EXPECT_TRUE(numre.count(nr)) << nr << " no longer found";
    for (const auto& [sted, tall] : editorensIndirekte())
        EXPECT_TRUE(brukt.count(sted)) << sted.first << ": \"" << sted.second << "\" no longer passed";

    for (const auto& [nr, hvor] : numre) {
        const std::u16string oppforing = HL_Tabelltekst(nr);
        const std::string hva = std::to_string(nr) + " (" + hvor + "): \"" + UT_TilUtf8(oppforing) + "\"";
        if (oppforing.empty()) {
            EXPECT_TRUE(tillagte.count(nr)) << hva << ": no text";
            continue;
        }
        int16_t nivaa = -99;
        std::u16string tekst;
        HL_DelMeldingstekst(oppforing, nivaa, tekst);
        EXPECT_EQ(tekst.find(u"Ukjent feilmelding"), std::u16string::npos) << hva;
        EXPECT_EQ(tekst.find(u"Hjelpetekst mangler"), std::u16string::npos) << hva;
    }
}
