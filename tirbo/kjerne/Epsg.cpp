/*
 * Builds a catalogue of coordinate systems from the built-in table and translates between the
 * table's own system numbers and EPSG codes. The constructor sends the rows in table order through
 * LesRad, which carries a row type from one row to the next, so the order matters. Each row owns
 * its system and height entries; the horizontal, vertical, compound and 3D systems are shared
 * between rows and tied together by raw pointers. LagValg and LagValgKode hand out choices that
 * point into the catalogue, which must therefore outlive them. The value -9999 stands for no valid
 * system number.
 */
#include "Epsg.h"

#include <array>

#include "EpsgTabell.h"
#include "UT_Tekst.h"

Epsg::~Epsg() = default;
EpsgMaleenhet::~EpsgMaleenhet() = default;
EpsgAkse::~EpsgAkse() = default;
EpsgHorisontal::~EpsgHorisontal() = default;
EpsgVertikal::~EpsgVertikal() = default;
EpsgSammensatt::~EpsgSammensatt() = default;
Epsg3D::~Epsg3D() = default;

namespace {

// LesRad pads or cuts a row to this many fields, which makes its fixed indices 0 to 18 valid for a
// short row too.
constexpr size_t ANT_FELT = 20;

// A field of the built-in table as a number; "-" or anything that is not a
// number gives the default.
int32_t tallEpsg(std::u16string_view felt, int32_t standard)
{
    if (felt.empty() || felt == u"-")
        return standard;
    int64_t v = 0;
    bool neg = false;
    size_t i = 0;
    if (felt[0] == u'-' || felt[0] == u'+') {
        neg = felt[0] == u'-';
        i = 1;
    }
    if (i == felt.size())
        return standard;
    for (; i < felt.size(); ++i) {
        // Tested before the next digit is added, so v never exceeds 1000000009 and fits in
        // int32_t; 1000000010 already gives the default.
        if (felt[i] < u'0' || felt[i] > u'9' || v > 100000000)
            return standard;
        v = v * 10 + (felt[i] - u'0');
    }
    return static_cast<int32_t>(neg ? -v : v);
}

std::u16string tekstEpsg(std::u16string_view felt, size_t maks)
{
    if (felt == u"-")
        return {};
    return std::u16string(felt.substr(0, maks));
}

// Empty parts are kept, so field numbers hold: "a;;b" gives a, empty, b. There is always at least
// one part, and the parts are views into s, which must outlive them.
std::vector<std::u16string_view> splittEpsg(std::u16string_view s, char16_t skille)
{
    std::vector<std::u16string_view> deler;
    size_t start = 0;
    for (;;) {
        const size_t p = s.find(skille, start);
        if (p == std::u16string_view::npos) {
            deler.push_back(s.substr(start));
            return deler;
        }
        deler.push_back(s.substr(start, p - start));
        start = p + 1;
    }
}

// The map from axis-name words to axis name codes.
int32_t akseNavnKode(std::u16string_view ord)
{
    static const std::array<std::pair<std::u16string_view, int32_t>, 5> kart{{
        {u"N", EPSG_AKSE_NORD},
        {u"E", EPSG_AKSE_OST},
        {u"H", EPSG_AKSE_HOYDE},
        {u"LAT", EPSG_AKSE_NORD},
        {u"LON", EPSG_AKSE_OST},
    }};
    for (const auto& [navn, kode] : kart)
        if (navn == ord)
            return kode;
    return EPSG_UKJENT;
}

int32_t retningKode(std::u16string_view ord)
{
    // The place in the list is the code, from E = 0 to D = 5, so the order must not change.
    static const std::array<std::u16string_view, 6> koder{u"E", u"W", u"N", u"S", u"U", u"D"};
    for (size_t i = 0; i < koder.size(); ++i)
        if (koder[i] == ord)
            return static_cast<int32_t>(i);
    return EPSG_UKJENT;
}

// LesRad and FinnEllerLagAkse take 1 as degrees and everything else as metres.
int32_t enhetKode(std::u16string_view ord)
{
    if (ord == u"m")
        return 0;
    if (ord == u"deg")
        return 1;
    return EPSG_UKJENT;
}

// A word that is not known still takes its place as EPSG_UKJENT, so entry i keeps belonging to
// axis i + 1.
std::vector<int32_t> koder(std::u16string_view felt, int32_t (*kode)(std::u16string_view))
{
    std::vector<int32_t> ut;
    if (felt == u"-" || felt.empty())
        return ut;
    for (auto ord : splittEpsg(felt, u','))
        ut.push_back(kode(ord));
    return ut;
}

bool gyldigHoydesystem(std::u16string_view s)
{
    for (std::u16string_view navn : {u"ELLIP", u"LOKAL", u"NKG89", u"NN54", u"NN2000", u"NNN57"})
        if (UT_SammenlignNavn(s, navn))
            return true;
    return false;
}

bool gyldigHoydetype(std::u16string_view s)
{
    for (std::u16string_view navn : {u"D", u"E", u"N", u"O"})
        if (UT_SammenlignNavn(s, navn))
            return true;
    return false;
}

bool likIEpsg(std::u16string_view a, std::u16string_view b)
{
    return UT_SammenlignI(a, b) == 0;
}

template <class T>
T* finnKode(const std::vector<std::unique_ptr<T>>& liste, int32_t kode)
{
    for (const auto& e : liste)
        if (e->kode == kode)
            return e.get();
    return nullptr;
}

} // namespace

// The ranges are closed at both ends: 9 and 19 are known, 10 to 18 are not. LesRad replaces an
// unknown number with -9999.
bool EpsgKatalog::ErKjentKoordsys(int32_t k)
{
    return (k >= 1 && k <= 9) || (k >= 19 && k <= 26) || (k >= 31 && k <= 36) || k == 41 ||
           k == 42 || (k >= 50 && k <= 54) || (k >= 59 && k <= 66) || (k >= 73 && k <= 75) ||
           k == 84 || k == 87 || k == 99 || (k >= 101 && k <= 110) || k == 184 ||
           (k >= 205 && k <= 230);
}

EpsgKatalog::EpsgKatalog()
{
    Bygg();
}

// Built once, on the first call, also when several threads call together, as the language
// guarantees for a local static.
const EpsgKatalog& EpsgKatalog::Felles()
{
    static const EpsgKatalog katalog;
    return katalog;
}

EpsgKatalog::~EpsgKatalog()
{
    Tom();
}

// Pointers go before what they point at: the two entry lists before rader_, which owns the
// entries, and the axes before the units.
void EpsgKatalog::Tom()
{
    zozoListe_.clear();
    hoydeListe_.clear();
    sammensatte_.clear();
    tredim_.clear();
    horisontale_.clear();
    vertikale_.clear();
    akser_.clear();
    enheter_.clear();
    rader_.clear();
}

void EpsgKatalog::Bygg()
{
    // Passed by reference through all the rows, so that a row without codes takes the type of the
    // row before it.
    int16_t radType = EPSG_HORISONTAL;
    for (size_t i = 0; i < EPSG_TABELL_RADER; ++i)
        LesRad(EPSG_TABELL[i], radType);
}

// Units are shared by name. The list holds unique_ptr, so the returned pointer survives the vector
// growing.
EpsgMaleenhet* EpsgKatalog::FinnEllerLagEnhet(const std::u16string& navn)
{
    for (const auto& e : enheter_)
        if (e->enhet == navn)
            return e.get();
    auto e = std::make_unique<EpsgMaleenhet>();
    e->enhet = navn;
    enheter_.push_back(std::move(e));
    return enheter_.back().get();
}

EpsgAkse* EpsgKatalog::FinnEllerLagAkse(int32_t navnKode, int32_t retning, int32_t enhet)
{
    EpsgMaleenhet* me = FinnEllerLagEnhet(enhet == 1 ? u"deg" : u"m");
    for (const auto& a : akser_)
        if (a->navnKode == navnKode && a->retning == retning && a->enhet->enhet == me->enhet)
            return a.get();
    auto a = std::make_unique<EpsgAkse>();
    a->navnKode = navnKode;
    a->retning = retning;
    a->enhet = me;
    akser_.push_back(std::move(a));
    return akser_.back().get();
}

// Builds the row's own entries first, then the horizontal, vertical, and compound or 3D systems
// that need them, and last the axes. A code seen before reuses the system already made, whose
// name, description and links stay those of the first row.
void EpsgKatalog::LesRad(std::u16string_view radTekst, int16_t& radType)
{
    auto felt = splittEpsg(radTekst, u';');
    felt.resize(ANT_FELT, u"-");

    // A "-" means system 99, while a text that is not a number becomes -9999.
    int32_t koordsys = felt[3] == u"-" ? 99 : tallEpsg(felt[3], -9999);
    if (!ErKjentKoordsys(koordsys))
        koordsys = -9999;
    int32_t datum = tallEpsg(felt[4], -9999);
    if (datum < 1 || datum > 133)
        datum = -9999;
    int32_t projeksjon = tallEpsg(felt[5], -9999);
    if (projeksjon < 1 || projeksjon > 6)
        projeksjon = -9999;
    const int32_t sone = tallEpsg(felt[6], -9999);
    const bool harHoyde = !tekstEpsg(felt[7], 6).empty();
    const int32_t kodeH = tallEpsg(felt[9], -1);
    const int32_t kodeS1 = tallEpsg(felt[10], -1);
    const int32_t kodeS2 = tallEpsg(felt[11], -1);
    const int32_t kode3 = tallEpsg(felt[12], -1);
    const int32_t kodeHDel = tallEpsg(felt[13], -1);
    const int32_t kodeVDel = tallEpsg(felt[14], -1);
    const auto akseNavn = koder(felt[15], akseNavnKode);
    const auto retninger = koder(felt[16], retningKode);
    const auto enheter = koder(felt[17], enhetKode);
    const int32_t visning = felt[18] == u"VIS_GEO" ? EPSG_VIS_GEO : EPSG_VIS_KOORD;

    // Later tests override earlier ones: a row with both a horizontal and a 3D code ends as 3D. A
    // row with none keeps radType as it came in.
    if (kodeH != -1)
        radType = EPSG_HORISONTAL;
    if (kodeS1 != -1 || kodeS2 != -1)
        radType = EPSG_SAMMENSATT;
    if (kode3 != -1)
        radType = EPSG_3D;

    auto rad = std::make_unique<EpsgOppforing>();
    rad->kortnavn = tekstEpsg(felt[0], 29);
    rad->navn = tekstEpsg(felt[1], 254);
    rad->beskrivelse = tekstEpsg(felt[2], 254);

    rad->zozo = std::make_unique<EpsgZozoKoordsys>();
    EpsgZozoKoordsys* zk = rad->zozo.get();
    zk->navn = rad->navn;
    zk->koordsys = koordsys;
    zk->datum = datum;
    zk->projeksjon = projeksjon;
    zk->sone = sone;
    zk->visning = visning;
    // The list keeps one entry per system number, that of the first row. NesteOppforing walks this
    // list and so shows each number once.
    bool finnes = false;
    for (auto* z : zozoListe_)
        finnes = finnes || z->koordsys == koordsys;
    if (!finnes)
        zozoListe_.push_back(zk);

    EpsgZozoHoyde* zh = nullptr;
    if (harHoyde) {
        rad->hoyde = std::make_unique<EpsgZozoHoyde>();
        zh = rad->hoyde.get();
        zh->navn = rad->navn;
        const std::u16string hs = tekstEpsg(felt[7], 6);
        const std::u16string ht = tekstEpsg(felt[8], 1);
        // A system or type outside the fixed names is not stored; the entry exists all the same,
        // with its initial text.
        if (gyldigHoydesystem(hs))
            zh->hoydesystem = hs;
        if (gyldigHoydetype(ht))
            zh->hoydetype = ht;
        bool lik = false;
        for (auto* h : hoydeListe_)
            lik = lik || (likIEpsg(h->hoydesystem, zh->hoydesystem) && likIEpsg(h->hoydetype, zh->hoydetype));
        if (!lik)
            hoydeListe_.push_back(zh);
    }

    // Horizontal system.
    const int32_t hKode = radType == EPSG_HORISONTAL ? kodeH : kodeHDel;
    EpsgHorisontal* hor = finnKode(horisontale_, hKode);
    if (!hor) {
        auto h = std::make_unique<EpsgHorisontal>();
        h->navn = rad->navn;
        h->beskrivelse = rad->beskrivelse;
        h->kode = static_cast<int16_t>(hKode);
        h->visning = visning;
        // Only the row that creates the system is linked with it, in both directions; later rows
        // with the same code are not.
        h->zozo = zk;
        zk->horisontal = h.get();
        horisontale_.push_back(std::move(h));
        hor = horisontale_.back().get();
    }

    // Vertical, compound and three-dimensional systems.
    EpsgVertikal* ver = nullptr;
    // For a horizontal row ver stays null, and the axis step below tests for that.
    if (radType != EPSG_HORISONTAL) {
        if (kodeVDel != -1) {
            ver = finnKode(vertikale_, kodeVDel);
            if (!ver) {
                auto v = std::make_unique<EpsgVertikal>();
                v->navn = rad->navn;
                v->beskrivelse = rad->beskrivelse;
                v->kode = static_cast<int16_t>(kodeVDel);
                v->zozoHoyde = zh;
                if (zh)
                    zh->vertikal = v.get();
                vertikale_.push_back(std::move(v));
                ver = vertikale_.back().get();
            }
        }
        if (radType == EPSG_SAMMENSATT) {
            const int32_t sKode = kodeS1 != -1 ? kodeS1 : kodeS2;
            if (sKode != -1 && !finnKode(sammensatte_, sKode)) {
                auto s = std::make_unique<EpsgSammensatt>();
                s->navn = rad->navn;
                s->beskrivelse = rad->beskrivelse;
                s->kode = static_cast<int16_t>(sKode);
                s->horisontal = hor;
                s->vertikal = ver;
                sammensatte_.push_back(std::move(s));
            }
        } else if (kode3 != -1 && !finnKode(tredim_, kode3)) {
            auto t = std::make_unique<Epsg3D>();
            t->navn = rad->navn;
            t->beskrivelse = rad->beskrivelse;
            t->kode = static_cast<int16_t>(kode3);
            t->horisontal = hor;
            t->vertikal = ver;
            tredim_.push_back(std::move(t));
        }
    }

    // Units and axes.
    auto hent = [](const std::vector<int32_t>& v, size_t i) {
        return i < v.size() ? v[i] : static_cast<int32_t>(EPSG_UKJENT);
    };
    FinnEllerLagEnhet(hent(enheter, 0) == 1 ? u"deg" : u"m");
    FinnEllerLagEnhet(hent(enheter, 1) == 1 ? u"deg" : u"m");
    if (harHoyde && enheter.size() > 2)
        FinnEllerLagEnhet(hent(enheter, 2) == 1 ? u"deg" : u"m");
    // Set outside the test for a new system, so the last row that uses the system decides its
    // axes.
    hor->akse1 = FinnEllerLagAkse(hent(akseNavn, 0), hent(retninger, 0), hent(enheter, 0));
    hor->akse2 = FinnEllerLagAkse(hent(akseNavn, 1), hent(retninger, 1), hent(enheter, 1));
    if (harHoyde) {
        EpsgAkse* a3 = FinnEllerLagAkse(hent(akseNavn, 2), hent(retninger, 2), hent(enheter, 2));
        if (ver)
            ver->akse = a3;
    }

    // The object itself stays where it is when the unique_ptr moves, so zk and zh in the lists and
    // systems remain valid.
    rader_.push_back(std::move(rad));
}

const EpsgHorisontal* EpsgKatalog::FinnHorisontal(int32_t kode) const
{
    return finnKode(horisontale_, kode);
}
const EpsgVertikal* EpsgKatalog::FinnVertikal(int32_t kode) const
{
    return finnKode(vertikale_, kode);
}
const EpsgSammensatt* EpsgKatalog::FinnSammensatt(int32_t kode) const
{
    return finnKode(sammensatte_, kode);
}
const Epsg3D* EpsgKatalog::Finn3D(int32_t kode) const
{
    return finnKode(tredim_, kode);
}

// Returns the first match in table order. For -9999 only the height system is compared, among rows
// that have one. Otherwise number and height must both match, and a row without height counts as
// an empty text, so an empty h finds the plain row.
const EpsgOppforing* EpsgKatalog::FinnRad(int32_t koordsys, std::u16string_view h) const
{
    for (const auto& r : rader_) {
        const std::u16string_view rh = r->hoyde ? std::u16string_view(r->hoyde->hoydesystem)
                                                : std::u16string_view();
        if (koordsys == -9999) {
            if (r->hoyde && likIEpsg(rh, h))
                return r.get();
        } else if (r->zozo->koordsys == koordsys && likIEpsg(rh, h)) {
            return r.get();
        }
    }
    return nullptr;
}

// False leaves epsg as it was: no usable kind was asked for, or no row has the number and height.
// True with epsg -1 means that the row exists but gives no system of the kinds asked for.
// Horizontal goes before 3D, and 3D before compound.
bool EpsgKatalog::ZozoTilEpsg(int16_t koordsys, std::u16string_view h, int16_t typer,
                              int16_t& epsg) const
{
    if (!(typer & (EPSG_HORISONTAL | EPSG_3D | EPSG_SAMMENSATT)))
        return false;
    if (!FinnRad(koordsys, h))
        return false;
    // The first asked kind that has a matching system gives the code.
    epsg = -1;
    if (typer & EPSG_HORISONTAL)
        for (const auto& s : horisontale_)
            if (s->zozo && s->zozo->koordsys == koordsys) {
                epsg = s->kode;
                return true;
            }
    if (typer & EPSG_3D)
        for (const auto& s : tredim_)
            if (s->horisontal && s->horisontal->zozo && s->horisontal->zozo->koordsys == koordsys) {
                epsg = s->kode;
                return true;
            }
    // Only this kind also compares the height system, as one horizontal system can be part of
    // several compounds with different heights.
    if (typer & EPSG_SAMMENSATT)
        for (const auto& s : sammensatte_)
            if (s->horisontal && s->horisontal->zozo && s->horisontal->zozo->koordsys == koordsys &&
                s->vertikal && s->vertikal->zozoHoyde && likIEpsg(s->vertikal->zozoHoyde->hoydesystem, h)) {
                epsg = s->kode;
                return true;
            }
    return true;
}

uint16_t EpsgKatalog::HorisontalEpsg(int16_t koordsys) const
{
    for (const auto& s : horisontale_)
        if (s->zozo && s->zozo->koordsys == koordsys)
            return static_cast<uint16_t>(s->kode);
    return 0xFFFF;
}

// What is written depends on type. A horizontal lookup empties both height texts and leaves
// koordsys alone on failure; the 3D and vertical ones never touch the height texts; a compound one
// fills all three or sets koordsys to -9999.
bool EpsgKatalog::EpsgTilZozo(int32_t epsg, int16_t type, int32_t& koordsys,
                              std::u16string& hoydesystem, std::u16string& hoydetype) const
{
    switch (type) {
    case EPSG_HORISONTAL: {
        hoydesystem.clear();
        hoydetype.clear();
        const EpsgHorisontal* h = FinnHorisontal(epsg);
        if (!h || !h->zozo)
            return false;
        koordsys = h->zozo->koordsys;
        return true;
    }
    case EPSG_3D:
        koordsys = -9999;
        for (const auto& s : tredim_)
            if (s->kode == epsg && s->horisontal && s->horisontal->zozo &&
                s->horisontal->zozo->koordsys != -9999) {
                koordsys = s->horisontal->zozo->koordsys;
                return true;
            }
        return false;
    // A vertical system has no horizontal number, so true only tells that the code exists.
    case EPSG_VERTIKAL:
        koordsys = -9999;
        return FinnVertikal(epsg) != nullptr;
    case EPSG_SAMMENSATT:
        for (const auto& s : sammensatte_)
            if (s->kode == epsg && s->horisontal && s->horisontal->zozo &&
                s->horisontal->zozo->koordsys != -9999 && s->vertikal && s->vertikal->zozoHoyde) {
                koordsys = s->horisontal->zozo->koordsys;
                hoydesystem = s->vertikal->zozoHoyde->hoydesystem;
                hoydetype = s->vertikal->zozoHoyde->hoydetype;
                return true;
            }
        koordsys = -9999;
        return false;
    default:
        return false;
    }
}

// One code may occur in several kinds: found both as horizontal and as 3D it gives antall 2 and
// both bits in typer.
void EpsgKatalog::TellKoordsys(int32_t epsg, int16_t& antall, int16_t& typer) const
{
    antall = 0;
    typer = 0;
    if (FinnHorisontal(epsg)) {
        ++antall;
        typer |= EPSG_HORISONTAL;
    }
    if (FinnVertikal(epsg)) {
        ++antall;
        typer |= EPSG_VERTIKAL;
    }
    if (Finn3D(epsg)) {
        ++antall;
        typer |= EPSG_3D;
    }
    if (FinnSammensatt(epsg)) {
        ++antall;
        typer |= EPSG_SAMMENSATT;
    }
}

void EpsgKatalog::ForsteOppforing(size_t& pos, int16_t& koordsys, std::u16string& navn,
                                  int32_t& visning) const
{
    pos = 0;
    NesteOppforing(pos, koordsys, navn, visning);
}

// pos is the caller's cursor to the next entry, so several walks can run side by side. After the
// last entry the outputs keep their values.
bool EpsgKatalog::NesteOppforing(size_t& pos, int16_t& koordsys, std::u16string& navn,
                                 int32_t& visning) const
{
    if (pos >= zozoListe_.size())
        return false;
    const EpsgZozoKoordsys* z = zozoListe_[pos++];
    koordsys = static_cast<int16_t>(z->koordsys);
    navn = z->navn;
    visning = z->visning;
    return true;
}

// The choice is allocated here and belongs to the caller, who gives it back through SlettValg.
// Null means no match. For an EPSG code typeBits notes all the kinds found, but one is picked, in
// the order horizontal, vertical, compound, 3D.
EpsgValg* EpsgKatalog::LagValgEtter(int32_t kode, bool epsgKode, std::u16string_view h) const
{
    int16_t antall = 0, typer = 0;
    const EpsgOppforing* rad = nullptr;
    if (epsgKode) {
        TellKoordsys(kode, antall, typer);
        if (antall == 0)
            return nullptr;
    } else {
        rad = FinnRad(kode, h);
        if (!rad)
            return nullptr;
    }
    auto* v = new EpsgValg;
    v->kode = kode;
    v->hoydesystem = std::u16string(h.substr(0, 6));
    v->katalog = this;
    if (epsgKode) {
        v->typeBits = typer;
        if (typer & EPSG_HORISONTAL)
            v->type = EpsgValg::EPSG_H;
        else if (typer & EPSG_VERTIKAL)
            v->type = EpsgValg::EPSG_V;
        else if (typer & EPSG_SAMMENSATT)
            v->type = EpsgValg::EPSG_S;
        else if (typer & EPSG_3D)
            v->type = EpsgValg::EPSG_3;
    } else {
        v->zozoKode = ErKjentKoordsys(kode) ? kode : -9999;
        // A number found with an empty h gives ZOZO, with "NN2000" ZOZO_HOYDE. With -9999 the row
        // was found by height alone; the type is INGEN and the switch below fills in no pointer.
        v->type = kode == -9999 ? EpsgValg::INGEN : (h.empty() ? EpsgValg::ZOZO : EpsgValg::ZOZO_HOYDE);
    }
    switch (v->type) {
    case EpsgValg::ZOZO_HOYDE:
        // A non-empty h matches only a row that has a height entry, so there is one to point at.
        // The fall-through adds the row and its system.
        v->zozoHoyde = rad->hoyde.get();
        [[fallthrough]];
    case EpsgValg::ZOZO:
        v->rad = rad;
        v->zozo = rad->zozo.get();
        break;
    case EpsgValg::EPSG_H:
        v->horisontal = FinnHorisontal(kode);
        break;
    case EpsgValg::EPSG_V:
        v->vertikal = FinnVertikal(kode);
        break;
    case EpsgValg::EPSG_3:
        v->tredim = Finn3D(kode);
        break;
    case EpsgValg::EPSG_S:
        v->sammensatt = FinnSammensatt(kode);
        break;
    default:
        break;
    }
    return v;
}

EpsgValg* EpsgKatalog::LagValg(int32_t kode, std::u16string_view h, int32_t& feil) const
{
    // The test reads the low 16 bits as a signed number: -9999 stays negative and goes to the
    // search by height, 4326 goes to the EPSG codes.
    EpsgValg* v = LagValgEtter(kode, static_cast<int16_t>(kode) >= 1000, h);
    feil = v ? 0 : -2;
    return v;
}

EpsgValg* EpsgKatalog::LagValgKode(int32_t kode, int32_t& feil) const
{
    // Here the 16 bits are unsigned, so -9999 becomes 55537 and counts as an EPSG code. On failure
    // feil is not written, where LagValg sets -2.
    EpsgValg* v = LagValgEtter(kode, static_cast<uint16_t>(kode) >= 1000, u"");
    if (v)
        feil = 0;
    return v;
}

void EpsgKatalog::SlettValg(EpsgValg* valg)
{
    delete valg;
}

// Only the pointers are dropped, as the objects belong to the catalogue. The code, type and height
// text stay.
void EpsgValg::Tom()
{
    katalog = nullptr;
    rad = nullptr;
    zozo = nullptr;
    zozoHoyde = nullptr;
    horisontal = nullptr;
    vertikal = nullptr;
    sammensatt = nullptr;
    tredim = nullptr;
}

bool EpsgValg::GetOppforing(const EpsgOppforing*& r) const
{
    if (!rad)
        return false;
    r = rad;
    return true;
}

bool EpsgValg::GetHorisontalInfo(int32_t& koordsys, std::u16string& navn, std::u16string& beskrivelse,
                                 std::u16string& hs, std::u16string& ht, int32_t& visning) const
{
    // LagValgEtter sets rad only for a choice made from a system number, so one made from an EPSG
    // code ends here with cleared outputs.
    if (!rad) {
        koordsys = -9999;
        visning = -9999;
        navn.clear();
        beskrivelse.clear();
        hs.clear();
        ht.clear();
        return false;
    }
    koordsys = rad->zozo->koordsys;
    navn = rad->navn;
    beskrivelse = rad->beskrivelse;
    visning = rad->zozo->visning;
    if (rad->hoyde) {
        hs = rad->hoyde->hoydesystem;
        ht = rad->hoyde->hoydetype;
    } else {
        hs.clear();
        ht.clear();
    }
    return true;
}

// LagValgEtter sets at most one of the four pointers, so the order of the tests does not matter
// for its choices. Compound and 3D take visning from their horizontal part.
bool EpsgValg::GetEpsg(int32_t& kode, int16_t& type, int32_t& visning, int32_t& dimensjon,
                       std::u16string& navn) const
{
    if (horisontal) {
        kode = horisontal->kode;
        type = EPSG_HORISONTAL;
        visning = horisontal->visning;
        dimensjon = 2;
        navn = horisontal->navn;
        return true;
    }
    if (vertikal) {
        kode = vertikal->kode;
        type = EPSG_VERTIKAL;
        visning = -9999;
        dimensjon = 1;
        navn = vertikal->navn;
        return true;
    }
    if (sammensatt) {
        kode = sammensatt->kode;
        type = EPSG_SAMMENSATT;
        visning = sammensatt->horisontal ? sammensatt->horisontal->visning : -9999;
        dimensjon = 3;
        navn = sammensatt->navn;
        return true;
    }
    if (tredim) {
        kode = tredim->kode;
        type = EPSG_3D;
        visning = tredim->horisontal ? tredim->horisontal->visning : -9999;
        dimensjon = 3;
        navn = tredim->navn;
        return true;
    }
    kode = -1;
    type = 0;
    dimensjon = 0;
    navn.clear();
    return false;
}

namespace {

// False leaves the outputs untouched; an axis without a unit gives an empty unit text.
bool akseUt(const EpsgAkse* a, std::u16string& forkortelse, int32_t& navnKode, int32_t& retning,
            std::u16string& enhet)
{
    if (!a)
        return false;
    forkortelse = a->forkortelse;
    navnKode = a->navnKode;
    retning = a->retning;
    enhet = a->enhet ? a->enhet->enhet : std::u16string();
    return true;
}

} // namespace

bool EpsgHorisontal::GetAkse(int32_t nr, std::u16string& forkortelse, int32_t& navnKode,
                             int32_t& retning, std::u16string& enhet) const
{
    if (nr == 1)
        return akseUt(akse1, forkortelse, navnKode, retning, enhet);
    if (nr == 2)
        return akseUt(akse2, forkortelse, navnKode, retning, enhet);
    return false;
}

bool EpsgValg::GetAkse(int32_t nr, std::u16string& forkortelse, int32_t& navnKode, int32_t& retning,
                       std::u16string& enhet) const
{
    if (horisontal)
        return horisontal->GetAkse(nr, forkortelse, navnKode, retning, enhet);
    if (vertikal)
        return akseUt(vertikal->akse, forkortelse, navnKode, retning, enhet);
    const EpsgHorisontal* h = sammensatt ? sammensatt->horisontal : tredim ? tredim->horisontal : nullptr;
    const EpsgVertikal* v = sammensatt ? sammensatt->vertikal : tredim ? tredim->vertikal : nullptr;
    if (!sammensatt && !tredim)
        return true;
    // Numbers 1 and 2 come from the horizontal part, higher ones from the vertical part when there
    // is one.
    if (nr <= 2)
        return h && h->GetAkse(nr, forkortelse, navnKode, retning, enhet);
    return v && akseUt(v->akse, forkortelse, navnKode, retning, enhet);
}

bool EpsgErCrs84(std::u16string_view navn)
{
    const std::u16string_view blanke = u" \t\r\n";
    const size_t fra = navn.find_first_not_of(blanke);
    // With two blanks in front of "CRS:84" and one behind, fra is 2 and the last character is at
    // 7, so 7 + 1 - 2 = 6 characters are kept.
    navn = fra == std::u16string_view::npos ? std::u16string_view() : navn.substr(fra, navn.find_last_not_of(blanke) + 1 - fra);
    if (UT_SammenlignI(navn, u"CRS:84") == 0)
        return true;
    // Compares what follows the last ":" or "/", so "OGC:CRS84" matches. "CRS:84" needs its own
    // test above, since its last part is just "84".
    const size_t skille = navn.find_last_of(u":/");
    return UT_SammenlignI(skille == std::u16string_view::npos ? navn : navn.substr(skille + 1), u"CRS84") == 0;
}
