// Formatted texts: the brackets checked, measured line by line, aligned and
// drawn piece by piece with the font each tag asks for.
#include "FStreng.h"
#include "TegneMeldinger.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GH_Tegner.h"
#include "TegneTolk.h"
#include "cTegneregler.h"

namespace {

// Text with tags in angle brackets is cut into pieces, and TegnFStreng goes through them twice,
// first to measure the lines and then to draw them. Both passes send tags through TR_FStrengTagg
// and FlyttForFStrengTagg and choose the font again after each, all on one FStrengTilstand, which
// NullstillFStreng puts back to its start between them. The functions that need no engine use the
// same cutting, so their results fit the drawn text character by character.
constexpr size_t kFStrengStykke = 79;
// The bracket check and the cutting stop at the same length, so the brackets that were checked are
// those that are used.
constexpr size_t kFStrengMaks = 2048;

// Moves the point by d along the direction (radians).
void fstrengFlytt(double* a, double* n, double retning, double d)
{
    *a += d * std::cos(retning);
    *n += d * std::sin(retning);
}

} // namespace

// False for a "<" inside an open tag or a ">" without one. Unequal counts are reported only
// through likt, which may be null: "a<b" returns true with likt false, while "><" has equal counts
// and returns false.
bool TR_FStrengKlammer(std::u16string_view tekst, bool* likt)
{
    int apne = 0, lukke = 0;
    bool inni = false, brutt = false;
    for (char16_t c : tekst.substr(0, std::min(tekst.size(), kFStrengMaks))) {
        if (c == u'<') {
            ++apne;
            brutt = brutt || inni;
            inni = true;
        } else if (c == u'>') {
            ++lukke;
            brutt = brutt || !inni;
            inni = false;
        }
    }
    if (likt)
        *likt = apne == lukke;
    return !brutt;
}

// Tags come out without their brackets, in text order. An empty text gives no pieces.
std::vector<FStrengStykke> TR_FStrengStykker(std::u16string_view tekst)
{
    tekst = tekst.substr(0, std::min(tekst.size(), kFStrengMaks));
    std::vector<FStrengStykke> ut;
    size_t i = 0;
    while (i < tekst.size()) {
        if (tekst[i] == u'<') {
            const size_t slutt = tekst.find(u'>', i + 1);
            // A tag that is never closed takes the rest of the text: "a<b" gives the text "a" and
            // the tag "b".
            const size_t til = slutt == std::u16string_view::npos ? tekst.size() : slutt;
            ut.push_back({true, std::u16string(tekst.substr(i + 1, til - i - 1))});
            i = slutt == std::u16string_view::npos ? tekst.size() : slutt + 1;
        } else {
            const size_t slutt = std::min(tekst.find(u'<', i), tekst.size());
            // Long text is split to at most 79 characters a piece, so 200 become 79, 79 and 42.
            for (size_t j = i; j < slutt; j += kFStrengStykke)
                ut.push_back({false, std::u16string(tekst.substr(j, std::min(kFStrengStykke, slutt - j)))});
            i = slutt;
        }
    }
    return ut;
}

// Nothing is put in where a tag stood, so "a<BR>b" becomes "ab".
std::u16string TR_FStrengRen(std::u16string_view tekst)
{
    std::u16string ut;
    for (const FStrengStykke& s : TR_FStrengStykker(tekst))
        if (!s.tagg)
            ut += s.tekst;
    return ut;
}

// Gives one entry per character of TR_FStrengRen's result, in the same order, so the two can be
// read with one index.
std::vector<TR_FStrengFont> TR_FStrengTegnfonter(std::u16string_view tekst, int32_t hoyde, int16_t normalVekt,
                                                 int16_t normalUnderstrek)
{
    FStrengTilstand s;
    s.hoyde = s.naaHoyde = hoyde;
    s.normalVekt = s.vekt = normalVekt;
    s.normalUnderstrek = s.understrek = normalUnderstrek;
    std::vector<TR_FStrengFont> ut;
    int16_t heving = 0;
    for (const FStrengStykke& p : TR_FStrengStykker(tekst)) {
        if (p.tagg) {
            // Tags such as B leave this field alone, so without clearing it the previous tag's
            // move would be counted once more.
            s.tagg = 0;
            TR_FStrengTagg(s, p.tekst);
            // The moves of FlyttForFStrengTagg, counted in steps.
            if (s.tagg == 2 || s.tagg == 4)
                ++heving;
            else if (s.tagg == 1 || s.tagg == 3)
                --heving;
            continue;
        }
        for (size_t i = 0; i < p.tekst.size(); ++i)
            ut.push_back({s.naaHoyde, s.vekt, s.kursiv, s.understrek, heving});
    }
    return ut;
}

// Changes the state only; moving and choosing the font are left to the caller. Unknown tags, and
// BR where line breaks are not permitted, change nothing. In s.tagg, 2 and 4 ask for a move up, 1
// and 3 for a move down, and 5 for a new line.
void TR_FStrengTagg(FStrengTilstand& s, std::u16string_view tagg)
{
    const std::u16string t = TR_Store(tagg);
    if (t == u"SUP") {
        s.tagg = 2;
        // Taken from the base height, not the current one, so repeated SUP tags do not shrink the
        // text further. The result is cut to a whole number: 101 gives 66.
        s.naaHoyde = static_cast<int32_t>(s.hoyde * 0.66);
    } else if (t == u"/SUP") {
        s.tagg = 1;
        s.naaHoyde = s.hoyde;
    } else if (t == u"SUB") {
        s.tagg = 3;
        s.naaHoyde = static_cast<int32_t>(s.hoyde * 0.66);
    } else if (t == u"/SUB") {
        s.tagg = 4;
        s.naaHoyde = s.hoyde;
    } else if (t == u"B") {
        s.vekt = 700;
    } else if (t == u"/B") {
        // Back to the text's own weight, so a text that is bold from the start stays bold after
        // the end tag. Underlining works the same way.
        s.vekt = s.normalVekt;
    } else if (t == u"I") {
        s.kursiv = 1;
    } else if (t == u"/I") {
        s.kursiv = 0;
    } else if (t == u"U") {
        s.understrek = 1;
    } else if (t == u"/U") {
        s.understrek = s.normalUnderstrek;
    } else if (t == u"BR" && s.linjeskiftTillatt) {
        ++s.linje;
        s.tagg = 5;
    }
}

void cTegneregler::VelgFStrengFont(const FStrengTilstand& s)
{
    m_pMotor->GH_LagFont(s.face, s.naaHoyde, s.bredde, s.retning, s.retning, static_cast<char>(s.understrek), s.vekt,
                         static_cast<char>(s.kursiv), s.farge, s.justering, s.rotasjonsmodus, s.faktor);
}

void cTegneregler::FlyttForFStrengTagg(FStrengTilstand& s)
{
    // The ascent comes from the last reset and not from the current font, so the move back after
    // SUP or SUB is as long as the move out, though the font height has changed.
    const double A = s.omrissOppstigning;
    // For direction 0 this points north, which is up as seen along the text.
    const double venstre = s.retning + std::numbers::pi / 2, hoyre = s.retning - std::numbers::pi / 2;
    switch (s.tagg) {
    case 2:
    case 4:
        fstrengFlytt(&s.naaOst, &s.naaNord, venstre, 0.33 * A);
        s.forskyvRetning = venstre;
        break;
    case 1:
    case 3:
        fstrengFlytt(&s.naaOst, &s.naaNord, hoyre, 0.33 * A);
        s.forskyvRetning = hoyre;
        break;
    case 5:
        // A new line is placed from the start of the first line, not from where the last piece
        // ended. With a line height of 12, line index 2 lies 24 below.
        s.naaOst = s.ost;
        s.naaNord = s.nord;
        fstrengFlytt(&s.naaOst, &s.naaNord, hoyre, s.linje * s.linjehoyde);
        s.forskyvRetning = hoyre;
        break;
    default:
        break;
    }
}

// Both faults give a message, but only wrongly nested brackets return false and stop the drawing.
// Unequal counts alone are reported and the text is still drawn.
bool cTegneregler::FStrengKlammerOk(std::u16string_view tekst)
{
    bool likt = true;
    const bool ok = TR_FStrengKlammer(tekst, &likt);
    if (!ok || !likt) {
        std::u16string gi;
        if (m_pBase)
            gi = m_pBase->LC_GetGi(1);
        TR_Melding(TM_FSTRENG_KLAMMER, u"(TegnFStreng_SjekkKlammer)", gi);
    }
    return ok;
}

bool cTegneregler::TegnFStreng_SjekkKlammer(FStrengTilstand& s)
{
    if (!FStrengKlammerOk(s.tekst))
        return false;
    NullstillFStreng(s);
    return true;
}

void cTegneregler::NullstillFStreng(FStrengTilstand& s)
{
    VelgFStrengFont(s);
    m_pMotor->GH_TekstMetrikk(&s.omrissOppstigning, &s.linjehoyde, &s.nedstigning);
    s.oppstigning = s.omrissOppstigning;
    s.naaHoyde = s.hoyde;
    s.linje = 0;
    s.understrek = s.normalUnderstrek;
    s.vekt = s.normalVekt;
    s.kursiv = 0;
    s.tagg = 0;
    s.naaOst = s.ost;
    s.naaNord = s.nord;
    s.forskyvRetning = s.retning;
}

// Changes the caller's state: ost, nord and justering afterwards hold the aligned start and not
// the values given. Nothing is drawn without an engine or when the bracket check fails.
void cTegneregler::TegnFStreng(FStrengTilstand& s)
{
    if (!m_pMotor || !TegnFStreng_SjekkKlammer(s))
        return;
    const std::vector<FStrengStykke> stykker = TR_FStrengStykker(s.tekst);
    // A tag piece: its state and move; true when it began a new line.
    const auto taggStykke = [&](std::u16string_view tagg) {
        // The line number shows whether a BR took effect, as a BR that is not permitted leaves it
        // unchanged.
        const int32_t forrige = s.linje;
        TR_FStrengTagg(s, tagg);
        FlyttForFStrengTagg(s);
        return s.linje != forrige;
    };
    // Measure: the width of each line and the tallest piece (H, negative).
    std::vector<double> bredder{0.0};
    double H = 0;
    VelgFStrengFont(s);
    for (const FStrengStykke& p : stykker) {
        if (LJ_ErAvbrutt())
            break;
        if (p.tagg) {
            if (taggStykke(p.tekst))
                bredder.push_back(0.0);
            // Cleared once the move is made, so that the next tag does not repeat it.
            s.tagg = 0;
            VelgFStrengFont(s);
            continue;
        }
        double b = 0, h = 0;
        m_pMotor->GH_TekstBredde(&b, p.tekst);
        m_pMotor->GH_TekstHoyde(&h, p.tekst);
        bredder.back() += b;
        // Heights are negative, so the smallest value belongs to the tallest piece.
        H = std::min(H, h);
    }
    // Line offsets by the horizontal alignment.
    const int32_t vannrett = s.justering & 6;
    // From here the list holds how far each line is moved back, not its width. A width of 40 gives
    // 20 for alignment 6, 40 for alignment 2 and otherwise 0.
    for (double& b : bredder)
        b = vannrett == 6 ? b / 2 : vannrett == 2 ? b : 0;
    // Back to the start point and the base height; the brackets are known
    // to be good.
    NullstillFStreng(s);
    // Place the first line.
    const double n = static_cast<double>(bredder.size());
    const double venstre = s.retning + std::numbers::pi / 2, hoyre = s.retning - std::numbers::pi / 2;
    const int32_t loddrett = s.justering & (8 | 16 | 32);
    // Centred vertically on the point. H is negative, so a single line moves down by a quarter of
    // its height. Three lines with height 12 and ascent 10 move up (24 - 10) * 0.5 = 7.
    if ((s.justering & 32) && (s.justering & 24) == 24) {
        if (bredder.size() == 1)
            fstrengFlytt(&s.naaOst, &s.naaNord, venstre, 0.25 * H);
        else
            fstrengFlytt(&s.naaOst, &s.naaNord, venstre, ((n - 1) * s.linjehoyde - s.omrissOppstigning) * 0.5);
    } else if ((loddrett & 24) != 24) {
        // With 8, the block is raised so that the last line's descent ends at the point: two lines
        // with height 12 and descent 3 move up 15. Without it, the first line hangs below the
        // point by its ascent. Bits 8 and 16 together mean the point is already on the baseline.
        if (loddrett & 8)
            fstrengFlytt(&s.naaOst, &s.naaNord, venstre, s.nedstigning + (n - 1) * s.linjehoyde);
        else
            fstrengFlytt(&s.naaOst, &s.naaNord, hoyre, s.oppstigning);
    }
    fstrengFlytt(&s.naaOst, &s.naaNord, s.retning, -bredder[0]);
    // The aligned point becomes the start that later line breaks count from, so it must be stored
    // before the drawing pass.
    s.ost = s.naaOst;
    s.nord = s.naaNord;
    // The alignment is now worked into the position. Each piece is drawn from its baseline start,
    // and keeping the old value would align it a second time.
    s.justering = 24;
    VelgFStrengFont(s);
    // Draw.
    for (const FStrengStykke& p : stykker) {
        if (LJ_ErAvbrutt())
            break;
        if (p.tagg) {
            if (taggStykke(p.tekst) && static_cast<size_t>(s.linje) < bredder.size())
                fstrengFlytt(&s.naaOst, &s.naaNord, s.retning, bredder[0] - bredder[static_cast<size_t>(s.linje)]);
            s.tagg = 0;
            VelgFStrengFont(s);
            continue;
        }
        // When the mask takes the piece, nothing is drawn here. Otherwise the outline is drawn
        // first so that the text lies on top of it.
        if (!TekstTilMaske(p.tekst, s.naaOst, s.naaNord)) {
            if (s.omriss)
                StrekTekstomriss(s.naaOst, s.naaNord, p.tekst, s.omriss, s.omrissBredde, s.omrissSkjot);
            m_pMotor->GH_TegnTekst(s.naaOst, s.naaNord, p.tekst, 0);
        }
        // Measured with the font now chosen, and also for pieces the mask took, so that the next
        // piece starts where this one ends.
        double b = 0;
        m_pMotor->GH_TekstBredde(&b, p.tekst);
        fstrengFlytt(&s.naaOst, &s.naaNord, s.retning, b);
    }
}
