/*
 * Lays a command file's legend out as a small drawing of texts, curves, areas and points. The
 * legend groups are copied out of the rules object, the elements to show are flagged, and the
 * flagged ones are then written from the top down, column after column. The writing goes through
 * the base's current group, so a group is finished before the next begins, and the head has to be
 * read again before its area can be set. The title comes last but for the head, since its place
 * depends on the extent of the rest.
 */
#include "Tegnforklaringsfil.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

#include "CTirbo.h"
#include "LesTegneregler.h"
#include "TegneJobb.h"
#include "TegneTolk.h"
#include "UT_Format.h"
#include "Utf.h"
#include "Versjon.h"

namespace {

// Left edge of the first column and height of the title. The y axis points up, so the layout
// counts down from 900; with a column spacing of 180 the second column starts at x = 280.
constexpr double kTfStartX = 100.0, kTfTopp = 900.0;

// The groups as the file gets them.
class TfSkriver {
public:
    TfSkriver(CTirbo& b, LC_FILADM* f) : b_(b), f_(f) {}

    // A new group with its GINFO lines and points; its serial number.
    int32_t Gruppe(std::u16string_view navn, std::initializer_list<std::u16string> linjer,
                   std::initializer_list<std::pair<double, double>> punkter)
    {
        // Gives 0 when the base makes no group, the same value the caller uses for "no outline
        // yet".
        LC_BGR bgr;
        int32_t snr = 0;
        if (b_.LC_NyGr(f_, navn, &bgr, &snr) < 0)
            return 0;
        if (b_.LC_AntGi() > 1)
            b_.LC_DelGiL(2, static_cast<int16_t>(b_.LC_AntGi() - 1));
        for (const auto& l : linjer) {
            // An empty string stands for a line to leave out, so callers can pass an attribute
            // that may be missing.
            if (l.empty())
                continue;
            const int16_t n = b_.LC_AppGiL();
            b_.LC_PutGi(n, l);
        }
        b_.LC_AppKoL(static_cast<int32_t>(punkter.size()));
        int32_t nr = 0;
        for (const auto& [x, y] : punkter)
            b_.LC_PutTK(++nr, x, y);
        // Later groups refer to this one by the serial number, as an area does to its outline.
        const int32_t sn = b_.LC_GetSn();
        b_.LC_WxGr(LC_SKRIV_NAA);
        return sn;
    }

private:
    CTirbo& b_;
    LC_FILADM* f_;
};

// The condition as one GINFO line, name and value parted by a space; empty without a condition
// name, and the writer then skips it.
std::u16string tfEgenskap(const Tegnforklaringselement& e)
{
    if (e.BetingelseNavn.empty())
        return {};
    return e.BetingelseNavn + u" " + e.BetingelseVerdi;
}

// The extent of the groups after the head, ".DEF" groups left out.
bool tfOmraade(CTirbo& b, LC_FILADM* f, double& minX, double& minY, double& maxX, double& maxY)
{
    // Started the wrong way round, so that the first group found sets all four limits.
    minX = minY = std::numeric_limits<double>::max();
    maxX = maxY = std::numeric_limits<double>::lowest();
    bool noe = false;
    LC_BGR bgr;
    b.LC_InitNextBgr(&bgr);
    while (b.LC_NextBgr(&bgr, false)) {
        // The walk covers the whole base: groups of other files, and group 0, the head, do not
        // count.
        if (bgr.pFil != f || bgr.lNr == 0)
            continue;
        if (b.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            continue;
        const std::u16string navn = b.LC_GetGi(1);
        if (navn.starts_with(u".DEF"))
            continue;
        double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
        if (!b.LC_GetGrWin(&bgr, &a0, &n0, &a1, &n1))
            continue;
        minX = std::min(minX, a0), minY = std::min(minY, n0);
        maxX = std::max(maxX, a1), maxY = std::max(maxY, n1);
        noe = true;
    }
    // With nothing to measure the extent is a fixed square, so callers that ignore the result
    // still get usable numbers.
    if (!noe) {
        minX = minY = 0.0;
        maxX = maxY = 999.9;
    }
    return noe;
}

} // namespace

cTegnforklaringsinnhold HentTegnforklaring(const cTegneregler& regler)
{
    cTegnforklaringsinnhold i;
    i.Grupper = regler.HentTegnforklaringGrupper();
    // GruppeVist runs parallel to Grupper, one flag for the group at the same index; both must
    // keep the same length.
    i.GruppeVist.assign(i.Grupper.size(), false);
    return i;
}

void MerkTegnforklaringselementer(cTegnforklaringsinnhold& innhold, bool heleFilen,
                                  const std::set<std::u16string>& regelnavn)
{
    // The selections keep their rule names in capitals, the legend as the
    // file writes them: both are names of the rule table, which takes them
    // in capitals.
    std::set<std::u16string> navn;
    for (const std::u16string& r : regelnavn)
        navn.insert(TR_Store(r));
    innhold.GruppeVist.assign(innhold.Grupper.size(), false);
    for (size_t g = 0; g < innhold.Grupper.size(); ++g) {
        for (Tegnforklaringselement& e : innhold.Grupper[g].Element) {
            // An element without rules is shown only with heleFilen. A group gets its flag through
            // an element, so one without elements stays hidden either way.
            bool vis = heleFilen;
            for (const std::u16string& r : e.Regler)
                vis = vis || navn.contains(TR_Store(r));
            e.lFlagg = vis ? 1 : 0;
            if (vis)
                innhold.GruppeVist[g] = true;
        }
    }
}

bool SkrivTegnforklaringsfil(CTirbo& b, const cTegneregler& regler, const cTegnforklaringsinnhold& innhold,
                             cTegnforklaringsvalg& valg, const std::u16string& sti)
{
    if (!b.HO_New(sti, 0, 0.0, 0.0, 0.01, 0.01, 0.01, 0.0, 0.0, 999.9, 999.9))
        return false;
    const auto& o = valg.Oppsett;
    const double tekstLengde = o[0], linjeavstand = o[3], kolonneavstand = o[4];
    int32_t kolonne = 0, plassert = 0;
    double venstre = kolonne * kolonneavstand + kTfStartX;
    double y = kTfTopp;
    double h = o[1], w = o[2];
    int16_t st = 0;
    // The rule for the element cell, when there is one, overrides the cell height and width of the
    // layout. Its sizes are in hundredths: lDim1 = 1500 gives a height of 15.0.
    if (const Tegneregel* celle = regler.FinnTegneregel(&st, regler.TegnforklaringNavn(TF_ELEMENTCELLE))) {
        const bool flate = celle->sType == TR_FLATE;
        const int32_t d1 = flate ? celle->Flate.lDim1 : celle->sType == TR_PUNKT ? celle->Punkt.lDim1 : celle->Tekst.lDim1;
        const int32_t d2 = flate ? celle->Flate.lDim2 : celle->sType == TR_PUNKT ? celle->Punkt.lDim2 : celle->Tekst.lDim2;
        h = d1 / 100.0;
        w = d2 / 100.0;
    }
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
    if (!b.LC_OpenSos(sti, LC_IDX_BYGG, 0, &fil, &status) || !fil)
        return false;
    // Group 0 is the head. It is read to become the current group, which the line added below goes
    // into.
    const LC_BGR hode{fil, 0};
    b.LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr);
    {
        const int16_t n = b.LC_AppGiL();
        b.LC_PutGi(n, UT_Fmt(u"! %s Versjon %s %s", std::u16string(u"ZOZO-Skimra"), HentVersjon(), HentVersjonsdato()));
        b.LC_WxGr(LC_SKRIV_NAA);
    }
    // With the first shown group this puts its heading at 900 - 10 - 15 = 875 and its first
    // element at 855; a line spacing of 17.5 puts the next at 837.5.
    y -= 10.0;
    // The legend's groups reach the file in a few writes, not one each.
    CTirboJobbSkriving skriving(b);
    TfSkriver s(b, fil);
    const std::u16string& gruppeRegel = regler.TegnforklaringNavn(TF_GRUPPEOVERSKRIFT);
    const std::u16string& tekstRegel = regler.TegnforklaringNavn(TF_ELEMENTTEKST);
    const std::u16string& rammeRegel = regler.TegnforklaringNavn(TF_ELEMENTRAMME);
    for (size_t g = 0; g < innhold.Grupper.size(); ++g) {
        if (!innhold.GruppeVist[g])
            continue;
        const Tegnforklaringsgruppe& gruppe = innhold.Grupper[g];
        // Tested between groups only, so a group is never split over two columns. With Elementer =
        // 100 and groups of 60, 50 and 10 elements, the third opens a new column after 110.
        if (plassert >= valg.Elementer) {
            ++kolonne;
            plassert = 0;
            venstre = kolonne * kolonneavstand + kTfStartX;
            y = kTfTopp - 10.0;
        }
        y -= 15.0;
        s.Gruppe(u".TEKST",
                 {u"..OBJTYPE TegnforkgruppeOverskrift", u"..TEGNEREGEL " + gruppeRegel, u"..STRENG " + gruppe.Navn},
                 {{venstre, y}});
        y -= 20.0;
        for (const Tegnforklaringselement& e : gruppe.Element) {
            if (!e.lFlagg)
                continue;
            ++plassert;
            s.Gruppe(u".TEKST",
                     {u"..OBJTYPE TegnforkelementForklaringstekst", u"..TEGNEREGEL " + tekstRegel,
                      u"..STRENG " + e.Forklaring, u"..TREF 1 0"},
                     {{venstre, y}});
            // The samples begin where the text column ends: 100 + 120 = 220 in the first column
            // with the default layout.
            const double x0 = venstre + tekstLengde;
            const std::u16string egenskap = tfEgenskap(e);
            // Serial number of an outline that waits for an area, 0 when there is none. The rules
            // of an element are taken in order, so a line rule must come before the area rule it
            // is to frame.
            int32_t ramme = 0;
            for (const std::u16string& regelnavn : e.Regler) {
                int16_t rst = 0;
                // An unknown rule costs only its own sample; the text and the line of the element
                // stay.
                const Tegneregel* r = regler.FinnTegneregel(&rst, TR_Store(regelnavn));
                if (!r)
                    continue;
                // A closed ring of five points, the last equal to the first, centred on the text
                // line: y = 855 and h = 15 give 862.5 down to 847.5.
                const std::initializer_list<std::pair<double, double>> rektangel = {
                    {x0, y + h / 2}, {x0 + w, y + h / 2}, {x0 + w, y - h / 2}, {x0, y - h / 2}, {x0, y + h / 2}};
                if (e.lType == TF_TYPE_LINJE && (r->sType == TR_STREK || r->sType == TR_PUNKT)) {
                    s.Gruppe(u".KURVE", {u"..OBJTYPE TegnforkElement", u"..TEGNEREGEL " + regelnavn, egenskap},
                             {{x0, y}, {x0 + w, y}});
                } else if (e.lType == TF_TYPE_FLATE && r->sType == TR_STREK) {
                    ramme = s.Gruppe(u".KURVE", {u"..OBJTYPE TegnforkElement", u"..TEGNEREGEL " + regelnavn},
                                     rektangel);
                } else if (e.lType == TF_TYPE_FLATE && r->sType == TR_FLATE) {
                    // An area needs a curve to refer to even when no line rule drew one. A white
                    // area gets the frame rule, any other colour an outline with the rule name
                    // DUMMY. The mask drops the top eight bits of the colour before the test.
                    if (ramme == 0) {
                        const bool hvit = (r->ulFarge & 0xFFFFFF) == 0xFFFFFF;
                        ramme = hvit ? s.Gruppe(u".KURVE",
                                                {u"..OBJTYPE TegnforkElementRamme", u"..TEGNEREGEL " + rammeRegel},
                                                rektangel)
                                     : s.Gruppe(u".KURVE", {u"..OBJTYPE TegnforkElementDummy", u"..TEGNEREGEL DUMMY"},
                                                rektangel);
                    }
                    s.Gruppe(u".FLATE",
                             {u"..OBJTYPE TegnforkElement", u"..TEGNEREGEL " + regelnavn, egenskap,
                              UT_Fmt(u"..REF :%d", ramme)},
                             {{x0 + w / 2, y}});
                    // The outline is used up; a further area rule of the same element makes its
                    // own.
                    ramme = 0;
                } else if (r->sType == TR_TEKST && !e.BetingelseVerdi.empty()) {
                    s.Gruppe(u".TEKST",
                             {u"..OBJTYPE TegnforkelementPaaskrift", u"..TEGNEREGEL " + regelnavn, egenskap,
                              u"..TREF 1 1"},
                             {{x0 + w / 2, y}});
                } else if (e.lType == TF_TYPE_PUNKT) {
                    s.Gruppe(u".PUNKT", {u"..OBJTYPE Tegnforkelement", u"..TEGNEREGEL " + regelnavn},
                             {{x0 + w / 2, y}});
                }
            }
            y -= linjeavstand;
        }
    }
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Measured before the title is written, so that the title can be centred over the columns: 100
    // to 440 gives x = 270. A single column has it at the left edge instead.
    tfOmraade(b, fil, minX, minY, maxX, maxY);
    const std::u16string& tittelRegel = regler.TegnforklaringNavn(TF_OVERSKRIFT);
    if (kolonne == 0)
        s.Gruppe(u".TEKST",
                 {u"..OBJTYPE TegnforkOverskrift", u"..TEGNEREGEL " + tittelRegel, u"..STRENG TEGNFORKLARING"},
                 {{kTfStartX, kTfTopp}});
    else
        s.Gruppe(u".TEKST",
                 {u"..OBJTYPE TegnforkOverskrift", u"..TEGNEREGEL " + tittelRegel, u"..STRENG TEGNFORKLARING",
                  u"..TREF 0 1"},
                 {{(minX + maxX) / 2, kTfTopp}});
    double tMinX = 0, tMinY = 0, tMaxX = 0, tMaxY = 0;
    tfOmraade(b, fil, tMinX, tMinY, tMaxX, tMaxY);
    // Makes room above the title: lDim1 = 700 turns a top margin of 5.0 into 12.0. The name o
    // refers to the same array, so o[5] below has the new value, and valg keeps it after the call.
    if (const Tegneregel* t = regler.FinnTegneregel(&st, tittelRegel); t && t->sType == TR_TEKST)
        valg.Oppsett[5] += t->Tekst.lDim1 / 100.0;
    // The current group is now the title, so the head is read again before its area is changed.
    b.LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr);
    b.LC_PutOmr(std::min(minX, tMinX) - o[8], std::min(minY, tMinY) - o[7], std::max(maxX, tMaxX) + o[6],
                std::max(maxY, tMaxY) + o[5]);
    b.LC_WxGr(LC_SKRIV_NAA);
    // The collected writes are completed while the file is still open; closing must come after.
    skriving.Fullfor();
    b.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
    return true;
}

bool LagTegnforklaringsfil(const std::u16string& kommandofil, const std::u16string& sti,
                           std::array<double, 9>* oppsett)
{
    if (kommandofil.empty() || sti.empty())
        return false;
    CTirbo base;
    base.LC_OpenBase();
    // The rules object holds a pointer to the base, so it is declared after it and destroyed
    // before it.
    cTegneregler regler(&base, nullptr, nullptr, nullptr);
    cTegnforklaringsvalg valg;
    if (!LesKommandofil(base, regler, kommandofil))
        return false;
    {
        // The command file is opened a second time for the legend definition and its layout; the
        // pointer closes it on every way out of the block.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(plat::toUtf8(kommandofil).c_str(), "rb"),
                                                          &std::fclose);
        if (!f)
            return false;
        LesTegnforklaringDef(regler, f.get(), &valg.Oppsett);
    }
    cTegnforklaringsinnhold innhold = HentTegnforklaring(regler);
    if (innhold.Grupper.empty())
        return false;
    MerkTegnforklaringselementer(innhold, true, {});
    valg.Modus = 1;
    // Copied before the writing, which adds the title's text height to the top margin: the caller
    // sees 5.0, not 12.0.
    if (oppsett)
        *oppsett = valg.Oppsett;
    return SkrivTegnforklaringsfil(base, regler, innhold, valg, sti);
}
