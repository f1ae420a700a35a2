#include "GavloKontroll.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <mutex>

#include "CEgenskap.h"
#include "CTirbo.h"
#include "CTirboGeometri.h"
#include "CTirboGeometriFlate.h"
#include "GavloFlagg.h"
#include "GavloOppgaver.h"
#include "GavloStatus.h"
#include "GavloTilgang.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Tekst.h"
#include "UttrekkListe.h"
#include "Uttrekksmappe.h"
#include "CTirboTjenester.h"
#include "ZdiAttributeType.h"
#include "ZdiSpatialObjectType.h"
#include "ZdiTypeRegistry.h"
#include "ZdvGeodataXMLFile.h"

namespace fs = std::filesystem;

namespace {

std::mutex g_kontrollLaas;
GavloPruvikKontroll g_pruvikKontroll;

std::u16string kontrollFlagg(CTirbo& base)
{
    int16_t linje = 2;
    const char16_t* v = base.LC_GetGP(u"..GAVLO-FLAGG", &linje, base.LC_AntGi());
    return v ? std::u16string(v) : std::u16string();
}

bool kontrollLes(CTirbo& base, const LC_BGR& bgr)
{
    return base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) >= 0;
}

bool kontrollElementEndret(CTirbo& base, const CTirboGeometriElement* el)
{
    return el && el->Bgr.pFil && el->Bgr.lNr >= 0 && kontrollLes(base, el->Bgr) && ErGavloEndret(base, el->Bgr);
}

// The attribute scan of one opened data file: f(object type, attribute name,
// serial number) for every undefined attribute of a new or changed group.
template <class F>
void kontrollSkann(CTirbo& base, LC_FILADM* fil, const fs::path& mappe, std::u16string_view arkiv, F&& undefinert)
{
    std::set<std::u16string> nokler;
    bool katalogLest = false;
    LC_BGR bgr{fil, 0};
    while (base.LC_NextBgr(&bgr, false) && bgr.pFil == fil) {
        if (!kontrollLes(base, bgr) || !ErGavloEndret(base, bgr))
            continue;
        if (!katalogLest) {
            LagEgenskapsKatalog(mappe, arkiv, nokler);
            katalogLest = true;
            // The catalogue's reading used no group buffer, but be sure.
            kontrollLes(base, bgr);
        }
        int16_t linje = 2;
        const char16_t* ot = base.LC_GetGP(u"..OBJTYPE", &linje, base.LC_AntGi());
        if (!ot)
            continue;
        std::u16string objtype(ot);
        {
            std::u16string ord;
            int64_t neste = 0;
            UT_HentOrdStreng(objtype, 0, &neste, ord);
            objtype = ord.substr(0, 100);
        }
        const std::u16string typeStor = UT_StoreBokstaverStreng(objtype);
        bool forrigeRef = false;
        const int16_t antall = base.LC_AntGi();
        for (int16_t l = 2; l <= antall; ++l) {
            const std::u16string gi = base.LC_GetGi(l);
            const bool ref = CTirbo::LC_ErRefLinje(gi, forrigeRef);
            forrigeRef = ref;
            if (ref || gi.empty() || gi[0] != u'.')
                continue;
            std::u16string navn;
            int64_t neste = 0;
            UT_HentOrdStreng(gi, 0, &neste, navn);
            navn = navn.substr(0, 60);
            if (ErSystemEgenskap(navn))
                continue;
            const std::u16string navnStor = UT_StoreBokstaverStreng(navn);
            if (nokler.contains(typeStor + u"|" + navnStor))
                continue;
            undefinert(typeStor, navnStor, navn, base.LC_GetSn());
        }
    }
}

} // namespace

std::vector<GavloDatafil> Gavlo_Datafiler(const fs::path& mappe)
{
    std::vector<GavloDatafil> ut;
    CTirbo base;
    for (const fs::path& f : Gavlo_SosFiler(mappe)) {
        int16_t pos = 0;
        const char16_t* v = base.HO_GetVal(f.u16string(), u"..GAVLO-LAG", &pos);
        if (!v || std::u16string_view(v) == u"\"0\"")
            continue;
        ut.push_back({f, std::u16string(v)});
    }
    return ut;
}

bool ErGavloEndret(CTirbo& base, const LC_BGR& gruppe)
{
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    const int16_t navn = base.LC_GetGrPara(&antGi, &antPkt, &info);
    const std::u16string flagg = kontrollFlagg(base);
    if (flagg.empty())
        return false;
    if (flagg[0] == u'N' || flagg[0] == u'E')
        return true;
    if (navn != L_TRASE && navn != L_FLATE)
        return false;
    bool endret = false;
    if (navn == L_FLATE) {
        CTirboGeometriFlate flate(&base);
        flate.Les();
        for (int64_t j = 0; !endret && j < flate.Ytre()->AntallElementer(); ++j)
            endret = kontrollElementEndret(base, flate.Ytre()->Element(j));
        for (const auto& oy : flate.Oyer())
            for (int64_t j = 0; !endret && j < oy->AntallElementer(); ++j)
                endret = kontrollElementEndret(base, oy->Element(j));
    } else {
        CTirboGeometriTrase trase(&base);
        trase.Les();
        for (int64_t j = 0; !endret && j < trase.AntallElementer(); ++j)
            endret = kontrollElementEndret(base, trase.Element(j));
    }
    kontrollLes(base, gruppe);
    return endret;
}

GavloObjektkatalog::GavloObjektkatalog(std::unique_ptr<ZdvGeodataXMLDocument> dok, ZdiTypeRegistry* reg)
    : m_dok(std::move(dok)), m_reg(reg)
{
}

GavloObjektkatalog::~GavloObjektkatalog() = default;

std::unique_ptr<GavloObjektkatalog> LesObjektkatalog(const fs::path& mappe, std::u16string_view arkiv)
{
    const fs::path sti = mappe / fs::path(Gavlo_TrygtFilnavn(arkiv) + u".XML");
    std::error_code ec;
    if (fs::is_regular_file(sti, ec)) {
        auto dok = std::make_unique<ZdvGeodataXMLDocument>(readGeodataXMLFile(sti.string()));
        if (dok->top().base)
            if (auto* reg = dynamic_cast<ZdiTypeRegistry*>(dok->top().base))
                return std::make_unique<GavloObjektkatalog>(std::move(dok), reg);
    }
    std::cerr << "Feil ved les av objektkatalog fra \"" << sti.string() << "\"\n";
    return nullptr;
}

bool LagEgenskapsKatalog(const fs::path& mappe, std::u16string_view arkiv, std::set<std::u16string>& nokler)
{
    nokler.clear();
    const std::unique_ptr<GavloObjektkatalog> kat = LesObjektkatalog(mappe, arkiv);
    if (!kat)
        return false;
    const auto* sammensatt = dynamic_cast<const ZdiComposedTypeRegistry*>(kat->Register());
    const ZdiFeatureTypeRegistry* ft = sammensatt ? sammensatt->getFeatureTypeRegistry() : nullptr;
    if (!ft)
        return true;
    for (int i = 0; i < ft->numFeatureTypes(); ++i) {
        const ZdiFeatureType* t = ft->getFeatureType(static_cast<uint32_t>(i));
        if (!t)
            continue;
        const std::u16string type = UT_StoreBokstaverStreng(Gavlo_Tekst(t->getName())).substr(0, 128);
        for (int a = 0; a < t->numAttributeTypes(); ++a) {
            const ZdiAttributeType* at = t->getAttributeType(static_cast<uint32_t>(a));
            if (!at)
                continue;
            std::string navn = at->getZOZOName();
            if (navn.empty())
                navn = at->getName();
            const std::u16string egenskap = UT_StoreBokstaverStreng(Gavlo_Tekst(navn)).substr(0, 128);
            nokler.insert(type + u"|.." + egenskap);
        }
    }
    return true;
}

int FinnUdefinerteEgenskaper(CTirbo& base, const fs::path& mappe, GavloUdefinerte& tabell, std::FILE* logg)
{
    if (!Gavlo_AvbruddSatt()) {
        for (const GavloDatafil& d : Gavlo_Datafiler(mappe)) {
            if (Gavlo_AvbruddSatt())
                break;
            std::string arkivnavn;
            if (!FinnArkivnavn(d.lag, &arkivnavn)) {
                HL_Melding(99, u"(FinnUdefinerteEgenskaper)", d.fil.filename().u16string());
                return 1;
            }
            const std::u16string arkiv = Gavlo_Arkivnavn(u"", arkivnavn);
            LC_FILADM* fil = nullptr;
            int16_t status = 0;
            if (base.LC_OpenSos(d.fil.u16string(), LC_IDX_GJENBRUK, 0, &fil, &status) != 1 || !fil)
                return 1;
            const std::u16string arkivStor = UT_StoreBokstaverStreng(arkiv);
            kontrollSkann(base, fil, mappe, arkiv,
                          [&](const std::u16string& type, const std::u16string& navn, const std::u16string&, int32_t) {
                              ++tabell[arkivStor + u"|" + type + u"|" + navn];
                          });
            base.LC_CloseDatafil(fil, LC_IDX_LAGRE, 0);
        }
    }
    const std::u16string k = u" *                    (KOVLA)";
    UT_SkrivLinje(logg, k);
    UT_SkrivLinje(logg, k + u" Udefinerte egenskaper:");
    UT_SkrivLinje(logg, k + u" Arkiv                Objekttype           Egenskap             Antall");
    UT_SkrivLinje(logg, k + u" ---------------------------------------------------------------------");
    for (const auto& [nokkel, antall] : tabell) {
        const size_t a = nokkel.find(u'|');
        const size_t b = nokkel.find(u'|', a + 1);
        UT_SkrivLinje(logg, k + UT_Fmt(u" %-20s %-20s %-20s %6d", nokkel.substr(0, a), nokkel.substr(a + 1, b - a - 1),
                                       nokkel.substr(b + 1), antall));
    }
    if (tabell.empty())
        UT_SkrivLinje(logg, k + u" Ingen udefinerte egenskaper.");
    UT_SkrivLinje(logg, k);
    return 0;
}

long ListUdefinerteEgenskaper(CTirbo& base, const fs::path& mappe)
{
    long totalt = 0;
    if (!Gavlo_AvbruddSatt()) {
        for (const GavloDatafil& d : Gavlo_Datafiler(mappe)) {
            if (Gavlo_AvbruddSatt())
                break;
            fs::path fnl = d.fil;
            fnl.replace_extension(".fnl");
            std::FILE* liste = Gavlo_AapneLogg(fnl);
            if (!liste)
                continue;
            std::string arkivnavn;
            if (!FinnArkivnavn(d.lag, &arkivnavn)) {
                HL_Melding(99, u"(ListUdefinerteEgenskaper)", d.fil.filename().u16string());
                std::fclose(liste);
                break;
            }
            LC_FILADM* fil = nullptr;
            int16_t status = 0;
            if (base.LC_OpenSos(d.fil.u16string(), LC_IDX_GJENBRUK, 0, &fil, &status) != 1 || !fil) {
                std::fclose(liste);
                break;
            }
            const std::u16string filnavn = d.fil.u16string();
            kontrollSkann(base, fil, mappe, Gavlo_Arkivnavn(u"", arkivnavn),
                          [&](const std::u16string&, const std::u16string&, const std::u16string& navn, int32_t snr) {
                              UT_SkrivLinje(liste, UT_Fmt(u"\"%s\"(%d) : Udefinert egenskap: %s", filnavn, snr, navn));
                              ++totalt;
                          });
            base.LC_CloseDatafil(fil, LC_IDX_LAGRE, 0);
            std::fclose(liste);
        }
    }
    HL_StatusFeil(UT_Fmt(Gavlo_AvbruddSatt() ? u"%ld feil lagt inn i arbeidsliste - AVBRUTT."
                                              : u"%ld feil lagt inn i arbeidsliste - FERDIG.",
                         totalt),
                  false);
    return totalt;
}

bool KontrollEnFilPerArkiv(const fs::path& mappe, std::FILE* logg)
{
    if (Gavlo_AvbruddSatt())
        return true;
    std::map<std::u16string, int> perLag;
    for (const GavloDatafil& d : Gavlo_Datafiler(mappe))
        ++perLag[d.lag];
    if (Gavlo_AvbruddSatt())
        return true;
    bool ok = true;
    for (const auto& [lag, antall] : perLag) {
        if (antall <= 1)
            continue;
        ok = false;
        UT_SkrivLinje(logg, UT_Fmt(u"  Feil: Uttrekket har %d datafiler for arkivet %s - avbryter!", antall, lag));
        Gavlo_Melding(UT_Fmt(u"Uttrekket har %d datafiler for arkivet %s - avbryter!", antall, lag));
    }
    return ok;
}

std::u16string Gavlo_KontrollFilliste(const fs::path& mappe)
{
    std::u16string liste;
    for (const fs::path& f : Gavlo_SosFiler(mappe)) {
        if (f.filename() == "DBAUT.SOS")
            continue;
        const std::u16string linje = f.u16string() + u"\n";
        if (liste.size() + linje.size() > 10000)
            break;
        liste += linje;
    }
    return liste;
}

GavloPruvikKontroll Gavlo_SettPruvikKontroll(GavloPruvikKontroll kontroll)
{
    const std::lock_guard laas(g_kontrollLaas);
    std::swap(g_pruvikKontroll, kontroll);
    return kontroll;
}

void N_KontrollerUttrekk(const std::vector<UttrekkElement*>& valgte)
{
    GavloPruvikKontroll kontroll;
    {
        const std::lock_guard laas(g_kontrollLaas);
        kontroll = g_pruvikKontroll;
    }
    for (UttrekkElement* e : valgte) {
        if (LJ_ErAvbrutt())
            break;
        if (!SjekkUttrekk(*e)) {
            HL_ModulMelding(u"GAVLO", 12, u"KOVLA, kontroller Gavlo uttrekk", e->post.navn);
            continue;
        }
        if (kontroll)
            kontroll(Gavlo_KontrollFilliste(e->mappe));
    }
}
