/*
 * Runs a Xerces reader over a document or a schema and turns the outcome into messages and an
 * error count handed to the schema handler. Each method builds its own reader and resolver on the
 * stack, so nothing passes from one call to the next except through that handler. A document is
 * parsed by KjorParser, which answers with a result code, while the schema methods call
 * loadGrammar themselves and catch its exceptions here. InitierXerces has to succeed before a
 * reader is made; when it fails, the methods return with nothing checked.
 */
#include "CTbXmlKontroll.h"

#include <cstdio>
#include <memory>

#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include "CTbSkjemaHandler.h"
#include "CTbXmlKontrollHandler.h"
#include "CTirboUnntak.h"
#include "CXEntityResolver.h"
#include "CXErrorHandler.h"
#include "CXLexicalHandler.h"
#include "TbXerces.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "VisXmlMelding.h"

namespace xu = xercesc;

// The result is true on each path, also when Xerces could not be started or errors were found, so
// a caller learns the outcome from the reported count and the messages, not from the return value.
bool CTbXmlKontroll::Kontroller(std::u16string_view dokument, bool valider, bool loggOgsa,
                                bool prefiksFilnavn, CTbVindu* dialog)
{
    CTbSkjemaHandler& h = *handler_;
    const std::u16string tekst = u"Kontrollerer " + std::u16string(dokument);
    h.VisTekst(tekst);
    // Without a dialog the start line goes to the log even when loggOgsa is false.
    if (loggOgsa || !dialog)
        h.SkrivLogg(tekst);
    if (!InitierXerces())
        return true;

    const std::u16string sti = UT_UtvidSti(dokument);
    std::u16string katalog;
    int16_t feil = 0;
    // Opens the file and closes it again just to learn whether it can be read. If it can't,
    // katalog stays empty and source offsets are not calculated, but the parse below is still run
    // and its result code decides what is reported.
    const bool kanApnes = [&] {
        std::FILE* f = UT_OpenFile(sti.c_str(), u"", 0, 1, &feil);
        if (f)
            std::fclose(f);
        return f != nullptr;
    }();
    if (kanApnes)
        katalog = CTbSkjemaHandler::HentKatalog(sti);

    // Declared before the reader that uses it, so that it is destroyed after it. It has to be
    // filled before the parse starts; without validation it stays empty.
    xu::XMLGrammarPoolImpl pool(xu::XMLPlatformUtils::fgMemoryManager);
    if (valider)
        h.LastSkjemaGrammatikk(sti, &pool, 1);

    XmlLeser leser = LagXmlLeser(&pool);
    CTbXmlKontrollHandler innhold(&h);
    CXEntityResolver resolver(&h, katalog);
    CXErrorHandler feilhandler(5, 3, loggOgsa, prefiksFilnavn, dialog);
    CXLexicalHandler leksikalsk;
    leser->setContentHandler(&innhold);
    resolver.Installer(*leser);
    leser->setErrorHandler(&feilhandler);
    leser->setLexicalHandler(&leksikalsk);
    leser->setFeature(xu::XMLUni::fgXercesSchema, valider);
    leser->setFeature(xu::XMLUni::fgSAX2CoreNameSpaces, valider);
    leser->setFeature(xu::XMLUni::fgSAX2CoreValidation, valider);
    // The parse takes its grammars from the pool filled above, and one it meets on the way is not
    // added to the pool.
    leser->setFeature(xu::XMLUni::fgXercesCacheGrammarFromParse, false);
    leser->setFeature(xu::XMLUni::fgXercesUseCachedGrammarInParse, true);
    leser->setFeature(xu::XMLUni::fgXercesCalculateSrcOfs, kanApnes);

    const int r = h.KjorParser(sti, leser.get(), true, 1);

    // A failure outside the error handler, or a stop, is no "no errors".
    feilhandler.SkrivOppsummering(r != 3 && r != 2);
    if (r == 2) {
        h.VisTekst(u"Kontroll avbrutt...");
    } else {
        // Result 3 with nothing counted by the error handler gives 1, not 0; with 4 errors already
        // counted it stays 4.
        int32_t antall = feilhandler.GetAntall();
        // A failure the parser reported outside the error handler counts too.
        if (r == 3 && antall == 0)
            antall = 1;
        h.RapporterAntallFeil(sti, antall, true);
    }
    return true;
}

bool CTbXmlKontroll::KontrollerFil(std::u16string_view skjemadokument)
{
    CTbSkjemaHandler& h = *handler_;
    const std::u16string sti = UT_UtvidSti(skjemadokument);
    const std::u16string tekst = u"Kontrollerer " + std::u16string(skjemadokument);
    h.VisTekst(tekst);
    h.SkrivLogg(tekst);
    if (!InitierXerces())
        return true;

    XmlLeser leser = LagXmlLeser(nullptr);
    CXEntityResolver resolver(&h, CTbSkjemaHandler::HentKatalog(sti));
    CXErrorHandler feilhandler(5, 2, true, true, nullptr);
    CTbXmlKontrollHandler innhold(&h);
    resolver.Installer(*leser);
    leser->setErrorHandler(&feilhandler);
    leser->setContentHandler(&innhold);
    leser->setFeature(xu::XMLUni::fgXercesSchema, true);
    leser->setFeature(xu::XMLUni::fgSAX2CoreNameSpaces, true);
    leser->setFeature(xu::XMLUni::fgSAX2CoreValidation, true);
    // Several imports of one namespace are all followed, and full checking adds the slow tests of
    // the schema's own rules, such as ambiguous content models, that a normal load leaves out.
    leser->setFeature(xu::XMLUni::fgXercesHandleMultipleImports, true);
    leser->setFeature(xu::XMLUni::fgXercesSchemaFullChecking, true);
    leser->setFeature(xu::XMLUni::fgXercesDynamic, true);
    leser->setFeature(xu::XMLUni::fgSAX2CoreNameSpacePrefixes, false);

    int32_t ekstra = 0;
    bool avbrutt = false;
    try {
        // The path is already local, so LokalKilde is called directly: the location look-up is
        // skipped but its tests are kept. A file that is too large, declares entities or has a
        // root other than schema throws here, which is why the call stands inside the try. The
        // reader does not take over the source; the unique_ptr frees it.
        std::unique_ptr<xu::InputSource> kilde(resolver.LokalKilde(sti, sti));
        leser->loadGrammar(*kilde, xu::Grammar::SchemaGrammarType, false);
    } catch (const CTirboUnntakUtv& e) {
        // A cancel, which the resolver throws when it is asked for an import, is no error: ekstra
        // stays 0 and the cancel text replaces the count.
        if (e.Art() == XML_AVBRUTT) {
            avbrutt = true;
        } else {
            ekstra = 1;
            VisXmlMelding(e.Art(), e.Linje(), e.Kolonne(), e.HentTekst(), e.Dokument());
        }
    } catch (const xu::XMLException& e) {
        ekstra = 1;
        VisXmlMelding(5, 0, 0, XmlTekst(e.getMessage()));
    } catch (const xu::SAXException& e) {
        ekstra = 1;
        VisXmlMelding(5, 0, 0, XmlTekst(e.getMessage()));
    } catch (...) {
        ekstra = 1;
        VisXmlMelding(5, 0, 0, u"Intern programfeil ved innlesning av skjemadokument");
    }
    // ekstra stands for the exception that ended the load: 2 errors in the error handler followed
    // by an exception are reported as 3.
    feilhandler.SkrivOppsummering(!avbrutt);
    if (avbrutt)
        h.VisTekst(u"Kontroll avbrutt...");
    else
        h.RapporterAntallFeil(sti, feilhandler.GetAntall() + ekstra, true);
    return true;
}

bool CTbXmlKontroll::LesSkjemaNavnerom(std::u16string_view lokasjon, std::u16string_view katalog,
                                       std::u16string& navnerom)
{
    CTbSkjemaHandler& h = *handler_;
    if (!InitierXerces())
        return false;
    XmlLeser leser = LagXmlLeser(nullptr);
    CXEntityResolver resolver(&h, std::u16string(katalog));
    resolver.Installer(*leser);
    // Just the target namespace is wanted, so validation, full checking and repeated imports are
    // off.
    leser->setFeature(xu::XMLUni::fgXercesSchema, true);
    leser->setFeature(xu::XMLUni::fgSAX2CoreNameSpaces, false);
    leser->setFeature(xu::XMLUni::fgSAX2CoreValidation, false);
    leser->setFeature(xu::XMLUni::fgXercesHandleMultipleImports, false);
    leser->setFeature(xu::XMLUni::fgXercesSchemaFullChecking, false);
    leser->setFeature(xu::XMLUni::fgSAX2CoreNameSpacePrefixes, false);
    leser->setFeature(xu::XMLUni::fgXercesDynamic, false);

    int32_t antall = 0;
    bool lest = false;
    try {
        // The location goes through the resolver as a schema; the parser would
        // ask for it as a plain external entity.
        const std::u16string lok(lokasjon);
        // An empty location makes resolveEntity return null, which ends in the same message as a
        // grammar that could not be built; a file it refuses throws instead.
        std::unique_ptr<xu::InputSource> kilde(resolver.resolveEntity(nullptr, lok.c_str()));
        xu::Grammar* g = kilde ? leser->loadGrammar(*kilde, xu::Grammar::SchemaGrammarType, true) : nullptr;
        if (g) {
            // Copied out now, since the grammar belongs to the reader and goes away with it.
            navnerom = XmlTekst(g->getTargetNamespace());
            lest = true;
        } else {
            antall = 1;
            VisXmlMelding(1, 0, 0, u"Kunne ikke laste skjema, xsi:schemaLocation for output GML-fil ikke satt");
        }
    } catch (const xu::XMLException& e) {
        antall = 1;
        VisXmlMelding(5, 0, 0, XmlTekst(e.getMessage()));
    } catch (const xu::SAXException& e) {
        antall = 1;
        VisXmlMelding(5, 0, 0, XmlTekst(e.getMessage()));
    } catch (const CTirboUnntakUtv& e) {
        antall = 1;
        VisXmlMelding(5, e.Linje(), e.Kolonne(), e.HentTekst());
    } catch (...) {
        antall = 1;
        VisXmlMelding(5, 0, 0, u"Intern programfeil ved innlesning av skjemadokument");
    }
    // Success is silent here, unlike in the two checks above.
    if (antall != 0)
        h.RapporterAntallFeil(lokasjon, antall, false);
    return lest;
}
