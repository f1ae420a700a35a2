/*
 * Serves dialogs that pick areas in a dot-structured map file and classes in a point cloud, along
 * with small helpers for checking fields, building the button row and resolving paths. The file
 * queries all start from the same reader, which hands out trimmed lines, and each call opens the
 * file afresh, since nothing is kept between calls. Names and values come from a light scan of
 * attribute lines, while the extent query builds whole groups first so that references can be
 * followed. The class boxes and the bit mask are converted through one shared table, whose row
 * order is also the order of the bool arrays.
 */
#include "TegneDialogKjerne.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <set>

#include "LagDialogFelles.h"
#include "Number.h"
#include "UiThread.h"
#include "cKovlaDialog.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "Utf.h"

namespace {

// Tells the two encodings apart by byte structure: each lead byte gives the number of followers,
// and each follower must have the top bits 10. In a single-byte file "NØ" is 4E D8; D8 asks for
// one follower, but the space or line end after it is none, so the text is rejected.
bool tdkUtf8Gyldig(const std::string& s)
{
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // With n above 0 the last follower must lie inside the string: a lone C3 at the end gives
        // 0 + 1 >= 1 and fails. For n = 0 the limit is raised by one, so plain ASCII passes.
        if (n < 0 || i + static_cast<size_t>(n) >= s.size() + (n == 0 ? 1u : 0u))
            return false;
        for (int k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) >> 6) != 2)
                return false;
        i += static_cast<size_t>(n) + 1;
    }
    return true;
}

// The file's lines as text: UTF-8 when the bytes are, else one byte a letter
// (the older single-byte files).
std::optional<std::vector<std::u16string>> tdkLesLinjer(std::u16string_view fil)
{
    std::ifstream f(UT_TilPath(fil), std::ios::binary);
    if (!f)
        return std::nullopt;
    std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A byte order mark left in place would sit before the first dot, and the tests on l[0] would
    // miss the first group.
    if (b.size() >= 3 && b.compare(0, 3, "\xEF\xBB\xBF") == 0)
        b.erase(0, 3);
    std::u16string t;
    if (tdkUtf8Gyldig(b)) {
        t = plat::fromUtf8(b);
    } else {
        t.reserve(b.size());
        for (char c : b)
            t.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    std::vector<std::u16string> ut;
    UT_SplittStreng(ut, t, u"\n");
    // Takes off the \r of Windows line ends as well as indentation; the callers rely on a group or
    // attribute line having its dot at index 0.
    for (auto& l : ut)
        UT_Trim(l, u" \t\r");
    return ut;
}

// Calls hver(name, value) for every attribute line of the area groups.
template <typename F>
void tdkFlatelinjer(const std::vector<std::u16string>& linjer, F hver)
{
    bool flate = false;
    for (const std::u16string& l : linjer) {
        // One dot starts a new group and decides whether the lines below count, until the next
        // such line.
        if (l.size() >= 2 && l[0] == u'.' && l[1] != u'.') {
            const size_t e = l.find_first_of(u" \t");
            const std::u16string navn = UT_StoreBokstaverStreng(l.substr(0, e));
            flate = navn == u".FLATE" || navn == u".MULTIFLATE";
            continue;
        }
        if (!flate || l.size() < 3 || l[0] != u'.' || l[1] != u'.')
            continue;
        const size_t e = l.find_first_of(u" \t");
        const std::u16string navn = l.substr(0, e);
        const std::u16string stor = UT_StoreBokstaverStreng(navn);
        if (stor == u"..REF" || stor.starts_with(u"..NØ") || stor.starts_with(u"..NO"))
            continue;
        std::u16string verdi = e == std::u16string::npos ? std::u16string() : l.substr(e);
        UT_Trim(verdi, u" \t");
        hver(navn, verdi);
    }
}

// Takes off one surrounding pair of quotes, so that "Skog" and Skog compare equal. The length test
// keeps a single quote mark from being taken as both ends.
std::u16string tdkUtenAnforsel(std::u16string v)
{
    UT_Trim(v, u" \t");
    if (v.size() >= 2 && v.front() == u'"' && v.back() == u'"')
        v = v.substr(1, v.size() - 2);
    return v;
}

// The numbers of a line, as far as they go.
std::vector<double> tdkTall(std::u16string_view l)
{
    std::vector<double> ut;
    size_t i = 0;
    while (i < l.size()) {
        while (i < l.size() && (l[i] == u' ' || l[i] == u'\t'))
            ++i;
        size_t j = i;
        while (j < l.size() && l[j] != u' ' && l[j] != u'\t')
            ++j;
        if (j == i)
            break;
        const std::optional<double> v = plat::parseDouble(l.substr(i, j - i));
        if (!v)
            break;
        ut.push_back(*v);
        i = j;
    }
    return ut;
}

// One group as read. The points stay in file units until the whole file is read, and snr is 0 when
// the group line carries no number.
struct TdkGruppe {
    bool flate = false;
    int32_t snr = 0;
    std::vector<std::pair<std::u16string, std::u16string>> egenskaper;
    std::vector<int32_t> ref;
    std::vector<std::pair<double, double>> punkter; // north, east in units
};

} // namespace

// Gives min east, min north, max east, max north over every area whose attribute matches, with the
// lines it refers to. The name must include its leading dots. Returns nullopt both when the file
// cannot be opened and when no point was found.
std::optional<std::array<double, 4>> HentFlateOmraade(std::u16string_view fil, std::u16string_view navn,
                                                      std::u16string_view verdi)
{
    const auto linjer = tdkLesLinjer(fil);
    if (!linjer)
        return std::nullopt;
    double origoN = 0, origoE = 0, enhet = 1;
    std::vector<TdkGruppe> grupper;
    bool hode = false, koordinater = false;
    for (const std::u16string& l : *linjer) {
        if (l.empty() || l[0] == u'!')
            continue;
        if (l[0] == u'.') {
            // Any dotted line ends a run of coordinates; only a ..NØ line turns it on again below.
            koordinater = false;
            const size_t e = l.find_first_of(u" \t");
            const std::u16string n = UT_StoreBokstaverStreng(l.substr(0, e));
            std::u16string rest = e == std::u16string::npos ? std::u16string() : l.substr(e);
            if (l.size() >= 2 && l[1] != u'.') {
                hode = n == u".HODE";
                grupper.emplace_back();
                grupper.back().flate = n == u".FLATE";
                // The serial number is written with a colon, as in ".KURVE 12:", and the colon
                // must go before the word reads as a number.
                std::replace(rest.begin(), rest.end(), u':', u' ');
                const std::vector<double> t = tdkTall(rest);
                grupper.back().snr = t.empty() ? 0 : static_cast<int32_t>(t[0]);
                continue;
            }
            // Header lines are used up here, so they never become attributes of the header's
            // group. A unit of 0 or less is ignored and the scale stays as it was.
            if (hode) {
                const std::vector<double> t = tdkTall(rest);
                if (n == u"...ORIGO-NØ" && t.size() >= 2)
                    origoN = t[0], origoE = t[1];
                else if (n == u"...ENHET" && !t.empty() && t[0] > 0)
                    enhet = t[0];
                continue;
            }
            if (grupper.empty())
                continue;
            // The prefix test also takes ..NØH; a height is then a third number and is left out.
            // Points may start on this line or on the undotted ones that follow.
            if (n.starts_with(u"..NØ")) {
                koordinater = true;
                const std::vector<double> t = tdkTall(rest);
                if (t.size() >= 2)
                    grupper.back().punkter.emplace_back(t[0], t[1]);
            } else if (n == u"..REF") {
                // References come as ":5 :-6", with parentheses round some of them. Once the marks
                // are blanks and the sign is dropped, "(:5 :-6)" gives 5 and 6, which can be
                // matched against snr.
                for (char16_t& c : rest)
                    if (c == u':' || c == u'(' || c == u')')
                        c = u' ';
                for (double v : tdkTall(rest))
                    grupper.back().ref.push_back(static_cast<int32_t>(std::fabs(v)));
            } else {
                grupper.back().egenskaper.emplace_back(l.substr(0, e), rest);
            }
            continue;
        }
        if (koordinater && !grupper.empty()) {
            const std::vector<double> t = tdkTall(l);
            if (t.size() >= 2)
                grupper.back().punkter.emplace_back(t[0], t[1]);
        }
    }
    const std::u16string sokt = tdkUtenAnforsel(std::u16string(verdi));
    // Starts inside out, so the first point sets all four limits. Points are stored north first,
    // but the result has east first.
    std::array<double, 4> omr{1e300, 1e300, -1e300, -1e300};
    bool funnet = false;
    const auto ta = [&](const TdkGruppe& g) {
        for (const auto& [n, e] : g.punkter) {
            // With origin north 6600000 and unit 0.01, a stored 12345 becomes 6600123.45.
            const double nord = origoN + n * enhet, ost = origoE + e * enhet;
            omr = {std::min(omr[0], ost), std::min(omr[1], nord), std::max(omr[2], ost), std::max(omr[3], nord)};
            funnet = true;
        }
    };
    for (const TdkGruppe& g : grupper) {
        if (!g.flate)
            continue;
        bool treff = false;
        for (const auto& [n, v] : g.egenskaper)
            treff = treff || (UT_SammenlignI(n, navn) == 0 && UT_SammenlignI(tdkUtenAnforsel(v), sokt) == 0);
        if (!treff)
            continue;
        ta(g);
        // The outline usually lies in the referenced groups, so their points are needed beside the
        // area's own. Other areas with the same number are passed over.
        for (int32_t r : g.ref)
            for (const TdkGruppe& k : grupper)
                if (k.snr == r && !k.flate)
                    ta(k);
    }
    if (!funnet)
        return std::nullopt;
    return omr;
}

// A row's position is its index in the bool arrays, while its bit is the class number: "Snø v3
// (24)" is index 14 but bit 24. Bits must stay below 32 to fit the mask.
const std::array<LasKlasseboks, 16>& LasKlassebokser()
{
    static const std::array<LasKlasseboks, 16> b = {{
        {13919, u"Uklassifisert (1)", 1, u"PunktvalgUklassifisert"},
        {13918, u"Bakke (2)", 2, u"PunktvalgBakke"},
        {13626, u"Lav vegetasjon (3)", 3, u"PunktvalgVegetasjonLav"},
        {13627, u"Middels vegetasjon (4)", 4, u"PunktvalgVegetasjonMiddels"},
        {13628, u"Høy vegetasjon (5)", 5, u"PunktvalgVegetasjonHøy"},
        {13630, u"Bygning (6)", 6, u"PunktvalgBygning"},
        {13631, u"Støy (7)", 7, u"PunktvalgStøy"},
        {13636, u"Modell (8)", 8, u"PunktvalgModell"},
        {13633, u"Vann (9)", 9, u"PunktvalgVann"},
        {13634, u"Bru v2 (10)", 10, u"PunktvalgBru_V2"},
        {13635, u"Stor stein v2 (11)", 11, u"PunktvalgStein_V2"},
        {13637, u"Overlapp (12)", 12, u"PunktvalgOverlapp"},
        {13638, u"Snø v2 (13)", 13, u"PunktvalgSnø_V2"},
        {13639, u"Bru v3 (17)", 17, u"PunktvalgBru_V3"},
        {13643, u"Snø v3 (24)", 24, u"PunktvalgSnø_V3"},
        {13642, u"Stein v3 (25)", 25, u"PunktvalgStein_V3"},
    }};
    return b;
}

// Mask 0x44 has bits 2 and 6 set and ticks index 1 and 5. Bits without a box are dropped here, so
// a mask does not always survive the trip back.
std::array<bool, 16> LasBokserFraMaske(uint32_t maske)
{
    std::array<bool, 16> ut{};
    for (size_t i = 0; i < 16; ++i)
        ut[i] = (maske >> LasKlassebokser()[i].bit) & 1u;
    return ut;
}

// 1 when all are ticked, 0 when none are, 2 when mixed. These are not the Qt::CheckState numbers,
// where 1 is partial and 2 is checked.
int LasAlleTilstand(const std::array<bool, 16>& b)
{
    const auto n = std::count(b.begin(), b.end(), true);
    return n == 16 ? 1 : n == 0 ? 0 : 2;
}

// With alle set, the classes without a box are included too. Ticking all sixteen boxes without it
// gives only 0x03023FFE.
uint32_t LasMaskeFraBokser(const std::array<bool, 16>& b, bool alle)
{
    if (alle)
        return 0xFFFFFFFFu;
    uint32_t m = 0;
    for (size_t i = 0; i < 16; ++i)
        if (b[i])
            m |= 1u << LasKlassebokser()[i].bit;
    return m;
}

// verdi is written only on success. The limits must lie within int32_t, since the number is read
// as 64 bits and narrowed after the range check; empty text fails as no number.
bool TdHeltall(QLineEdit* felt, int64_t min, int64_t maks, int32_t& verdi)
{
    bool ok = false;
    const qlonglong v = felt->text().trimmed().toLongLong(&ok);
    if (!ok || v < min || v > maks)
        return LagValideringsfeil(felt, UT_Fmt(u"Skriv inn et heltall mellom %lld og %lld.", static_cast<long long>(min),
                                               static_cast<long long>(maks)));
    verdi = static_cast<int32_t>(v);
    return true;
}

bool TdDesimal(QLineEdit* felt, double min, double maks, double& verdi)
{
    double v = 0;
    // NaN is neither below min nor above maks, so the range test alone would let it through.
    if (!LagTilDesimal(felt->text(), v) || !std::isfinite(v) || v < min || v > maks)
        return LagValideringsfeil(felt, UT_Fmt(u"Skriv inn et tall mellom %g og %.2f.", min, maks));
    verdi = v;
    return true;
}

// The stretch keeps forst, which may be null, at the left and the buttons at the right. The
// buttons belong to the dialog, but the row has no parent until the caller adds it to a layout.
QHBoxLayout* TdOkAvbryt(cKovlaDialog& d, std::u16string_view okTekst, QWidget* forst)
{
    auto* rad = new QHBoxLayout;
    if (forst)
        rad->addWidget(forst);
    rad->addStretch();
    auto* ok = new QPushButton(QString::fromUtf16(okTekst.data(), static_cast<qsizetype>(okTekst.size())), &d);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), &d);
    ok->setDefault(true);
    d.bindCommand(ok, plat::qt::dialog::Ok);
    d.bindCommand(avbryt, plat::qt::dialog::Cancel);
    rad->addWidget(ok);
    rad->addWidget(avbryt);
    return rad;
}

// Semicolons are replaced rather than removed: "Kart; nord" becomes "Kart_ nord".
std::u16string VinduRensNavn(std::u16string_view navn)
{
    std::u16string s(navn);
    UT_Trim(s, u" \t\r\n");
    std::replace(s.begin(), s.end(), u';', u'_');
    return s;
}

// A relative path is joined to the working directory and its dots folded as text, without asking
// the file system: "../data/a.sos" from "/p/kart" gives "/p/data/a.sos". An absolute path, or an
// empty directory, leaves fil as given for the final lookup.
std::u16string PolyLosSti(std::u16string_view fil, std::u16string_view arbeidskatalog)
{
    if (fil.empty())
        return {};
    const std::filesystem::path p = UT_TilPath(fil);
    if (p.is_absolute() || arbeidskatalog.empty())
        return UT_FinnUansettStorrelse(fil);
    return UT_FinnUansettStorrelse(UT_FraPath((UT_TilPath(arbeidskatalog) / p).lexically_normal()));
}

std::optional<std::vector<std::u16string>> HentFlateEgenskapsnavn(std::u16string_view fil)
{
    const auto linjer = tdkLesLinjer(fil);
    if (!linjer)
        return std::nullopt;
    // The set sorts the names and drops exact repeats; spellings that differ in case are kept
    // apart.
    std::set<std::u16string> navn;
    tdkFlatelinjer(*linjer, [&](const std::u16string& n, const std::u16string&) { navn.insert(n); });
    return std::vector<std::u16string>(navn.begin(), navn.end());
}

std::optional<std::vector<std::u16string>> HentFlateEgenskapsverdier(std::u16string_view fil,
                                                                     std::u16string_view navn)
{
    const auto linjer = tdkLesLinjer(fil);
    if (!linjer)
        return std::nullopt;
    std::vector<std::u16string> ut;
    tdkFlatelinjer(*linjer, [&](const std::u16string& n, const std::u16string& v) {
        // Values are kept in file order with repeats and quotes; HentFlateOmraade strips the
        // quotes itself, so a value from here can be passed straight to it.
        if (UT_SammenlignI(n, navn) == 0)
            ut.push_back(v);
    });
    return ut;
}
