/*
 * Counts groups, points and name/value pairs in one data file, or in the files named by a list,
 * and writes the results as three text lists that share a path stem: .L1, .L3 and .L2. Two
 * definition files steer it: K1 holds names whose values are not to be told apart, K2 the texts
 * for code values. One pass over the files fills the volume rows and a table of occurrences; .L3
 * and .L2 are then two views of that table. The version in hodeInfo() picks the definition files,
 * so it must be set before the call. Lists already written stay in place if a later one fails.
 */
#include "PV_Statistikkfiler.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>

#include "CTirbo.h"
#include "LC_Typer.h"
#include "PV_Filbase.h"
#include "PV_Gruppe.h"
#include "PV_Hode.h"
#include "PV_Kjoring.h"
#include "PV_Tekst.h"
#include "PV_Tilstand.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace pruvik {

namespace {

// The limits act differently when reached: too many K1 names or volume rows ends the run with -1,
// while new occurrences beyond the limit are left out and further K2 names go unindexed.
constexpr size_t MAKS_FOREKOMSTER = 20000, MAKS_NAVN = 4000, MAKS_KODER = 1500, MAKS_LINJER = 15000;

// One row of the occurrence table. Type, name and value together are the key, with name and value
// compared without regard to case.
struct Forekomst {
    // 0 for the file head, 1 for group information, 2 for point information. It indexes etikett
    // when .L3 is written, so a new type needs a label there too.
    int16_t type;
    // fil is the file where the combination was first met; later hits leave it alone, so it
    // depends on the order of the files.
    std::u16string navn, verdi, fil;
    int32_t antall;
};

// A code file in the counting folder, its name looked up without regard to case.
std::filesystem::path kodefil(const std::u16string& navn) {
    const std::filesystem::path katalog = UT_TilPath(DQC_getKxTellKatalog());
    std::error_code ec;
    // With the error code given, a folder that can't be opened yields an empty range instead of an
    // exception, and the fallback below is used.
    for (const auto& e : std::filesystem::directory_iterator(katalog, ec))
        if (UT_SammenlignI(UT_FraPath(e.path().filename()), navn) == 0)
            return e.path();
    // Nothing matched: the path is built with the name as asked for, so that the caller's open
    // fails and reports it.
    return katalog / UT_TilPath(navn);
}

// Picks the base name by thresholds, highest first: version 4.5 gives KXTELL45, 4.2 gives KXTELL40
// and 3.4 gives KXTELL.
std::u16string grunnavn() {
    double d = 0;
    qc_lesDesimal(hodeInfo().versjon, d);
    return d >= 4.5 ? u"KXTELL45" : d >= 4.0 ? u"KXTELL40" : u"KXTELL";
}

// Finds the text for a value by seeking to the name's first line in K2 and reading on while the
// name stays the same. Lines for one name must therefore stand together in K2; a value placed
// after another name's line is not found. The fields used are 0 for the name, 2 for the value and
// 3 for the text.
std::u16string kodetekst(const std::vector<std::pair<std::u16string, int64_t>>& indeks,
                         const std::filesystem::path& k2, const std::u16string& navn, std::u16string verdi) {
    auto it = std::find_if(indeks.begin(), indeks.end(),
                           [&](const auto& e) { return UT_SammenlignI(e.first, navn) == 0; });
    // A name that K2 doesn't have gives a plain dash, unlike a known name with an unknown value,
    // which gets the text with question marks.
    if (it == indeks.end())
        return u" - ";
    int16_t feil = 0;
    std::FILE* f = UT_OpenFile(UT_FraPath(k2).c_str(), u"", 0, 1, &feil);
    if (!f)
        return u" - kodefil ikke tilgjengelig ";
    // Quality values have several parts, and only the first is looked up: "82 200 1" becomes "82".
    // Without a space, find gives npos and the minimum is 15 characters. The search starts at
    // position 1 because names carry leading dots.
    if (navn.find(u"KVALITET", 1) != std::u16string::npos)
        verdi = verdi.substr(0, std::min(verdi.find(u' '), size_t{15}));
    UT_SettFilPos64(f, it->second);
    std::u16string tekst = u" - ", linje;
    while (UT_LesLinjeStreng(f, linje) == 0 || !linje.empty()) {
        std::vector<std::u16string> felt;
        size_t fra = 0;
        // Splits at every semicolon and keeps empty fields, so field numbers hold even when a
        // column is blank. felt gets at least one element, which makes felt[0] valid further down.
        for (;;) {
            const size_t p = linje.find(u';', fra);
            std::u16string del = linje.substr(fra, p == std::u16string::npos ? p : p - fra);
            UT_TrimHoyre(del, u" \t\r\n");
            felt.push_back(del);
            if (p == std::u16string::npos)
                break;
            fra = p + 1;
        }
        if (felt.size() >= 4 && UT_SammenlignI(felt[0], navn) == 0 && UT_SammenlignI(felt[2], verdi) == 0) {
            tekst = felt[3].substr(0, 59);
            break;
        }
        // Set before the test for a new name, so that running out of lines for this name leaves
        // the unknown text as the result.
        tekst = u" ---------- ukjent kodeverdi??";
        if (UT_SammenlignI(felt[0], navn) != 0 || std::feof(f))
            break;
    }
    std::fclose(f);
    return tekst;
}

// A list written: sorted by its keys, the keys taken out, UTF-8 without BOM.
int16_t skrivListe(std::vector<std::u16string> linjer, const std::u16string& navn) {
    // Plain code unit order: space sorts before digits and digits before capital letters, which
    // the keys rely on. Rows with the same key are ordered by the text that follows it.
    std::sort(linjer.begin(), linjer.end());
    int16_t feil = 0;
    std::FILE* f = UT_OpenFile(navn.c_str(), u"", 1, 0, &feil);
    if (!f)
        return -1;
    for (auto& l : linjer) {
        size_t i = 0;
        while (i < l.size() && (l[i] == u'\r' || l[i] == u'\n'))
            ++i;
        // Takes out the three key characters after the line break. Each row carries its break in
        // front, so a row that is only a key comes out as an empty line.
        l.erase(i, std::min<size_t>(3, l.size() - i));
        UT_SkrivUtf8(f, l, false);
    }
    // Buffered text may not reach the disk until the close, so a full disk can show up first here.
    const bool ok = std::fclose(f) == 0;
    return ok ? 0 : -1;
}

// Builds the start of a row: line break plus a key of exactly three characters, "B" becoming "B"
// and two spaces. skrivListe removes exactly three, so a longer key would be cut here and a
// shorter one would cost text.
std::u16string nokkel(std::u16string_view k) {
    std::u16string s = u"\r\n";
    s += k;
    s.resize(5, u' ');
    return s;
}

} // namespace

// Splits a line into pairs of a dotted name and its value. "...KP 1 ...H 5" has starts at 0 and 8
// and gives ("...KP", "1") and ("...H", "5"). At most ten pairs are returned, and text before the
// first start belongs to none.
std::vector<std::pair<std::u16string, std::u16string>> qc_splittVerdipar(std::u16string_view linje) {
    std::vector<size_t> starter;
    const size_t n = linje.size();
    if (!linje.empty() && linje[0] == u'.' && n > 4)
        starter.push_back(0);
    bool enkel = false, dobbel = false;
    // Starts at 3 to get past the dots of the first name, which was handled above. Two dots in a
    // row outside quotes begin a new name; a single dot, as in 12.5, does not.
    for (size_t i = 3; i + 4 <= n;) {
        if (linje[i] == u'\'') {
            enkel = !enkel;
        } else if (linje[i] == u'"') {
            dobbel = !dobbel;
        } else if (!enkel && !dobbel && linje[i] == u'.' && i + 1 < n && linje[i + 1] == u'.') {
            starter.push_back(i);
            // Jumps past the dots just found; a step of one would take the second and third dots
            // of "...H" as yet another start.
            i += 4;
            continue;
        }
        ++i;
    }
    std::vector<std::pair<std::u16string, std::u16string>> par;
    for (size_t k = 0; k < starter.size() && par.size() < 10; ++k) {
        const size_t s = starter[k];
        const size_t slutt = k + 1 < starter.size() ? starter[k + 1] : n;
        // The name ends at a space, comma or semicolon. A comma or semicolon stays as the first
        // character of the value, since only spaces are trimmed.
        size_t e = s;
        while (e < slutt && linje[e] != u' ' && linje[e] != u',' && linje[e] != u';')
            ++e;
        std::u16string navn(linje.substr(s, std::min<size_t>(e - s, 49)));
        std::u16string verdi(linje.substr(e, slutt - e));
        UT_Trim(verdi, u" ");
        std::u16string komp;
        // Collapses runs of spaces, so that values differing only in spacing are counted as one.
        for (char16_t c : verdi)
            if (!(c == u' ' && !komp.empty() && komp.back() == u' '))
                komp += c;
        par.emplace_back(std::move(navn), komp.substr(0, 31));
    }
    return par;
}

// Returns 0 when all three lists are written, otherwise -1. An argument starting with @ names a
// list of files; otherwise it is the data file itself. lagreIndekser decides whether the index of
// each data file is kept or deleted when it is closed.
int16_t qc_lagStatistikkfiler(std::u16string_view argument, bool lagreIndekser) {
    const std::u16string grunn = grunnavn();
    const auto k1 = kodefil(grunn + u".K1");
    const auto k2 = kodefil(grunn + u".K2");
    std::vector<std::u16string> navneliste;
    {
        int16_t feil = 0;
        std::FILE* f = UT_OpenFile(UT_FraPath(k1).c_str(), u"", 0, 1, &feil);
        if (!f) {
            sendMelding(UT_Fmt(u"FATAL: Programmet må ha tilgang på %s.K1 på katalog for definisjonsfiler", grunn),
                        MT_FEIL);
            return -1;
        }
        std::u16string l;
        while (UT_LesLinjeStreng(f, l) == 0 || !l.empty()) {
            UT_TrimHoyre(l, u" \t\r\n");
            // Blank lines and lines starting with ! in K1 are not names.
            if (!l.empty() && l[0] != u'!') {
                if (navneliste.size() == MAKS_NAVN) {
                    sendMelding(UT_Fmt(u"FATAL: For mange navnelinjer på %s.K1. L1, L2, L3 blir ikke generert", grunn),
                                MT_FEIL);
                    std::fclose(f);
                    return -1;
                }
                // Cut at 49 characters, as qc_splittVerdipar cuts names, so that long names still
                // compare equal.
                navneliste.push_back(l.substr(0, 49));
            }
            if (std::feof(f))
                break;
        }
        std::fclose(f);
    }
    std::time_t naa = std::time(nullptr);
    std::tm tid{};
    localtime_r(&naa, &tid);
    const std::u16string tidTekst = UT_Fmt(u"%4d.%02d.%02d - %02d:%02d:%02d", tid.tm_year + 1900, tid.tm_mon + 1,
                                            tid.tm_mday, tid.tm_hour, tid.tm_min, tid.tm_sec);
    std::u16string hode = qc_kxTellFilTekst();

    const bool liste = argument.starts_with(u'@');
    const std::u16string arg = UT_UtvidSti(liste ? argument.substr(1) : argument);
    std::u16string stamme = arg;
    const auto punkt = stamme.find_last_of(u'.');
    const auto skille = stamme.find_last_of(u'/');
    // The dot counts only if it comes after the last slash: "/data/kart.txt" gives "/data/kart",
    // while "/data.d/kart" is left whole.
    if (punkt != std::u16string::npos && (skille == std::u16string::npos || punkt > skille))
        stamme.resize(punkt);
    // Leaves room for the three characters of ".L1", ".L2" or ".L3" in a path of less than 260.
    if (stamme.size() + 3 >= 260)
        return -1;

    std::vector<std::u16string> filer;
    if (liste) {
        int16_t feil = 0;
        std::FILE* f = UT_OpenFile(arg.c_str(), u"", 0, 1, &feil);
        if (!f) {
            if (tilstand().meldinger)
                sendMelding(UT_Fmt(u"Får ikke åpnet filen %s. Rett opp filhodet etter benyttet standard.", arg),
                            MT_INFO);
            return -1;
        }
        const std::u16string katalog = UT_FraPath(UT_TilPath(arg).parent_path());
        std::u16string l;
        bool noen = false;
        while (UT_LesLinjeStreng(f, l) == 0 || !l.empty()) {
            noen = true;
            std::u16string n = definisjonsLinje(l);
            for (auto& c : n)
                if (c == u'\\')
                    c = u'/';
            UT_Trim(n, u" ");
            // A name without a slash is taken relative to the folder of the list file, not the
            // working directory.
            if (!n.empty())
                filer.push_back(n.find(u'/') != std::u16string::npos ? n : katalog + u"/" + n);
            if (std::feof(f))
                break;
        }
        std::fclose(f);
        // Only a list without a single line fails. One with nothing but blank names goes on and
        // gives lists with zero sums.
        if (!noen)
            return -1;
    } else {
        filer.push_back(arg);
    }

    std::vector<Forekomst> forekomster;
    // Adds one to a known combination or appends a new one. When the table is full, combinations
    // already in it still count up.
    auto tell = [&](int16_t type, const std::u16string& navn, const std::u16string& verdi, const std::u16string& fil) {
        for (auto& e : forekomster)
            if (e.type == type && UT_SammenlignI(e.navn, navn) == 0 && UT_SammenlignI(e.verdi, verdi) == 0) {
                ++e.antall;
                return;
            }
        if (forekomster.size() < MAKS_FOREKOMSTER)
            forekomster.push_back({type, navn, verdi, fil.substr(0, 31), 1});
    };
    // Counts the pairs of one line. A value under a K1 name is replaced by "v", so that all values
    // of that name fall into one row per type: with ..NAVN in K1, "..NAVN Elv" and "..NAVN Vik"
    // give one row with count 2.
    auto tellLinje = [&](int16_t type, std::u16string_view linje, const std::u16string& fil, bool bareForste) {
        auto par = qc_splittVerdipar(linje);
        if (bareForste && par.size() > 1)
            par.resize(1);
        for (auto& [navn, verdi] : par) {
            for (const auto& n : navneliste)
                if (UT_SammenlignI(n, navn) == 0) {
                    verdi = u"v";
                    break;
                }
            tell(type, navn, verdi, fil);
        }
    };

    std::vector<std::u16string> l1;
    const std::u16string strek142(142, u'-');
    // Title and heading are one element with a break inside, so the sort can't part them.
    l1.push_back(nokkel(u"1") + hode + u"\r\n" + u"VOLUMTABELL: Resultat fra opptelling " + tidTekst);
    l1.push_back(nokkel(u"2") + strek142);
    {
        // Each column is 12 wide to match the count of 5 and the point count of 7 in the file rows
        // below; the order of the headings must follow kol.
        std::u16string k = std::u16string(36, u' ');
        for (const char16_t* h : {u".PUNKT", u".LINJE", u".KURVE", u".BUE(P)", u".SIRKEL(P)", u".FLATE", u".TEKST",
                                  u".SYMBOL", u"andre grup."})
            k += UT_Fmt(u"%-12s", h);
        l1.push_back(nokkel(u"3") + k);
        std::u16string g = u"  Fil" + std::u16string(30, u' ');
        for (int i = 0; i < 8; ++i)
            g += u"Gr    Npt   ";
        g += u"Gr     Npt ";
        l1.push_back(nokkel(u"4") + g);
    }
    l1.push_back(nokkel(u"5") + strek142);

    // The file base is shared with the rest of the program and is made here only if there is none
    // yet.
    if (!filbase())
        lagFilbase();
    CTirbo* t = filbase();
    std::array<int64_t, 9> sumGr{}, sumPt{};
    for (const auto& fil : filer) {
        LC_FILADM* pf = nullptr;
        int16_t status = 0;
        // A file that can't be opened is skipped without a message; it gets no row in .L1 and the
        // run goes on.
        if (!t->LC_OpenSos(fil, LC_IDX_BYGG, 0, &pf, &status) || !pf)
            continue;
        std::u16string navn = UT_FraPath(UT_TilPath(fil).stem());
        std::array<int32_t, 9> gr{}, pt{};
        for (int32_t nr = 0; nr < pf->lAntGr; ++nr) {
            LC_BGR bgr{pf, nr};
            int16_t antGi = 0;
            int32_t antPkt = 0;
            uint16_t info = 0;
            // Makes this the current group. LC_GetGi, LC_GetPi and LC_GetKp below take from it, so
            // they must come before the next read.
            const int16_t g = t->LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
            if (g < 0)
                continue;
            // Group 0 is the file head: its lines are counted as type 0, but it is not in the
            // group and point totals.
            if (nr == 0) {
                for (int16_t i = 1; i <= antGi; ++i)
                    tellLinje(0, t->LC_GetGi(i), navn, false);
                continue;
            }
            // Column 8 is "andre grup." and takes whatever group type the switch doesn't name.
            int kol = 8;
            switch (g) {
            case L_PUNKT: kol = 0; break;
            case L_LINJE: kol = 1; break;
            case L_KURVE: kol = 2; break;
            case L_BUE: case L_BUEP: kol = 3; break;
            case L_SIRKEL: case L_SIRKELP: kol = 4; break;
            case L_FLATE: case L_MULTIFLATE: kol = 5; break;
            case L_TEKST: kol = 6; break;
            case L_SYMBOL: kol = 7; break;
            default: break;
            }
            ++gr[static_cast<size_t>(kol)];
            pt[static_cast<size_t>(kol)] += antPkt;
            for (int16_t i = 1; i <= antGi; ++i)
                tellLinje(1, t->LC_GetGi(i), navn, false);
            if ((info & 0x01) && antPkt > 0)
                for (int32_t p = 1; p <= antPkt; ++p) {
                    if (const char16_t* pi = t->LC_GetPi(p); pi && *pi)
                        tellLinje(2, pi, navn, false);
                    // A nonzero value is rewritten as an ordinary line, 5 becoming "...KP 5", so
                    // it goes through the same split and K1 lookup as the rest. Zero is not
                    // counted.
                    if (const int16_t kp = t->LC_GetKp(p))
                        tellLinje(2, UT_Fmt(u"...KP %d", int(kp)), navn, true);
                }
        }
        // The file is closed before the row limit is tested, so the early return below leaves no
        // data file open.
        t->LC_CloseDatafil(pf, lagreIndekser ? LC_IDX_LAGRE : LC_IDX_SLETT, 1);
        std::u16string linje = nokkel(u"6") + UT_Fmt(u"%-32s", navn);
        for (size_t k = 0; k < 9; ++k) {
            linje += UT_Fmt(u"%5ld%7ld", static_cast<long>(gr[k]), static_cast<long>(pt[k]));
            sumGr[k] += gr[k];
            sumPt[k] += pt[k];
        }
        if (l1.size() >= MAKS_LINJER)
            return -1;
        l1.push_back(linje);
    }
    l1.push_back(nokkel(u"7") + strek142);
    // The widths are set so that the sums end under their columns: 31 + 6 and 32 + 5 both end at
    // 37 for groups, and 32 + 12 at 44 for points.
    std::u16string s81 = u"Sum gr:" + std::u16string(24, u' '), s82 = u"Sum pt:" + std::u16string(25, u' ');
    int64_t totGr = 0, totPt = 0;
    for (size_t k = 0; k < 9; ++k) {
        s81 += UT_Fmt(u"%6ld", static_cast<long>(sumGr[k])) + std::u16string(6, u' ');
        s82 += UT_Fmt(u"   %9ld", static_cast<long>(sumPt[k]));
        totGr += sumGr[k];
        totPt += sumPt[k];
    }
    l1.push_back(nokkel(u"81") + s81);
    l1.push_back(nokkel(u"82") + s82);
    l1.push_back(nokkel(u"9") + strek142);
    l1.push_back(nokkel(u"A "));
    l1.push_back(nokkel(u"B") + UT_Fmt(u"  Totalt antall ZOZO-grupper: %9ld", static_cast<long>(totGr)));
    l1.push_back(nokkel(u"C") + UT_Fmt(u"  Totalt antall koordinater : %9ld", static_cast<long>(totPt)));
    l1.push_back(nokkel(u"D") + std::u16string(40, u'='));
    if (skrivListe(l1, stamme + u".L1") < 0)
        return -1;

    const char16_t* etikett[] = {u"H", u"I", u"P"};
    std::vector<std::u16string> l3;
    l3.push_back(nokkel(u"A0") + hode + u"\r\n" + std::u16string(151, u'-'));
    l3.push_back(nokkel(u"A1") + u"Hvor ZOZONavn" + std::u16string(40, u' ') + u"Verdi" + std::u16string(50, u' ') +
                 u"Ant Første forekomst  ");
    l3.push_back(nokkel(u"A2") + std::u16string(151, u'-'));
    // All these rows have the same key, so the label decides first and then name and value: H, I,
    // P.
    for (const auto& e : forekomster)
        l3.push_back(nokkel(u"A3") + UT_Fmt(u"  %s %-50s %-50s %5ld %s ", etikett[e.type], e.navn, e.verdi,
                                              static_cast<long>(e.antall), e.fil));
    if (skrivListe(l3, stamme + u".L3") < 0)
        return -1;

    // Maps each name in K2 to the position of its first line. If K2 can't be opened the index
    // stays empty, and the lookups give a dash.
    std::vector<std::pair<std::u16string, int64_t>> indeks;
    {
        int16_t feil = 0;
        if (std::FILE* f = UT_OpenFile(UT_FraPath(k2).c_str(), u"", 0, 1, &feil)) {
            std::u16string l;
            for (;;) {
                int64_t pos = 0;
                // Taken before the read, so that it points to the start of the line and kodetekst
                // reads that line too.
                UT_FilPos64(f, &pos);
                if (UT_LesLinjeStreng(f, l) != 0 && l.empty())
                    break;
                const std::u16string navn = l.substr(0, l.find(u';'));
                if (indeks.size() < MAKS_KODER &&
                    std::none_of(indeks.begin(), indeks.end(),
                                 [&](const auto& e) { return UT_SammenlignI(e.first, navn) == 0; }))
                    indeks.emplace_back(navn, pos);
            }
            std::fclose(f);
        }
    }
    // The position here is the sort order of the head rows in .L2; other head names get 11 and
    // come last.
    static constexpr std::u16string_view HODEORDEN[] = {u".HODE", u"..TRANSPAR", u"...KOORDSYS", u"...ORIGO-NØ",
                                                        u"...ENHET", u"..OMRÅDE", u"...MIN-NØ", u"...MAX-NØ"};
    std::vector<std::u16string> l2;
    l2.push_back(nokkel(u"D1") + hode + u"\r\n" + u"KODETABELL  " + tidTekst);
    l2.push_back(nokkel(u"D2") + u"  Gjelder for alle filer i kjøringen. Filnavnene finnes i volumtabellen");
    l2.push_back(nokkel(u"D3") + std::u16string(144, u'-'));
    l2.push_back(nokkel(u"D4") + u"Hvor ZOZONavn" + std::u16string(42, u' ') + u"Verdi" + std::u16string(48, u' ') +
                 u"Ant  Tekst" + std::u16string(9, u' '));
    l2.push_back(nokkel(u"D5") + std::u16string(144, u'-'));
    // The bare keys "I" and "P" sort just before the rows of their sections and become empty lines
    // between them.
    l2.push_back(nokkel(u"I"));
    l2.push_back(nokkel(u"P"));
    for (const auto& e : forekomster) {
        std::u16string k;
        std::u16string tekst;
        if (e.type == 0) {
            int nr = 11;
            for (size_t i = 0; i < std::size(HODEORDEN); ++i)
                if (UT_SammenlignI(HODEORDEN[i], e.navn) == 0)
                    nr = static_cast<int>(i) + 1;
            // The width of 2 keeps the order numeric: "H 8" sorts before "H11" because a space
            // comes before a digit.
            k = UT_Fmt(u"H%2d", nr);
            tekst = e.verdi == u"v" ? std::u16string() : kodetekst(indeks, k2, e.navn, e.verdi);
        } else {
            // Group information is sorted by level, with 3 and deeper together; point information
            // has a single key.
            k = e.type == 1 ? UT_Fmt(u"I%2d", std::min<int>(qc_nivaa(e.navn), 3)) : std::u16string(u"P    ");
            tekst = e.verdi == u"v" ? std::u16string(u"v") : kodetekst(indeks, k2, e.navn, e.verdi);
        }
        // The key must be three characters for skrivListe, so the longer "P    " is cut here.
        std::u16string linje = u"\r\n" + k.substr(0, 3);
        const char16_t* lbl = e.type == 0 ? u"H" : e.type == 1 ? u"G" : u"P";
        linje += UT_Fmt(u"  %s %-50s %-50s %5ld  %s", lbl, e.navn, e.verdi, static_cast<long>(e.antall), tekst);
        l2.push_back(linje);
    }
    if (skrivListe(l2, stamme + u".L2") < 0)
        return -1;
    return 0;
}

} // namespace pruvik
