#include "GavloKoordsys.h"

#include <cstdio>
#include <mutex>

#include "GavloOppgaver.h"
#include "HL_Melding.h"
#include "Notify.h"
#include "Number.h"
#include "ZdaReferenceSystem.h"
#include "ZdpTask.h"

namespace {

std::mutex g_koordLaas;
GavloLandsformel g_landsformel;

std::u16string koordU(const char* s)
{
    std::u16string u;
    for (; *s; ++s)
        u.push_back(static_cast<unsigned char>(*s));
    return u;
}

int koordPunkt(int16_t fra, double n, double e, double h, int16_t til, double* un, double* ue, double* uh)
{
    GavloLandsformel f;
    {
        const std::lock_guard laas(g_koordLaas);
        f = g_landsformel;
    }
    if (!f)
        return 1;
    return f(fra, n, e, h, til, un, ue, uh);
}

std::u16string koordTall(const char* format, double v)
{
    return koordU(plat::format(format, v).c_str());
}

void koordFeil(int status, double n, double e, int16_t fra, int16_t til)
{
    const std::u16string tekst = u"\n(N:" + koordTall("%.3f", n) + u" Ø:" + koordTall("%.3f", e) + u" fra " +
                                 koordTall("%.0f", fra) + u" til " + koordTall("%.0f", til) +
                                 u")\n(Feil ved bruk av RVTRANS)";
    const std::u16string melding = HL_HentMeldingstekst(1500 + status, tekst);
    plat::notify({plat::NotifyKind::Warning, u"(TransformerMedLandsformel)", melding, plat::NotifyButtons::Ok,
                  plat::NotifyAnswer::Ok});
}

} // namespace

std::u16string KoordsysTekst(int kode, int arkiver)
{
    char t[80];
    if (kode >= 1 && kode <= 8)
        std::snprintf(t, sizeof t, "%d - NGO akse %d", kode, kode);
    else if (kode == 9)
        std::snprintf(t, sizeof t, "9 - NGO48 Geografisk");
    else if (kode >= 21 && kode <= 26)
        std::snprintf(t, sizeof t, "%d - EUREF89 UTM-sone %d", kode, kode + 10);
    else if (kode >= 31 && kode <= 36)
        std::snprintf(t, sizeof t, "%d - ED50 UTM-sone %d", kode, kode);
    else if (kode == 50)
        std::snprintf(t, sizeof t, "50 - ED50 Geografisk");
    else if (kode == 53 || kode == 54)
        std::snprintf(t, sizeof t, "%d - M\x01re-grunnlag 64%c", kode, kode == 53 ? 'A' : 'B');
    else if (kode == 72)
        std::snprintf(t, sizeof t, "72 - WGS72 Geografisk");
    else if (kode == 84)
        std::snprintf(t, sizeof t, "84 - EUREF89 Geografisk");
    else if (kode == 87)
        std::snprintf(t, sizeof t, "87 - ED87 Geografisk");
    else if (kode >= 205 && kode <= 230)
        std::snprintf(t, sizeof t, "%d - EUREF89 NTM-sone %d", kode, kode - 200);
    else
        std::snprintf(t, sizeof t, "%d - ukjent koordsys.", kode);
    std::u16string tekst = koordU(t);
    for (char16_t& c : tekst)
        if (c == 1)
            c = u'ø';
    if (arkiver > 0) {
        char s[30];
        std::snprintf(s, sizeof s, " (%d Arkiv)", arkiver);
        tekst += koordU(s);
    }
    if (tekst.size() > 49)
        tekst.resize(49);
    return tekst;
}

std::vector<std::pair<std::u16string, int>> FyllKoordsysListe()
{
    std::vector<std::pair<std::u16string, int>> liste{{u"-1 - Velg koordinatsystem", -1}};
    const ZdpSingleTask* t = Gavlo_AktivOppgave();
    if (!t)
        return liste;
    const int n = t->numOptionalClientReferenceSystems(false);
    if (n == 1)
        liste.clear();
    if (n <= 0) {
        for (const int kode : {1, 2, 3, 4, 5, 6, 7, 8, 21, 22, 23, 24, 25, 26, 84})
            liste.emplace_back(KoordsysTekst(kode, AntallArkivMedKoordsys(kode, t->getDefaultAreaOfInterest())), kode);
        return liste;
    }
    for (int i = 0; i < n; ++i)
        if (const auto* r = t->getOptionalClientReferenceSystem(static_cast<uint32_t>(i), false)) {
            const int kode = r->getCoordsys();
            liste.emplace_back(KoordsysTekst(kode, AntallArkivMedKoordsys(kode, t->getDefaultAreaOfInterest())), kode);
        }
    return liste;
}

void Gavlo_SettLandsformel(GavloLandsformel f)
{
    const std::lock_guard laas(g_koordLaas);
    g_landsformel = std::move(f);
}

bool TransformerMedLandsformel(double* ost, double* nord, double* hoyde, int antall, int16_t fra, int16_t til)
{
    if (antall <= 0 || fra == til)
        return true;
    bool ok = true;
    for (int i = 0; i < antall; ++i) {
        double un = 0, ue = 0, uh = 0;
        const int status = koordPunkt(fra, nord[i], ost[i], hoyde ? hoyde[i] : 0.0, til, &un, &ue, &uh);
        if (status > 0) {
            koordFeil(status, nord[i], ost[i], fra, til);
            ok = false;
            continue;
        }
        nord[i] = un;
        ost[i] = ue;
        if (hoyde)
            hoyde[i] = uh;
    }
    return ok;
}

bool TransformerPunktMedLandsformel(int16_t fra, int16_t til, double* nord, double* ost)
{
    if (fra == til)
        return true;
    double uh = 0;
    const int status = koordPunkt(fra, *nord, *ost, 0.0, til, nord, ost, &uh);
    if (status > 0) {
        koordFeil(status, *nord, *ost, fra, til);
        return false;
    }
    return true;
}
