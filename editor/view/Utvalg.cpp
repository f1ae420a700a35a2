/*
 * Keeps the selection as one bit, kUtvalgBit, on the groups of the foreground base, and changes it
 * by text criteria, by the current group or by pointing. A search or a pointing first marks its
 * hits in another bit, which is then combined into the selection, so that a cancelled run can
 * leave the selection as it was. After a change the filter is turned on, the map is drawn and the
 * count is shown; highlights must come after the map drawing, which would otherwise cover them.
 * The pointer tool gathers two corners on mouse messages and hands the finished rectangle to a
 * long job.
 */
#include "Utvalg.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>
#include <optional>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "CTirboMsgHandler.h"
#include "CTirboTjenester.h"
#include "GruppeFilter.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "Innstillinger.h"
#include "KovlaUi.h"
#include "LangJobb.h"
#include "Mottakere.h"
#include "Pekeverktoy.h"
#include "VinduVerktoy.h"
#include "UT_Format.h"
#include "UT_Tekst.h"
#include "UiThread.h"
#include "cAktGruppe.h"
#include "cOppsett.h"
#include "cRegion.h"
#include "cTegneregler.h"
#include "SkjermTegning.h"

namespace {

constexpr char16_t kUvBlank[] = u" \t\r\n";
constexpr uint32_t kUvKnappUnion = 12171;
constexpr uint32_t kUvKnappSnitt = 33513;

constexpr HL_Tekst kUvTekster[] = {
    {13, u"3,Ulovlig område-angivelse ! (Gammelt vindu beholdes)"},
    {29, u"3,Feil i utvalg, linje: "},
    {58, u"2,Feil i utvalgskriteriet, kan ikke utføre søket!"},
    {96, u"3,Feilet på å sette <T> til aktuell katalog !"},
    {112, u"2,Lesing av objekttype-grupper:   Greide ikke å åpne\n      <T>"},
    {113, u"-2,Lesing av objekttype-grupper:   Greide ikke å åpne\n      <T>"},
    {114, u"3,UtvalgsGrupper:   Fant ikke gruppen    <T>"},
};

std::u16string uvTrim(std::u16string_view s)
{
    std::u16string t(s);
    UT_Trim(t, kUvBlank);
    return t;
}

void uvKnapper(int verdi)
{
    const VinduId hoved = HentHovedvinduHandle();
    if (hoved == kIngenVindu)
        return;
    HentKovlaUi().PostMelding(hoved, kmsg::KnappUtseende, kUvKnappUnion, verdi);
    HentKovlaUi().PostMelding(hoved, kmsg::KnappUtseende, kUvKnappSnitt, verdi);
}

// The settings' mirror of the filter, written on the UI thread where the
// dialogs edit the record.
void uvSpeilFilter(bool paa)
{
    // The set-up is fetched when the posted call runs, not when it is posted, and a set-up that is
    // gone by then is skipped.
    plat::qt::postToUiThread([paa] {
        if (cOppsett* o = HentOppsett())
            o->UtvalgFilterPaa = paa ? 1 : 0;
    });
}

void uvSettFilter(bool paa)
{
    SettUtvalgAktivt(paa ? 1 : 0);
    uvSpeilFilter(paa);
    uvKnapper(paa ? 1 : 0);
    AktGruppe().Oppdater();
}

// The foreground base's groups after the head, in base order.
template <class F>
void uvHverGruppe(CTirbo& b, F f)
{
    // The walk ends when the base has no more groups or when f returns false. A group with number
    // 0 or less is passed over without calling f.
    LC_BGR g;
    b.LC_InitNextBgr(&g);
    while (b.LC_NextBgr(&g, false))
        if (g.lNr > 0 && !f(g))
            return;
}

std::mutex g_uvTegnLaas;
std::function<void()> g_uvTegn;

} // namespace

void UtvalgSettKarttegning(std::function<void()> tegn)
{
    std::lock_guard lock(g_uvTegnLaas);
    g_uvTegn = std::move(tegn);
}

void UtvalgTegnKartet()
{
    // Copied under the lock but called after it is released: a long drawing then blocks nobody who
    // sets the function, and the function may itself call UtvalgSettKarttegning without a
    // deadlock.
    std::function<void()> f;
    {
        std::lock_guard lock(g_uvTegnLaas);
        f = g_uvTegn;
    }
    if (f)
        f();
}

UtvalgValg UtvalgHentValg()
{
    // Read once into a local copy, so that the four choices belong together and stay the same
    // through the caller's whole operation.
    const cUtvalgsvalg u = Utvalgsvalg().Hent();
    UtvalgValg v;
    v.kombinasjon = u.Kombinasjon;
    v.velgRef = u.VelgRef != 0;
    v.velgNabo = u.VelgNabo != 0;
    v.flatePunkt = u.FlatePunkt != 0;
    return v;
}

// A kombinasjon of 1 gives mode 0, which keeps only groups that have both bits; any other value
// gives mode 1, which adds the hits to the selection.
int16_t UtvalgKombineringsmodus(const UtvalgValg& v) { return v.kombinasjon == 1 ? 0 : 1; }

// Switches on the base's marking of referenced groups and node neighbours for as long as the
// object lives. The destructor sets both to false instead of restoring earlier values, so two of
// these must not overlap on one base.
cUtvalgBrytere::cUtvalgBrytere(CTirbo& base, const UtvalgValg& v) : base_(base)
{
    base_.MerkRefGrupper = v.velgRef;
    base_.MerkKpNaboer = v.velgNabo;
}

cUtvalgBrytere::~cUtvalgBrytere()
{
    base_.MerkRefGrupper = false;
    base_.MerkKpNaboer = false;
}

void SlaPaUtvalgFilter() { uvSettFilter(true); }
void SlaAvUtvalgFilter() { uvSettFilter(false); }

// Changes the flag alone: the set-up, the buttons and the current group are not told. The earlier
// state is returned so that the caller can put it back.
bool SettUtvalgFilterStille(bool paa)
{
    const bool forrige = UtvalgAktivt() != 0;
    SettUtvalgAktivt(paa ? 1 : 0);
    return forrige;
}

// Makes the first selected group in base order current. When none is selected the current group is
// kept, but it is still refreshed and its information shown, and the result is false.
bool GaaTilForsteIUtvalg()
{
    cAktGruppe& akt = AktGruppe();
    CTirbo* b = GF_Framgrunnsbase();
    bool funnet = false;
    if (b) {
        uvHverGruppe(*b, [&](const LC_BGR& g) {
            if (!b->LC_GetBt(&g, kUtvalgBit))
                return true;
            akt.SettGruppe(b, &g, 1);
            funnet = true;
            return false;
        });
    }
    akt.Oppdater();
    akt.VisInfo(true);
    return funnet;
}

std::u16string UtvalgStatusTekst()
{
    int32_t totalt = 0, valgte = 0, filer = 0;
    AntallValgte(&totalt, &valgte, &filer);
    return UT_Fmt(u"%ld av %ld grupper er i utvalget. I %d filer", valgte, totalt, filer);
}

void VisUtvalgStatus() { HL_StatusFeil(UtvalgStatusTekst(), false); }

bool UtvalgAvbrutt() { return LJ_ErAvbrutt() != 0; }

void UtvalgAvslutt(CTirbo& base, int16_t bit, const UtvalgValg& v, bool avbrutt)
{
    // The hits lie in bit until here. After a cancelled search they are not combined, so the
    // selection keeps its earlier groups, while the filter, drawing and count below run all the
    // same.
    if (!avbrutt)
        base.LC_KombinerBt(bit, kUtvalgBit, UtvalgKombineringsmodus(v));
    SlaPaUtvalgFilter();
    // Drawn before the count is shown: the drawing has its own status.
    UtvalgTegnKartet();
    GaaTilForsteIUtvalg();
    VisUtvalgStatus();
}

namespace {

// Takes the file base's messages while lines are tried: the first one is the
// reason a line was refused.
class cUtvalgGrunn final : public CTirboMsgHandler {
public:
    // Takes the handler's place on the base, and the destructor puts the earlier one back, so the
    // base must outlive this object. Copying is barred because a copy's destructor would put the
    // handler back a second time, and too early.
    explicit cUtvalgGrunn(CTirbo& base) : base_(base), forrige_(base.LC_GetMsgHandler())
    {
        m_ucError = 1;
        base_.LC_SetMsgHandler(this);
    }
    ~cUtvalgGrunn() override { base_.LC_SetMsgHandler(forrige_); }
    cUtvalgGrunn(const cUtvalgGrunn&) = delete;
    cUtvalgGrunn& operator=(const cUtvalgGrunn&) = delete;

    void Error(int16_t nr, std::u16string_view, std::u16string_view tekst) override
    {
        // Later messages are dropped until the caller clears grunn, which it does after each
        // refused line.
        if (!grunn.empty())
            return;
        const char16_t* t = nullptr;
        // Numbers from 1000 up are looked up 1000 lower, so 1029 and 29 give the same text. If no
        // text is found, only the message's own text is used.
        LC_GetFeilmelding(static_cast<int16_t>(nr >= 1000 ? nr - 1000 : nr), &t);
        grunn = uvTrim(std::u16string(t ? t : u"") + std::u16string(tekst));
    }

    std::u16string grunn;

private:
    CTirbo& base_;
    CTirboMsgHandler* forrige_;
};

} // namespace

// Feeds the text to the block line by line and counts the lines taken and refused. Without
// fortsettEtterFeil it stops at the first refusal, and the lines added before that are not taken
// out of the block here.
UtvalgTekstResultat UtvalgTekstTilBlokk(CTirbo& base, LC_UTVALG_BLOKK* blokk, std::u16string_view tekst,
                                        const UtvalgTekstValg& valg)
{
    UtvalgLeggTilMeldinger();
    UtvalgTekstResultat r;
    std::u16string t(tekst);
    if (valg.trimHele)
        t = uvTrim(t);
    // Leaves the line feed as the only line break, so CR LF and LF texts are split alike and give
    // the same line numbers.
    std::erase(t, u'\r');
    // Lives until the function returns, so the base's own handler is back on every way out.
    std::optional<cUtvalgGrunn> grunn;
    if (valg.grunnIMeldingen)
        grunn.emplace(base);
    const auto avvis = [&](int32_t linje, std::u16string_view tekstlinje = {}) {
        ++r.avvist;
        if (r.forsteAvvisteLinje < 0)
            r.forsteAvvisteLinje = linje;
        std::u16string melding = UT_Fmt(u"%d", linje);
        if (grunn) {
            melding += u"\r\n" + std::u16string(tekstlinje);
            if (!grunn->grunn.empty())
                melding += u"\r\n" + grunn->grunn;
            // Cleared so that the next refused line is not reported with this line's reason.
            grunn->grunn.clear();
        }
        if (valg.meldinger)
            valg.meldinger->push_back(std::move(melding));
        else
            HL_Melding(29, valg.etikett, melding);
    };
    if (valg.trimHele && t.empty()) {
        avvis(0);
        return r;
    }
    // The added line feed ends the last line like the others, so the loop needs no special case
    // after it.
    t += u'\n';
    size_t prefiks = std::u16string::npos;
    int32_t nr = 0;
    size_t start = 0;
    for (size_t lf = t.find(u'\n'); lf != std::u16string::npos; start = lf + 1, lf = t.find(u'\n', start)) {
        ++nr;
        const std::u16string linje = uvTrim(std::u16string_view(t).substr(start, lf - start));
        if (linje.empty())
            continue;
        // The first line that is not blank decides how many leading characters are cut from every
        // line. If it is "..A", the cut is 2 and a later "...B" is passed on as ".B". A first line
        // of dots alone counts with its whole length.
        if (prefiks == std::u16string::npos)
            prefiks = linje.find_first_not_of(u'.') == std::u16string::npos ? linje.size()
                                                                             : linje.find_first_not_of(u'.');
        // A line shorter than the cut becomes empty; without the limit, substr would throw for a
        // position past the end.
        const std::u16string_view rest = std::u16string_view(linje).substr(std::min(prefiks, linje.size()));
        // The length is tested with the dots still on, and before the call, so a line that is too
        // long never reaches the base.
        if (linje.size() > valg.maksLengde || base.LC_AppUtvalgLinje(blokk, rest, valg.type) == 0) {
            avvis(nr, linje);
            if (!valg.fortsettEtterFeil)
                return r;
            continue;
        }
        ++r.lagtTil;
    }
    return r;
}

int UtGiQuery(CTirbo& base, LC_UTVALG_BLOKK* blokk, std::u16string_view tekst)
{
    return UtvalgTekstTilBlokk(base, blokk, tekst, UtvalgTekstValg{}).avvist == 0 ? 1 : 0;
}

namespace {

// The colours of groups taken into the selection and let go of it: fill and
// line.
struct UvFarger {
    uint32_t fyll, linje;
};
constexpr UvFarger kUvInn{0xFF80FF, 0x8000FF};
constexpr UvFarger kUvUt{0xD6D6D6, 0xC0C0C0};

UvFarger uvFarger(bool leggTil)
{
    return leggTil ? kUvInn : kUvUt;
}

// Loads the group into the base's buffer, which the reference, neighbour and drawing calls then
// work from. Each call replaces the group loaded before, so the order of reads matters in the
// functions below.
bool uvLes(CTirbo& b, const LC_BGR& g, LC_GR_PARA* para = nullptr)
{
    LC_GR_PARA p;
    return b.LC_RxGrRec(&g, LC_LES_RB, para ? para : &p);
}

// The groups of a surface's boundary (the buffer's references, in its file).
std::vector<LC_BGR> uvGrensegrupper(CTirbo& b, const LC_BGR& flate)
{
    std::vector<LC_BGR> ut;
    const int32_t antall = b.LC_AntallRef();
    if (antall < 1)
        return ut;
    std::vector<int32_t> ref(static_cast<size_t>(antall));
    int16_t linje = 0, pos = 0;
    // The clamp keeps a negative result from becoming a huge size, and drops the unused tail when
    // fewer references come back than were counted.
    ref.resize(static_cast<size_t>(std::clamp(b.LC_GetRef(ref.data(), antall, &linje, &pos), 0, antall)));
    for (const int32_t r : ref) {
        LC_BGR g;
        // The start and end marks are not groups. A reference may be negative, and its sign is
        // dropped for the lookup: -12 and 12 find the same group.
        if (r != LC_REF_START && r != LC_REF_SLUTT && b.LC_FiSn(flate.pFil, r < 0 ? -r : r, &g) == 1)
            ut.push_back(g);
    }
    return ut;
}

// The current group taken into the selection or let go of it, drawn
// straight into the map window by its layer's rules in the colours of the
// change: a surface filled, and by the set-up its boundary groups; the
// group's lines; by the set-up the groups that meet it at its nodes.
void uvMarkerAktuell(CTirbo& b, const LC_BGR& g, const UtvalgValg& v, bool leggTil)
{
    const std::shared_ptr<cTegneregler> regler = AktGruppe().HentTegneregler();
    if (!regler)
        return;
    cSkjermTegning skjerm(*regler);
    LC_GR_PARA para;
    if (!skjerm.Klar() || !uvLes(b, g, &para))
        return;
    const UvFarger f = uvFarger(leggTil);
    if (para.sGrNavn == L_FLATE) {
        skjerm.TegnGruppe(TR_TEGN_FLATER, f.fyll);
        if (v.velgRef)
            for (const LC_BGR& r : uvGrensegrupper(b, g))
                if (uvLes(b, r))
                    skjerm.TegnGruppe(TR_TEGN_UTEN_FLATER, f.linje);
        // The boundary groups have taken over the buffer, so the surface is read again before its
        // own lines are drawn and its neighbours sought.
        uvLes(b, g);
    }
    skjerm.TegnGruppe(TR_TEGN_UTEN_FLATER, f.linje);
    const int16_t n = para.sGrNavn;
    if (v.velgNabo && (n == L_PUNKT || n == L_LINJE || n == L_KURVE || n == L_BUE || n == L_BUEP)) {
        // The neighbours are gathered in full before any is drawn, because reading the first one
        // replaces the group they are found from.
        std::vector<LC_BGR> naboer;
        b.LC_FinnKpNaboer(naboer);
        for (const LC_BGR& nabo : naboer)
            if (uvLes(b, nabo))
                skjerm.TegnGruppe(TR_TEGN_UTEN_FLATER, f.linje);
    }
    // Leaves the current group in the buffer, as it was before the neighbours were read.
    uvLes(b, g);
}

// The groups a pointing took into the selection or let go of, drawn
// straight into the map window by the foreground's rules in the colours of
// the change: a surface filled unless surfaces go by their point, and every
// group's lines.
void uvMarkerPekte(CTirbo& b, const std::vector<LC_BGR>& grupper, const UtvalgValg& v, bool leggTil)
{
    CLagAdmin* admin = HentLagAdmin();
    const LagPeker fg = admin ? admin->Framgrunn() : nullptr;
    const std::shared_ptr<cTegneregler> regler = fg ? fg->Regler() : nullptr;
    if (!regler || grupper.empty())
        return;
    cSkjermTegning skjerm(*regler);
    const UvFarger f = uvFarger(leggTil);
    for (const LC_BGR& g : grupper) {
        LC_GR_PARA para;
        // A group that cannot be read is passed over, and the rest are still highlighted.
        if (!skjerm.Klar() || !uvLes(b, g, &para))
            continue;
        if (para.sGrNavn == L_FLATE && !v.flatePunkt)
            skjerm.TegnGruppe(TR_TEGN_FLATER, f.fyll);
        skjerm.TegnGruppe(TR_TEGN_UTEN_FLATER, f.linje);
    }
}

} // namespace

void UtvalgAktuellInnUt(bool leggTil)
{
    const UtvalgValg v = UtvalgHentValg();
    int32_t totalt = 0, for_ = 0, etter = 0, filer = 0;
    AntallValgte(&totalt, &for_, &filer);
    CTirbo* b = nullptr;
    LC_BGR g;
    CTirbo* fg = GF_Framgrunnsbase();
    // The group must lie in the foreground base and be readable. Otherwise no bit changes, but the
    // filter is still turned on, the map drawn and a change of 0 reported.
    const bool aktuell = AktGruppe().Hent(&b, &g) && b && b == fg && uvLes(*b, g);
    if (aktuell) {
        // The block ends the marking of references and neighbours right after the bit is set,
        // before anything is drawn.
        cUtvalgBrytere brytere(*b, v);
        b->LC_SetBtGrRef(kUtvalgBit, leggTil ? 1 : 0);
    }
    SlaPaUtvalgFilter();
    // The map drawn for the selection first, so that the highlight of the
    // change stays over it until the next drawing; the current group's
    // magenta would hide it.
    UtvalgTegnKartet();
    if (aktuell) {
        AktGruppe().FjernUtheving();
        uvMarkerAktuell(*b, g, v, leggTil);
    }
    // Counted again because references and neighbours may have followed the group: 10 before and
    // 13 after is reported as 3 added, and a group that was already in may give 0.
    AntallValgte(&totalt, &etter, &filer);
    if (leggTil)
        HL_StatusFeil(UT_Fmt(u"%ld gruppe(r) er lagt til utvalget. %ld av %ld grupper er i utvalget.", etter - for_,
                             etter, totalt),
                      false);
    else
        HL_StatusFeil(UT_Fmt(u"%ld gruppe(r) er fjernet fra utvalget. %ld av %ld grupper er i utvalget.",
                             for_ - etter, etter, totalt),
                      false);
}

void UtvalgMotsatt()
{
    // Mode 3 with the same bit as source and target turns it over, so selected groups go out and
    // all others come in.
    if (CTirbo* b = GF_Framgrunnsbase())
        b->LC_KombinerBt(kUtvalgBit, kUtvalgBit, 3);
    SlaPaUtvalgFilter();
    UtvalgTegnKartet();
    VisUtvalgStatus();
}

void UtvalgNullstill(int32_t valg)
{
    if (CTirbo* b = GF_Framgrunnsbase()) {
        // Cleared in both cases. For valg 0 the bit is then turned over, and since it is clear
        // everywhere, every group ends up selected; any other value leaves the selection empty.
        b->LC_ClrBtAlle(kUtvalgBit, kUtvalgBit);
        if (valg == 0)
            b->LC_KombinerBt(kUtvalgBit, kUtvalgBit, 3);
    }
    SlaPaUtvalgFilter();
    UtvalgTegnKartet();
    VisUtvalgStatus();
}

// ---- the pointer tool ----

namespace {

// A type of its own, so that the cast in uvPekMus can tell this tool's record from another's.
struct UvPekedata : ViToHjorner {};

void uvPekInn(VI_PEKEVERKTOY* slot)
{
    slot->data = std::make_unique<UvPekedata>();
    StartLangJobb(u"Utvalg", LJ_PEK, kIngenVindu, [] { UtvalgPekStart(); }, 0);
}

void uvLeggTilHjorne(UvPekedata& d, double x, double y)
{
    if (d.antall >= 2)
        return;
    d.x[d.antall] = x;
    d.y[d.antall] = y;
    ++d.antall;
}

int uvPekMus(VinduId vindu, uint32_t melding, VI_PEKEVERKTOY* slot, double x, double y)
{
    // With no record, or one of another type, the message is reported as not handled.
    auto* d = dynamic_cast<UvPekedata*>(slot->data.get());
    if (!d)
        return 0;
    // A frame on the screen is drawn over while the record still holds the corners it was drawn
    // with, so this must come before any corner is changed.
    if (slot->strikkTegnet)
        Vi_TegnVindusramme(vindu, slot);
    cVerktoyVert* vert = ViVerktoy().Vert();
    switch (melding) {
    case VI_VENSTRE_NED:
        uvLeggTilHjorne(*d, x, y);
        if (vert) {
            vert->KlippMarkor(vindu);
            vert->AktiverVindu(vindu);
        }
        slot->fanget = 1;
        // The press point is stored twice, so the second corner exists from the start and a move
        // or the release only overwrites it. A plain click thus gives a box without size, which
        // UtvalgPekRektangelFor widens.
        uvLeggTilHjorne(*d, x, y);
        Vi_TegnVindusramme(vindu, slot);
        return 1;
    case VI_MUS_FLYTT:
        if (!slot->venstreNed || d->antall < 2)
            return 0;
        d->x[1] = x;
        d->y[1] = y;
        Vi_TegnVindusramme(vindu, slot);
        return 1;
    case VI_VENSTRE_OPP: {
        if (vert)
            vert->FrigiMarkor();
        slot->fanget = 0;
        // A release without a press before it still frees the cursor, but starts no job.
        if (d->antall < 2)
            return 1;
        d->x[1] = x;
        d->y[1] = y;
        std::array<double, 8> h{};
        double mstk = 0.0;
        // Without a map window or a usable scale, 1000 is assumed, so that a click still gets a
        // box around it.
        if (!AktGruppe().HentKartvindu(h, mstk) || mstk <= 0.0)
            mstk = 1000.0;
        const UtvalgRektangel r = UtvalgPekRektangelFor(d->x[0], d->y[0], d->x[1], d->y[1], mstk, slot->control != 0);
        // The rectangle is copied into the job, which can then run after the corners have been
        // reset or the record freed.
        StartLangJobb(u"Utvalg", LJ_PEK, kIngenVindu, [r] { UtvalgPekRektangel(r); }, 0);
        slot->strikkTegnet = 0;
        d->antall = 0;
        return 1;
    }
    default:
        return 0;
    }
}

void uvPekSlutt(VinduId, VI_PEKEVERKTOY* slot) { slot->data.reset(); }

void uvVisPekStatus()
{
    int32_t totalt = 0, valgte = 0, filer = 0;
    AntallValgte(&totalt, &valgte, &filer);
    HL_StatusInfo(UT_Fmt(u"Pek gruppe inn/ut av utvalg. ([V-mus]=INN / [Ctrl]+[V-mus]=UT)  Antall valgt: %ld i %d filer",
                         valgte, filer));
}

} // namespace

void UtvalgInstallerPekeverktoy()
{
    cPekeverktoyTabell& t = ViVerktoy();
    // The three functions are set under the table's lock, since they belong together: the first
    // makes the record that the second uses and the third frees.
    std::lock_guard lock(t.Laas());
    if (VI_PEKEVERKTOY* s = t.Slot(8)) {
        s->start = &uvPekInn;
        s->mus = &uvPekMus;
        s->slutt = &uvPekSlutt;
    }
}

UtvalgRektangel UtvalgPekRektangelFor(double x0, double y0, double x1, double y1, double mstk, bool ctrl)
{
    UtvalgRektangel r;
    r.leggTil = !ctrl;
    r.minA = std::min(x0, x1), r.maxA = std::max(x0, x1);
    r.minN = std::min(y0, y1), r.maxN = std::max(y0, y1);
    // 1.3 mm of the map.
    const double t = 1.3 * mstk / 1000.0;
    // Only a box that is small both ways is replaced by a square around its centre. At scale 5000,
    // t is 6.5 m, so a click becomes 13 by 13 m, while a drag of 20 by 1 m is kept as drawn.
    if (r.maxA - r.minA < 2 * t && r.maxN - r.minN < 2 * t) {
        const double ca = (r.minA + r.maxA) / 2, cn = (r.minN + r.maxN) / 2;
        r.minA = ca - t, r.maxA = ca + t, r.minN = cn - t, r.maxN = cn + t;
    }
    return r;
}

void UtvalgPekStart()
{
    SlaPaUtvalgFilter();
    uvVisPekStatus();
}

void UtvalgPekRektangel(const UtvalgRektangel& r)
{
    const UtvalgValg v = UtvalgHentValg();
    CTirbo* b = GF_Framgrunnsbase();
    if (!b)
        return;
    cRegion region;
    const double a[5] = {r.minA, r.maxA, r.maxA, r.minA, r.minA};
    // The corners go round the rectangle and the first is repeated, which makes five points for a
    // closed outline.
    const double n[5] = {r.minN, r.minN, r.maxN, r.maxN, r.minN};
    region.SettPolygon(5, a, n, -9999);
    // The hits get the search bit, not the selection bit, so nothing is selected or let go of
    // before the test for cancelling below.
    region.VelgGrupper(kUtvalgSokBit, v.velgRef, v.velgNabo, 0x01, v.flatePunkt);
    // The hits, for their highlight after the map is drawn for the new
    // selection (the removal turns their bit over).
    std::vector<LC_BGR> treff;
    uvHverGruppe(*b, [&](const LC_BGR& g) {
        if (b->LC_GetBt(&g, kUtvalgSokBit))
            treff.push_back(g);
        return true;
    });
    if (!UtvalgAvbrutt()) {
        if (r.leggTil) {
            b->LC_KombinerBt(kUtvalgSokBit, kUtvalgBit, UtvalgKombineringsmodus(v));
        } else {
            // Turned over, the search bit marks every group that was not hit, and mode 0 then
            // keeps the selected groups that have it. With 1, 2 and 3 selected and 2 and 4 hit, 1
            // and 3 remain.
            b->LC_KombinerBt(kUtvalgSokBit, kUtvalgSokBit, 3);
            b->LC_KombinerBt(kUtvalgSokBit, kUtvalgBit, 0);
        }
    }
    UtvalgTegnKartet();
    uvMarkerPekte(*b, treff, v, r.leggTil);
    uvVisPekStatus();
    AktGruppe().Oppdater();
}

void UtvalgLeggTilMeldinger()
{
    // Each text conversion calls this, and the flag lets the texts be added only once, also when
    // several threads arrive together.
    static std::once_flag gjort;
    std::call_once(gjort, [] { HL_LeggTilTekster(kUvTekster); });
}
