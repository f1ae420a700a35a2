/*
 * Keeps a layer's draw rules in a table sorted by name, where one name may have several rules, and
 * answers the numbered look-ups of fonts, bitmaps, palettes and symbol sets that the rules refer
 * to. Rule ranges found during a drawing are remembered as iterators into that table, so code that
 * adds rules, empties the table or changes the selection block drops them first. The engine is
 * lent a pointer to the symbol set list, which is withdrawn before the engine is changed or the
 * object goes. Beside this stand colour, scale and line-offset helpers and a point-cloud set-up
 * shared by the whole process.
 */
#include "cTegneregler.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "BdsSymbolsett.h"
#include "CTirbo.h"
#include "GH_Tegner.h"
#include "GM_Geometri.h"
#include "LC_Utvalg.h"
#include "TegneTolk.h"
#include "TegneFarger.h"
#include "TegneMeldinger.h"
#include "UT_Tall.h"

// Puts every field back to its default except the name, which is taken out before the assignment
// would wipe it. Values set on the rule earlier are lost, so call this before filling it.
void TR_InitElement(Tegneregel& regel, int16_t type)
{
    const std::u16string navn = std::move(regel.Regelnavn);
    regel = Tegneregel{};
    regel.Regelnavn = navn;
    regel.sType = type;
}

// All four pointers are borrowed. The engine receives the address of a member, which is why the
// object must stay where it is and must take the pointer back later.
cTegneregler::cTegneregler(CTirbo* base, cDatalag* lag, cTegneflate* flate, GH_Tegner* motor)
    : m_pBase(base), m_pLag(lag), m_pFlate(flate), m_pMotor(motor)
{
    TR_RegistrerMeldinger();
    m_TegnforkNavn = {u"TEGNFORKLARINGOVERSKRIFT",   u"TEGNFORKLARINGGRUPPEOVERSKRIFT",
                      u"TEGNFORKLARINGELEMENTTEKST", u"TEGNFORKLARINGELEMENTCELLE",
                      u"TEGNFORKLARINGELEMENTRAMME", u"TEGNFORKLARINGOPPSETT"};
    m_Penn = {TR_Rgb(0, 0, 0),       TR_Rgb(0, 0, 128),   TR_Rgb(0, 128, 0),   TR_Rgb(0, 128, 128),
              TR_Rgb(128, 0, 0),     TR_Rgb(128, 0, 128), TR_Rgb(128, 128, 0), TR_Rgb(255, 255, 255),
              TR_Rgb(128, 128, 128), TR_Rgb(0, 0, 255),   TR_Rgb(0, 255, 0),   TR_Rgb(0, 255, 255),
              TR_Rgb(255, 0, 0),     TR_Rgb(255, 0, 255), TR_Rgb(255, 255, 0), TR_Rgb(192, 192, 192)};
    NullstillFonter();
    if (m_pMotor)
        m_pMotor->GH_SettBibliotekliste(&m_Symbolsett);
}

// The old engine loses its pointer before the new one is stored; otherwise it could go on using a
// list that dies with this object. Passing the same engine again works, as the list is simply
// handed over anew.
void cTegneregler::KobleTil(cTegneflate* flate, GH_Tegner* motor)
{
    if (m_pMotor)
        m_pMotor->GH_SettBibliotekliste(nullptr);
    m_pFlate = flate;
    m_pMotor = motor;
    if (m_pMotor)
        m_pMotor->GH_SettBibliotekliste(&m_Symbolsett);
}

// An engine still attached here must be alive. If it is to go first, detach it with
// KobleTil(nullptr, nullptr).
cTegneregler::~cTegneregler()
{
    if (m_pMotor)
        m_pMotor->GH_SettBibliotekliste(nullptr);
}

// The copy has no engine either, so the caller must attach one with KobleTil before drawing. A new
// member that affects how a group is drawn has to be copied here too, or groups drawn by the copy
// will look different.
std::unique_ptr<cTegneregler> cTegneregler::LagTegnekopi(CTirbo* base) const
{
    if (!m_Symbolsett.empty() || m_sAntMasker > 0)
        return nullptr;
    auto k = std::make_unique<cTegneregler>(base, m_pLag, nullptr, nullptr);
    // Every member that drawing a group reads; the masks' and the legend's
    // working state stays empty.
    k->m_TegnforkNavn = m_TegnforkNavn;
    k->m_Penn = m_Penn;
    k->m_Font = m_Font;
    k->m_dSymbolFaktor = m_dSymbolFaktor;
    k->m_Palett = m_Palett;
    for (size_t i = 0; i < m_Bitmap.size(); ++i) {
        k->m_Bitmap[i].navn = m_Bitmap[i].navn;
        // Copying a QImage shares the pixels until one side writes to them, so this costs little
        // while each object owns its own image.
        if (m_Bitmap[i].bilde)
            k->m_Bitmap[i].bilde = std::make_unique<QImage>(*m_Bitmap[i].bilde);
    }
    k->m_BdsNavn = m_BdsNavn;
    k->m_Maske = m_Maske;
    k->m_sMaskeUtelat = m_sMaskeUtelat;
    k->m_ucHarFlateregler = m_ucHarFlateregler;
    k->m_lRefMstkLag = m_lRefMstkLag;
    k->m_lRefMstkGruppe = m_lRefMstkGruppe;
    k->m_dMstkFaktor = m_dMstkFaktor;
    k->m_sPrioritet = m_sPrioritet;
    if (m_pUtvalg)
        k->m_pUtvalg = CTirbo::LC_KopierUtvalgBlokk(*m_pUtvalg);
    // Must follow the copying of the block, because HuskUtvalgSvar turns nothing on without one.
    // The copy thereby gets answers tied to its own block.
    k->HuskUtvalgSvar(m_pUtvalgSvar != nullptr);
    k->m_pTreffminne = m_pTreffminne;
    // The copied table has elements of its own, so iterators remembered by this object would not
    // fit it; the copy starts with no remembered ranges.
    k->m_Regler = m_Regler;
    k->m_MaskeParam = m_MaskeParam;
    k->m_Skravur = m_Skravur;
    k->m_uFyllFarge = m_uFyllFarge;
    k->SkraverMedKartet = SkraverMedKartet;
    k->RoterTekstUtenRetning = RoterTekstUtenRetning;
    k->RoterSymbolUtenRetning = RoterSymbolUtenRetning;
    k->Aktiv = Aktiv;
    k->Inaktiv = Inaktiv;
    k->Forgrunnslag = Forgrunnslag;
    k->Utvalgsfilter = Utvalgsfilter;
    k->RasterTransparens = RasterTransparens;
    k->Lagtype = Lagtype;
    k->RutenettTransparens = RutenettTransparens;
    k->RasterResampling = RasterResampling;
    k->Symbolkatalog = Symbolkatalog;
    k->ObjtypeTabell = ObjtypeTabell;
    return k;
}

// Looks at the whole table, so a single such rule gives true even if no group ends up using it.
bool cTegneregler::BrukerRasteroperasjoner() const
{
    return std::any_of(m_Regler.begin(), m_Regler.end(), [](const auto& r) {
        return r.second.sType == TR_FLATE && (r.second.Flate.lTransparent == 1 || r.second.Flate.lTransparent == 2);
    });
}

// Font 0 is Arial until something else is read, so HarFont(0) holds from construction. Frigi, in
// contrast, leaves every font name empty.
void cTegneregler::NullstillFonter()
{
    for (auto& f : m_Font)
        f.clear();
    m_dSymbolFaktor.fill(1.0);
    m_Font[0] = u"Arial";
}

void cTegneregler::Frigi()
{
    // The engine must let go of the list before the sets in it are freed. KobleTil hands the list
    // over again.
    if (m_pMotor)
        m_pMotor->GH_SettBibliotekliste(nullptr);
    FrigiSymbolsett(*this);
    for (auto& n : m_BdsNavn)
        n.clear();
    for (auto& f : m_Font)
        f.clear();
    m_dSymbolFaktor.fill(1.0);
    for (auto& b : m_Bitmap) {
        b.bilde.reset();
        b.navn.clear();
    }
    TomRegeltabell();
    // The remembered answers were built from the selection block, so they go before it does.
    m_pUtvalgSvar.reset();
    m_pTreffminne.reset();
    if (m_pUtvalg) {
        if (m_pBase)
            m_pBase->LC_FrigiUtvalgBlokk(m_pUtvalg);
        m_pUtvalg.reset();
    }
    for (auto& p : m_Palett)
        p.clear();
    for (auto& m : m_Maske)
        m = TR_Maske{};
    m_sAntMasker = 0;
    m_Lesefeil.clear();
    m_Tegnforklaring.clear();
    m_TegnforklaringTittel.clear();
    ObjtypeTabell.clear();
}

// Remembered look-ups are dropped because a range found earlier, possibly an empty one, would lack
// the new element. Elements of equal name keep their order of insertion, and the pointer stays
// valid until the table is emptied, since map elements do not move. The name is stored as given;
// ReglerForEndring will find it only if it is in capitals.
Tegneregel* cTegneregler::NyttElement(std::u16string_view regelnavn)
{
    if (regelnavn.empty())
        return nullptr;
    m_Regeloppslag.clear();
    m_KjenteOppslag.clear();
    auto it = m_Regler.emplace(std::u16string(regelnavn), Tegneregel{});
    it->second.Regelnavn = it->first;
    return &it->second;
}

// Needs a loaded, non-null image. A number may have a name and still give false here.
bool cTegneregler::HarBitmap(int16_t nr) const
{
    return nr >= 0 && nr < TR_ANT_BITMAPER && m_Bitmap[nr].bilde && !m_Bitmap[nr].bilde->isNull();
}

const std::u16string* cTegneregler::HentBitmapNavn(int16_t nr) const
{
    if (nr < 0 || nr >= TR_ANT_BITMAPER || m_Bitmap[nr].navn.empty())
        return nullptr;
    return &m_Bitmap[nr].navn;
}

const QImage* cTegneregler::HentBitmap(int16_t nr) const
{
    return HarBitmap(nr) ? m_Bitmap[nr].bilde.get() : nullptr;
}

bool cTegneregler::HarFont(int16_t nr) const
{
    return nr >= 0 && nr < TR_ANT_FONTER && !m_Font[nr].empty();
}

const std::u16string* cTegneregler::HentFontNavn(int16_t nr) const
{
    return HarFont(nr) ? &m_Font[nr] : nullptr;
}

// An unknown font gives 1.0, which leaves a size multiplied by it unchanged.
double cTegneregler::HentSymbolfaktor(int16_t nr) const
{
    return HarFont(nr) ? m_dSymbolFaktor[nr] : 1.0;
}

const std::u16string* cTegneregler::HentBdsNavn(int16_t nr) const
{
    if (nr < 0 || nr >= TR_ANT_BDS || m_BdsNavn[nr].empty())
        return nullptr;
    return &m_BdsNavn[nr];
}

bool cTegneregler::HarPalett(int16_t nr) const
{
    return nr >= 0 && nr < TR_ANT_PALETTER && !m_Palett[nr].empty();
}

const std::u16string* cTegneregler::HentPalettNavn(int16_t nr) const
{
    return HarPalett(nr) ? &m_Palett[nr] : nullptr;
}

// The name is compared as it stands, case included, unlike in ReglerForEndring. The status pointer
// may be null.
const Tegneregel* cTegneregler::FinnTegneregel(int16_t* status, std::u16string_view regelnavn) const
{
    const auto it = m_Regler.find(std::u16string(regelnavn));
    if (status)
        *status = it == m_Regler.end() ? -1 : 0;
    return it == m_Regler.end() ? nullptr : &it->second;
}

Tegneregel* cTegneregler::FinnTegneregel(int16_t* status, std::u16string_view regelnavn)
{
    const auto it = m_Regler.find(std::u16string(regelnavn));
    if (status)
        *status = it == m_Regler.end() ? -1 : 0;
    return it == m_Regler.end() ? nullptr : &it->second;
}

std::pair<cTegneregler::Regeltabell::const_iterator, cTegneregler::Regeltabell::const_iterator>
cTegneregler::HentRegler(std::u16string_view regelnavn) const
{
    return m_Regler.equal_range(std::u16string(regelnavn));
}

std::vector<Tegneregel*> cTegneregler::ReglerForEndring(std::u16string_view regelnavn)
{
    std::vector<Tegneregel*> ut;
    // The table's names are kept in capitals; a selection may name one in
    // any case.
    const auto [fra, til] = m_Regler.equal_range(TR_Store(regelnavn));
    for (auto it = fra; it != til; ++it)
        ut.push_back(&it->second);
    return ut;
}

const GH_Symbolbibliotek* cTegneregler::FinnSymbolsett(int16_t nr) const
{
    // With duplicate numbers the set loaded first wins; empty slots are passed over.
    for (const auto& s : m_Symbolsett)
        if (s && s->nummer == nr)
            return s.get();
    return nullptr;
}

// What was remembered belongs to the old block and is dropped before that block is released. The
// remembering of answers is then off until HuskUtvalgSvar(true) is called again. A null block
// leaves the layer without selections.
void cTegneregler::SettUtvalgBlokk(std::unique_ptr<LC_UTVALG_BLOKK> blokk)
{
    m_pUtvalgSvar.reset();
    m_pTreffminne.reset();
    m_Regeloppslag.clear();
    m_KjenteOppslag.clear();
    if (m_pUtvalg && m_pBase)
        m_pBase->LC_FrigiUtvalgBlokk(m_pUtvalg);
    m_pUtvalg = std::move(blokk);
}

// The remembered ranges point into the table, so they are cleared before its elements disappear.
void cTegneregler::TomRegeltabell()
{
    m_Regeloppslag.clear();
    m_KjenteOppslag.clear();
    m_Regler.clear();
}

// Remembers ranges only while selection answers are kept, when the table stands still; otherwise
// it asks the table each time. The index of the last hit is not reset when the list is cleared,
// which is why it is checked against the size before use. A name without rules is remembered too,
// as an empty range.
std::pair<cTegneregler::Regeltabell::const_iterator, cTegneregler::Regeltabell::const_iterator>
cTegneregler::ReglerForNavn(const std::u16string& regelnavn)
{
    if (!m_pUtvalgSvar)
        return m_Regler.equal_range(RegelNokkel(regelnavn));
    // The name met last first: groups of a rule come one after another.
    if (m_SisteRegeloppslag < m_Regeloppslag.size() && m_Regeloppslag[m_SisteRegeloppslag].navn == regelnavn)
        return {m_Regeloppslag[m_SisteRegeloppslag].fra, m_Regeloppslag[m_SisteRegeloppslag].til};
    for (size_t i = 0; i < m_Regeloppslag.size(); ++i)
        if (m_Regeloppslag[i].navn == regelnavn) {
            m_SisteRegeloppslag = i;
            return {m_Regeloppslag[i].fra, m_Regeloppslag[i].til};
        }
    const auto omraade = m_Regler.equal_range(RegelNokkel(regelnavn));
    // The list is searched linearly, so it stops growing at 32 names. Later names are looked up in
    // the table each time, with the same result.
    if (m_Regeloppslag.size() < 32) {
        m_SisteRegeloppslag = m_Regeloppslag.size();
        m_Regeloppslag.push_back({regelnavn, omraade.first, omraade.second});
    }
    return omraade;
}

// Everything remembered is dropped whether turning on or off, so a call with true also starts
// afresh. Without a selection block it stays off.
void cTegneregler::HuskUtvalgSvar(bool paa)
{
    m_Regeloppslag.clear();
    m_KjenteOppslag.clear();
    m_pUtvalgSvar.reset();
    m_TreffHusket.clear();
    if (paa && m_pUtvalg)
        m_pUtvalgSvar = std::make_unique<LC_UtvalgSvar>(*m_pUtvalg);
}

uint32_t cTegneregler::LysereFarge(uint32_t farge)
{
    uint32_t ut = 0;
    for (int skift = 0; skift < 24; skift += 8) {
        const uint32_t v = (farge >> skift) & 0xFF;
        // The integer division rounds the added part down: 0 becomes 191, 100 becomes 216 and 255
        // stays 255. The result never exceeds 255, so nothing spills into the next channel.
        ut |= (v + (3 * (255 - v)) / 4) << skift;
    }
    return ut;
}

// A length of 50 with reference scale 1000 becomes 25 at 1:2000 and 100 at 1:500, so it keeps its
// size in the terrain. A reference scale of 0 means none is set.
double cTegneregler::SkalerTilRefMstk(double lengde, double mstk) const
{
    if (mstk <= 0.0)
        return lengde;
    if (m_lRefMstkGruppe > 0)
        return lengde * m_lRefMstkGruppe / mstk;
    if (m_lRefMstkLag > 0)
        return lengde * m_lRefMstkLag / mstk;
    return lengde;
}

int32_t cTegneregler::SkalerTilRefMstkInt(int32_t lengde, double mstk) const
{
    const double v = SkalerTilRefMstk(static_cast<double>(lengde), mstk);
    // Written as a negated test so that NaN is caught as well; it gives INT32_MAX. Other values
    // out of range stop at the limit of their sign, and the rest are cut towards zero.
    if (!(std::fabs(v) < 2147483647.0))
        return v < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int32_t>(v);
}

void cTegneregler::ParallellForskyv(int32_t avstand, double mstk, int32_t antall, double* ost, double* nord) const
{
    if (avstand == 0 || antall < 2 || !ost || !nord)
        return;
    // From hundredths of a millimetre on the output to metres in the terrain: 50 at 1:1000 is 0.5
    // m. With a reference scale of 5000 the scale cancels out below and the offset is 2.5 m at any
    // scale.
    double d = avstand * mstk / 100000.0;
    if (mstk > 0.0) {
        if (m_lRefMstkGruppe > 0)
            d = d * m_lRefMstkGruppe / mstk;
        else if (m_lRefMstkLag > 0)
            d = d * m_lRefMstkLag / mstk;
    }
    // Moved previous segment (start and end), from the original points.
    double fe1 = 0, fn1 = 0, fe2 = 0, fn2 = 0;
    bool forrigeOk = false;
    // The arrays are overwritten as the loop goes, so the unmoved start of the next segment has to
    // be carried along separately.
    double opprA = ost[0], opprN = nord[0]; // the original start of the segment
    for (int32_t i = 0; i + 1 < antall; ++i) {
        const double e1 = opprA, n1 = opprN, e2 = ost[i + 1], n2 = nord[i + 1];
        opprA = e2;
        opprN = n2;
        double me1, mn1, me2, mn2;
        const bool ok = GM_ParallellLinje(e1, n1, e2, n2, d, &me1, &mn1, &me2, &mn2) != 0;
        if (ok) {
            if (i == 0) {
                ost[0] = me1;
                nord[0] = mn1;
            } else if (forrigeOk) {
                // An inner vertex goes where the two moved lines meet. For (0,0), (10,0), (10,10)
                // moved 1 to the right, the lines are north -1 and east 11, and the corner lands
                // on (11,-1).
                double a1, b1, c1, a2, b2, c2, x, y;
                if (GM_LinjeLikning(fe1, fn1, fe2, fn2, &a1, &b1, &c1) &&
                    GM_LinjeLikning(me1, mn1, me2, mn2, &a2, &b2, &c2) &&
                    GM_SkjaeringLinjer(a1, b1, c1, a2, b2, c2, &x, &y)) {
                    ost[i] = x;
                    nord[i] = y;
                } else {
                    // Lines without a usable crossing, such as parallel ones, take the start of
                    // the moved segment instead.
                    ost[i] = me1;
                    nord[i] = mn1;
                }
            } else {
                // The segment before gave no moved line, so there is nothing to intersect with.
                ost[i] = me1;
                nord[i] = mn1;
            }
            // The last point has no following segment and takes the end of the last moved one.
            if (i + 2 == antall) {
                ost[i + 1] = me2;
                nord[i + 1] = mn2;
            }
            fe1 = me1;
            fn1 = mn1;
            fe2 = me2;
            fn2 = mn2;
        }
        forrigeOk = ok;
    }
}

// Black is added to each ink, and a sum of 100 or more gives 0: c = 10 with k = 10 leaves 80,
// giving r = 204. The clamp matters for negative input, which would pass 255. Any output pointer
// may be null.
void CmykTilRgb(int16_t c, int16_t m, int16_t y, int16_t k, int16_t* r, int16_t* g, int16_t* b)
{
    const auto kanal = [k](int16_t v) -> int16_t {
        if (v + k > 99)
            return 0;
        // In double precision as stored rules have always been drawn: 90 ×
        // 2.55 lies below 229.5 and gives 229.
        return static_cast<int16_t>(std::clamp(UT_RoundDI((100 - v - k) * 2.55), 0, 255));
    };
    if (r)
        *r = kanal(c);
    if (g)
        *g = kanal(m);
    if (b)
        *b = kanal(y);
}

// Rounds each ink to whole percent, then moves the share common to all three into black. (200,
// 100, 50) gives 22, 61 and 80, and so c 0, m 39, y 58, k 22. Because of the rounding, converting
// back need not give the same colour: red returns as 199.
void RgbTilCmyk(int16_t r, int16_t g, int16_t b, int16_t* c, int16_t* m, int16_t* y, int16_t* k)
{
    const auto pst = [](int16_t v) -> int16_t {
        const int32_t t = (255 - v) * 100;
        return static_cast<int16_t>((t * 2 + 255) / (2 * 255));
    };
    int16_t cc = pst(r), mm = pst(g), yy = pst(b);
    const int16_t kk = std::min({cc, mm, yy});
    if (kk > 0) {
        cc = static_cast<int16_t>(cc - kk);
        mm = static_cast<int16_t>(mm - kk);
        yy = static_cast<int16_t>(yy - kk);
    }
    if (c)
        *c = cc;
    if (m)
        *m = mm;
    if (y)
        *y = yy;
    if (k)
        *k = kk;
}

int32_t MmTilHundredeler(double faktor, double lengde)
{
    return UT_RoundDI(faktor * lengde * 100.0);
}

namespace {
// The set-up belongs to the process and not to a layer, so threads drawing different layers may
// read it while it is being replaced.
std::mutex g_punktskyLaas;
PunktskyOppsett g_punktsky;
} // namespace

void SettPunktskyOppsett(const PunktskyOppsett& oppsett)
{
    std::lock_guard laas(g_punktskyLaas);
    g_punktsky = oppsett;
}

int32_t PunktskyVisning(int32_t mstk, int32_t* andreVerdi)
{
    std::lock_guard laas(g_punktskyLaas);
    const auto& t = g_punktsky.Terskel;
    // A scale equal to a threshold belongs to the interval below it. With the default thresholds
    // 2000 picks the first pair, 2001 the second and 60000 the last. Both values are read under
    // one lock, so they come from the same set-up.
    const size_t i = mstk <= t[0] ? 0 : mstk <= t[1] ? 1 : mstk <= t[2] ? 2 : 3;
    if (andreVerdi)
        *andreVerdi = g_punktsky.Verdi[i][1];
    return g_punktsky.Verdi[i][0];
}
