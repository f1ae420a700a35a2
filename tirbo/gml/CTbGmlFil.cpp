#include "CTbGmlFil.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "CGMLDatafil.h"
#include "CTbGmlPreparseHandler.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "CTirboUnntak.h"
#include "CXEntityResolver.h"
#include "CXErrorHandler.h"
#include "CXLexicalHandler.h"
#include "LC_Endringsmerke.h"
#include "GmlSkjemaMaler.h"
#include "SAX2ZOZOHandlers.h"
#include "TbXerces.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"
#include "VisXmlMelding.h"

namespace xu = xercesc;

namespace {

// A write-back that failed: the document is as it was and the edits stay in
// the work file.
// The one message of a refused write-back: why, and where the changes are,
// where the work file keeps them (its mark stands, so nothing removes it).
void visSkrivefeil(const std::u16string& hvorfor, const LC_FILADM& datafil)
{
    std::u16string t = hvorfor;
    if (datafil.ArbeidsNavn.empty())
        t += u"\nEndringene er tatt vare på i arbeidsfilen.";
    else if (LC_HarEndringer(datafil.ArbeidsNavn))
        t += u"\nEndringene er tatt vare på i arbeidsfilen " + datafil.ArbeidsNavn + u".";
    else
        t += u"\nEndringene er ikke skrevet til dokumentet.";
    VisXmlMelding(XML_FEIL, 0, 0, t);
}

std::mutex& valgLaas()
{
    static std::mutex m;
    return m;
}

GmlValg& valgTabell()
{
    static GmlValg v;
    return v;
}

bool* jaNeiValg(GmlValg& v, std::u16string_view navn)
{
    if (navn == u"DoSchema")
        return &v.DoSchema;
    if (navn == u"FjernPrefix")
        return &v.FjernPrefix;
    if (navn == u"FjernTypenavn")
        return &v.FjernTypenavn;
    if (navn == u"HelGeo")
        return &v.HelGeo;
    if (navn == u"Lagrekopi")
        return &v.Lagrekopi;
    if (navn == u"DefaultKoordsys")
        return &v.DefaultKoordsys;
    return nullptr;
}

int32_t* tallValg(GmlValg& v, std::u16string_view navn)
{
    if (navn == u"ValScheme")
        return &v.ValScheme;
    if (navn == u"Dimensjon")
        return &v.Dimensjon;
    if (navn == u"Rekkefolge")
        return &v.Rekkefolge;
    if (navn == u"Enhet")
        return &v.Enhet;
    return nullptr;
}

// The parser's features from the options; false when one is refused.
bool settOppParser(xu::SAX2XMLReaderImpl& leser, const GmlValg& v)
{
    try {
        if (v.ValScheme == 2) {
            leser.setFeature(xu::XMLUni::fgSAX2CoreValidation, true);
            leser.setFeature(xu::XMLUni::fgXercesDynamic, true);
        } else if (v.ValScheme == 0) {
            leser.setFeature(xu::XMLUni::fgSAX2CoreValidation, false);
        } else if (v.ValScheme == 1) {
            leser.setFeature(xu::XMLUni::fgSAX2CoreValidation, true);
            leser.setFeature(xu::XMLUni::fgXercesDynamic, false);
        }
        leser.setFeature(xu::XMLUni::fgXercesSchema, v.DoSchema);
        if (v.DoSchema) {
            leser.setFeature(xu::XMLUni::fgXercesCacheGrammarFromParse, true);
            leser.setFeature(xu::XMLUni::fgXercesUseCachedGrammarInParse, true);
        }
        // The reader tells GML, WFS and Atom elements by their namespace, so
        // namespaces are always processed.
        leser.setFeature(xu::XMLUni::fgSAX2CoreNameSpaces, true);
        if (v.FjernPrefix)
            leser.setFeature(xu::XMLUni::fgSAX2CoreNameSpacePrefixes, true);
        leser.setFeature(xu::XMLUni::fgXercesCalculateSrcOfs, true);
        return true;
    } catch (...) {
        return false;
    }
}

bool slaAvSkjema(xu::SAX2XMLReaderImpl& leser)
{
    try {
        leser.setFeature(xu::XMLUni::fgXercesSchema, false);
        leser.setFeature(xu::XMLUni::fgSAX2CoreValidation, false);
        return true;
    } catch (...) {
        VisXmlMelding(XML_FATAL, 0, 0, u"Feil ved oppsett av parser");
        return false;
    }
}

} // namespace

bool HentGmlValg(std::u16string_view navn)
{
    std::lock_guard l(valgLaas());
    const bool* b = jaNeiValg(valgTabell(), navn);
    return b ? *b : false;
}

int32_t HentGmlTallValg(std::u16string_view navn)
{
    std::lock_guard l(valgLaas());
    const int32_t* t = tallValg(valgTabell(), navn);
    return t ? *t : 0;
}

void SettGmlValg(std::u16string_view navn, bool verdi)
{
    std::lock_guard l(valgLaas());
    if (bool* b = jaNeiValg(valgTabell(), navn))
        *b = verdi;
}

void SettGmlTallValg(std::u16string_view navn, int32_t verdi)
{
    std::lock_guard l(valgLaas());
    if (int32_t* t = tallValg(valgTabell(), navn))
        *t = verdi;
}

GmlValg HentGmlValgTabell()
{
    std::lock_guard l(valgLaas());
    return valgTabell();
}

CTbGmlFil::CTbGmlFil(CTbSkjemaHandler* skjemaHandler, const GmlValg* valg)
    : skjemaHandler_(skjemaHandler), valg_(valg ? *valg : HentGmlValgTabell())
{
}

CTbGmlFil::~CTbGmlFil() = default;

bool CTbGmlFil::LesGml(std::u16string_view stiInn, CTirbo* tirbo, LC_FILADM* datafil, int fremdrift)
{
    avbrutt_ = false;
    antallGrupper_ = 0;
    if (!tirbo) {
        VisXmlMelding(XML_FATAL, 0, 0, u"Mangler TIRBO-OBJEKT, avbryter innlesning");
        return false;
    }
    if (!datafil) {
        VisXmlMelding(XML_FATAL, 0, 0, u"Mangler filadmblokk, avbryter innlesning");
        return false;
    }
    if (!skjemaHandler_ || !InitierXerces())
        return false;
    CTbSkjemaHandler& h = *skjemaHandler_;
    const std::u16string sti = UT_UtvidSti(stiInn);
    int32_t antallFeil = 0;
    int resultat = 0;

    // The side files of the reading, waited for once the groups are written
    // (and by its destructor when the reading ends in an exception).
    GmlSidefilJobb sidefiler;
    // Once the base could not write what was read, what the work file's
    // end tells of it is held back: the write that failed said why.
    std::optional<HL_Demper> etterSkrivefeil;
    CTirboMasseEndring masse(*tirbo);
    // The reading alone writes the work file's names.
    LN_NavneHusk navn(*tirbo, &datafil->Navnetabell);
    const std::u16string katalog = dokumentKatalog_.empty() ? CTbSkjemaHandler::HentKatalog(sti) : dokumentKatalog_;
    std::optional<xu::XMLGrammarPoolImpl> pool;
    bool fraGrammatikkfil = false;
    std::unique_ptr<GmlSkjemaMaler> skjemaMaler;
    if (valg_.DoSchema) {
        pool.emplace(xu::XMLPlatformUtils::fgMemoryManager);
        fraGrammatikkfil = h.LastSkjemaGrammatikk(sti, &*pool, fremdrift);
    }
    {
        XmlLeser leser = LagXmlLeser(pool ? &*pool : nullptr);
        CXEntityResolver resolver(&h, katalog);
        CXErrorHandler feil(5, 1, true, true, nullptr);
        CXLexicalHandler leksikalsk;
        resolver.Installer(*leser);
        leser->setErrorHandler(&feil);
        leser->setLexicalHandler(&leksikalsk);

        if (!settOppParser(*leser, valg_)) {
            VisXmlMelding(XML_FATAL, 0, 0, u"Feil ved oppsett av parser");
            antallFeil = 1;
            resultat = 3;
        } else {
            if (valg_.DoSchema) {
                CTbGmlPreparseHandler forlesing(&h);
                leser->setContentHandler(&forlesing);
                h.Laas();
                resultat = h.KjorParser(sti, leser.get(), false, fremdrift);
                h.LaasOpp();
                leser->setContentHandler(nullptr);
                if (resultat == 0) {
                    if (!fraGrammatikkfil) {
                        try {
                            h.LagreSkjemaGrammatikk(sti, &*pool);
                        } catch (...) {
                            // A grammar that cannot be kept is fetched again next time.
                        }
                    }
                    // The templates come from the kept grammar only: a
                    // document read without one reads without templates.
                    if (!malKilde_)
                        skjemaMaler = GmlSkjemaMaler::Last(tirbo, h, sti, valg_.FjernPrefix);
                } else if (resultat == 1) {
                    // Schemas that cannot be had are no fault of the
                    // document: the log says it is read without them.
                    if (!slaAvSkjema(*leser)) {
                        antallFeil = 1;
                        resultat = 3;
                    }
                } else if (resultat == 4) {
                    formatfeil_ = true;
                } else {
                    antallFeil = 1;
                }
            }
            if (resultat <= 1) {
                const bool skjema = leser->getFeature(xu::XMLUni::fgXercesSchema);
                leser->setProperty(xu::XMLUni::fgXercesScannerName,
                                   const_cast<XMLCh*>(skjema ? xu::XMLUni::fgSGXMLScanner : xu::XMLUni::fgWFXMLScanner));
                GmlLeseValg lv;
                lv.fjernPrefix = valg_.FjernPrefix;
                lv.fjernTypenavn = valg_.FjernTypenavn;
                lv.defaultKoordsys = valg_.DefaultKoordsys;
                lv.dimensjon = valg_.Dimensjon;
                lv.rekkefolge = valg_.Rekkefolge;
                lv.enhet = valg_.Enhet;
                lv.helGeo = valg_.HelGeo;
                if (planEnhet_ > 0.0 && hoydeEnhet_ > 0.0)
                    lv.enheter = GmlEnheter{planEnhet_, hoydeEnhet_};
                SAX2ZOZOHandlers innhold(tirbo, datafil, skjema && pool ? &*pool : nullptr, lv, &h);
                innhold.SettMalKilde(malKilde_ ? malKilde_ : skjemaMaler.get());
                innhold.SettSidefilJobb(&sidefiler);
                leser->setContentHandler(&innhold);
                feil.SetAvbruddsniva(3);
                try {
                    resultat = h.KjorParser(sti, leser.get(), true, fremdrift);
                } catch (const CTirboFilFeil&) {
                    // The base could not write what was read (it said
                    // why): the work file goes, and nothing more is
                    // written to it.
                    tirbo->LC_ForkastVentende(datafil);
                    etterSkrivefeil.emplace();
                    throw;
                }
                leser->setContentHandler(nullptr);
                antallGrupper_ = innhold.AntallGrupper();
                if (resultat == 4)
                    formatfeil_ = true;
                if (resultat != 0)
                    ++antallFeil;
            }
        }
        masse.Avslutt();
        for (const std::u16string& f : sidefiler.Vent())
            SAX2ZOZOHandlers::MeldSidefilFeil(*tirbo, f);
        if (resultat != 2 && !formatfeil_) {
            feil.SkrivOppsummering(false);
            antallFeil += feil.GetAntall();
            h.RapporterAntallFeil(sti, antallFeil, false);
            return resultat == 0;
        }
    }
    avbrutt_ = resultat == 2;
    return false;
}

GmlSkriving CTbGmlFil::SkrivGml(LC_FILADM* datafil, CZozoObjDef* objDef)
{
    CTirbo* tirbo = skjemaHandler_ ? skjemaHandler_->GetTirbo() : nullptr;
    if (!tirbo || !datafil)
        return GmlSkriving::Feilet;
    try {
        // The grammar kept when the document was read; schemas are never
        // fetched while writing.
        std::optional<xu::XMLGrammarPoolImpl> pool;
        if (InitierXerces()) {
            pool.emplace(xu::XMLPlatformUtils::fgMemoryManager);
            if (!skjemaHandler_->LastLagretGrammatikk(datafil->Navn, &*pool))
                pool.reset();
        }
        CGMLDatafil fil(tirbo, datafil);
        fil.SettSkjemaHandler(skjemaHandler_);
        if (pool)
            fil.SettGrammatikk(&*pool);
        fil.SettObjDef(objDef);
        // What stopped the writer (its last problem, filed under the
        // document's name) is the one message shown, and not logged again.
        fil.SettAarsakTilKaller(true);
        const GmlSkriving r = fil.SkrivFil();
        if (r == GmlSkriving::Skrevet) {
            // What the document could not take is told once, with where it is.
            std::u16string ventende;
            for (const std::u16string& v : fil.VentendeGrunner())
                ventende += (ventende.empty() ? u"" : u"\n") + v;
            if (!ventende.empty())
                visSkrivefeil(datafil->Navn + u": resten av endringene er skrevet, men ikke disse:\n" + ventende,
                              *datafil);
        }
        if (r == GmlSkriving::LagtTilSide)
            VisXmlMelding(XML_ADVARSEL, 0, 0, fil.LagtTilSideMelding());
        if (r == GmlSkriving::Feilet) {
            const std::vector<std::u16string>& problemer = fil.FeilHandler().Rekkefolge();
            visSkrivefeil(problemer.empty() ? datafil->Navn + u": kan ikke skrives tilbake" : problemer.back(),
                          *datafil);
        }
        return r;
    } catch (const CTirboUnntak& e) {
        visSkrivefeil(datafil->Navn + u": " + e.HentTekst(), *datafil);
    } catch (const std::exception& e) {
        visSkrivefeil(datafil->Navn + u": " + UT_DekodLinje(e.what()), *datafil);
    }
    return GmlSkriving::Feilet;
}
