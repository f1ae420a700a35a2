// Collecting the node structure: the groups near a node position and the
// stretches of them that lie at the node.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"
#include "GP_Knutepunkt.h"
#include "GruppeBilde.h"
#include "HL_Melding.h"
#include "UT_Tekst.h"

namespace {

// A line of text with its blanks collapsed, for comparing GINFO lines.
std::u16string figrNormaliser(std::u16string_view s)
{
    std::u16string ut;
    bool blank = false;
    for (char16_t c : s) {
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
            // A blank is only remembered, and written when the next visible character comes.
            // Leading blanks are dropped because the result is still empty, and trailing ones
            // because nothing follows: "  AB \t 12 " becomes "AB 12".
            blank = !ut.empty();
            continue;
        }
        if (blank)
            ut += u' ';
        blank = false;
        ut += c;
    }
    return ut;
}

// True when one of the group's GINFO lines is a KantEgenskap line.
bool figrErKantgruppe(CTirbo& base, int16_t antGi)
{
    std::vector<std::u16string> kant;
    const std::u16string& tekst = GP_Oppsett().kantEgenskap;
    size_t pos = 0;
    // The limit includes the size itself, so a text ending in a line break gives one last empty
    // line, which is skipped, and the loop then ends.
    while (pos <= tekst.size()) {
        const size_t slutt = tekst.find(u'\n', pos);
        const std::u16string l =
            figrNormaliser(std::u16string_view(tekst).substr(pos, slutt == std::u16string::npos ? std::u16string::npos : slutt - pos));
        if (!l.empty())
            kant.push_back(l);
        if (slutt == std::u16string::npos)
            break;
        pos = slutt + 1;
    }
    // With no lines set up, no group is an edge group.
    if (kant.empty())
        return false;
    for (int16_t l = 2; l <= antGi; ++l) {
        const std::u16string gi = figrNormaliser(base.LC_GetGi(l));
        if (std::find(kant.begin(), kant.end(), gi) != kant.end())
            return true;
    }
    return false;
}

// Squared distance from point pnr of the loaded group. Callers compare it with a squared tolerance
// and so need no square root.
double figrAvstandKv(CTirbo& base, int32_t pnr, double ost, double nord)
{
    double e = 0.0, n = 0.0;
    base.LC_GetTK(pnr, &e, &n);
    return GM_AvstandKvadrat(e, n, ost, nord);
}

// A line left with one point goes.
void figrSlettEttPunkt(CTirbo& base, const std::u16string& navn)
{
    if (GP_Oppsett().feilvisning == 2)
        HL_ModulMelding(u"TBKP", 20, u"(GP_FiPk)", navn);
    // Deletes the group loaded in the base. Callers fetch the name beforehand and return right
    // after, because there is no group left to work on.
    base.LC_DelGr();
}

// The connection-mode state of one collection: the first group's attribute
// snapshot and whether a second group joined it.
struct FigrKnytning {
    // Owns the snapshot and frees it through FrigiGruppeBilde on every return from the collection,
    // also the early ones.
    std::unique_ptr<GruppeBilde, void (*)(GruppeBilde*)> forste{nullptr, &FrigiGruppeBilde};
    bool knyttet = false;
};

} // namespace

GP_MILJO& GP_Miljo()
{
    // One shared instance, created at the first call; GP_FiGr and GP_LinjeBase take their bases
    // from it.
    static GP_MILJO m;
    return m;
}

CTirbo* GP_LinjeBase(const GP_LINJE& linje)
{
    // Must choose as GP_FiGr does: a line found with search kind 3 has its group in the background
    // base, and its reference would be looked up in the wrong base otherwise.
    return linje.sokeArt == 3 ? GP_Miljo().bakgrunn : GP_Miljo().forgrunn;
}

void GP_Feil(int32_t nr, std::u16string_view etikett, std::u16string_view tekst, std::u16string_view logglinje)
{
    // The user gets either the message or the log line, not both. An empty log line means that
    // nothing is logged when messages are off.
    if (GP_Oppsett().feilvisning == 2)
        HL_ModulMelding(u"TBKP", nr, etikett, tekst);
    else if (!logglinje.empty())
        HL_Logg(logglinje);
}

// Registers a stretch of the loaded group as one line of the node structure. The result 1 lets the
// collection go on, while 0 makes GP_FiGr stop. The line is built in a local and added at the very
// end, so a stop halfway leaves no partial line behind.
int16_t GP_Tab(CTirbo& base, const LC_BGR& bgr, int16_t type, int32_t antPkt, int32_t forstePnr, int32_t lengde,
               int16_t gjennom, int16_t art, int16_t medvirker, double ost, double nord, int16_t sokeArt)
{
    auto& linjer = GP_Linjer();
    if (static_cast<int16_t>(linjer.size()) >= GP_MAKS_LINJER) {
        GP_Feil(18, u"", u"", u"\n(i GP_Tab): For mange linjer i node-strukturen");
        return 0;
    }
    const GP_OPPSETT& o = GP_Oppsett();
    GP_LINJE l;
    l.bgr = bgr;
    l.type = type;
    l.antPkt = antPkt;
    l.forstePnr = forstePnr;
    l.art = art;
    l.gjennom = gjennom;
    l.medvirker = medvirker;
    l.sokeArt = sokeArt;
    l.zozoVersjon = bgr.pFil ? bgr.pFil->sZozoVersjon : 0;
    int16_t hvor = 2;
    base.LC_GetCurEnhet(bgr.pFil, &hvor, &l.enhet, &l.enhetH, &l.enhetD);
    // A stretch that begins at the last point is read inwards, so the node end always comes first.
    // With 5 points, start 5 and length 2, points 5 and 4 are stored. A group of one point counts
    // as forwards.
    const bool bakover = forstePnr == antPkt && antPkt > 1;
    const std::u16string navn = base.LC_GetGi(1);
    for (int32_t j = 0; j < lengde; ++j) {
        const int32_t pnr = bakover ? forstePnr - j : forstePnr + j;
        // A length that runs past either end of the group is cut there.
        if (pnr < 1 || pnr > antPkt)
            break;
        GP_PUNKT p;
        base.LC_GetTK(pnr, &p.ost, &p.nord);
        p.hoyde = base.LC_GetTH(pnr);
        char16_t metode[15] = {}, synbarhet[35] = {}, hMetode[15] = {};
        int16_t kvHvor = 3;
        l.kvalitetArt = base.LC_GetCurKvalitet(bgr.pFil, &kvHvor, pnr, metode, &p.noyaktighet, synbarhet, hMetode,
                                               &p.hNoyaktighet);
        p.metode = metode;
        p.synbarhet = synbarhet;
        p.hMetode = hMetode;
        // With weighting on, a plane accuracy of 0 on any point of the stretch ends the whole
        // collection, not just this group.
        if (o.vekting && p.noyaktighet == 0) {
            GP_Feil(45, u"", navn,
                    u"\n" + navn + u" har grunnriss-nøyaktighet = 0, utrekning stoppar for denne gruppa");
            return 0;
        }
        // The height accuracy is tested only for points whose height differs from -99999.0.
        if (o.vekting && p.hoyde != -99999.0 && p.hNoyaktighet == 0) {
            GP_Feil(45, u"", navn, u"\n" + navn + u" har høgde-nøyaktighet = 0, utrekning stoppar for denne gruppa");
            return 0;
        }
        l.punkt.push_back(std::move(p));
    }
    // Nothing to store, but no reason to stop either.
    if (l.punkt.empty())
        return 1;
    // An end at a sheet edge whose point is only a help point (KVALITET 66).
    if (gjennom == 0 && (forstePnr == 1 || forstePnr == antPkt)) {
        int16_t pos = 1;
        const char16_t* kv = base.LC_GetPiVerdi(u"...KVALITET", forstePnr, &pos);
        std::u16string v = kv ? kv : u"";
        UT_Trim(v, u" ");
        // Only the start of the trimmed value is compared, so further fields after the code don't
        // matter.
        l.kantHjelpepunkt = v.starts_with(u"66") ? 1 : 0;
    }
    if (art == 2) {
        // The point info of the point at the node.
        int32_t pnr = 1;
        if (type != L_PUNKT) {
            // Negative means that no point has been measured yet. The comparison is strict, so at
            // equal distance the point read first is kept.
            double best = -1.0;
            for (int32_t j = 0; j < static_cast<int32_t>(l.punkt.size()); ++j) {
                const double d = GM_AvstandKvadrat(l.punkt[static_cast<size_t>(j)].ost,
                                                   l.punkt[static_cast<size_t>(j)].nord, ost, nord);
                if (best < 0.0 || d < best) {
                    best = d;
                    // The same mapping from index to point number as in the reading loop; the two
                    // must stay alike, or the information of another point is taken.
                    pnr = bakover ? forstePnr - j : forstePnr + j;
                }
            }
        }
        GP_LeggTilPinfo(base.LC_GetPi(pnr), true);
    }
    linjer.push_back(std::move(l));
    return 1;
}

// Finds the stretches of one group that lie at the node and registers each through GP_Tab. Returns
// 1 when the collection may go on, also when nothing was near; other results stop it.
int16_t GP_FiPk(double ost, double nord, int16_t type, CTirbo& base, const LC_BGR& bgr, int16_t sokeArt)
{
    const GP_OPPSETT& o = GP_Oppsett();
    const double r2 = o.toleranse * o.toleranse;
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    base.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
    if (antPkt < 1)
        return 1;
    const bool kant = figrErKantgruppe(base, antGi);
    const int16_t medvirker = kant ? 0 : 1;
    // Taken before the clean-up below, which may delete the group while the name is still needed
    // for the message.
    const std::u16string navn = base.LC_GetGi(1);
    auto inne = [&](int32_t pnr) { return figrAvstandKv(base, pnr, ost, nord) <= r2; };

    if (type == L_PUNKT) {
        if (!inne(1))
            return 1;
        return GP_Tab(base, bgr, type, antPkt, 1, 1, 0, 2, medvirker, ost, nord, sokeArt);
    }
    if (type == L_BUE || type == L_BUEP) {
        // An arc gives just one end point, never a stretch. If both ends are inside, the first
        // wins.
        if (inne(1))
            return GP_Tab(base, bgr, type, antPkt, 1, 1, 0, 2, medvirker, ost, nord, sokeArt);
        if (inne(antPkt))
            return GP_Tab(base, bgr, type, antPkt, antPkt, 1, 0, 2, medvirker, ost, nord, sokeArt);
        GP_Feil(37, u"", navn, u"\n" + navn + u" har ingen endepunkt inne i søkeområdet, utrekning stoppar");
        return 1;
    }

    // LINJE, KURVE.
    int16_t hvor = 2;
    double enhet = 0.0, enhetH = 0.0, enhetD = 0.0;
    base.LC_GetCurEnhet(bgr.pFil, &hvor, &enhet, &enhetH, &enhetD);
    // Removes repeated points closer than the file's unit and writes the shortened group back.
    // antPkt is updated by the call, so the point numbers below refer to the cleaned group.
    FjernDoblePunkt(base, type, &antPkt, enhet);
    if (antPkt < 2) {
        figrSlettEttPunkt(base, navn);
        return 1;
    }
    bool alleInne = true;
    for (int32_t p = 1; p <= antPkt && alleInne; ++p)
        alleInne = inne(p);
    if (alleInne) {
        if (o.feilvisning == 2)
            HL_ModulMelding(u"TBKP", 41, u"", navn);
        HL_Logg(u"\nHeile gruppa " + navn + u" er inne i søkeområdet");
        // A line wholly inside the tolerance has no part leading away from the node, and the 0
        // stops the collection.
        return 0;
    }

    auto registrer = [&](int32_t fra, int32_t til) -> int16_t {
        // A stretch of points fra..til (forwards).
        bool punktInne = false;
        for (int32_t p = fra; p <= til && !punktInne; ++p)
            punktInne = inne(p);
        // Art 2 means that at least one point is inside the tolerance, 1 that only a segment
        // passes by. Art decides in GP_Tab whether point information is picked up.
        const int16_t art = punktInne ? 2 : 1;
        // An edge group is never registered as ending at the node; its stretch counts as passing
        // through even when its first point is inside.
        const bool endeForst = fra == 1 && inne(1) && !kant;
        return GP_Tab(base, bgr, type, antPkt, fra, til - fra + 1, endeForst ? 0 : 1, art, medvirker, ost, nord,
                      sokeArt);
    };

    // First point of the running stretch, or -1 when none is open.
    int32_t start = -1;
    for (int32_t s = 1; s < antPkt; ++s) {
        double e1 = 0.0, n1 = 0.0, e2 = 0.0, n2 = 0.0, fe = 0.0, fn = 0.0;
        base.LC_GetTK(s, &e1, &n1);
        base.LC_GetTK(s + 1, &e2, &n2);
        // A segment is near when one of its ends is inside, or when the foot point from the node
        // is, so a long segment passing between two distant points is also found.
        const bool naer = inne(s) || inne(s + 1) ||
                          (GM_Fotpunkt(e1, n1, e2, n2, ost, nord, &fe, &fn) == 2 &&
                           GM_AvstandKvadrat(fe, fn, ost, nord) <= r2);
        if (naer && start < 0)
            start = s;
        if (!naer && start >= 0) {
            // Segment s is not near, so the stretch ends at its start point. With segments 2 and 3
            // near, start is 2 and the stop comes at s = 4, which registers points 2, 3 and 4. A
            // line that returns to the node gives another entry.
            const int16_t r = registrer(start, s);
            if (r != 1)
                return r;
            start = -1;
        }
        if (naer && s == antPkt - 1) {
            // The running stretch reaches the last point.
            if (inne(antPkt) && !kant)
                return GP_Tab(base, bgr, type, antPkt, antPkt, 2, 0, 2, medvirker, ost, nord, sokeArt);
            // The last point is outside the tolerance or the group is an edge group, so the
            // stretch is stored forwards with all its points.
            return registrer(start, antPkt);
        }
    }
    return 1;
}

int16_t GP_FiPk2(double ost, double nord, int16_t type, CTirbo& base, const LC_BGR& bgr, int16_t sokeArt)
{
    const GP_OPPSETT& o = GP_Oppsett();
    const double r2 = o.toleranse * o.toleranse;
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    base.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
    const std::u16string navn = base.LC_GetGi(1);
    // Points can't be connected in this mode, and the 0 ends the collection.
    if (type == L_PUNKT)
        return 0;
    if (antPkt < 2) {
        figrSlettEttPunkt(base, navn);
        return 1;
    }
    const int16_t medvirker = figrErKantgruppe(base, antGi) ? 0 : 1;
    const double d1 = figrAvstandKv(base, 1, ost, nord);
    const double dn = figrAvstandKv(base, antPkt, ost, nord);
    // GP_FiGr admits ends by a limit scaled with its factor, while this test uses the plain
    // tolerance, so a group admitted there can still be turned away here.
    if (d1 > r2 && dn > r2) {
        GP_Feil(37, u"", navn, u"\n" + navn + u" har ingen endepunkt inne i søkeområdet, utregning stopper");
        return 1;
    }
    // The nearer end is taken, the first one at equal distance. GP_Tab then stores that end and
    // its neighbour: points 1 and 2, or with 8 points 8 and 7.
    const int32_t forste = d1 <= dn ? 1 : antPkt;
    return GP_Tab(base, bgr, type, antPkt, forste, 2, 0, 2, medvirker, ost, nord, sokeArt);
}

int16_t GP_FiGr(double faktor, double ost, double nord, int16_t sokeArt, LC_FILADM* fil)
{
    GP_MILJO& m = GP_Miljo();
    CTirbo* base = sokeArt == 3 ? m.bakgrunn : m.forgrunn;
    if (!base)
        return 0;
    const GP_OPPSETT& o = GP_Oppsett();
    // Half the side of the search square: factor 2 and tolerance 0.5 search 1.0 to each side of
    // the node.
    const double h = faktor * o.toleranse;
    // Connection mode applies only to search kind 1; the other kinds take the ordinary path even
    // when the mode is set.
    const bool knytning = o.beregningsModus == 1 && sokeArt == 1;

    // The groups are gathered first: registering may delete a group.
    std::vector<LC_BGR> funnet;
    {
        LC_GEOSOK sok;
        base->LC_SokOmr(&sok, ost - h, nord - h, ost + h, nord + h);
        LC_BGR b;
        // With a file given, the search is limited to that file through its own pair of calls; the
        // two pairs must not be mixed.
        for (int16_t f = fil ? base->LC_SokFoersteFil(&sok, fil, &b) : base->LC_SokFoerste(&sok, &b); f;
             f = fil ? base->LC_SokNesteFil(&sok, fil, &b) : base->LC_SokNeste(&sok, &b))
            funnet.push_back(b);
        base->LC_AvsluttSok(&sok);
    }

    FigrKnytning k;
    bool noenFunnet = false;
    for (const LC_BGR& b : funnet) {
        const bool med = !m.gruppeErMed || m.gruppeErMed(*base, b);
        // Kind 1 takes the groups in the selection and kind 2 those outside it; the filter doesn't
        // limit kind 3. With no filter set, kind 2 finds nothing.
        if ((sokeArt == 1 && !med) || (sokeArt == 2 && med))
            continue;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        // Loads the group; the end tests and the snapshot below read from it.
        const int16_t type = base->LC_RxGr(&b, LC_LES_RB, &antGi, &antPkt, &info);
        const bool linjetype = type == L_LINJE || type == L_KURVE || type == L_BUE || type == L_BUEP;
        if (!linjetype && !(type == L_PUNKT && o.knuteMotPunkt))
            continue;
        if (knytning) {
            if (antPkt < 1)
                continue;
            auto endeKvalifiserer = [&](int32_t pnr) {
                const int16_t kp = base->LC_GetKp(pnr);
                // The end must be close enough and have a kp below 1 or from 990 to 998: 0 and 995
                // pass, 5 and 999 don't.
                return figrAvstandKv(*base, pnr, ost, nord) < faktor * o.toleranseKvadrat &&
                       (kp < 1 || (kp >= 990 && kp <= 998));
            };
            if (!endeKvalifiserer(1) && !endeKvalifiserer(antPkt))
                continue;
            if (!k.forste) {
                // The first group with a usable end sets the attributes that later groups must
                // match, so the order of the search decides which group that is.
                k.forste.reset(LagGruppeBilde(*base));
            } else {
                if (!k.forste->Sammenlign(GB_UTEN_KVALITET | GB_UTEN_GRUPPENAVN | GB_UTEN_DATOER, &o.knytningIgnorer))
                    continue;
                k.knyttet = true;
            }
            noenFunnet = true;
            const int16_t foer = GP_AntallLinjer();
            const int16_t r = GP_FiPk2(ost, nord, type, *base, b, sokeArt);
            // Logs the node position and the result when not a single line has been registered
            // yet.
            if (foer == 0 && GP_AntallLinjer() == 0) {
                HL_LoggFormatert(u"\nGP_FiGr: berstat = %hd", r);
                HL_Logg(u"\nGP_FiGr: Aktiv gruppe er " + base->LC_GetGi(1));
                HL_LoggFormatert(u"\nGP_FiGr: N: %f Ø: %f\n", nord, ost);
            }
            if (r != 1)
                return r;
            continue;
        }
        noenFunnet = true;
        const int16_t r = GP_FiPk(ost, nord, type, *base, b, sokeArt);
        if (r != 1)
            return r;
    }
    // Two matching groups are needed for a connection. A lone group returns 0, though its line may
    // already stand in the structure.
    if (knytning)
        return k.knyttet ? 1 : 0;
    // Tells that a group of a usable type was in the search square; GP_FiPk may still have
    // registered no line for it.
    return noenFunnet ? 1 : 0;
}
