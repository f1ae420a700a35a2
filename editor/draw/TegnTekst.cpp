// Texts of groups: the text rule painter, at one place, along the line or
// arc of the group, or at every point, with the group's own text settings.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "FStreng.h"
#include "GH_Tegner.h"
#include "GM_Geometri.h"
#include "TegneTolk.h"
#include "TegnTekst.h"
#include "UT_Tall.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

using std::numbers::pi;

namespace {

// The value of the "..." name, else that of the ".." name (when given).
const char16_t* finnGPMedReserve(CTirbo& t, std::u16string_view tre, std::u16string_view to, int16_t antGi)
{
    int16_t linje = 2;
    if (const char16_t* v = t.LC_GetGP(tre, &linje, antGi))
        return v;
    linje = 2;
    return to.empty() ? nullptr : t.LC_GetGP(to, &linje, antGi);
}

// Adds a vertical and a horizontal part into the engine's alignment code. 1 and 2 give 56 + 2 =
// 58; 0 and 0 give 24, as does any pair of unknown values.
int32_t justering(int16_t v, int16_t h)
{
    return (v == 1 ? 56 : v == 2 ? 0 : v == 3 ? 8 : 24) + (h == 1 ? 6 : h == 2 ? 2 : 0);
}

// The rule's letter spacing in the engine's codes.
int16_t tilMotorSperring(int16_t kode)
{
    // The special codes are moved below -999, where TegnTekstregel can tell them from real
    // distances and leaves them unscaled.
    switch (kode) {
    case -1:
        return -1001;
    case -2:
        return -1002;
    case -3:
        return -1003;
    case -9:
        return -9999;
    default:
        return kode;
    }
}

} // namespace

// Replaces backslash codes by their characters: a doubled backslash gives one, x and two hex
// digits or three octal digits give the character with that number. \x41 is 4 * 16 + 1 = 65 and
// \101 is 64 + 0 + 1 = 65, both the letter A.
std::u16string TolkTegnkoder(std::u16string_view tekst)
{
    std::u16string ut;
    for (size_t i = 0; i < tekst.size(); ++i) {
        if (tekst[i] != u'\\') {
            ut.push_back(tekst[i]);
            continue;
        }
        // Tested before the number forms, or the second backslash would be taken as a bad octal
        // digit and end the text.
        if (i + 1 < tekst.size() && tekst[i + 1] == u'\\') {
            ut.push_back(u'\\');
            ++i;
            continue;
        }
        int32_t verdi = -1;
        const auto siffer = [](char16_t c, int base) -> int {
            int v = -1;
            if (c >= u'0' && c <= u'9')
                v = c - u'0';
            else if (c >= u'a' && c <= u'f')
                v = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F')
                v = c - u'A' + 10;
            // A digit too large for the base counts as unreadable: 9 is refused in base 8, while f
            // gives 15 in base 16.
            return v < base ? v : -1;
        };
        if (i + 3 < tekst.size() && (tekst[i + 1] == u'x' || tekst[i + 1] == u'X')) {
            const int a = siffer(tekst[i + 2], 16), b = siffer(tekst[i + 3], 16);
            // Zero doubles as the mark for a bad code, so a code with the value zero also ends the
            // text.
            verdi = (a < 0 || b < 0) ? 0 : a * 16 + b;
            i += 3;
        } else if (i + 3 < tekst.size()) {
            const int a = siffer(tekst[i + 1], 8), b = siffer(tekst[i + 2], 8), c = siffer(tekst[i + 3], 8);
            verdi = (a < 0 || b < 0 || c < 0) ? 0 : a * 64 + b * 8 + c;
            i += 3;
        } else {
            // Fewer than three characters follow the backslash. What was read before it is kept.
            verdi = 0;
            i = tekst.size();
        }
        // A code that cannot be read ends the text.
        if (verdi == 0)
            return ut;
        ut.push_back(static_cast<char16_t>(verdi));
    }
    return ut;
}

// Needs the text's font to be selected already. The pen is made first, then the letters are
// recorded as a path instead of being painted, and the path is stroked with the pen.
void cTegneregler::StrekTekstomriss(double ost, double nord, std::u16string_view tekst, uint32_t omriss,
                                    int32_t bredde, int16_t skjot)
{
    // A negative width would turn into a huge one in the unsigned cast.
    m_pMotor->GH_LagPenn(0, TR_ENDE_RUND, skjot, static_cast<uint32_t>(std::max(0, bredde)), 0,
                         omriss & TR_FARGE_RGB, 0, 0, nullptr);
    m_pMotor->GH_BeginPath();
    m_pMotor->GH_TegnTekst(ost, nord, tekst, 1);
    m_pMotor->GH_StrekSti();
}

// Draws one string, or one letter of a text along a line, with the font, alignment and direction
// that the caller has selected in the engine. A box excludes the outline, since the box branch
// returns before it.
void cTegneregler::TegnTekstEttSted(const Tegneregel& regel, std::u16string_view tekst, double ost, double nord,
                                    double vinkel, uint32_t boks, int32_t boksBredde, uint32_t omriss,
                                    int32_t omrissBredde)
{
    const TR_Tekst& r = regel.Tekst;
    // When the text is taken by the mask, nothing is drawn here.
    if (TekstTilMaske(tekst, ost, nord))
        return;
    if (boks) {
        // The blanks give the frame some air at both ends. The same padded string is drawn and
        // measured, so the two fit each other.
        const std::u16string medBlanke = u" " + std::u16string(tekst) + u" ";
        m_pMotor->GH_TegnTekst(ost, nord, medBlanke, 0);
        // The frame: the box corners moved outwards by half the line width.
        const double S = Maalestokk();
        // The width is in hundredths of a millimetre. At scale 1000 a width of 50 is 0.5 on the
        // ground, half of it 0.25, and the diagonal step 0.354 moves a corner 0.25 along both
        // sides.
        const double g = std::sqrt(2.0) * (S * boksBredde / 100000.0 / 2.0);
        const cTegneflate* f = m_pFlate ? m_pFlate : m_pMotor->HentFlate();
        double theta = m_pMotor->HentTekstvinkel();
        if (f && std::fabs(f->HentRotasjon()) > 1e-6)
            theta += f->HentRotasjon();
        double xs[5], ys[5];
        // Without a measured box the text, already drawn, stands without a frame.
        if (!m_pMotor->GH_TekstBoks(ost, nord, medBlanke, theta, xs, ys))
            return;
        // Outward diagonals in the order lower left, lower right, upper right, upper left. They
        // must follow the order of the corners in xs and ys.
        const double retning[4] = {theta - 3 * pi / 4, theta - pi / 4, theta + pi / 4, theta + 3 * pi / 4};
        for (int i = 0; i < 4; ++i) {
            xs[i] += g * std::cos(retning[i]);
            ys[i] += g * std::sin(retning[i]);
        }
        xs[4] = xs[0];
        ys[4] = ys[0];
        // The mask removes the flag bit that the caller adds to the colour to show that a box is
        // wanted.
        m_pMotor->GH_LagPenn(0, TR_ENDE_FIRKANT, TR_SKJOT_GJAER, static_cast<uint32_t>(std::max(0, boksBredde)), 0,
                             boks & TR_FARGE_RGB, 0, 0, nullptr);
        m_pMotor->GH_TegnLinjer(5, xs, ys);
        return;
    }
    if (omriss)
        StrekTekstomriss(ost, nord, tekst, omriss, omrissBredde, r.sOmrissSkjot);
    (void)vinkel;
    // Comes after the outline, so that the letters lie on top of it.
    m_pMotor->GH_TegnTekst(ost, nord, tekst, 0);
}

// Starts from the rule's settings, lets the group's own values override them, collects the texts,
// and then chooses a place and a font for each text. The engine's spacing and background and the
// group's reference scale are put back afterwards, as they outlive the call.
void cTegneregler::TegnTekstregel(const Tegneregel& regel, bool brukFast, uint32_t fast, uint32_t farge,
                                  int32_t forste, int32_t siste, int32_t* teller)
{
    if (!m_pBase || !m_pMotor)
        return;
    CTirbo& t = *m_pBase;
    const TR_Tekst& r = regel.Tekst;
    // A given farge beats the fixed colour, which in turn beats the rule's own colour.
    const uint32_t a = brukFast ? fast : regel.ulFarge;
    const uint32_t D = (farge == TR_EGEN_FARGE ? a : farge) & TR_FARGE_RGB;
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    const int16_t type = t.LC_GetGrPara(&antGi, &antPkt, &info);
    // Also protects the lambda punkt below, whose clamp needs at least one point.
    if (antPkt < 1)
        return;
    const double S = Maalestokk();
    // Kept in a member for this group only; it is set to 0 again before the method ends, so that
    // the next group does not inherit it.
    if (const char16_t* ref = finnGPMedReserve(t, u"...REFMSTK", u"..REFMSTK", antGi))
        m_lRefMstkGruppe = TR_Int(TR_Ordleser(ref).Ord().value_or(u""));
    double k = 0;
    if (const char16_t* v = finnGPMedReserve(t, u"...TSKYV", u"..TSKYV", antGi))
        k = TR_Desimal(TR_Ordleser(v).Ord().value_or(u""));

    // Alignment: the rule's, "..JUSTERING", then "..TREF".
    int32_t just = r.lInnretting;
    if (const char16_t* v = finnGPMedReserve(t, u"..JUSTERING", u"", antGi)) {
        const std::u16string ord = TR_Store(TR_Ordleser(v).Ord().value_or(u""));
        const char16_t c = ord.empty() ? u' ' : ord[0];
        // B, D and H give 26, F and M give 30, and any other letter or an empty value gives 24.
        just = 24 + ((c == u'B' || c == u'D' || c == u'H') ? 2 : (c == u'F' || c == u'M') ? 6 : 0);
    }
    // Read after the other alignments so that it wins over them.
    if (const char16_t* v = finnGPMedReserve(t, u"...TREF", u"..TREF", antGi)) {
        TR_Ordleser les(v);
        int16_t vv = 0, hh = 0;
        les.Les(vv);
        les.Les(hh);
        just = justering(vv, hh);
    }
    // Sizes.
    int32_t hoyde = SkalerTilRefMstkInt(r.lDim1, S), bredde = SkalerTilRefMstkInt(r.lDim2, S);
    // The values are in millimetres and the engine wants hundredths: 2.5 becomes 250 before
    // scaling. When the second number is missing the width becomes 0, not the rule's width.
    if (const char16_t* v = finnGPMedReserve(t, u"...DIM", u"..DIM", antGi)) {
        TR_Ordleser les(v);
        double h = 0, b = 0;
        if (les.Les(h))
            hoyde = SkalerTilRefMstkInt(UT_RoundDI(h * 100), S);
        bredde = les.Les(b) ? SkalerTilRefMstkInt(UT_RoundDI(b * 100), S) : 0;
    } else if (const char16_t* v2 = finnGPMedReserve(t, u"...TDIM", u"..TDIM", antGi)) {
        TR_Ordleser les(v2);
        double h = 0, b = 0;
        // This is a size on the ground: 5 metres at scale 1000 is 5 mm, or 500 hundredths. It
        // follows the map scale by itself and is therefore not scaled to the reference scale.
        if (les.Les(h))
            hoyde = UT_RoundDI(h / S * 1000 * 100);
        bredde = les.Les(b) ? UT_RoundDI(b / S * 1000 * 100) : 0;
    }
    // Spacing.
    int16_t sperring = tilMotorSperring(r.sSperring);
    bool gittSperring = r.sSperring != 0;
    if (const char16_t* v = finnGPMedReserve(t, u"...SPERRING", u"..SPERRING", antGi)) {
        const std::u16string ord = TR_Store(TR_Ordleser(v).Ord().value_or(u""));
        const char16_t c = ord.empty() ? u' ' : ord[0];
        sperring = c == u'L' ? -1001 : c == u'M' ? -1002 : c == u'S' ? -1003 : c == u'X' ? -9999
                                                                          : static_cast<int16_t>(UT_RoundDI(TR_Desimal(ord) * 100));
        gittSperring = true;
    }
    // Special codes lie below -999 and must not be scaled. The clamp keeps a real distance from
    // becoming a code: a scaled -1200 is held at -999.
    if (sperring >= -999)
        sperring = static_cast<int16_t>(std::clamp(SkalerTilRefMstkInt(sperring, S), -999, 32767));
    int16_t avstand = r.sTegnavstand;
    if (const char16_t* v = finnGPMedReserve(t, u"...TEGNAVSTAND", u"..TEGNAVSTAND", antGi)) {
        avstand = TR_Short(TR_Ordleser(v).Ord().value_or(u""));
        gittSperring = true;
    }
    // -1000 in the rule means that no character distance is set.
    gittSperring = gittSperring || r.sTegnavstand != -1000;
    // A character distance of -999 or more goes before the letter spacing.
    const int16_t tilMotor = avstand >= -999 ? avstand : sperring;

    // The texts.
    std::vector<std::u16string> tekster;
    // A value that begins with a quote is the text itself, up to the next quote or, without one,
    // to the end.
    if (!r.Tekst.empty() && r.Tekst[0] == u'"') {
        const size_t slutt = r.Tekst.find(u'"', 1);
        tekster.push_back(r.Tekst.substr(1, slutt == std::u16string::npos ? std::u16string::npos : slutt - 1));
    } else if (!r.Tekst.empty()) {
        // Otherwise the value is a name, and each line of the group that carries it gives a text
        // of its own. The counter must be stepped past the line found, or the same line would be
        // found again.
        int16_t linje = 2;
        while (linje <= antGi) {
            const char16_t* v = t.LC_GetGP(r.Tekst, &linje, antGi);
            if (!v)
                break;
            std::u16string verdi(v);
            while (!verdi.empty() && verdi.front() == u' ')
                verdi.erase(verdi.begin());
            if (verdi.size() >= 2 && verdi.front() == u'"' && verdi.back() == u'"')
                verdi = verdi.substr(1, verdi.size() - 2);
            tekster.push_back(verdi);
            ++linje;
        }
    }
    const std::u16string* font = HentFontNavn(r.sFont);
    const std::u16string face = font ? *font : u"Arial";
    const cTegneflate* flate = m_pFlate ? m_pFlate : m_pMotor->HentFlate();
    const bool rotert = flate && std::fabs(flate->HentRotasjon()) > 1e-6;

    const bool fstreng = TR_Store(r.Tekst) == u"..F-STRENG";
    for (const std::u16string& raa : tekster) {
        // A formatted text is measured and placed along lines and arcs by its
        // plain copy; at one place it is drawn with its tags.
        const std::u16string merket = TolkTegnkoder(raa);
        const std::u16string tekst = fstreng ? TR_FStrengRen(merket) : merket;
        // Hundredths of a millimetre to ground units: 200 at scale 1000 is 2 metres. O and W move
        // the text north at a single place, P and C move it east.
        const double O = SkalerTilRefMstk(r.lForskyv1 * S / 100000.0, S);
        const double P = SkalerTilRefMstk(r.lForskyv2 * S / 100000.0, S);
        const double W = m_TekstForskyv[0], C = m_TekstForskyv[1];
        SettBakgrunn(regel.ulBakgrunn, D);
        const int16_t V = (rotert && ((antPkt > 2 && type != L_SVERM) || RoterTekstUtenRetning)) ? 1 : 2;

        // Anchor and mode by the placement.
        std::vector<std::pair<double, double>> steder;
        double vinkel = 0;
        bool langsLinje = false, langsBue = false;
        int32_t linjeStart = forste;
        // Indexes outside the group fall back to its first or last point.
        const auto punkt = [&](int32_t i) {
            double e = 0, n = 0;
            t.LC_GetTK(std::clamp(i, 1, antPkt), &e, &n);
            return std::pair{e, n};
        };
        switch (r.Plassering) {
        case u'F':
            steder.push_back(punkt(forste));
            break;
        case u'M':
            // Whole-number division: points 2 to 5 give (2 + 5) / 2 = 3.
            steder.push_back(punkt((forste + siste) / 2));
            break;
        case u'L':
            steder.push_back(punkt(siste));
            break;
        default:
            if (type >= L_BUE && type <= L_SIRKELP) {
                langsBue = true;
            } else if (antPkt == 1) {
                auto p = punkt(1);
                p.first += k;
                steder.push_back(p);
            } else if (antPkt == 2 && type == L_TEKST) {
                // In a text group the second point is the place of the text.
                auto p = punkt(2);
                p.first += k;
                steder.push_back(p);
            } else if (antPkt == 3 && type == L_TEKST) {
                auto p2 = punkt(2), p3 = punkt(3);
                // The third point gives the direction. Points within 0.001 of each other have no
                // usable direction, and the text keeps angle 0.
                if (GM_Avstand(p2.first, p2.second, p3.first, p3.second) > 0.001) {
                    vinkel = GM_RetningRad(p2.first, p2.second, p3.first, p3.second);
                    if (std::fabs(k) > 0.01) {
                        p2.first += k * std::cos(vinkel);
                        p2.second += k * std::sin(vinkel);
                    }
                }
                steder.push_back(p2);
            } else if (antPkt >= 4 && type == L_TEKST) {
                // With four or more points the text follows the line from the second point on.
                langsLinje = true;
                linjeStart = 2;
            } else if (type == L_SVERM) {
                for (int32_t i = 1; i <= antPkt; ++i)
                    steder.push_back(punkt(i));
            } else {
                langsLinje = true;
                linjeStart = 1;
            }
            break;
        }

        // Must come before the metrics are asked for below, since the ascent is that of this base
        // font. Letters along a line or arc then select their own fonts.
        m_pMotor->GH_LagFont(face, hoyde, bredde, langsLinje || langsBue ? 0 : vinkel, vinkel,
                             static_cast<char>(r.ucUnderstrek), r.sUtheving, 0, D, just,
                             langsLinje || langsBue ? 2 : V, HentSymbolfaktor(r.sFont));
        const uint32_t omriss =
            (r.ulOmriss & TR_FARGE_OMRISS)
                ? (farge == TR_EGEN_FARGE ? (brukFast ? fast : r.ulOmriss) : farge) | TR_FARGE_OMRISS
                : 0;
        const uint32_t boks = (r.ulBoks & TR_FARGE_BOKS)
                                  ? (farge == TR_EGEN_FARGE ? (brukFast ? fast : r.ulBoks) : farge) | TR_FARGE_BOKS
                                  : 0;
        const int32_t omrissBredde = SkalerTilRefMstkInt(r.sOmrissBredde, S);
        // A rule without a box width gets 10, a tenth of a millimetre before scaling.
        const int32_t boksBredde = SkalerTilRefMstkInt(r.sBoksMarg > 0 ? r.sBoksMarg : 10, S);
        m_pMotor->GH_SettTegnavstand(tilMotor);

        if ((langsLinje || langsBue) && fstreng && !FStrengKlammerOk(merket)) {
            // Brackets that do not alternate: nothing of the text.
        } else if (langsLinje || langsBue) {
            // Letter by letter along the line or the arc; the letters of a
            // formatted text in the font of their tags, raised or lowered
            // sideways by a third of the base font's outline ascent a step.
            const std::vector<TR_FStrengFont> tagger =
                fstreng ? TR_FStrengTegnfonter(merket, hoyde, r.sUtheving, static_cast<int16_t>(r.ucUnderstrek))
                        : std::vector<TR_FStrengFont>{};
            double oppstigning = 0;
            if (fstreng) {
                double linjehoyde = 0, nedstigning = 0;
                m_pMotor->GH_TekstMetrikk(&oppstigning, &linjehoyde, &nedstigning);
            }
            // A new font only when the letter's font or direction differs
            // from the last letter's (once per piece along a straight part).
            std::optional<std::pair<TR_FStrengFont, double>> valgt;
            // Selects the letter's font and gives its sideways raise.
            const auto velgBokstavfont = [&](size_t i, double drei) {
                // The text's own font, used for letters that have no tag entry.
                TR_FStrengFont f{hoyde, r.sUtheving, 0, static_cast<int16_t>(r.ucUnderstrek)};
                if (i < tagger.size())
                    f = tagger[i];
                if (!valgt || valgt->first != f || valgt->second != drei) {
                    // The alignment is fixed at 24 here instead of the text's own, as each letter
                    // gets a computed position.
                    m_pMotor->GH_LagFont(face, f.hoyde, bredde, drei, drei, static_cast<char>(f.understrek), f.vekt,
                                         static_cast<char>(f.kursiv), D, 24, 2, HentSymbolfaktor(r.sFont));
                    valgt.emplace(f, drei);
                }
                return f.heving * 0.33 * oppstigning;
            };
            std::vector<double> la, ln;
            double sa = 0, sn = 0, radius = 0, start = 0, sveip = 0;
            int16_t feil = 0;
            // An arc that cannot be computed falls through to the branch for lines and is followed
            // from point to point.
            if (langsBue && t.LC_BeregnBue(0, &sa, &sn, &radius, &start, &sveip, &feil)) {
                const double rad = std::fabs(radius) - O - W;
                if (rad > 0) {
                    // A shift along the arc becomes an angle: 5 metres at radius 50 is 0.1 radian.
                    double v = start + k / rad;
                    for (size_t i = 0; i < tekst.size(); ++i) {
                        const std::u16string bokstav(1, tekst[i]);
                        const double e = sa + rad * std::cos(v), n = sn + rad * std::sin(v);
                        const double drei = GM_NormaliserVinkel(v + (sveip >= 0 ? -pi / 2 : pi / 2));
                        // The font must be selected before the letter is measured, or the width
                        // would be that of the previous letter's font.
                        const double heving = velgBokstavfont(i, drei);
                        double b = 0;
                        m_pMotor->GH_TekstBredde(&b, bokstav);
                        TegnTekstEttSted(regel, bokstav, e + heving * std::cos(drei + pi / 2),
                                         n + heving * std::sin(drei + pi / 2), drei, 0, 0, omriss, omrissBredde);
                        // The letter's width moves the angle on: a width of 2 at radius 50 is 0.04
                        // radian.
                        v += (sveip >= 0 ? 1 : -1) * b / rad;
                    }
                }
            } else {
                for (int32_t i = linjeStart; i <= std::min(siste, antPkt); ++i) {
                    const auto p = punkt(i);
                    la.push_back(p.first);
                    ln.push_back(p.second);
                }
                // rest is the distance from the start of the current piece to the next letter. A
                // negative shift starts at the beginning of the line.
                double rest = std::max(k, 0.0);
                size_t neste = 0;
                int32_t steg = 0;
                // Puts a limit on the pieces looked at, for lines with very many points or points
                // that coincide.
                const int32_t maksSteg = static_cast<int32_t>(tekst.size()) + 50;
                for (size_t s = 1; s < la.size() && neste < tekst.size() && steg < maksSteg; ++s, ++steg) {
                    const double alfa = GM_RetningRad(la[s - 1], ln[s - 1], la[s], ln[s]);
                    const double L = GM_Avstand(la[s - 1], ln[s - 1], la[s], ln[s]);
                    const bool sist = s + 1 == la.size();
                    // Pieces shorter than the remaining distance are stepped over. With a shift of
                    // 12 and pieces of 10 and 30, the first letter stands 2 into the second piece.
                    if (rest >= L && !sist) {
                        rest -= L;
                        continue;
                    }
                    const double sideA = (P + C) * std::cos(alfa + pi / 2);
                    const double sideN = (O + W) * std::sin(alfa + pi / 2);
                    // On the last piece all remaining letters are placed, even past the end of the
                    // line, so the text is not cut off there.
                    while (neste < tekst.size() && (rest < L || sist)) {
                        const std::u16string bokstav(1, tekst[neste]);
                        const double heving = velgBokstavfont(neste, alfa);
                        double b = 0;
                        m_pMotor->GH_TekstBredde(&b, bokstav);
                        const double e = la[s - 1] + rest * std::cos(alfa) + sideA + heving * std::cos(alfa + pi / 2);
                        const double n = ln[s - 1] + rest * std::sin(alfa) + sideN + heving * std::sin(alfa + pi / 2);
                        TegnTekstEttSted(regel, bokstav, e, n, alfa, 0, 0, omriss, omrissBredde);
                        rest += b;
                        ++neste;
                    }
                    // What the last letter reached beyond this piece is carried over. On a piece
                    // of 10, letters 4 wide start at 0, 4 and 8, and the next one starts 2 into
                    // the following piece.
                    rest -= L;
                }
            }
        } else {
            for (const auto& [e, n] : steder) {
                // A formatted text with a box takes the other branch and is drawn without its
                // tags, as the frame is measured on the plain string.
                if (fstreng && !boks) {
                    FStrengTilstand f;
                    f.tekst = merket;
                    f.face = face;
                    f.faktor = HentSymbolfaktor(r.sFont);
                    f.hoyde = hoyde;
                    f.bredde = bredde;
                    f.retning = vinkel;
                    f.farge = D;
                    f.justering = just;
                    f.rotasjonsmodus = V;
                    f.ost = e + P + C;
                    f.nord = n + O + W;
                    f.normalVekt = r.sUtheving;
                    f.normalUnderstrek = r.ucUnderstrek;
                    f.linjeskiftTillatt = type == L_TEKST && antPkt < 4;
                    f.omriss = omriss;
                    f.omrissBredde = omrissBredde;
                    f.omrissSkjot = r.sOmrissSkjot;
                    TegnFStreng(f);
                } else {
                    TegnTekstEttSted(regel, tekst, e + P + C, n + O + W, vinkel, boks, boksBredde, omriss,
                                     omrissBredde);
                }
            }
        }
        // The spacing stays in the engine until it is changed, so later texts would inherit it.
        if (gittSperring)
            m_pMotor->GH_SettTegnavstand(0);
        m_pMotor->GH_SettBakgrunnsmodus(2);
        // Counts the texts handled, also one that was left out because of its brackets.
        if (teller)
            ++*teller;
        // The relative offset, turned with the text.
        double phi = vinkel;
        if (V == 2 && type == L_TEKST && antPkt <= 3 && flate)
            phi += flate->HentRotasjon();
        const double rn = r.lRelForskyv1 * S / 100000.0, re = r.lRelForskyv2 * S / 100000.0;
        // Turns the offset by phi and adds it to the running shift: 3 east with a quarter turn
        // becomes 3 north. The sum is read as W and C for the next text and is not cleared here,
        // so it lasts beyond this call.
        m_TekstForskyv[1] += re * std::cos(phi) - rn * std::sin(phi);
        m_TekstForskyv[0] += rn * std::cos(phi) + re * std::sin(phi);
        m_lRefMstkGruppe = 0;
    }
    m_lRefMstkGruppe = 0;
}

// Draws the rule's text at point pnr of the group. Sizes, alignment and spacing are not looked up
// in the group as in TegnTekstregel, and the text is horizontal.
void cTegneregler::TegnTekstregelIPunkt(const Tegneregel& regel, uint32_t farge, int32_t pnr)
{
    if (!m_pBase || !m_pMotor)
        return;
    CTirbo& t = *m_pBase;
    const TR_Tekst& r = regel.Tekst;
    const uint32_t D = (farge == TR_EGEN_FARGE ? regel.ulFarge : farge) & TR_FARGE_RGB;
    std::u16string tekst;
    if (!r.Tekst.empty() && r.Tekst[0] == u'"') {
        const size_t slutt = r.Tekst.find(u'"', 1);
        tekst = r.Tekst.substr(1, slutt == std::u16string::npos ? std::u16string::npos : slutt - 1);
    } else {
        int16_t pos = 0;
        const char16_t* v = t.LC_GetPiVerdi(r.Tekst, pnr, &pos);
        // A point without a value gets no text. The return comes before any engine setting has
        // been changed.
        if (!v)
            return;
        tekst = v;
    }
    tekst = TolkTegnkoder(tekst);
    const cTegneflate* flate = m_pFlate ? m_pFlate : m_pMotor->HentFlate();
    const bool roterUtenRetning = RoterTekstUtenRetning && flate && std::fabs(flate->HentRotasjon()) > 1e-6;
    const double S = Maalestokk();
    double e = 0, n = 0;
    t.LC_GetTK(pnr, &e, &n);
    // The first offset goes north and the second east, in hundredths of a millimetre: 150 at scale
    // 2000 is 3 metres.
    n += r.lForskyv1 * S / 100000.0;
    e += r.lForskyv2 * S / 100000.0;
    SettBakgrunn(regel.ulBakgrunn, D);
    const std::u16string* font = HentFontNavn(r.sFont);
    m_pMotor->GH_LagFont(font ? *font : u"Arial", SkalerTilRefMstkInt(r.lDim1, S), SkalerTilRefMstkInt(r.lDim2, S),
                         0, 0, static_cast<char>(r.ucUnderstrek), r.sUtheving, 0, D, r.lInnretting,
                         roterUtenRetning ? 1 : 2, HentSymbolfaktor(r.sFont));
    if (!TekstTilMaske(tekst, e, n))
        m_pMotor->GH_TegnTekst(e, n, tekst, 0);
    // Undoes the background chosen by SettBakgrunn above, also when the text went to the mask.
    m_pMotor->GH_SettBakgrunnsmodus(2);
}
