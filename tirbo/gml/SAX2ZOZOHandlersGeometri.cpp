// The GML reader's geometry: the handlers of the geometry elements, the
// coordinate texts, curve segments, rings of boundary groups and how a
// finished geometry becomes the feature's own or a property's.
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax2/Attributes.hpp>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "CTirboUnntak.h"
#include "SAX2ZOZOHandlers.h"
#include "TbXerces.h"
#include "UT_Format.h"
#include "VisXmlMelding.h"

namespace {

bool erSkille(char16_t c)
{
    // Every separator is below 64: one bit each.
    constexpr uint64_t SKILLE = (1ull << u' ') | (1ull << u'"') | (1ull << u'\'') | (1ull << u',') |
                                (1ull << u'\n') | (1ull << u'\t') | (1ull << u'\r');
    // The test against 64 must come before the shift, since shifting a 64-bit value by 64 or more
    // is undefined. It also settles the larger units, letters among them, without looking at the
    // mask.
    return c < 64 && ((SKILLE >> c) & 1u) != 0;
}

// The digits from p on, added to m; how many. p ends at the first unit that
// is no digit.
[[gnu::always_inline]] inline size_t lesSiffer(const char16_t*& p, const char16_t* const slutten, uint64_t& m)
{
    // The caller passes the same m for the digits before and after the decimal point, so "12" and
    // then "34" give 1234. Nothing here stops m from wrapping on a very long run of digits; the
    // returned count lets the caller refuse such a number.
    const char16_t* const start = p;
    if constexpr (std::endian::native == std::endian::little) {
        // Four units at a time while four stand: the digits among them
        // up to the first unit that is none, folded into one number in
        // two steps. Less '0', a digit's unit is below 10; the first
        // unit that is none has its top bit set in ikke (a borrow or
        // carry it makes touches only the units after it).
        static constexpr uint64_t POTENS[5] = {1, 10, 100, 1000, 10000};
        while (slutten - p >= 4) {
            uint64_t w = 0;
            std::memcpy(&w, p, sizeof w);
            const uint64_t t = w - 0x0030003000300030ull;
            // The added constant lifts 10 and above into the top bit: 9 + 0x7FF6 is 0x7FFF, 10 +
            // 0x7FF6 is 0x8000. Taking t in as well catches the units that wrapped below zero,
            // such as a point or a space.
            const uint64_t ikke = (t | (t + 0x7FF67FF67FF67FF6ull)) & 0x8000800080008000ull;
            // The lowest set bit lies at 16 * k + 15, so dividing by 16 gives the index of the
            // first unit that is no digit. With the third unit a separator the bit is 47, and 47
            // >> 4 is 2.
            const int k = ikke ? std::countr_zero(ikke) >> 4 : 4;
            if (k == 0)
                break;
            // The k digits in the last places, zeros before them.
            uint64_t x = t << (16 * (4 - k));
            // On "1234" the lanes hold 1, 2, 3, 4 from the lowest up. This step makes 10 + 2 = 12
            // and 30 + 4 = 34 in lanes 0 and 2, and the mask drops the other two. The next step
            // makes 1200 + 34. For k = 2 the shift has put zeros in the two low lanes and pushed
            // the units that are no digits out at the top.
            x = (x * 10 + (x >> 16)) & 0x0000FFFF0000FFFFull;
            x = (x * 100 + (x >> 32)) & 0xFFFFull;
            // Shifts the earlier digits by as many places as were just read, which is why the
            // table goes by k and has an entry for four.
            m = m * POTENS[k] + x;
            p += k;
            if (k < 4)
                return static_cast<size_t>(p - start);
        }
    }
    // Takes the last units when fewer than four are left, and the whole number on a big-endian
    // machine. The cast to char16_t makes a unit below '0' wrap to a large value, so one
    // comparison covers both ends of the digit range.
    for (; p < slutten && static_cast<char16_t>(*p - u'0') < 10; ++p)
        m = m * 10 + static_cast<uint64_t>(*p - u'0');
    return static_cast<size_t>(p - start);
}

// The usual coordinate: a sign, digits and a decimal point, at most 15
// digits in all, read from p up to slutten at most; where it ends, or null.
// Its digits as a whole number and the power of ten are both exact, so
// their quotient is the correctly rounded value, the one from_chars gives.
// Any other form: null, and from_chars reads it. Every coordinate passes
// here: it is made part of the loop that finds the tokens.
[[gnu::always_inline]] inline const char16_t* lesVanligTall(const char16_t* p, const char16_t* const slutten,
                                                            double& v)
{
    static constexpr double TIERPOTENS[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // A plus sign is not accepted here; both callers step over it first.
    const bool minus = p < slutten && *p == u'-';
    if (minus)
        ++p;
    uint64_t m = 0;
    size_t antall = lesSiffer(p, slutten, m);
    // A digit is needed on both sides of the point: ".5" stops here and "5." at the test of
    // desimaler. Both then go the slower way through from_chars.
    if (antall == 0)
        return nullptr;
    size_t desimaler = 0;
    if (p < slutten && *p == u'.') {
        ++p;
        desimaler = lesSiffer(p, slutten, m);
        if (desimaler == 0)
            return nullptr;
        antall += desimaler;
    }
    // This has to stand before the division. With 15 digits at most, m is below 10^15 and so exact
    // in a double, and desimaler stays inside TIERPOTENS. It also throws away an m that wrapped on
    // a longer run.
    if (antall > 15)
        return nullptr;
    // "123.45" arrives as m = 12345 with desimaler = 2, and 12345 / 100 is rounded once.
    // Multiplying by 0.01 would round twice, as 0.01 itself is not exact.
    const double d = static_cast<double>(m) / TIERPOTENS[desimaler];
    v = minus ? -d : d;
    return p;
}

// A decimal number of a token; false when the token is no number.
bool lesTall(std::u16string_view t, double& v)
{
    // A token of 64 units or more is refused rather than cut, so a number is not silently
    // shortened.
    char buf[64];
    if (t.empty() || t.size() >= sizeof buf)
        return false;
    size_t a = 0;
    // from_chars does not take a leading plus sign, so it is left out for both ways of reading.
    if (t[0] == u'+')
        a = 1;
    // The short way counts when it used the whole token. For "12abc" it stops at the a, the
    // pointers differ, and from_chars gets to decide; a null result differs from the end as well.
    if (lesVanligTall(t.data() + a, t.data() + t.size(), v) == t.data() + t.size())
        return true;
    size_t n = 0;
    for (size_t i = a; i < t.size(); ++i) {
        // Units beyond ASCII would lose bits in the cast to char and could turn into a digit, so
        // they end the attempt.
        if (t[i] > 0x7F)
            return false;
        buf[n++] = static_cast<char>(t[i]);
    }
    const auto r = std::from_chars(buf, buf + n, v);
    // Both conditions matter: the error code catches a value out of range, and the pointer catches
    // trailing text after a valid number.
    return r.ec == std::errc() && r.ptr == buf + n;
}

// Matches the three letters in either case. The token is recognised before lesTall sees it because
// a missing height may be written this way, while other values that are not finite are errors.
bool erNaN(std::u16string_view t)
{
    return t.size() == 3 && (t[0] == u'N' || t[0] == u'n') && (t[1] == u'a' || t[1] == u'A') &&
           (t[2] == u'N' || t[2] == u'n');
}

// Gives the geometry type for a segment read outside a ring. Group types without a case of their
// own, L_KURVE among them, become a plain curve.
int32_t geoTypeForSegment(int16_t k)
{
    switch (k) {
    case L_PUNKT: return GML_GEO_PUNKT;
    case L_BUEP: return GML_GEO_BUE;
    case L_SIRKELP: return GML_GEO_SIRKEL;
    case L_SVERM: return GML_GEO_SVERM;
    default: return GML_GEO_KURVE;
    }
}

} // namespace

// ---- Coordinate texts ----

void GmlTallSamler::Tom()
{
    // Called after each text element is finished, so that the next one starts with no numbers, no
    // half token and no remembered failure. SIZE_MAX in forsteFeil_ stands for no failure, as it
    // is no possible index.
    tall_.clear();
    rest_.clear();
    forsteFeil_ = SIZE_MAX;
    feilTekst_.clear();
    nan_.clear();
}

// Adds exactly one number per token, a placeholder 0 for a bad one, so that indices and the count
// still fit the text. Nothing is thrown here: "1 x 3" gives {1, 0, 3} with forsteFeil_ = 1 and "x"
// kept for the message that TilPosisjoner raises.
void GmlTallSamler::token(std::u16string_view t)
{
    double v = 0.0;
    if (erNaN(t)) {
        // The original spelling is kept with its index, since whether it is an error depends on
        // the axis it falls on, which is known first in TilPosisjoner. The indices are stored in
        // rising order.
        nan_.emplace_back(tall_.size(), std::u16string(t));
        // from_chars also reads "inf", so a successful parse is not enough and the value must be
        // finite too.
        v = std::numeric_limits<double>::quiet_NaN();
    } else if (!lesTall(t, v) || !std::isfinite(v)) {
        // Later bad tokens are not recorded; the first is the one reported.
        if (forsteFeil_ == SIZE_MAX) {
            forsteFeil_ = tall_.size();
            feilTekst_.assign(t);
        }
        v = 0.0;
    }
    tall_.push_back(v);
}

// Takes the text in pieces cut anywhere, even inside a number. "12.3" followed by "45 6" leaves
// "12.3" in rest_, completes it to 12.345 in the second call, and then leaves "6" in rest_ until
// more text or TilPosisjoner comes.
void GmlTallSamler::Mat(std::u16string_view tekst)
{
    size_t i = 0;
    if (!rest_.empty()) {
        // The token left open by the last piece goes on here.
        while (i < tekst.size() && !erSkille(tekst[i]))
            ++i;
        rest_.append(tekst.substr(0, i));
        // The piece held no separator, so the token is still open and may go on in the next one.
        if (i == tekst.size())
            return;
        token(rest_);
        rest_.clear();
    }
    while (i < tekst.size()) {
        while (i < tekst.size() && erSkille(tekst[i]))
            ++i;
        const size_t a = i;
        // The usual number is read as the token is found: a whole token (a
        // separator after it) of the form lesTall reads the short way.
        if (i < tekst.size()) {
            const char16_t* const slutten = tekst.data() + tekst.size();
            double v = 0.0;
            const char16_t* e = lesVanligTall(tekst.data() + i + (tekst[i] == u'+' ? 1 : 0), slutten, v);
            // A number that reaches the end of the piece is not taken here even if it looks
            // complete: the next piece may bring more digits. It falls through and ends up in
            // rest_.
            if (e && e < slutten && erSkille(*e)) {
                tall_.push_back(v);
                i = static_cast<size_t>(e - tekst.data());
                continue;
            }
        }
        while (i < tekst.size() && !erSkille(tekst[i]))
            ++i;
        // Nothing but separators was left of the piece, so there is no token to keep.
        if (i == a)
            break;
        if (i == tekst.size()) {
            rest_.assign(tekst.substr(a));
            break;
        }
        token(tekst.substr(a, i - a));
    }
}

// Turns the collected numbers into separate lists for east, north and height, following the axis
// order of the coordinate system. Empty text gives empty lists and no error; the callers decide
// whether that will do.
void GmlTallSamler::TilPosisjoner(const GmlKoordsysInfo& ks, GmlPosisjoner& ut, int64_t linje, int64_t kolonne)
{
    // The last token has no separator after it and is still waiting in rest_. It must be counted
    // before the check against the dimension.
    if (!rest_.empty()) {
        token(rest_);
        rest_.clear();
    }
    const int d = ks.dimensjon;
    // Must come before the remainder below, which would otherwise divide by zero.
    if (d <= 0)
        throw CTirboUnntakUtv(XML_FATAL, linje, kolonne, u"Koordsys dimensjon er 0");
    // Seven numbers in two dimensions are refused as a whole; a position is not filled up or cut
    // off.
    if (tall_.size() % static_cast<size_t>(d) != 0)
        throw CTirboUnntakUtv(XML_FATAL, linje, kolonne,
                              u"Antall koordinater stemmer ikke overens med oppgitt dimensjon");
    auto ikkeTall = [&](std::u16string_view t) {
        return CTirboUnntakUtv(XML_FATAL, linje, kolonne, UT_Fmt(u"Koordinaten \"%s\" er ikke et tall", std::u16string(t)));
    };
    const size_t n = tall_.size() / static_cast<size_t>(d);
    ut.ost.assign(n, 0.0);
    ut.nord.assign(n, 0.0);
    ut.hoyde.clear();
    // The height list has either one entry per position or none, and users of it test for empty.
    // Dimensions other than 3 leave it empty.
    if (d == 3)
        ut.hoyde.assign(n, GML_INGEN_HOYDE);
    size_t nesteNan = 0;
    for (size_t p = 0, idx = 0; p < n; ++p) {
        double verdi[3] = {0.0, 0.0, GML_INGEN_HOYDE};
        for (int k = 0; k < d; ++k, ++idx) {
            // akse tells where the k-th number of a position belongs: 0 is east, 1 is north,
            // anything else height. With akse beginning {1, 0}, the text "59.9 10.7" gives nord
            // 59.9 and ost 10.7. Numbers past the third do not index akse and go to the height
            // slot.
            const int32_t slot = k < 3 ? ks.akse[k] : 2;
            const bool hoyde = slot != 0 && slot != 1;
            double v = tall_[idx];
            // Raised when the loop reaches the bad number, so that of a bad token and a NaN on an
            // east or north axis, the one standing first in the text is reported.
            if (idx == forsteFeil_)
                throw ikkeTall(feilTekst_);
            if (std::isnan(v)) {
                // Both idx and the indices in nan_ rise, so the cursor moves forward and the
                // search stays linear over the whole text. It cannot run past the end, as token
                // stores an entry for each NaN it pushes.
                while (nan_[nesteNan].first != idx)
                    ++nesteNan;
                if (!hoyde)
                    throw ikkeTall(nan_[nesteNan].second);
                // A NaN height means no height for this point, while the point itself is kept.
                v = GML_INGEN_HOYDE;
            }
            if (slot == 0)
                verdi[0] = v;
            else if (slot == 1)
                verdi[1] = v;
            else
                verdi[2] = v;
        }
        ut.ost[p] = verdi[0];
        ut.nord[p] = verdi[1];
        if (d == 3)
            ut.hoyde[p] = verdi[2];
    }
}

void SAX2ZOZOHandlers::ParsPosisjoner(std::u16string_view tekst, const GmlKoordsysInfo& ks, GmlPosisjoner& ut,
                                      int64_t linje, int64_t kolonne)
{
    // For a text that is at hand in one piece; it gives the same result and the same errors as the
    // collector fed bit by bit.
    GmlTallSamler samler;
    samler.Mat(tekst);
    samler.TilPosisjoner(ks, ut, linje, kolonne);
}

void SAX2ZOZOHandlers::LesPosisjoner(GmlPosisjoner p, GmlGeometri* mal)
{
    if (!mal)
        Feil(XML_FATAL, u"Intern feil, geometri er ikke satt for gruppe");
    // A point keeps the first position.
    const size_t n = mal->type == GML_GEO_PUNKT ? std::min<size_t>(p.Antall(), 1) : p.Antall();
    // n was worked out before these moves, since afterwards the lists in p can no longer be
    // counted on.
    mal->ost = std::move(p.ost);
    mal->nord = std::move(p.nord);
    mal->hoyde = std::move(p.hoyde);
    mal->ost.resize(n);
    mal->nord.resize(n);
    // The smaller of the two sizes keeps an empty height list empty; resizing to n would invent
    // heights of zero.
    mal->hoyde.resize(std::min(n, mal->hoyde.size()));
}

// Appends to the group that is open in Tirbo's buffer, where points are numbered from 1 while the
// lists here start at 0. Needs an open segment, since it can close that one and start another of
// the same type when the buffer is full.
void SAX2ZOZOHandlers::LeggTilBufferPunkter(const GmlPosisjoner& p)
{
    CTirbo& t = *tirbo_;
    const size_t n = p.Antall();
    size_t i = 0;
    while (i < n) {
        const int32_t har = t.LC_AntPkt();
        if (har >= LC_MAX_PKT) {
            // A boundary longer than a group holds continues in a new group of
            // the ring, from the last point.
            double e = 0, no = 0;
            // The last point and its height are read before the group is written and replaced,
            // because the buffer then belongs to the new group. Repeating the point as number 1
            // keeps the boundary connected across the two groups.
            t.LC_GetTK(har, &e, &no);
            const double h = t.LC_GetTH(har);
            SkrivSegment();
            NyttSegment(segmentType_);
            t.LC_AppKoL(1);
            t.LC_PutTK(1, e, no);
            t.LC_PutTH(1, h);
            // i has not moved: this round stored only the repeated point, and the next one goes on
            // with the same position in the new group.
            continue;
        }
        // Takes as many points as there is room for, or as many as are left. As har is below
        // LC_MAX_PKT here, k is at least 1 and the loop moves forward.
        const size_t k = std::min<size_t>(static_cast<size_t>(LC_MAX_PKT - har), n - i);
        const int32_t ny = t.LC_AppKoL(static_cast<int32_t>(k));
        // LC_AppKoL must have extended the group by exactly k points, or the numbers used below
        // would hit the wrong ones.
        if (ny != har + static_cast<int32_t>(k))
            Feil(XML_FATAL, u"Kunne ikke lagre koordinat");
        for (size_t j = 0; j < k; ++j) {
            const int32_t pnr = har + 1 + static_cast<int32_t>(j);
            t.LC_PutTK(pnr, p.ost[i + j], p.nord[i + j]);
            if (!p.hoyde.empty())
                t.LC_PutTH(pnr, p.hoyde[i + j]);
        }
        i += k;
    }
}

void SAX2ZOZOHandlers::TilHjorne(std::u16string_view tekst, bool nedre)
{
    GmlPosisjoner p;
    ParsPosisjoner(tekst, AktivtKoordsys(), p, Linje(), Kolonne());
    TilHjorne(p, nedre);
}

void SAX2ZOZOHandlers::TilHjorne(const GmlPosisjoner& p, bool nedre)
{
    // No position leaves the corner as it was; SkrivOmrade then fails if it has never been set.
    if (p.Antall() == 0)
        return;
    auto g = std::make_unique<GmlGeometri>(GML_GEO_PUNKT);
    g->ost = {p.ost[0]};
    g->nord = {p.nord[0]};
    (nedre ? nedre_ : ovre_) = std::move(g);
}

void SAX2ZOZOHandlers::LesHjorner(std::u16string_view tekst)
{
    GmlPosisjoner p;
    ParsPosisjoner(tekst, AktivtKoordsys(), p, Linje(), Kolonne());
    // The first position becomes the lower corner and the second the upper one. Positions after
    // these two are ignored, and so are heights.
    if (p.Antall() < 2)
        Feil(XML_FATAL, u"Feil ved innlesning av område");
    nedre_ = std::make_unique<GmlGeometri>(GML_GEO_PUNKT);
    nedre_->ost = {p.ost[0]};
    nedre_->nord = {p.nord[0]};
    ovre_ = std::make_unique<GmlGeometri>(GML_GEO_PUNKT);
    ovre_->ost = {p.ost[1]};
    ovre_->nord = {p.nord[1]};
}

// Sends the text just ended to its receiver: a corner of an area, the open segment of a ring, or
// the current geometry. The order of the tests matters, as corner and box modes must win over
// whatever geometry happens to be current.
void SAX2ZOZOHandlers::AvsluttTekstElement()
{
    const bool posTekst = posModus_ || posListModus_;
    // gml:pos and gml:posList came as numbers, gml:coordinates as text.
    auto fyll = [&](GmlPosisjoner& p) {
        if (posTekst)
            tall_.TilPosisjoner(AktivtKoordsys(), p, Linje(), Kolonne());
        else
            ParsPosisjoner(tekst_, AktivtKoordsys(), p, Linje(), Kolonne());
        SjekkBreddegrader(p);
    };
    auto posisjoner = [&] {
        GmlPosisjoner p;
        fyll(p);
        return p;
    };
    // An envelope may give its corners as two bare gml:pos elements. Its start sets nedreModus_,
    // so the first position becomes the lower corner, and the switch of flags sends the second to
    // the upper one.
    if (nedreModus_ && posTekst) {
        TilHjorne(posisjoner(), true);
        nedreModus_ = false;
        ovreModus_ = true;
    } else if (ovreModus_ && posTekst) {
        TilHjorne(posisjoner(), false);
        ovreModus_ = false;
    } else if (koordModus_ && boxModus_) {
        LesHjorner(tekst_);
        // Cleared here so that the end of the gml:Box does not try to read the corners once more
        // from koordTekst_.
        boxModus_ = false;
    } else if (ringModus_ && segmentAapent_) {
        // In a ring the points go to a Tirbo group and not into geometri_, but the surface must
        // still be tied to its feature and property. Repeated calls for the same surface and
        // property return early.
        if (!SettGeometri(geometri_))
            Feil(XML_FATAL, u"Intern feil, geometri er ikke satt.");
        const GmlPosisjoner p = posisjoner();
        RingPunkter(p);
        LeggTilBufferPunkter(p);
    } else {
        if (!SettGeometri(geometri_))
            Feil(XML_FATAL, u"Intern feil, geometri er ikke satt.");
        // The positions replace the geometry's points, in the room of its
        // lists (a geometry used again keeps it).
        GmlPosisjoner p;
        // Swapping hands the old lists to p, where TilPosisjoner overwrites them in place, and
        // LesPosisjoner moves them back. In between geometri_ has empty lists, also if a bad
        // number throws.
        p.ost.swap(geometri_->ost);
        p.nord.swap(geometri_->nord);
        p.hoyde.swap(geometri_->hoyde);
        fyll(p);
        LesPosisjoner(std::move(p), geometri_);
    }
    // Modes and collected text are cleared together whichever branch was taken, so nothing leaks
    // into the next text element.
    posModus_ = posListModus_ = koordModus_ = false;
    tekst_.clear();
    tall_.Tom();
}

// ---- Positions that look wrong ----

void SAX2ZOZOHandlers::SjekkBreddegrader(const GmlPosisjoner& p)
{
    // Counts suspicious latitudes without stopping the reading. A position given as 120 59 where
    // north comes first has nord = 120 and is counted, which points to swapped axes. Exactly 90 is
    // accepted.
    const GmlKoordsysInfo& ks = AktivtKoordsys();
    // The token that gives north, in degrees.
    bool grader = false;
    // Only the first two axes are looked at. A projected system, where north is not in degrees,
    // has values far above 90 and must not be tested.
    for (int k = 0; k < 2; ++k)
        grader = grader || (ks.akse[k] == 1 && ks.enhet[k] == 1);
    if (!grader)
        return;
    for (const double nord : p.nord) {
        if (std::fabs(nord) > 90.0) {
            // The line and value belong to the first case; later ones only raise the count, so a
            // large file ends in one message.
            if (breddegrad_.antall++ == 0) {
                breddegrad_.linje = Linje();
                breddegrad_.verdi = nord;
            }
        }
    }
}

void SAX2ZOZOHandlers::RingPunkter(const GmlPosisjoner& p)
{
    // Keeps track of the two ends of a ring while its points arrive in one or more segments. Once
    // sjekkbar is false the rest of the ring is skipped too, since one unknown piece makes the
    // ends meaningless.
    RingEnder& r = ringEnder_;
    // A reversed curve or a circle gives its points in another order than
    // they lie in the ring.
    if (snudd_ || segmentType_ == L_SIRKELP)
        r.sjekkbar = false;
    const size_t n = p.Antall();
    if (!r.sjekkbar || n == 0)
        return;
    // The first point is stored once per ring, whereas the last one is overwritten by each new
    // text. After the final segment the two are the ends of the whole ring.
    if (r.punkter == 0) {
        r.forste[0] = p.ost[0];
        r.forste[1] = p.nord[0];
    }
    r.siste[0] = p.ost[n - 1];
    r.siste[1] = p.nord[n - 1];
    r.punkter += n;
}

void SAX2ZOZOHandlers::SjekkRingSlutt()
{
    RingEnder& r = ringEnder_;
    // The comparison is exact on purpose of the rule itself: a closed ring repeats its first
    // position, and equal numbers in the text give equal doubles. A ring with no points is not
    // counted.
    if (r.sjekkbar && r.punkter > 0 && (r.forste[0] != r.siste[0] || r.forste[1] != r.siste[1])) {
        if (aapenRing_.antall++ == 0)
            aapenRing_.linje = r.linje;
    }
    r = RingEnder{};
}

void SAX2ZOZOHandlers::MeldMistanker()
{
    // Turns what SjekkBreddegrader and SjekkRingSlutt counted into at most one warning of each
    // kind per call, with the line of the first case. Both are warnings; the data has been read as
    // it stands.
    if (breddegrad_.antall > 0)
        VisXmlMelding(XML_ADVARSEL, 0, 0,
                      UT_Fmt(u"%d posisjon(er) med breddegrad utenfor ±90°, første i linje %d (%.6f); aksene kan "
                             u"være oppgitt i feil rekkefølge",
                             breddegrad_.antall, static_cast<int32_t>(breddegrad_.linje), breddegrad_.verdi));
    if (aapenRing_.antall > 0)
        VisXmlMelding(XML_ADVARSEL, 0, 0,
                      UT_Fmt(u"%d ring(er) som ikke er lukket (siste punkt er ikke det første), første i linje %d",
                             aapenRing_.antall, static_cast<int32_t>(aapenRing_.linje)));
}

// ---- Segments, surfaces and rings ----

void SAX2ZOZOHandlers::NyttSegment(int16_t gruppetype)
{
    // Inside a ring a segment becomes a boundary group of its own, and the ring keeps a reference
    // to it with its direction. Outside a ring it becomes a geometry of the current feature.
    if (ringModus_) {
        GmlRing* ring = GjeldendeRing();
        if (!ring)
            Feil(XML_FATAL, u"SAX2ZOZOHandlers::UtilLeggTilNyFlate(): Intern feil ved generering av flate");
        LC_BGR bgr;
        int32_t snr = 0;
        NyGruppe(gruppetype, bgr, snr);
        // The element is added before the group has points. SkrivSegment relies on this one being
        // the last in the ring when it fills in the points.
        ring->elementer.push_back(GmlRingElement{bgr, snudd_, snr, false, {}});
        segmentAapent_ = true;
        segmentType_ = gruppetype;
        return;
    }
    // A second segment under the same property would need a compound curve, which is refused.
    // Multi-curves and swarms are excepted, since they take several members.
    if (gruppe_->punktGeo && gruppe_->punktEgenskap == egenskap_ && gruppe_->punktGeo->type != GML_GEO_MULTIKURVE &&
        gruppe_->punktGeo->type != GML_GEO_SVERM) {
        egenskap_ = nullptr;
        Feil(XML_FATAL, u"Kan foreløpig håndtere kun ett segment");
    }
    geometri_ = gruppe_->NyGeometri(geoTypeForSegment(gruppetype), geometriId_);
}

void SAX2ZOZOHandlers::SkrivSegment()
{
    // Makes the call harmless outside a ring and when the segment is written already, so the end
    // handlers can call it without checking.
    if (!ringModus_ || !segmentAapent_)
        return;
    segmentAapent_ = false;
    if (!tirbo_->LC_WxGr(LC_SKRIV_VENT))
        Feil(XML_FATAL, u"Kunne ikke skrive gruppe");
    HuskAvtrykk(false);
    // The first surface's boundaries keep their points as the buffer has them written
    // (rounded to the file's unit), for its representation point.
    const GmlGeometri* s = geometri_ && geometri_->type == GML_GEO_MULTIFLATE ? geometri_ : gruppe_ ? gruppe_->flateGeo : nullptr;
    GmlRing* ring = GjeldendeRing();
    // Only done while the surface has a single patch. The points are read back right after
    // writing, before another group takes over the buffer.
    if (s && s->flater.size() == 1 && ring && !ring->elementer.empty()) {
        GmlRingElement& el = ring->elementer.back();
        const int32_t n = tirbo_->LC_AntPkt();
        // A negative count from LC_AntPkt must not become a huge size, hence the lower limit of 0.
        el.punkter.resize(static_cast<size_t>(std::max(n, 0)));
        for (int32_t i = 1; i <= n; ++i)
            tirbo_->LC_GetTK(i, &el.punkter[static_cast<size_t>(i - 1)].first,
                             &el.punkter[static_cast<size_t>(i - 1)].second);
        el.punkterKjent = true;
    }
}

void SAX2ZOZOHandlers::Flatebeholder(const xercesc::Attributes& attrs, std::u16string_view qnavn)
{
    // A feature has one surface geometry. A further surface element adds its patches to that one
    // instead of making a new geometry.
    if (gruppe_->flateGeo) {
        geometri_ = gruppe_->flateGeo;
        return;
    }
    LesKoordsys(attrs, qnavn);
    geometri_ = gruppe_->NyGeometri(GML_GEO_MULTIFLATE, GmlId(attrs));
    // Keeps the name without its prefix: "gml:Surface" becomes "Surface", and a name without a
    // colon is kept whole.
    geometri_->element = qnavn.substr(qnavn.find(u':') == std::u16string_view::npos ? 0 : qnavn.find(u':') + 1);
    SettGeometri(geometri_);
}

void SAX2ZOZOHandlers::FremmedElement(const xercesc::Attributes& attrs, std::u16string_view qnavn)
{
    // Whether an unknown element is a geometry shows first when its children come, so depth, name,
    // id and reference system are noted here and used later by FremmedGeometriDel. The values are
    // copied because the parser's attributes do not outlive the start event.
    fremmed_.dybde = elementer_.size();
    fremmed_.qnavn.assign(qnavn);
    fremmed_.id.assign(GmlId(attrs));
    fremmed_.lest = false;
    fremmed_.srs.reset();
    fremmed_.dimensjon.reset();
    for (XMLSize_t i = 0; i < attrs.getLength(); ++i) {
        const std::u16string_view n = XmlTekst(attrs.getQName(i));
        // An attribute that is absent leaves the optional empty, which is later passed on as null
        // and differs from an empty text.
        if (n == u"srsName" && !fremmed_.srs)
            fremmed_.srs.emplace(XmlTekst(attrs.getValue(i)));
        else if (n == u"srsDimension" && !fremmed_.dimensjon)
            fremmed_.dimensjon.emplace(XmlTekst(attrs.getValue(i)));
    }
}

bool SAX2ZOZOHandlers::FremmedGeometriDel(size_t avstand)
{
    // A depth of 0 means that no such element is noted. With dybde = 4, a distance of 1 matches
    // when elementer_ has 5 entries and a distance of 2 when it has 6, so elements nested deeper
    // are not mistaken for its parts.
    if (fremmed_.dybde == 0 || fremmed_.dybde + avstand != elementer_.size())
        return false;
    // Its reference system, read once it is known to be a geometry.
    if (!fremmed_.lest) {
        // Set before the reading, so that the patches element and the patches inside it do not
        // read the same reference system again.
        fremmed_.lest = true;
        LesKoordsys(fremmed_.srs ? fremmed_.srs->c_str() : nullptr,
                    fremmed_.dimensjon ? fremmed_.dimensjon->c_str() : nullptr, fremmed_.qnavn);
    }
    return true;
}

void SAX2ZOZOHandlers::UtenforFlate(std::u16string_view qnavn)
{
    std::u16string t(qnavn);
    t += u" står ikke i en flate som leses (gml:Surface, gml:Polygon eller en flate av eget slag med gml:patches)";
    // The surrounding element is named only when it is at most two levels away; one further out
    // would mislead the reader of the message.
    if (fremmed_.dybde > 0 && fremmed_.dybde + 2 >= elementer_.size()) {
        t += u"; elementet rundt er ";
        t += fremmed_.qnavn;
    }
    // The callers use the surface pointer right after this call without another test, so they
    // depend on the error ending the handler.
    Feil(XML_FATAL, t);
}

GmlFlate* SAX2ZOZOHandlers::LeggTilNyFlate(std::u16string_view qnavn)
{
    GmlGeometri* s = geometri_ && geometri_->type == GML_GEO_MULTIFLATE ? geometri_ : gruppe_ ? gruppe_->flateGeo : nullptr;
    // The patches of a surface of its own kind (AIXM's ElevatedSurface): the
    // element that holds gml:patches is the surface.
    if (!s && gruppe_ && FremmedGeometriDel(2) && elementer_[fremmed_.dybde] == El::Ingenting) {
        // FremmedGeometriDel(2) held, so elementer_ has at least dybde + 2 entries and the index
        // in the condition was within range. The geometry takes the id and the local name noted at
        // the start of the surrounding element.
        const size_t kolon = fremmed_.qnavn.find(u':');
        geometri_ = gruppe_->NyGeometri(GML_GEO_MULTIFLATE, fremmed_.id);
        geometri_->element = fremmed_.qnavn.substr(kolon == std::u16string::npos ? 0 : kolon + 1);
        SettGeometri(geometri_);
        s = geometri_;
    }
    if (!s)
        UtenforFlate(qnavn);
    // The new patch goes last, and the ring functions work on the last patch. A patch must
    // therefore be added before its rings begin.
    s->flater.emplace_back();
    return &s->flater.back();
}

GmlRing* SAX2ZOZOHandlers::GjeldendeRing()
{
    GmlGeometri* s = geometri_ && geometri_->type == GML_GEO_MULTIFLATE ? geometri_ : gruppe_ ? gruppe_->flateGeo : nullptr;
    // Null tells that there is no surface or no patch yet; NyttSegment and RingElementFraHref test
    // for it.
    if (!s || s->flater.empty())
        return nullptr;
    GmlFlate& f = s->flater.back();
    if (ytreRing_)
        return &f.ytre;
    // Makes the inner ring when none has been started, so that the caller gets a ring to add to.
    if (f.indre.empty())
        f.indre.emplace_back();
    return &f.indre.back();
}

void SAX2ZOZOHandlers::NyRing(std::u16string_view qnavn)
{
    // The tracking of ring ends starts afresh here, with the line where the ring begins, which is
    // the line a warning will show.
    ringEnder_ = RingEnder{};
    ringEnder_.sjekkbar = true;
    ringEnder_.linje = Linje();
    GmlGeometri* s = geometri_ && geometri_->type == GML_GEO_MULTIFLATE ? geometri_ : gruppe_ ? gruppe_->flateGeo : nullptr;
    if (!s || s->flater.empty())
        UtenforFlate(qnavn);
    GmlFlate& f = s->flater.back();
    if (ytreRing_) {
        // A patch has one outer ring, and a new exterior replaces what was there. Inner rings are
        // added one after another.
        f.ytre = GmlRing{};
        f.harYtre = true;
    } else {
        f.indre.emplace_back();
    }
}

void SAX2ZOZOHandlers::RingElementFraHref(const xercesc::Attributes& attrs)
{
    const XMLCh* href = Href(attrs);
    // Without a reference the curve stands inside the element, and its own handlers add it to the
    // ring.
    if (!href || !*href)
        return;
    GmlRing* ring = ringModus_ ? GjeldendeRing() : nullptr;
    // A reference outside a ring gives a warning and is dropped; the reading goes on.
    if (!ring) {
        Advarsel(UT_Fmt(u"Referansen \"%s\" står ikke i en ring og leses ikke", std::u16string(XmlTekst(href))));
        return;
    }
    LC_BGR bgr;
    int32_t snr = 0;
    FinnReferanse(XmlTekst(href), bgr, snr);
    // Looked up again after FinnReferanse, so that the pointer does not depend on that call
    // leaving the lists of rings untouched.
    ring = GjeldendeRing();
    ring->elementer.push_back(GmlRingElement{bgr, snudd_, snr, false, {}});
    // Its points are those of another group.
    ringEnder_.sjekkbar = false;
}

void SAX2ZOZOHandlers::PunktFraHref(const xercesc::Attributes& attrs)
{
    const XMLCh* href = Href(attrs);
    if (!href || !*href)
        return;
    // A point given by reference gets a geometry of its own with the coordinates copied from the
    // group referred to. It has no id, as the id belongs to the other group.
    geometri_ = gruppe_->NyGeometri(GML_GEO_PUNKT, u"");
    LC_BGR bgr;
    int32_t snr = 0;
    FinnReferanse(XmlTekst(href), bgr, snr);
    double e = 0, n = 0, h = GML_INGEN_HOYDE;
    {
        CTirboHuskBgr husk(*tirbo_);
        if (tirbo_->LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            Feil(XML_FATAL, u"Kunne ikke lese gruppe");
        // The group exists but has no points to copy, so reading point 1 would be meaningless.
        if (tirbo_->LC_AntPkt() < 1)
            Feil(XML_FEIL, u"Xlinket geometri er ikke innlest.");
        tirbo_->LC_GetTK(1, &e, &n);
        h = tirbo_->LC_GetTH(1);
    }
    geometri_->ost = {e};
    geometri_->nord = {n};
    // The height list stays empty when the group has no height, in keeping with points read in two
    // dimensions.
    if (h != GML_INGEN_HOYDE)
        geometri_->hoyde = {h};
    if (!SettGeometri(geometri_))
        Feil(XML_FATAL, u"Kunne ikke lagre koordinat");
}

// ---- Setting a geometry ----

void SAX2ZOZOHandlers::MeldAnnenGeometri()
{
    // The group keeps one point or curve and one surface; the document
    // keeps the others, which a write-back leaves as they are.
    if (annenGeometriMeldt_)
        return;
    // Set before the logging and tested at the start, so a file with thousands of such features
    // logs one line for as long as the flag stands.
    annenGeometriMeldt_ = true;
    const std::u16string_view dok = lokator_ ? XmlTekst(lokator_->getSystemId()) : std::u16string_view();
    const std::u16string objekt = gruppe_ && gruppe_->objtype ? gruppe_->objtype->verdi : std::u16string();
    HL_Logg(UT_Fmt(u"%s: %s har mer enn én geometri; den andre leses ikke, men står som den var når dokumentet "
                   u"skrives tilbake (første gang i linje %d)\r\n",
                   std::u16string(dok), objekt, static_cast<int32_t>(Linje())));
}

// Decides whether g becomes the feature's own geometry, a member of an open collection or just
// another geometry of a property. It then records the result on the property and in the group
// type. False means that there is no group or no geometry.
bool SAX2ZOZOHandlers::SettGeometri(GmlGeometri* g)
{
    if (!gruppe_ || !g)
        return false;
    GmlGruppe& gr = *gruppe_;
    GmlEgenskap* c = egenskap_;
    // A property nearer the feature takes the place of one deeper down: level 1 wins over level 2,
    // while equal levels leave the first in place. Without a property on either side the answer is
    // no.
    auto grunnere = [&](const GmlEgenskap* a) { return c && a && c->nivaa < a->nivaa; };
    auto niva = [](const GmlEgenskap* a) { return a ? a->nivaa : -1; };
    int32_t rolle = GML_ROLLE_EGEN_PUNKT;
    bool lagtTil = false;

    if (g->type == GML_GEO_MULTIFLATE || g->type == GML_GEO_FLATE) {
        // The surface is set again for each boundary text, so the unchanged case returns before
        // any role is touched.
        if (gr.flateEgenskap == c && gr.flateGeo == g)
            return true;
        rolle = GML_ROLLE_EGEN_FLATE;
        if (!gr.flateGeo) {
            if (grunnere(gr.flateEgenskap)) {
                gr.flateEgenskap->rolle = GML_ROLLE_ANNEN_FLATE;
                MeldAnnenGeometri();
            }
            gr.flateGeo = g;
            if (c)
                gr.flateEgenskap = c;
        } else if (grunnere(gr.flateEgenskap)) {
            // The former owner loses its role before the pointers change; afterwards it could no
            // longer be reached through the group.
            gr.flateEgenskap->rolle = GML_ROLLE_ANNEN_FLATE;
            MeldAnnenGeometri();
            gr.flateGeo = g;
            gr.flateEgenskap = c;
        } else if (gr.flateGeo != g) {
            rolle = GML_ROLLE_ANNEN_FLATE;
        }
    } else {
        GmlGeometri* p = gr.punktGeo;
        GmlEgenskap* pa = gr.punktEgenskap;
        // A swarm or multi-curve takes members while its property is open;
        // the root geometry of a document has no property and stays open.
        const bool aapen = pa ? !pa->lukket : rotGeometri_;
        if (aapen && p && p != g && (p->type == GML_GEO_SVERM || p->type == GML_GEO_MULTIKURVE)) {
            if (p->type == GML_GEO_SVERM && g->type != GML_GEO_PUNKT)
                Feil(XML_FEIL, u"En sverm kan kun ha punkt som undergeometri");
            if (p->type == GML_GEO_MULTIKURVE && g->type != GML_GEO_KURVE)
                Feil(XML_FEIL, u"En multikurve kan kun ha kurve som undergeometri");
            // A member is complete before the next one starts, so only the
            // last can be the same again (a search of them all made large
            // swarms quadratic).
            if (p->deler.empty() || p->deler.back() != g)
                p->deler.push_back(g);
            // Keeps a member from being recorded as the property's geometry or from changing the
            // group type. The property goes on pointing to the swarm or multi-curve.
            lagtTil = true;
        } else if ((p && !grunnere(pa)) || (gr.flateGeo && niva(c) != niva(gr.flateEgenskap))) {
            if (p == g)
                Feil(XML_FATAL, u"Intern feil, geometri har flere delgeometrier som ikke kan behandles av KOVLA");
            rolle = GML_ROLLE_ANNEN_PUNKT;
        } else {
            if (grunnere(pa)) {
                pa->rolle = GML_ROLLE_ANNEN_PUNKT;
                MeldAnnenGeometri();
            }
            gr.punktGeo = g;
            if (c)
                gr.punktEgenskap = c;
        }
    }

    if (rolle == GML_ROLLE_ANNEN_PUNKT || rolle == GML_ROLLE_ANNEN_FLATE)
        MeldAnnenGeometri();
    // Skipped when the property already has this geometry, so that the renaming below is not done
    // twice; a second round would overwrite the saved name with the new one.
    if (c && !lagtTil && c->geometri != g) {
        c->geometri = g;
        c->erGeometri = true;
        c->rolle = rolle;
        if (c->fraSkjema) {
            c->iBruk = false;
        } else {
            c->iBruk = iHode_;
            if (rolle == GML_ROLLE_EGEN_PUNKT || rolle == GML_ROLLE_EGEN_FLATE) {
                // The name must be saved before it is replaced. A property "position" that holds
                // the feature's point ends with verdi "position" and navn "GEOMETRI_INT".
                c->verdi = c->navn;
                c->harVerdi = true;
                c->navn = rolle == GML_ROLLE_EGEN_PUNKT ? u"GEOMETRI_INT" : u"GEOMETRI_REF";
            }
        }
    }
    // The three surface and swarm types are kept once set, so a point or curve read later does not
    // change what the group is. A negative type means that the geometry has none to give.
    if ((rolle == GML_ROLLE_EGEN_PUNKT || rolle == GML_ROLLE_EGEN_FLATE) && !lagtTil &&
        gr.gruppetype != L_FLATE && gr.gruppetype != L_MULTIFLATE && gr.gruppetype != L_SVERM) {
        const int16_t t = GmlGruppe::TypeFraGeometri(g->type);
        if (t >= 0)
            gr.gruppetype = t;
    }
    return true;
}

// ---- Element handlers ----

void SAX2ZOZOHandlers::StartHandler(El el, std::u16string_view uri, std::u16string_view lokalt,
                                    std::u16string_view qnavn, const xercesc::Attributes& attrs)
{
    // Turns the handling off and notes the name of the element that is skipped.
    auto hopp = [&] {
        aktiv_ = false;
        hoppNavn_ = qnavn;
    };
    switch (el) {
    case El::Ingenting:
        // The parts of a geometry of its own kind are in its reference system.
        if (lokalt == u"patches" || lokalt == u"segments")
            FremmedGeometriDel(1);
        break;
    case El::Ukjent:
    case El::PunktMedlem:
        break;
    case El::AtomInnhold:
        // An entry holds more than its feature: such a document is written
        // anew.
        kildeGyldig_ = false;
        break;
    case El::Medlem:
        // Inside a common member element the single members do not set the start position or the
        // name of the wrapper.
        if (!medlemmerModus_)
            medlemStart_ = static_cast<int64_t>(KildePosisjon());
        if (kilde_.objekter.empty() && kilde_.medlem.empty() && !medlemmerModus_)
            kilde_.medlem = qnavn;
        break;
    case El::Medlemmer:
        medlemmerModus_ = true;
        break;
    case El::IndreSamling:
        // A counter and not a flag, because inner collections can stand within each other and the
        // head's rules apply again first when the last is closed.
        ++indreSamlinger_;
        break;
    case El::BoundedBy:
        // An inner collection's envelope is its own, not the document's.
        if (!iHode_ || indreSamlinger_ > 0)
            hopp();
        break;
    case El::Envelope:
        if (!iHode_ || indreSamlinger_ > 0) {
            hopp();
            break;
        }
        LesKoordsys(attrs, qnavn);
        // Lets bare gml:pos elements count as corners, the first as the lower one;
        // AvsluttTekstElement does the switch.
        nedreModus_ = true;
        break;
    case El::Box: {
        const XMLCh* gid = attrs.getValue(u"gid");
        geometriId_ = XmlTekst(gid);
        LesKoordsys(attrs, qnavn, true);
        boxModus_ = true;
        break;
    }
    case El::NedreHjorne:
    case El::OvreHjorne:
        (el == El::NedreHjorne ? nedreModus_ : ovreModus_) = true;
        LesKoordsys(attrs, qnavn);
        if (iHode_)
            StartTekst();
        break;
    case El::Koordinater:
        StartTekst();
        koordModus_ = true;
        break;
    case El::Pos:
    case El::PosList:
        // The position of a point of its own kind (AIXM's ElevatedPoint).
        if (el == El::Pos && gruppe_ && !iHode_ && FremmedGeometriDel(1)) {
            geometri_ = gruppe_->NyGeometri(GML_GEO_PUNKT, fremmed_.id);
            const size_t kolon = fremmed_.qnavn.find(u':');
            geometri_->element = fremmed_.qnavn.substr(kolon == std::u16string::npos ? 0 : kolon + 1);
        }
        LesKoordsys(attrs, qnavn);
        StartTekst();
        (el == El::Pos ? posModus_ : posListModus_) = true;
        break;
    case El::Punkt: {
        geometriId_ = GmlId(attrs);
        LesKoordsys(attrs, qnavn);
        int32_t snr = 0;
        bool definert = false;
        // The id may be known from an earlier reference to this point. Then the group takes over
        // the serial number handed out at that time, unless it has one, so the reference hits it.
        // An id that is already defined is a duplicate and ends the reading.
        if (!geometriId_.empty() && FinnGmlId(geometriId_, snr, definert)) {
            if (definert)
                Feil(XML_FATAL, u"Datafilen har flere grupper med samme GML-ID");
            if (gruppe_->snr <= 0)
                gruppe_->snr = snr;
        }
        geometri_ = gruppe_->NyGeometri(GML_GEO_PUNKT, geometriId_);
        geometri_->element = u"Point";
        break;
    }
    case El::PunktEgenskap:
        PunktFraHref(attrs);
        break;
    case El::LineString:
        LesKoordsys(attrs, qnavn);
        // In a ring the line is a boundary segment and is stored as a group; elsewhere it is a
        // geometry of the feature.
        if (ringModus_)
            NyttSegment(L_KURVE);
        else {
            geometri_ = gruppe_->NyGeometri(GML_GEO_KURVE, GmlId(attrs));
            geometri_->element = u"LineString";
        }
        break;
    case El::Kurve:
        geometriId_ = GmlId(attrs);
        LesKoordsys(attrs, qnavn);
        break;
    case El::OrientableCurve: {
        geometriId_ = GmlId(attrs);
        LesKoordsys(attrs, qnavn);
        const std::u16string_view o = XmlTekst(attrs.getValue(u"orientation"));
        // Only a leading minus reverses the curve; a missing value or "+" does not. The flag holds
        // for the segments that follow, until the next curve member or curve property clears it.
        snudd_ = !o.empty() && o[0] == u'-';
        break;
    }
    case El::LineStringSegment:
        NyttSegment(L_KURVE);
        break;
    case El::Bue:
    case El::EnkelBue:
    case El::Sirkel: {
        // A segment has no id of its own in GML 3.2: the curve's id stays.
        const std::u16string_view id = GmlId(attrs);
        if (!id.empty() || el == El::EnkelBue)
            geometriId_ = id;
        NyttSegment(el == El::Sirkel ? L_SIRKELP : L_BUEP);
        break;
    }
    case El::MultiKurve:
    case El::MultiPunkt:
        geometriId_ = GmlId(attrs);
        LesKoordsys(attrs, qnavn);
        geometri_ = gruppe_->NyGeometri(el == El::MultiKurve ? GML_GEO_MULTIKURVE : GML_GEO_SVERM, geometriId_);
        // Set at the start, before the members arrive, so that SettGeometri finds an open
        // collection to put them in.
        SettGeometri(geometri_);
        break;
    case El::Flatebeholder:
        Flatebeholder(attrs, qnavn);
        break;
    case El::Polygon:
        Flatebeholder(attrs, qnavn);
        LeggTilNyFlate(qnavn);
        break;
    case El::PolygonPatch:
        geometriId_ = GmlId(attrs);
        LeggTilNyFlate(qnavn);
        break;
    case El::Exterior:
    case El::OuterBoundaryIs:
        // Selects which ring the ring functions work on, and so must be set before the ring
        // element itself begins.
        ytreRing_ = true;
        break;
    case El::Interior:
    case El::InnerBoundaryIs:
        ytreRing_ = false;
        break;
    case El::LinearRing:
        // The ring has to exist before the segment, since NyttSegment adds its element to it;
        // ringModus_ has to be set in between, or the segment would become a geometry of its own.
        NyRing(qnavn);
        ringModus_ = true;
        NyttSegment(L_KURVE);
        break;
    case El::Ring:
        NyRing(qnavn);
        ringModus_ = true;
        break;
    case El::CurveMember:
        // Cleared before the reference is read, because the ring element copies the direction at
        // once.
        snudd_ = false;
        RingElementFraHref(attrs);
        break;
    case El::RingHref:
        RingElementFraHref(attrs);
        break;
    case El::CurveProperty:
        snudd_ = false;
        break;
    case El::EnkelPolygon:
        geometriId_ = GmlId(attrs);
        Flatebeholder(attrs, qnavn);
        LeggTilNyFlate(qnavn);
        // This form has no exterior or ring elements of its own, so the whole chain is done here:
        // surface, patch, outer ring and one open segment for the points.
        ytreRing_ = true;
        ringModus_ = true;
        NyRing(qnavn);
        NyttSegment(L_KURVE);
        break;
    case El::Navn:
        NyEgenskap(uri, lokalt, attrs);
        break;
    case El::Transaksjoner:
        // No break follows; the case relies on the error ending the handler.
        Feil(XML_FATAL, u"WFS-T (TransactionCollection/transactions) håndteres foreløpig ikke. Lesing avbrytes.");
    case El::AtomHopp:
        hopp();
        break;
    case El::Coord:
        // The corners of a gml:Box as gml:coord elements; elsewhere they are
        // not read.
        if (!boxModus_)
            IkkeHandtert(qnavn);
        break;
    case El::CoordVerdi:
        if (!boxModus_)
            IkkeHandtert(qnavn);
        StartTekst();
        break;
    }
}

void SAX2ZOZOHandlers::SluttHandler(El el, std::u16string_view qnavn)
{
    switch (el) {
    case El::Medlem:
        nivaa_ = 1;
        // A feature whose inner collection ended before its member did has
        // its end already.
        if (!gruppe_ || gruppe_->slutt < 0)
            objektSluttVenter_ = true;
        AvsluttSrsDimensjon(qnavn);
        break;
    case El::IndreSamling:
        // The test keeps the count from going below zero, which would make the head's checks wrong
        // for the rest of the document.
        if (indreSamlinger_ > 0)
            --indreSamlinger_;
        // The last feature of an inner collection ends before the
        // collection's end tag.
        if (objektSluttVenter_ && gruppe_) {
            gruppe_->slutt = static_cast<int64_t>(KildePosisjon());
            objektSluttVenter_ = false;
        }
        break;
    case El::Medlemmer:
        if (objektSluttVenter_ && gruppe_) {
            gruppe_->slutt = static_cast<int64_t>(KildePosisjon());
            objektSluttVenter_ = false;
        }
        break;
    case El::Envelope:
        AvsluttSrsDimensjon(qnavn);
        if (iHode_)
            SkrivOmrade();
        break;
    case El::Box:
        // The numbers of the coord elements were gathered one by one: 1, 2, 3 and 4 give " 1 2 3
        // 4", and so the corners (1, 2) and (3, 4) when east comes first. A box given as
        // gml:coordinates has cleared boxModus_ and is not read again.
        if (boxModus_ && !koordTekst_.empty())
            LesHjorner(koordTekst_);
        koordTekst_.clear();
        boxModus_ = false;
        AvsluttSrsDimensjon(qnavn);
        if (iHode_)
            SkrivOmrade();
        break;
    case El::CoordVerdi:
        // The space keeps neighbouring values apart; without it 1 and 2 would be read as 12.
        koordTekst_ += u' ';
        koordTekst_ += tekst_;
        break;
    case El::NedreHjorne:
    case El::OvreHjorne:
        // Text standing directly in the corner element is read here. A corner with a gml:pos
        // inside has been set by AvsluttTekstElement, which also emptied tekst_.
        if (!tekst_.empty())
            TilHjorne(tekst_, el == El::NedreHjorne);
        AvsluttSrsDimensjon(qnavn);
        (el == El::NedreHjorne ? nedreModus_ : ovreModus_) = false;
        break;
    case El::Pos:
    case El::PosList:
    case El::Punkt:
    case El::Kurve:
    case El::OrientableCurve:
    case El::MultiKurve:
    case El::MultiPunkt:
    case El::Flatebeholder:
    case El::Polygon:
    case El::OuterBoundaryIs:
    case El::InnerBoundaryIs:
        AvsluttSrsDimensjon(qnavn);
        break;
    case El::LineString:
        // Closes the group when the line stood in a ring and does nothing otherwise.
        SkrivSegment();
        AvsluttSrsDimensjon(qnavn);
        break;
    case El::LineStringSegment:
    case El::Bue:
    case El::Sirkel:
        SkrivSegment();
        break;
    case El::LinearRing:
        // Must come before ringModus_ is cleared, since SkrivSegment does nothing outside a ring
        // and the last points would not be written.
        SkrivSegment();
        ringModus_ = false;
        SjekkRingSlutt();
        break;
    case El::Ring:
        ringModus_ = false;
        SjekkRingSlutt();
        break;
    case El::EnkelPolygon:
        // Its ring is closed by its kind: the first point is not repeated.
        SkrivSegment();
        ringModus_ = false;
        // Drops the ends without comparing them, where the other ring kinds call SjekkRingSlutt.
        ringEnder_ = RingEnder{};
        AvsluttSrsDimensjon(qnavn);
        break;
    default:
        break;
    }
}

// ---- The head's area ----

void SAX2ZOZOHandlers::AktiverHode()
{
    const LC_BGR hode{datafil_, 0};
    // Reads the group with serial number 0 of the data file into the buffer and insists that it is
    // a head, so that the area is not put on an ordinary group.
    if (tirbo_->LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr) != L_HODE)
        Feil(XML_FATAL, u"Kunne ikke aktivere filhode");
}

void SAX2ZOZOHandlers::SkrivOmrade()
{
    // Both corners are needed, and they are followed at once by use of their first coordinate.
    if (!nedre_ || !ovre_)
        Feil(XML_FATAL, u"Feil ved innlesning av område");
    CTirboHuskBgr husk(*tirbo_);
    AktiverHode();
    // The order is east and north of the lower corner, then of the upper one. The head must be the
    // current group at this point, hence AktiverHode first.
    tirbo_->LC_PutOmr(nedre_->ost[0], nedre_->nord[0], ovre_->ost[0], ovre_->nord[0]);
    if (!tirbo_->LC_WxGr(LC_SKRIV_NAA))
        Feil(XML_FATAL, u"Kunne ikke skrive gruppe");
    // The corners are used up, so a later area without corners of its own fails instead of
    // repeating this one.
    nedre_.reset();
    ovre_.reset();
}
