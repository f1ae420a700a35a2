/*
 * Runs the node check and the network listing by building a KP_NETTVERK from the groups the
 * caller's filter admits, asking it for a count and emptying it again. The listing has two modes:
 * one builds a single network, the other rebuilds it for each distinct value of an attribute. That
 * second mode steers the selection through KP_NETTVERK::VALG_BIT, so it borrows that bit and the
 * selection switch and hands both back before any result is delivered. Its lines are escaped by
 * KP_CsvFelt and go to a CSV file or to the caller's list window.
 */
#include "KP_Nettverksliste.h"

#include <fstream>
#include <set>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "HL_Status.h"
#include "KP_Nettverk.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

namespace {

// User bits of the count mode: the starting selection and the user's own.
constexpr int16_t kNlStartUtvalg = 4;
constexpr int16_t kNlBrukerUtvalg = 5;

bool nlILinjetype(int16_t type)
{
    // Rests on the numeric order of the type constants: a type valued between L_LINJE and L_BUEP
    // counts as a line, both ends included.
    return type >= L_LINJE && type <= L_BUEP;
}

bool nlIUtvalg(const KP_NODEJOBB_MILJO& m, const LC_BGR& bgr)
{
    return !m.gruppeErIUtvalg || m.gruppeErIUtvalg(bgr);
}

void nlByggNettverk(KP_NETTVERK& nett, const KP_NODEJOBB_MILJO& m)
{
    // An unset filter is not copied, which leaves the network's own default in place; a set one
    // must be there before Bygg runs.
    if (m.gruppeErIUtvalg)
        nett.GruppeErIUtvalg = m.gruppeErIUtvalg;
    nett.Bygg(1, false);
}

// Every value of the attribute in the buffer group's GINFO from line 2 on.
std::vector<std::u16string> nlVerdier(CTirbo& base, std::u16string_view egenskap)
{
    std::vector<std::u16string> v;
    const int16_t ant = base.LC_AntGi();
    // The line number goes in by address, so the step continues from whatever line the call left
    // in it. The first miss ends the list, and a GINFO of fewer than two lines gives an empty one.
    for (int16_t linje = 2; linje <= ant; ++linje) {
        const char16_t* verdi = base.LC_GetGP(egenskap, &linje, ant);
        if (!verdi)
            break;
        v.emplace_back(verdi);
    }
    return v;
}

// The live groups that pass the selection, read one at a time.
template <class F>
void nlHverValgtGruppe(CTirbo& base, const KP_NODEJOBB_MILJO& m, F f)
{
    LC_BGR bgr;
    base.LC_InitNextBgr(&bgr);
    while (base.LC_NextBgr(&bgr, false)) {
        if (bgr.lNr <= 0 || !nlIUtvalg(m, bgr))
            continue;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        // Reads the group into the buffer before the callback, which nlVerdier depends on; f
        // returns false to stop the walk.
        const int16_t type = base.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
        if (!f(bgr, type, antPkt))
            return;
    }
}

int32_t nlTellPerVerdi(CTirbo& base, const KP_NETTVERK_VALG& valg, const KP_NODEJOBB_MILJO& m,
                       std::vector<std::u16string>* linjer)
{
    std::vector<std::u16string> resultat;
    std::set<std::u16string> verdier;
    HL_StatusNormal(u"Beregner gruppering");

    // The user's selection is kept in bit 5; with the filter off every
    // group is selected for the run.
    base.LC_KombinerBt(KP_NETTVERK::VALG_BIT, kNlBrukerUtvalg, 2);
    // Without a hook the filter counts as on, and the selection bits are then used as they stand.
    const int32_t filterFoer = m.hentUtvalgAktivt ? m.hentUtvalgAktivt() : 1;
    if (filterFoer == 0) {
        if (m.settUtvalgAktivt)
            m.settUtvalgAktivt(1);
        base.LC_ClrBtAlle(KP_NETTVERK::VALG_BIT, KP_NETTVERK::VALG_BIT);
        base.LC_KombinerBt(KP_NETTVERK::VALG_BIT, KP_NETTVERK::VALG_BIT, 3);
    }
    // Taken after the filter has been settled. The passes below strip VALG_BIT group by group, so
    // each value needs this untouched copy to start from.
    base.LC_KombinerBt(KP_NETTVERK::VALG_BIT, kNlStartUtvalg, 2);

    nlHverValgtGruppe(base, m, [&](const LC_BGR&, int16_t type, int32_t antPkt) {
        // The set drops duplicates and keeps the values sorted, which also fixes the order of the
        // result lines.
        if (antPkt > 1 && nlILinjetype(type))
            for (std::u16string& v : nlVerdier(base, valg.Egenskap))
                verdier.insert(std::move(v));
        return true;
    });

    HL_StatusNormal(u"Beregner nettverk...");
    int32_t begynt = 0;
    bool avbrutt = LJ_ErAvbrutt() != 0;
    for (auto it = verdier.begin(); it != verdier.end() && !avbrutt; ++it) {
        // Counted before the work, so an abort while the third value is being selected returns 3
        // although two lines are finished.
        ++begynt;
        HL_StatusProsent(static_cast<double>(verdier.size()), begynt, 0);
        base.LC_KombinerBt(kNlStartUtvalg, KP_NETTVERK::VALG_BIT, 2);
        // The value is compared as it stands: a quote in it selects nothing
        // else.
        nlHverValgtGruppe(base, m, [&](const LC_BGR& bgr, int16_t, int32_t) {
            bool har = false;
            // A group carrying the attribute twice, with values 1 and 2, keeps its bit in both
            // passes and is counted under both values.
            for (const std::u16string& v : nlVerdier(base, valg.Egenskap))
                har = har || v == *it;
            if (!har)
                base.LC_ClrBt(&bgr, KP_NETTVERK::VALG_BIT);
            return LJ_ErAvbrutt() == 0;
        });
        // Asked again because the walk may have stopped halfway; a half-narrowed selection must
        // not be counted.
        avbrutt = LJ_ErAvbrutt() != 0;
        if (avbrutt)
            break;
        KP_NETTVERK nett(base);
        nlByggNettverk(nett, m);
        const int32_t antall = nett.TellNettverk(false, false);
        nett.Tom();
        // The value a;b with three networks becomes "a;b";3; with the quotes supplied by
        // KP_CsvFelt.
        resultat.push_back(KP_CsvFelt(*it) + UT_Fmt(u";%d;", antall));
        avbrutt = LJ_ErAvbrutt() != 0;
    }

    // Comes ahead of the abort test, so an aborted run also gives the user's selection and switch
    // back.
    base.LC_KombinerBt(kNlBrukerUtvalg, KP_NETTVERK::VALG_BIT, 2);
    if (m.settUtvalgAktivt)
        m.settUtvalgAktivt(filterFoer);

    // An aborted run delivers nothing: no file, no list window, and *linjer is left as it was.
    if (avbrutt) {
        HL_StatusFeil(UT_Fmt(u"%ld egenskapsvarianter behandlet - AVBRUTT", begynt), false);
        return begynt;
    }
    HL_StatusProsent(100.0, 100.0, 0);
    HL_StatusFeil(UT_Fmt(u"%ld egenskapsvarianter behandlet - OK", begynt), false);
    if (valg.Filnavn.empty()) {
        if (m.visListe)
            m.visListe(resultat);
    } else {
        KP_SkrivCsv(valg.Filnavn, resultat);
    }
    // Moved out last, since the file and the list window read resultat first.
    if (linjer)
        *linjer = std::move(resultat);
    return begynt;
}

} // namespace

std::u16string KP_CsvFelt(std::u16string_view verdi)
{
    if (verdi.find_first_of(u";\"\r\n") == std::u16string_view::npos)
        return std::u16string(verdi);
    std::u16string ut = u"\"";
    for (char16_t c : verdi) {
        // The value 5"x comes out as "5""x", so a reader can tell an inner quote from the closing
        // one.
        if (c == u'"')
            ut += u'"';
        ut += c;
    }
    ut += u'"';
    return ut;
}

bool KP_SkrivCsv(std::u16string_view filnavn, const std::vector<std::u16string>& linjer)
{
    std::string ut = "\xEF\xBB\xBF";
    for (const std::u16string& l : linjer)
        ut += UT_TilUtf8(l) + "\r\n";
    // The list is the old one or the whole new one.
    if (UT_SkrivHelFil(UT_TilPath(filnavn), ut) != 0) {
        HL_VisMelding(254, u"(KP_Nettverksliste) ", filnavn);
        return false;
    }
    return true;
}

int32_t KP_Nodesjekk(CTirbo& base, const KP_NODE_SJEKK& valg, const KP_NODEJOBB_MILJO& miljo)
{
    HL_StatusNormal(u"Beregner nettverk");
    KP_NETTVERK nett(base);
    nlByggNettverk(nett, miljo);
    if (miljo.tegnMarkering)
        nett.TegnMarkering = miljo.tegnMarkering;
    HL_StatusNormal(u"Utfører nodesjekk");
    // An abort changes the status text below, while the findings counted so far are still
    // returned.
    const int32_t funn = nett.SjekkEnder(valg.Radius, valg.SkrivArbeidsliste != 0, valg.NullstillArbeidsliste != 0);
    nett.Tom();
    HL_StatusFeil(UT_Fmt(LJ_ErAvbrutt() ? u"%ld nodefeil skrevet til arbeidsliste - AVBRUTT"
                                         : u"%ld nodefeil skrevet til arbeidsliste - OK",
                         funn),
                  false);
    return funn;
}

int32_t KP_Nettverksliste(CTirbo& base, const KP_NETTVERK_VALG& valg, const KP_NODEJOBB_MILJO& miljo,
                          std::vector<std::u16string>* linjer)
{
    // Any Type other than 1 lists networks, and linjer is then not touched.
    if (valg.Type == 1)
        return nlTellPerVerdi(base, valg, miljo, linjer);
    HL_StatusNormal(u"Beregner nettverk");
    KP_NETTVERK nett(base);
    nlByggNettverk(nett, miljo);
    const int32_t antall = nett.TellNettverk(true, valg.NullstillArbeidsliste != 0);
    nett.Tom();
    HL_StatusFeil(UT_Fmt(LJ_ErAvbrutt() ? u"%ld nettverk skrevet til arbeidsliste - AVBRUTT"
                                         : u"%ld nettverk skrevet til arbeidsliste - OK",
                         antall),
                  false);
    return antall;
}
