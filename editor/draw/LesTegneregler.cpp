/*
 * Reads a command file of drawing rules into a cTegneregler and checks that the selections name
 * rules that exist. The dots before a line's key give its level: one for a definition or an
 * inclusion, two for a line of a rule or mask, three or more for a line of an element. The block
 * readers stop with the first line that is not theirs already loaded, so their callers go on from
 * it without calling Neste. Fonts, symbol sets and palettes are looked up as lines are read, so
 * their inclusions must come before their use. One counted error empties the rule table.
 */
#include "LesTegneregler.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

#include "AppVerktoy.h"
#include "BdsSymbolsett.h"
#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "FilVerktoy.h"
#include "GH_Tegner.h"
#include "HL_Logg.h"
#include "HL_Status.h"
#include "LC_Utvalg.h"
#include "LangJobb.h"
#include "Notify.h"
#include "TR_Leser.h"
#include "TegneFarger.h"
#include "TegneMeldinger.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tall.h"
#include "UT_Tekst.h"
#include "cTegneregler.h"

namespace {

constexpr std::u16string_view kEtikett = u"(LesTegneregler)";

// Guards g_fontSjekk. FinnesFont holds it while the check runs, so a check must not itself call
// FinnesFont or TR_SettFontSjekk: the mutex is not recursive.
std::mutex g_fontLaas;
TR_FontSjekk g_fontSjekk;

std::u16string komprimer(std::u16string_view s)
{
    std::u16string t(s);
    // UT_KomprimerBlanke works in place on a zero-ended buffer. The end mark is added for it, and
    // c_str() below then cuts the string at its new, shorter end.
    t.push_back(0);
    UT_KomprimerBlanke(t.data());
    return std::u16string(t.c_str());
}

// Everything from the first '!' on is a comment.
std::u16string utenKommentar(std::u16string_view linje)
{
    const size_t p = linje.find(u'!');
    return std::u16string(p == std::u16string_view::npos ? linje : linje.substr(0, p));
}

bool erTall(std::u16string_view ord)
{
    // One digit after an optional sign is enough: "-3x" counts as a number, "+" alone does not.
    size_t i = (!ord.empty() && (ord[0] == u'-' || ord[0] == u'+')) ? 1 : 0;
    return i < ord.size() && ord[i] >= u'0' && ord[i] <= u'9';
}

// The four figures of a CMYK line at pos as the colour reader takes them
// (cut like it when out of range), with the colour they gave.
TR_Cmyk cmykTall(std::u16string_view linje, size_t pos, uint32_t farge)
{
    TR_Ordleser les(linje, pos);
    TR_Cmyk t;
    int16_t c = 0, m = 0, y = 0, k = 0;
    // One missing or negative figure gives up all four, and the caller gets a default TR_Cmyk.
    if (!les.Les(c) || !les.Les(m) || !les.Les(y) || !les.Les(k) || c < 0 || m < 0 || y < 0 || k < 0)
        return t;
    // Black is cut first, as it sets the room for the others: 80 20 0 40 keeps k 40, cuts c to 60
    // and leaves m 20 and y 0.
    k = std::min<int16_t>(k, 100);
    t.c = std::min<int16_t>(c, static_cast<int16_t>(100 - k));
    t.m = std::min<int16_t>(m, static_cast<int16_t>(100 - k));
    t.y = std::min<int16_t>(y, static_cast<int16_t>(100 - k));
    t.k = k;
    t.rgb = farge & TR_FARGE_RGB;
    return t;
}

int16_t tilShort(int32_t v)
{
    // Held at the limits instead of wrapping: 40000 becomes 32767, not a negative number.
    return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX));
}

} // namespace

TR_FontSjekk TR_SettFontSjekk(TR_FontSjekk sjekk)
{
    std::lock_guard laas(g_fontLaas);
    // After the swap sjekk holds the previous check, which is returned so that a caller can put it
    // back later.
    std::swap(g_fontSjekk, sjekk);
    return sjekk;
}

bool TR_MeldManglendeFont(std::u16string_view navn)
{
    // The names live as long as the program, so a font is reported once however often the rules
    // are read again. They are stored in upper case, so a change of case is no new font.
    static std::mutex laas;
    static std::set<std::u16string> meldt;
    std::u16string nokkel = UT_StoreBokstaverStreng(navn);
    {
        // The lock covers the set only and is released before the log and the status line are
        // written.
        std::lock_guard l(laas);
        if (!meldt.insert(std::move(nokkel)).second)
            return false;
    }
    // The face Qt's font matching (fontconfig) puts in its place.
    std::u16string erstatning = u"en annen font";
    // Without a GUI application Qt cannot match fonts, so the message keeps the general words
    // above.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        erstatning = GH_LosFont(navn);
    const std::u16string tekst =
        UT_Fmt(u"Fonten %s er ikke tilgjengelig på denne maskina; %s brukes i stedet.", navn, erstatning);
    HL_SkrivLoggLinje(UT_Fmt(u"%s %s", kEtikett, tekst));
    HL_StatusNormal(tekst);
    return true;
}

bool FinnesFont(std::u16string_view navn)
{
    {
        std::lock_guard laas(g_fontLaas);
        if (g_fontSjekk)
            return g_fontSjekk(navn);
    }
    // The installed families cannot be listed without a GUI application; each name then counts as
    // present, so that no font is reported missing.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    // Blanks are squeezed in both names and case is ignored, so spacing and letter case do not
    // hide an installed family.
    const std::u16string sokt = komprimer(navn);
    for (const QString& familie : QFontDatabase::families()) {
        const std::u16string f = komprimer(familie.toStdU16String());
        if (UT_SammenlignI(f, sokt) == 0)
            return true;
    }
    return false;
}

bool cTegneregler::FinnFontnavn(std::u16string& navn)
{
    if (FinnesFont(navn))
        return true;
    // Each replacement builds on the one before, in this order.
    constexpr std::pair<std::u16string_view, std::u16string_view> kOrd[] = {
        {u"BOLD", u"Halvfet"}, {u"ITALIC", u"Kursiv"}, {u"HALVFET", u"Bold"}, {u"KURSIV", u"Italic"}};
    // The search is case-sensitive and runs on upper case, while the replacements are mixed case,
    // so a later pair does not turn a replaced word back. "Arial Bold Italic" is tried as "ARIAL
    // Halvfet ITALIC" and then as "ARIAL Halvfet Kursiv". navn changes only when a variant is
    // found.
    std::u16string variant = UT_StoreBokstaverStreng(navn);
    for (const auto& [fra, til] : kOrd) {
        const size_t p = variant.find(fra);
        if (p == std::u16string::npos)
            continue;
        variant.replace(p, fra.size(), til);
        if (FinnesFont(variant)) {
            navn = variant;
            return true;
        }
    }
    return false;
}

TR_Leser::TR_Leser(cTegneregler& regler, std::FILE* fil, std::u16string_view kommandofil)
    : m_Regler(regler), m_pFil(fil), m_Kommandofil(kommandofil)
{
    // Where each line starts, for the line numbers of the messages.
    int64_t pos = 0;
    // A reader without a file, as SjekkTegnetabell makes, keeps an empty line table.
    if (!fil || UT_FilPos64(fil, &pos) != 0)
        return;
    m_Linjestart.push_back(0);
    std::fseek(fil, 0, SEEK_SET);
    int64_t i = 0;
    int c = 0, forrige = 0;
    while ((c = std::getc(fil)) != EOF) {
        // A CR is judged by the byte after it, so that CR LF counts as one line end. "A", CR, LF,
        // "B", CR, "C" gives the starts 0, 3 and 5.
        if (forrige == '\r' && c != '\n')
            m_Linjestart.push_back(i);
        if (c == '\n')
            m_Linjestart.push_back(i + 1);
        forrige = c;
        ++i;
    }
    // A lone CR as the very last byte has no byte after it to settle it in the loop.
    if (forrige == '\r')
        m_Linjestart.push_back(i);
    // The scan ran into the end of the file, so the end mark is cleared and the position the
    // caller had is restored.
    std::clearerr(fil);
    UT_SettFilPos64(fil, pos);
}

int TR_Leser::Neste()
{
    const int r = UT_LesLinjePauseStreng(m_pFil, Linje);
    if (r == 0) {
        int64_t pos = 0;
        if (UT_FilPos64(m_pFil, &pos) == 0 && pos > 0 && !m_Linjestart.empty())
            Linjenr = static_cast<int32_t>(std::upper_bound(m_Linjestart.begin(), m_Linjestart.end(), pos - 1) -
                                           m_Linjestart.begin());
        else
            ++Linjenr;
    } else {
        // With an empty line Analyser leaves no dots and no key, so nothing of the last line is
        // taken for a new one.
        Linje.clear();
    }
    Analyser();
    return r;
}

void TR_Leser::Analyser()
{
    // Splits the line into dots and key: "..TEGN-STREK" gives m_iPrikker 2 and the key
    // "TEGN-STREK". Ord is left behind the key, so the next read from it yields the first
    // argument. A line without words gets zero dots and an empty key.
    Ord = TR_Ordleser(Linje);
    m_iPrikker = 0;
    m_Nokkel.clear();
    const auto forste = Ord.Ord();
    if (!forste)
        return;
    size_t n = 0;
    while (n < forste->size() && (*forste)[n] == u'.')
        ++n;
    m_iPrikker = static_cast<int>(n);
    m_Nokkel = TR_Store(std::u16string_view(*forste).substr(n));
}

bool TR_Leser::Stoppet() const
{
    // True both when this reader has given up and when the long job was broken off from elsewhere.
    return m_bStoppet || LJ_ErAvbrutt() != 0;
}

void TR_Leser::Feil(int32_t nr, std::u16string_view etikett, std::u16string_view tekst)
{
    TR_Melding(nr, etikett, tekst);
    // The count stays at INT16_MAX instead of wrapping to a negative number, which LesAlt would
    // take for no errors. The list of errors goes on growing.
    if (m_Regler.m_sAntFeil < INT16_MAX)
        ++m_Regler.m_sAntFeil;
    m_Regler.m_Lesefeil.push_back({nr, std::u16string(tekst), Linjenr});
}

void TR_Leser::UkjentLinje(std::u16string_view regelnavn, std::u16string_view etikett)
{
    Feil(TM_UKJENT_LINJE, etikett, UT_Formater(u"(%s)  %s", {UT_FmtArg(regelnavn), UT_FmtArg(Linje)}));
}

int32_t TR_Leser::Lengde(double mm) const
{
    // With Enhet 1 a length of 0.25 becomes 25, with Enhet 2 it becomes 50.
    const double v = UT_RoundDD(mm * Enhet * 100.0);
    // The test is negated so that a NaN fails it too and ends as INT32_MAX. Casting a NaN or a
    // value outside the range to int32_t would be undefined.
    if (!(std::fabs(v) < 2147483647.0))
        return v < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int32_t>(v);
}

int16_t TR_Leser::KortLengde(double mm) const
{
    // Held to 16 bits: a length of 400 with Enhet 1 is 40000 and is stored as 32767.
    return tilShort(Lengde(mm));
}

void TR_Leser::Sporsmaal()
{
    // Asks when the count stands at a multiple of five. LesAlt calls this once for each one-dot
    // line it handles, not for each error, so a rule that takes the count from 4 to 6 brings no
    // question.
    const int16_t n = m_Regler.m_sAntFeil;
    if (n <= 0 || n % 5 != 0)
        return;
    plat::NotifyRequest sp;
    sp.kind = plat::NotifyKind::Question;
    sp.title = u"KOVLA - (les kommandofil)";
    sp.text = u"Det er mange feil i kommandofilen.\r\nØnsker du å fortsette lesing?";
    sp.buttons = plat::NotifyButtons::OkCancel;
    sp.defaultAnswer = plat::NotifyAnswer::Cancel;
    // Any answer but Ok breaks off the long job and sets the reader's own flag, after which LesAlt
    // empties the table and returns 0.
    if (plat::notify(sp) != plat::NotifyAnswer::Ok) {
        AvbrytLangJobb(LJ_AVBRYT_AKTIV, false);
        m_bStoppet = true;
    }
}

int16_t TR_Leser::LesAlt()
{
    cTegneregler& r = m_Regler;
    // Everything below is set back before the first line is read, because the same cTegneregler
    // may be read into again. LesBdsFil appends to m_Symbolsett, for one, so without the emptying
    // a second reading would hold the sets twice.
    r.m_sAntFeil = 0;
    r.m_Lesefeil.clear();
    r.m_sMaskeUtelat = 0;
    Enhet = 1.0;
    r.m_sAntMasker = 0;
    for (auto& m : r.m_Maske)
        m = TR_Maske{};
    for (auto& n : r.m_BdsNavn)
        n.clear();
    r.NullstillFonter();
    for (auto& p : r.m_Palett)
        p.clear();
    FrigiSymbolsett(r);
    r.TomRegeltabell();
    r.m_ucHarFlateregler = 0;

    // The constructor put the file back where the caller had it, so the reading must rewind first.
    std::fseek(m_pFil, 0, SEEK_SET);
    int kode = Neste();
    while (kode == 0 && !Stoppet()) {
        // Lines at another level have no owner here, such as those after a key that was passed
        // over. They are skipped without an error.
        if (m_iPrikker != 1) {
            kode = Neste();
            continue;
        }
        const std::u16string nokkel = m_Nokkel;
        if (nokkel == u"DEF-TEGNEREGEL") {
            // LesRegel and LesMaske have already loaded the line after their block and return its
            // code. A Neste here would lose that line; the one-line keys below need it instead.
            kode = LesRegel();
        } else if (nokkel == u"DEF-MASKE") {
            kode = LesMaske();
        } else {
            if (nokkel == u"INKLUDER-PALETT")
                InkluderPalett();
            else if (nokkel == u"INKLUDER-BDS")
                InkluderBds();
            else if (nokkel == u"INKLUDER-FONT")
                InkluderFont();
            else if (nokkel == u"INKLUDER-BMP")
                InkluderBmp();
            else if (nokkel == u"ENHET") {
                double e = 0.0;
                Ord.Les(e);
                // A missing or near-zero unit counts as 1, since it would otherwise turn the
                // lengths into 0. The unit works from this line on: lengths already converted keep
                // their values.
                Enhet = std::fabs(e) < 0.0001 ? 1.0 : e;
            } else if (nokkel == u"MASKE-UTELAT") {
                Ord.Les(r.m_sMaskeUtelat);
            } else {
                // An unknown one-dot key is passed over without an error and without the question.
                kode = Neste();
                continue;
            }
            kode = Neste();
        }
        Sporsmaal();
    }
    // Only a negative code is a read failure to be shown; another non-zero code just ends the
    // loop.
    if (kode < 0)
        VisFilFeilmelding(m_pFil, kode);
    // The rules are kept whole or not at all: one error, a stop or a read failure empties the
    // table. Fonts, palettes and symbol sets that were read stay until the next reading.
    if (kode < 0 || r.m_sAntFeil > 0 || Stoppet()) {
        r.TomRegeltabell();
        r.m_ucHarFlateregler = 0;
        return 0;
    }
    return 1;
}

int TR_Leser::HoppOverElementlinjer()
{
    // Passes the lines under a rejected line, so that one mistake is not reported once for each
    // line below it. The line that ends the skipping is left loaded for the caller.
    int kode = Neste();
    while (kode == 0 && m_iPrikker >= 3)
        kode = Neste();
    return kode;
}

int TR_Leser::LesRegel()
{
    // Colour, mask and scale range are kept in members as the rule's running values, and
    // LesElement copies them into each element. A two-dot line therefore works on the elements
    // after it in the rule, not on those before it. All are reset here, so nothing carries over
    // from the rule before.
    const std::u16string regelnavn = TR_Store(TR_Kutt(Ord.Ord().value_or(u""), 59));
    m_ulFarge = 0;
    m_lCmyk = 0;
    m_Cmyk = TR_Cmyk{};
    m_Maske.clear();
    m_lMin = -1;
    m_lMaks = -1;
    int kode = Neste();
    while (kode == 0 && m_iPrikker >= 2) {
        // Element lines with no element above them: the first is reported, the rest are skipped.
        if (m_iPrikker >= 3) {
            UkjentLinje(regelnavn, kEtikett);
            kode = HoppOverElementlinjer();
            continue;
        }
        // This refers to m_Nokkel itself, which Neste replaces, so the tests on n must come before
        // the next line is read.
        const std::u16string& n = m_Nokkel;
        if (n.starts_with(u"TEGN-")) {
            int16_t type = -1;
            if (n == u"TEGN-STREK")
                type = TR_STREK;
            else if (n == u"TEGN-FLATE")
                type = TR_FLATE;
            else if (n == u"TEGN-PUNKT")
                type = TR_PUNKT;
            else if (n == u"TEGN-TEKST")
                type = TR_TEKST;
            else if (n == u"TEGN-RASTER")
                type = TR_RASTER;
            if (type < 0) {
                UkjentLinje(regelnavn, kEtikett);
                kode = HoppOverElementlinjer();
            } else if (regelnavn.empty()) {
                Feil(TM_UKJENT_LINJE, kEtikett,
                     UT_Formater(u" Feil ved lesing av kommandofil, regelnavn mangler: %s",
                                 {UT_FmtArg(m_Kommandofil)}));
                kode = HoppOverElementlinjer();
            } else {
                // LesElement returns with the line after the element loaded, hence the continue
                // below without a Neste.
                kode = LesElement(type, regelnavn);
            }
            continue;
        }
        if (n == u"MÅLESTOKKTALL") {
            // Both limits are cleared first, so the range of an earlier line in the rule does not
            // linger.
            m_lMin = -1;
            m_lMaks = -1;
            if (Ord.Les(m_lMin))
                Ord.Les(m_lMaks);
        } else if (n == u"PENN" || n == u"FARGE-RGB" || n == u"FARGE-CMYK" || n == u"FARGE-PALETT") {
            // m_SistCmyk keeps the figures of the latest CMYK line, perhaps from an earlier rule,
            // so they are taken only when this line was a CMYK one.
            if (!LesFarge(m_ulFarge, m_lCmyk, nullptr, nullptr))
                UkjentLinje(regelnavn, kEtikett);
            else
                m_Cmyk = m_lCmyk ? m_SistCmyk : TR_Cmyk{};
        } else if (n == u"BRUK-MASKE") {
            m_Maske = TR_Kutt(Ord.Ord().value_or(u""), 63);
        } else {
            UkjentLinje(regelnavn, kEtikett);
            kode = HoppOverElementlinjer();
            continue;
        }
        kode = Neste();
    }
    return kode;
}

bool TR_Leser::LesFarge(uint32_t& farge, int32_t& cmyk, int16_t* palettNr, std::u16string* palettNavn)
{
    // Chooses the reader by the key of the loaded line and leaves Ord behind the colour, so that
    // more arguments can be read. False means a pen number out of range or a key that is no
    // colour; farge and cmyk are then unchanged.
    const std::u16string& n = m_Nokkel;
    if (n == u"PENN") {
        int16_t p = 0;
        Ord.Les(p);
        if (p < 0 || p >= TR_ANT_PENNER)
            return false;
        farge = m_Regler.Pennfarge(p);
        cmyk = 0;
    } else if (n == u"FARGE-RGB") {
        size_t neste = 0;
        // The :: is needed, since the member function of the same name hides the free one.
        farge = ::LesFarge(Linje, Ord.Pos(), &neste);
        Ord.SettPos(neste);
        cmyk = 0;
    } else if (n == u"FARGE-CMYK") {
        size_t neste = 0;
        // The start is kept because cmykTall reads the same four figures once more, this time for
        // their own values.
        const size_t start = Ord.Pos();
        farge = TolkFargeCMYK(Linje, start, &neste);
        m_SistCmyk = cmykTall(Linje, start, farge);
        Ord.SettPos(neste);
        cmyk = 1;
    } else if (n == u"FARGE-PALETT") {
        size_t neste = 0;
        int16_t nr = -1;
        std::u16string navn;
        farge = LesFargeFraPalett(m_Regler, Linje, Ord.Pos(), &neste, &nr, &navn);
        Ord.SettPos(neste);
        cmyk = 0;
        // LesRegel passes null for both; only an element has a place for the palette number and
        // name.
        if (palettNr)
            *palettNr = nr;
        if (palettNavn)
            *palettNavn = navn;
    } else {
        return false;
    }
    return true;
}

bool TR_Leser::LesSymbol(int16_t& type, int16_t& sett, int16_t& nr, std::u16string_view etikett)
{
    // Type becomes 0 for SH, 1 for SG, 2 for a symbol set and 3 for a font. A symbol that is not
    // available is reported through Feil and falls back to type 0, and the symbol number is read
    // in either case.
    const std::u16string ord = TR_Store(Ord.Ord().value_or(u""));
    bool ok = true;
    if (ord == u"SH") {
        type = 0;
    } else if (ord == u"SG") {
        type = 1;
    } else if (ord == u"BDS") {
        // The word BDS means set number 2, the number InkluderBds gives a file when its line has
        // none.
        if (m_Regler.FinnSymbolsett(2)) {
            type = 2;
            sett = 2;
        } else {
            Feil(TM_IKKE_AKTIVISERT, etikett, u"2 (BDS)");
            type = 0;
            ok = false;
        }
    } else if (erTall(ord)) {
        const int16_t n = TR_Short(ord);
        // A font goes before a symbol set of the same number: with both loaded as 4, "4 65" gives
        // type 3, sett 4 and nr 65.
        if (m_Regler.HarFont(n)) {
            type = 3;
            sett = n;
        } else if (m_Regler.FinnSymbolsett(n)) {
            type = 2;
            sett = n;
        } else {
            Feil(TM_IKKE_AKTIVISERT, etikett, UT_Formater(u"%d", {UT_FmtArg(n)}));
            type = 0;
            ok = false;
        }
    } else {
        Feil(TM_IKKE_AKTIVISERT, etikett, ord);
        type = 0;
        ok = false;
    }
    Ord.Les(nr);
    return ok;
}

int TR_Leser::LesElement(int16_t type, const std::u16string& regelnavn)
{
    // The pointer is used through the whole loop below, which reads lines into this element and
    // adds no other.
    Tegneregel* e = m_Regler.NyttElement(regelnavn);
    TR_InitElement(*e, type);
    // The rule's values at this point are the element's starting values; its own lines may replace
    // them.
    e->MaskeNavn = m_Maske;
    e->ulFarge = m_ulFarge;
    e->lFargeCmyk = m_lCmyk;
    e->CmykFarge = m_Cmyk;
    e->lMinMstk = m_lMin;
    e->lMaksMstk = m_lMaks;
    if (type == TR_FLATE)
        m_Regler.m_ucHarFlateregler = 1;
    int kode = Neste();
    while (kode == 0 && m_iPrikker >= 3) {
        if (!TolkElementlinje(*e, Modus::Regel))
            UkjentLinje(regelnavn, kEtikett);
        kode = Neste();
    }
    return kode;
}

bool TR_Leser::TolkElementlinje(Tegneregel& e, Modus modus)
{
    // Takes one loaded line into the element and never moves to the next; that is the caller's
    // step. False means that the line was not understood, which LesElement reports. Faults already
    // reported through Feil give true, so that a line is not counted twice.
    const std::u16string& n = m_Nokkel;
    const bool forklaring = modus == Modus::Tegnforklaring;
    const std::u16string_view etikett = forklaring ? u"(LesTegnforkTegneregler)" : kEtikett;

    // Area elements of a legend take only their size.
    if (forklaring && e.sType == TR_FLATE) {
        if (n == u"DIMENSJON") {
            double a = 0, b = 0;
            Ord.Les(a);
            Ord.Les(b);
            e.Flate.lDim1 = Lengde(a);
            e.Flate.lDim2 = Lengde(b);
        }
        // Other lines of such an element are accepted and left unused.
        return true;
    }

    // Scale and colour: every kind.
    if (n == u"MÅLESTOKKTALL") {
        e.lMinMstk = -1;
        e.lMaksMstk = -1;
        if (Ord.Les(e.lMinMstk))
            Ord.Les(e.lMaksMstk);
        return true;
    }
    if (n == u"PENN" || n == u"FARGE-RGB" || n == u"FARGE-CMYK" || n == u"FARGE-PALETT") {
        if (!LesFarge(e.ulFarge, e.lFargeCmyk, &e.sPalettNr, &e.PalettFarge))
            return false;
        e.CmykFarge = e.lFargeCmyk ? m_SistCmyk : TR_Cmyk{};
        return true;
    }

    // A raster element uses ulBakgrunn for the value to leave out, set by its UTELAT lines.
    // Background and mask lines are therefore kept from it and end as not understood in the switch
    // below.
    if (e.sType != TR_RASTER) {
        if (n == u"BAKGRUNN") {
            int16_t p = 0;
            Ord.Les(p);
            if (p < 0 || p >= TR_ANT_PENNER)
                return false;
            // The flag is added to every background colour, so that black, which is 0, still shows
            // as a colour that was given.
            e.ulBakgrunn = m_Regler.Pennfarge(p) | TR_FARGE_SATT;
            return true;
        }
        if (n == u"BAKGRUNN-RGB") {
            size_t neste = 0;
            e.ulBakgrunn = ::LesFarge(Linje, Ord.Pos(), &neste) | TR_FARGE_SATT;
            return true;
        }
        if (n == u"BAKGRUNN-CMYK") {
            e.ulBakgrunn = TolkFargeCMYK(Linje, Ord.Pos(), nullptr) | TR_FARGE_SATT;
            // No position was asked for above, so Ord still stands before the figures and they can
            // be read again. cmykTall masks the flag off before it keeps the colour.
            e.CmykBakgrunn = cmykTall(Linje, Ord.Pos(), e.ulBakgrunn);
            e.lBakgrunnCmyk = 1;
            return true;
        }
        if (n == u"BAKGRUNN-PALETT") {
            e.ulBakgrunn = LesFargeFraPalett(m_Regler, Linje, Ord.Pos(), nullptr, &e.sBakPalettNr,
                                             &e.BakPalettFarge) |
                           TR_FARGE_SATT;
            return true;
        }
        if (n == u"BRUK-MASKE") {
            e.MaskeNavn = TR_Kutt(Ord.Ord().value_or(u""), 63);
            return true;
        }
    }

    switch (e.sType) {
    case TR_STREK: {
        TR_Strek& s = e.Strek;
        if (n == u"STREK-BREDDE") {
            double v = 0;
            Ord.Les(v);
            s.lBredde = Lengde(v);
        } else if (n == u"STREK-TYPE") {
            const std::u16string ord = TR_Store(Ord.Ord().value_or(u""));
            if (ord == u"BDL") {
                s.lType = 7;
                s.lAntStrek = 0;
                // Up to six pairs are read and the unused places stay 0. With Enhet 1 the figures
                // 2 1 0.5 1 give 200, 100, 50, 100 and lAntStrek 4. A last figure without a
                // partner still takes up a whole pair.
                s.Strek.fill(0);
                for (int par = 0; par < 6; ++par) {
                    double a = 0, b = 0;
                    if (!Ord.Les(a))
                        break;
                    Ord.Les(b);
                    s.Strek[2 * par] = Lengde(a);
                    s.Strek[2 * par + 1] = Lengde(b);
                    s.lAntStrek += 2;
                }
            } else {
                // Any other word is passed over and the figure after it is the type: 1 to 4 stand,
                // everything else gives 0.
                int32_t t = 0;
                Ord.Les(t);
                s.lType = (t >= 1 && t <= 4) ? t : 0;
            }
        } else if (n == u"PENN-FORM") {
            int32_t v = 0;
            Ord.Les(v);
            s.lEnde = v == 1 ? TR_ENDE_RUND : v == 2 ? TR_ENDE_FIRKANT : TR_ENDE_FLAT;
        } else if (n == u"SAMMENHENG") {
            int32_t v = 0;
            Ord.Les(v);
            s.lSkjot = v == 1 ? TR_SKJOT_SKRAA : v == 3 ? TR_SKJOT_RUND : TR_SKJOT_GJAER;
        } else if (n == u"MØNSTER") {
            const std::u16string ord = TR_Store(Ord.Ord().value_or(u""));
            int32_t v = 0;
            if (ord == u"HEL") {
                s.lFyllType = 0;
                s.lFyllNr = 0;
            } else if (ord == u"HUL") {
                s.lFyllType = 1;
                s.lFyllNr = 0;
            } else if (ord == u"SKR") {
                Ord.Les(v);
                // Turns the file's number into the stored one: 2 and 3 change places, the rest
                // stay, and a number outside 1 to 5 gives 0. The fill types of a line are numbered
                // differently from those of an area below.
                static constexpr int32_t kSkr[] = {0, 1, 3, 2, 4, 5};
                s.lFyllType = 2;
                s.lFyllNr = (v >= 1 && v <= 5) ? kSkr[v] : 0;
            } else if (ord == u"BMP") {
                Ord.Les(v);
                s.lFyllType = 6;
                s.lFyllNr = v;
            }
        } else if (n == u"GLATT") {
            double v = 0;
            Ord.Les(v);
            // The flag is kept apart from the length, so that a given length of 0 still differs
            // from no such line.
            s.sGlatt = 1;
            s.lGlatt = Lengde(v);
        } else if (n == u"TYNN") {
            double v = 0;
            Ord.Les(v);
            s.sTynn = 1;
            s.lTynn = Lengde(v);
        } else if (n == u"FORSKYVING") {
            double v = 0;
            Ord.Les(v);
            s.lForskyv = Lengde(v);
        } else {
            return false;
        }
        return true;
    }
    case TR_FLATE: {
        TR_Flate& f = e.Flate;
        if (n == u"MØNSTER") {
            const std::u16string ord = TR_Store(Ord.Ord().value_or(u""));
            int32_t v = 0;
            if (ord == u"HEL") {
                f.lFyllType = 1;
                f.lFyllNr = 0;
            } else if (ord == u"STD") {
                Ord.Les(v);
                // The numbers are shifted by one, with 0 going last: 1 gives 0, 5 gives 4 and 0
                // gives 5. A number out of range gives 2.
                static constexpr int32_t kStd[] = {5, 0, 1, 2, 3, 4};
                f.lFyllType = 2;
                f.lFyllNr = (v >= 0 && v <= 5) ? kStd[v] : 2;
            } else if (ord == u"SKR") {
                Ord.Les(v);
                f.lFyllType = 3;
                f.lFyllNr = (v >= 0 && v <= 5) ? v : 0;
            } else if (ord == u"BDF") {
                double a = 0, b = 0, c = 0, d = 0;
                Ord.Les(a);
                Ord.Les(b);
                Ord.Les(c);
                Ord.Les(d);
                // Line hatching has a flag of its own and leaves lFyllType and lFyllNr as they
                // were. The direction is taken as it stands, while the other three figures are
                // lengths and follow Enhet.
                f.sLinjeSkravur = 1;
                f.dSkravurRetning = a;
                f.lSkravurAvstand = Lengde(b);
                f.lSkravurBredde = Lengde(c);
                const int32_t fjerde = Lengde(d);
                // INT32_MIN has no positive counterpart in 32 bits and abs of it is undefined, so
                // it is taken as INT32_MAX.
                f.lSkravurFjerde = fjerde == INT32_MIN ? INT32_MAX : std::abs(fjerde);
            } else if (ord == u"BMP") {
                Ord.Les(v);
                f.lFyllType = 4;
                f.lFyllNr = v;
            }
        } else if (n == u"TRANSPARENT") {
            Ord.Les(f.lTransparent);
        } else if (n == u"SYMBOL") {
            // The result is not used: LesSymbol has already reported a failure, and returning
            // false as well would count the line twice.
            LesSymbol(f.sSymbolType, f.sSettNr, f.sSymbolNr, etikett);
        } else if (n == u"UTHEVING") {
            Ord.Les(f.sUtheving);
        } else if (n == u"DIMENSJON" || n == u"SYMB-DIM") {
            double a = 0, b = 0;
            Ord.Les(a);
            Ord.Les(b);
            f.lDim1 = Lengde(a);
            f.lDim2 = Lengde(b);
        } else {
            return false;
        }
        return true;
    }
    case TR_PUNKT: {
        TR_Punkt& p = e.Punkt;
        if (n == u"SYMBOL") {
            LesSymbol(p.sSymbolType, p.sSettNr, p.sSymbolNr, etikett);
        } else if (n == u"UTHEVING") {
            Ord.Les(p.sUtheving);
        } else if (n == u"DIMENSJON" || n == u"SYMB-DIM") {
            double a = 0, b = 0;
            Ord.Les(a);
            Ord.Les(b);
            p.lDim1 = Lengde(a);
            p.lDim2 = Lengde(b);
        } else if (n == u"FORSKYVING" || n == u"RELATIV-FORSKYVING") {
            double a = 0, b = 0;
            Ord.Les(a);
            Ord.Les(b);
            int32_t& f1 = n == u"FORSKYVING" ? p.lForskyv1 : p.lRelForskyv1;
            int32_t& f2 = n == u"FORSKYVING" ? p.lForskyv2 : p.lRelForskyv2;
            f1 = Lengde(a);
            f2 = Lengde(b);
        } else if (n == u"PLASSERING") {
            const std::u16string ord = TR_Store(Ord.Ord().value_or(u""));
            // The word is first taken as a length and then, if it starts with F, M, L or K,
            // replaced by that code. With Enhet 1, 12.5 gives 1250, while a negative length or one
            // over 32767, such as 400, gives TR_PLASS_K.
            const int32_t l = Lengde(TR_Desimal(ord));
            p.sPlassering = (l >= 0 && l <= INT16_MAX) ? static_cast<int16_t>(l) : static_cast<int16_t>(TR_PLASS_K);
            if (!ord.empty()) {
                switch (ord[0]) {
                case u'F':
                    p.sPlassering = TR_PLASS_F;
                    break;
                case u'M':
                    p.sPlassering = TR_PLASS_M;
                    break;
                case u'L':
                    p.sPlassering = TR_PLASS_L;
                    break;
                case u'K':
                    p.sPlassering = TR_PLASS_K;
                    break;
                default:
                    break;
                }
            }
        } else if (n == u"DREIING") {
            const std::u16string ord = TR_Store(Ord.Ord().value_or(u""));
            // The word is read as a number first; exactly T, D1 or D2 then replaces the result.
            p.sDreiing = TR_Short(ord);
            if (ord == u"T")
                p.sDreiing = TR_DREI_T;
            else if (ord == u"D1")
                p.sDreiing = TR_DREI_D1;
            else if (ord == u"D2")
                p.sDreiing = TR_DREI_D2;
        } else {
            return false;
        }
        return true;
    }
    case TR_TEKST: {
        TR_Tekst& t = e.Tekst;
        if (n == u"TEKST") {
            const std::u16string_view rest = Ord.Rest();
            std::u16string tekst;
            // A quoted text is cut from the rest of the line, so that its blanks survive, and it
            // keeps its quotation marks: "a b" c gives "a b". Without a closing mark it runs to
            // the end of the line. An unquoted text is one word.
            if (!rest.empty() && rest[0] == u'"') {
                const size_t slutt = rest.find(u'"', 1);
                tekst = rest.substr(0, slutt == std::u16string_view::npos ? rest.size() : slutt + 1);
            } else {
                tekst = Ord.Ord().value_or(u"");
            }
            t.Tekst = TR_Kutt(tekst, 49);
        } else if (n == u"FONT") {
            int16_t f = 0;
            Ord.Les(f);
            if (m_Regler.HarFont(f)) {
                t.sFont = f;
            } else {
                // The font must have been included earlier in the file. If not, the fault is
                // counted here and the element falls back to font 0.
                Feil(TM_IKKE_AKTIVISERT, etikett, UT_Formater(u"%d", {UT_FmtArg(f)}));
                t.sFont = 0;
            }
        } else if (n == u"DIMENSJON") {
            double a = 0, b = 0;
            Ord.Les(a);
            Ord.Les(b);
            t.lDim1 = Lengde(a);
            t.lDim2 = Lengde(b);
        } else if (n == u"FORSKYVING" || n == u"RELATIV-FORSKYVING") {
            double a = 0, b = 0;
            Ord.Les(a);
            Ord.Les(b);
            int32_t& f1 = n == u"FORSKYVING" ? t.lForskyv1 : t.lRelForskyv1;
            int32_t& f2 = n == u"FORSKYVING" ? t.lForskyv2 : t.lRelForskyv2;
            f1 = Lengde(a);
            f2 = Lengde(b);
        } else if (n == u"UTHEVING") {
            Ord.Les(t.sUtheving);
        } else if (n == u"HELLING") {
            Ord.Les(t.sHelling);
        } else if (n == u"UNDERSTREK") {
            int16_t v = 0;
            // The key alone switches underlining on; only an explicit 0 switches it off.
            t.ucUnderstrek = (!Ord.Les(v) || v != 0) ? 1 : 0;
        } else if (n == u"INNRETTING") {
            int16_t v = 0, h = 0;
            Ord.Les(v);
            Ord.Les(h);
            // The vertical part uses only bits 3 to 5 and the horizontal part only bits 1 and 2,
            // so the sum keeps both: "1 2" gives 56 + 2 = 58. Figures not listed give 24 and 0.
            const int32_t vert = v == 1 ? 56 : v == 2 ? 0 : v == 3 ? 8 : 24;
            const int32_t hor = h == 1 ? 6 : h == 2 ? 2 : 0;
            t.lInnretting = vert + hor;
        } else if (n == u"PLASSERING") {
            const std::u16string ord = TR_Store(Ord.Ord().value_or(u""));
            // Another word leaves the placement as it was, without an error.
            if (!ord.empty() && (ord[0] == u'D' || ord[0] == u'F' || ord[0] == u'L' || ord[0] == u'M'))
                t.Plassering = ord[0];
        } else if (n == u"TEKST-BOKS") {
            int16_t p = 0;
            double marg = 0;
            Ord.Les(p);
            if (p < 0 || p >= TR_ANT_PENNER)
                return false;
            Ord.Les(marg);
            t.ulBoks = m_Regler.Pennfarge(p) | TR_FARGE_BOKS;
            t.sBoksMarg = KortLengde(marg);
        } else if (n == u"TEKST-BOKS-RGB" || n == u"TEKST-BOKS-CMYK") {
            size_t neste = 0;
            const bool cmyk = n == u"TEKST-BOKS-CMYK";
            const size_t start = Ord.Pos();
            const uint32_t farge =
                cmyk ? TolkFargeCMYK(Linje, Ord.Pos(), &neste) : ::LesFarge(Linje, Ord.Pos(), &neste);
            // The margin stands after the colour, so Ord must be moved past the colour first;
            // otherwise the first colour figure would be read as the margin.
            Ord.SettPos(neste);
            double marg = 0;
            Ord.Les(marg);
            t.ulBoks = farge | TR_FARGE_BOKS;
            t.sBoksMarg = KortLengde(marg);
            if (cmyk) {
                t.lBoksCmyk = 1;
                e.CmykBoks = cmykTall(Linje, start, farge);
            }
        } else if (n == u"GLATT") {
            double v = 0;
            Ord.Les(v);
            t.sGlatt = 1;
            t.lGlatt = Lengde(v);
        } else if (n == u"TYNN") {
            double v = 0;
            Ord.Les(v);
            t.sTynn = 1;
            t.lTynn = Lengde(v);
        } else if (n == u"OMRISS-RGB") {
            t.ulOmriss = ::LesFarge(Linje, Ord.Pos(), nullptr) | TR_FARGE_OMRISS;
        } else if (n == u"OMRISS-CMYK") {
            t.ulOmriss = TolkFargeCMYK(Linje, Ord.Pos(), nullptr) | TR_FARGE_OMRISS;
            e.CmykOmriss = cmykTall(Linje, Ord.Pos(), t.ulOmriss);
            t.lOmrissCmyk = 1;
        } else if (n == u"OMRISS-BREDDE") {
            double v = 0;
            Ord.Les(v);
            t.sOmrissBredde = KortLengde(v);
        } else if (n == u"OMRISS-SAMMENHENG") {
            int16_t v = 0;
            Ord.Les(v);
            t.sOmrissSkjot = v == 1 ? 4096 : v == 3 ? 0 : 8192;
        } else if (n == u"SPERRING") {
            const std::u16string ord = TR_Store(Ord.Ord().value_or(u""));
            // A length is held at 0 or above, which leaves the negative numbers free for the
            // letter codes below: "-2" gives 0, while a word starting with M gives -2.
            t.sSperring = std::max<int16_t>(KortLengde(TR_Desimal(ord)), 0);
            if (!ord.empty()) {
                if (ord[0] == u'L')
                    t.sSperring = -1;
                else if (ord[0] == u'M')
                    t.sSperring = -2;
                else if (ord[0] == u'S')
                    t.sSperring = -3;
                else if (ord[0] == u'X')
                    t.sSperring = -9;
            }
        } else if (n == u"TEGNAVSTAND" && !forklaring) {
            // In a legend this key matches no branch and ends as not understood. The figure is not
            // a length and does not follow Enhet.
            t.sTegnavstand = TR_Short(TR_Store(Ord.Ord().value_or(u"")));
        } else if (n == u"MASKE") {
            int16_t type = 0;
            double bredde = 0, s1 = 0, s2 = 0;
            int16_t s3 = 0;
            // Each figure is read only if the one before it was there, so a short line leaves the
            // later fields alone. With Enhet 1, "2 0.5" sets type 2 and width 50 and nothing more.
            // The mask is switched on even when no figure follows.
            if (Ord.Les(type)) {
                t.sMaskeType = type;
                if (Ord.Les(bredde)) {
                    t.sMaskeBredde = KortLengde(bredde);
                    if (Ord.Les(s1)) {
                        t.sMaskeStrompe1 = KortLengde(s1);
                        if (Ord.Les(s2)) {
                            t.sMaskeStrompe2 = KortLengde(s2);
                            Ord.Les(s3);
                            t.sMaskeStrompe3 = s3;
                        }
                    }
                }
            }
            e.sMaske = 1;
        } else if (n == u"MASKE-BREDDE") {
            double v = 0;
            Ord.Les(v);
            t.sMaskeBredde = KortLengde(v);
            e.sMaske = 1;
        } else if (n == u"MASKE-SILING") {
            double a = 0, b = 0;
            Ord.Les(a);
            Ord.Les(b);
            t.sMaskeSiling1 = KortLengde(a);
            t.sMaskeSiling2 = KortLengde(b);
        } else if (n == u"MASKE-TYPE") {
            Ord.Les(t.sMaskeType);
            e.sMaske = 1;
        } else if (n == u"MASKE-STRØMPE") {
            double a = 0, b = 0;
            Ord.Les(a);
            Ord.Les(b);
            t.sMaskeStrompe1 = KortLengde(a);
            t.sMaskeStrompe2 = KortLengde(b);
            Ord.Les(t.sMaskeStrompe3);
            e.sMaske = 1;
        } else if (n == u"MASKE-ZOZO") {
            Ord.Les(t.sMaskeZozo);
        } else {
            return false;
        }
        return true;
    }
    case TR_RASTER: {
        TR_Raster& r = e.Raster;
        if (n == u"UTELAT-INDEKS") {
            int32_t v = 0;
            Ord.Les(v);
            // The figure is cut to the colour bits so that it cannot disturb the flag. sUtelatType
            // tells whether ulBakgrunn holds an index or a colour.
            e.ulBakgrunn = (static_cast<uint32_t>(v) & TR_FARGE_RGB) | TR_FARGE_INDEKS;
            r.sUtelatType = TR_UTELAT_INDEKS;
        } else if (n == u"UTELAT-RGB") {
            e.ulBakgrunn = ::LesFarge(Linje, Ord.Pos(), nullptr) | TR_FARGE_SATT;
            r.sUtelatType = TR_UTELAT_RGB;
        } else if (n == u"UTELAT-CMYK") {
            e.ulBakgrunn = TolkFargeCMYK(Linje, Ord.Pos(), nullptr) | TR_FARGE_SATT;
            e.CmykUtelat = cmykTall(Linje, Ord.Pos(), e.ulBakgrunn);
            r.sUtelatType = TR_UTELAT_CMYK;
        } else if (n == u"KONTRAST") {
            Ord.Les(r.lKontrast);
        } else if (n == u"GAMMA") {
            Ord.Les(r.lGamma);
        } else if (n == u"INTENSITET") {
            Ord.Les(r.lIntensitet);
        } else {
            return false;
        }
        return true;
    }
    default:
        return false;
    }
}

int TR_Leser::LesMaske()
{
    cTegneregler& r = m_Regler;
    const std::u16string navn = TR_Kutt(Ord.Ord().value_or(u""), 63);
    // No room for another mask stops the whole reading. The error count is not raised, as
    // m_bStoppet alone makes LesAlt return 0.
    if (r.m_sAntMasker >= TR_ANT_MASKER) {
        AvbrytLangJobb(LJ_AVBRYT_AKTIV, false);
        m_bStoppet = true;
        TR_Melding(TM_FOR_MANGE_MASKER, kEtikett, UT_Formater(u"\r\nMax: %d stykker.", {UT_FmtArg(TR_ANT_MASKER)}));
        return HoppOverElementlinjer();
    }
    TR_Maske& m = r.m_Maske[r.m_sAntMasker++];
    m.Navn = navn;
    int kode = Neste();
    while (kode == 0 && m_iPrikker >= 2) {
        // Other lines of the mask are passed over without an error.
        if (m_iPrikker == 2 && m_Nokkel == u"BRUK-UTVALG") {
            if (m.Utvalg.size() >= static_cast<size_t>(TR_ANT_MASKEUTVALG)) {
                // The loop still reads to the end of the mask, so the flag also keeps this message
                // from coming once for each selection too many.
                if (!m_bStoppet) {
                    AvbrytLangJobb(LJ_AVBRYT_AKTIV, false);
                    m_bStoppet = true;
                    TR_Melding(TM_FOR_MANGE_MASKEUTVALG, kEtikett,
                               UT_Formater(u"%s.\r\nMax: %d stykker.",
                                           {UT_FmtArg(m.Navn), UT_FmtArg(TR_ANT_MASKEUTVALG)}));
                }
            } else {
                m.Utvalg.push_back({TR_Kutt(Ord.Ord().value_or(u""), 63), -1});
            }
        }
        kode = Neste();
    }
    return kode;
}

void TR_Leser::InkluderPalett()
{
    // Only the tail from the '!' is removed, so the position of Ord in the whole line also fits
    // the shortened copy.
    const std::u16string linje = utenKommentar(Linje);
    TR_Ordleser les(linje, Ord.Pos());
    const std::u16string navn = les.Ord().value_or(u"");
    int16_t nr = 0;
    les.Les(nr);
    if (nr < 0 || nr >= TR_ANT_PALETTER) {
        UkjentLinje(u"INKLUDER-PALETT", kEtikett);
        return;
    }
    if (navn.empty())
        return;
    std::u16string fil = navn;
    const size_t skraa = fil.find_last_of(u"/\\");
    const size_t punkt = fil.rfind(u'.');
    // As for symbol files, a dot inside a directory name is no extension: "a.b/c" becomes
    // "a.b/c.pal".
    if (punkt == std::u16string::npos || (skraa != std::u16string::npos && punkt < skraa))
        fil += u".pal";
    std::u16string funnet;
    // A name with a directory is looked for only there. A bare name is tried beside the command
    // file first and then in the program directory, so a palette beside the command file wins. One
    // that is not found leaves its place empty and gives no error.
    if (TR_HarKatalog(navn)) {
        funnet = TR_FinnFil(fil);
    } else {
        funnet = TR_FinnFil(TR_Katalog(m_Kommandofil) + fil);
        if (!UT_FinnesStreng(funnet))
            funnet = TR_FinnFil(HentProgramkatalogSti() + fil);
    }
    if (UT_FinnesStreng(funnet))
        m_Regler.m_Palett[nr] = TR_Kutt(funnet, 259);
}

void TR_Leser::InkluderBds()
{
    const std::u16string linje = utenKommentar(Linje);
    TR_Ordleser les(linje, Ord.Pos());
    const std::u16string navn = les.Ord().value_or(u"");
    // Number and factor may be left out. The default 2 is the set that the word BDS on a SYMBOL
    // line asks for.
    int16_t nr = 2;
    double faktor = 1.0;
    if (auto o = les.Ord())
        nr = TR_Short(*o);
    if (auto o = les.Ord())
        faktor = TR_Desimal(*o);
    const std::u16string& reserve = m_Regler.Symbolkatalog;
    // Only a file that was opened and did not hold up is an error here, since LesBdsFil returns
    // true when it finds none. A missing file shows later, when a SYMBOL line asks for a set
    // number that is not loaded.
    if (!LesBdsFil(m_Regler, nullptr, reserve.empty() ? nullptr : reserve.c_str(), m_Kommandofil.c_str(), navn,
                   nr)) {
        Feil(TM_BDS_FEIL, kEtikett, navn);
        return;
    }
    // A set with a number outside this range is still loaded and can be found by its number, but
    // has no place for a name and a factor.
    if (nr >= 0 && nr < TR_ANT_BDS) {
        m_Regler.m_BdsNavn[nr] = navn;
        m_Regler.m_dSymbolFaktor[nr] = faktor;
    }
}

void TR_Leser::InkluderFont()
{
    const std::u16string linje = utenKommentar(Linje);
    TR_Ordleser les(linje, Ord.Pos());
    std::u16string navn = komprimer(les.Ord().value_or(u""));
    int16_t nr = 0;
    double faktor = 1.0;
    les.Les(nr);
    if (auto o = les.Ord())
        faktor = TR_Desimal(*o);
    // A missing face is matched to an installed one: one line in the log,
    // never a box (the rules are read again on every change of the file).
    if (!cTegneregler::FinnFontnavn(navn))
        TR_MeldManglendeFont(navn);
    if (nr < 0 || nr >= TR_ANT_FONTER) {
        Feil(TM_FONT_NUMMER, kEtikett, navn);
        return;
    }
    // With no match navn is still the name from the file, and that is what is stored.
    m_Regler.m_Font[nr] = navn;
    // Fonts and symbol sets share this table by number, so a font and a set both numbered 4 have
    // one factor, that of the line read last.
    m_Regler.m_dSymbolFaktor[nr] = faktor;
}

void TR_Leser::InkluderBmp()
{
    const std::u16string linje = utenKommentar(Linje);
    TR_Ordleser les(linje, Ord.Pos());
    const std::u16string navn = les.Ord().value_or(u"");
    int16_t nr = 0;
    les.Les(nr);
    if (nr < 0 || nr >= TR_ANT_BITMAPER) {
        Feil(TM_BMP_NUMMER, kEtikett, navn);
        return;
    }
    auto& slot = m_Regler.m_Bitmap[nr];
    // The old picture goes before the new one is tried, so a failed load leaves the name with no
    // picture instead of the picture of an earlier reading.
    slot.bilde.reset();
    slot.navn = navn;
    std::u16string sti = TR_FinnFil(navn);
    // The name is tried as it stands first, and only a bare name is then looked for beside the
    // command file.
    if (!UT_FinnesStreng(sti) && !TR_HarKatalog(navn))
        sti = TR_FinnFil(TR_Katalog(m_Kommandofil) + navn);
    auto bilde = std::make_unique<QImage>(QString::fromStdU16String(sti));
    // QImage does not throw: a missing file and an unreadable format both show as a null image.
    if (bilde->isNull()) {
        Feil(TM_BMP_FEIL, kEtikett, navn);
        return;
    }
    slot.bilde = std::move(bilde);
}

int16_t LesTegneregler(cTegneregler& regler, std::FILE* fil, std::u16string_view kommandofil)
{
    // The file stays the caller's: it is read from its start and not closed here.
    if (!fil)
        return 0;
    TR_Leser leser(regler, fil, kommandofil);
    return leser.LesAlt();
}

int16_t SjekkTegnetabell(cTegneregler& regler)
{
    // The rule name of every group selection, then of every point selection.
    std::vector<std::u16string> navn;
    if (const LC_UTVALG_BLOKK* blokk = regler.HentUtvalgBlokk())
        for (const LC_UTVALG_LISTE* liste : {&blokk->Gruppe, &blokk->Punkt})
            for (const auto& u : liste->Utvalg)
                navn.push_back(u->Regel);
    // A reader without a file serves only to report and to ask; Neste must not be called on it.
    // Its errors add to the count already in regler, which is not set back here.
    TR_Leser leser(regler, nullptr, u"");
    int16_t resultat = 1;
    for (const auto& n : navn) {
        int16_t status = 0;
        // LesRegel stores the rule names through TR_Store, so the name looked up must go through
        // it too.
        if (!regler.FinnTegneregel(&status, TR_Store(n))) {
            // A missing rule does not end the check, so all of them are reported in one run unless
            // the user stops it. A name used by several selections is reported for each of them.
            leser.Feil(TM_REGEL_UDEFINERT, u"(SjekkTegnetabell)", n);
            resultat = 0;
        }
        leser.Sporsmaal();
        if (LJ_ErAvbrutt() || leser.Stoppet())
            return 0;
    }
    return resultat;
}
