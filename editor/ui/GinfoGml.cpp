/*
 * Turns the current group into GML text for the pane. The constructor starts the XML library and,
 * if that works, makes one schema handler over a base of its own, which Tekst then lends to a
 * short-lived CGMLDatafil. Tekst tests its conditions in turn and answers a failed one with a line
 * starting with "!"; otherwise it converts the written UTF-8 to UTF-16 with plain line feeds.
 */
#include "GinfoGml.h"

#include <string>

#include "AppVerktoy.h"
#include "CGMLDatafil.h"
#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "HL_Logg.h"
#include "TbXerces.h"
#include "Utf.h"

GinfoGml::GinfoGml()
{
    // Without the XML library the view says so and holds nothing else.
    xml_ = InitierXerces();
    if (!xml_)
        return;
    skjemaBase_ = LagNyBase();
    skjema_ = std::make_unique<CTbSkjemaHandler>(skjemaBase_.get());
    std::u16string logg;
    if (HL_HentLoggKatalog(logg) && !logg.empty()) {
        if (logg.back() != u'/' && logg.back() != u'\\')
            logg += u'/';
        skjema_->SetSkjemaKatalog(logg + u"Skjema");
        skjema_->SetKodelisteKatalog(logg + u"Kodeliste");
    }
}

// Defaulted here, where both held types are complete. Members go in reverse order of declaration,
// so the handler is destroyed before the base it was given.
GinfoGml::~GinfoGml() = default;

std::u16string GinfoGml::Tekst(CTirbo& base, const LC_BGR& bgr)
{
    if (!xml_)
        return u"! XML-biblioteket kunne ikke startes.";
    if (!bgr.pFil)
        return u"! Ingen gruppe.";
    std::string ut;
    bool lest = false;
    if (bgr.pFil->ulFilType == LC_FILTYPE_GML) {
        CGMLDatafil dok(&base, bgr.pFil);
        dok.SettSkjemaHandler(skjema_.get());
        lest = dok.SkrivEnGruppe(bgr, ut);
    } else {
        CGMLDatafil dok(&base, skjema_.get(), u"", u"");
        lest = dok.SkrivEnGruppe(bgr, ut);
    }
    if (!lest)
        return u"! Gruppen kunne ikke leses.";
    // A read can succeed and still write nothing, so this is told apart from a failed read.
    if (ut.empty())
        return u"! Gruppen har ingen objekttype og skrives ikke som eget GML-objekt.";
    std::u16string t = plat::fromUtf8(ut);
    // One line break as the edit shows it.
    std::u16string linjer;
    linjer.reserve(t.size());
    for (char16_t c : t)
        if (c != u'\r')
            linjer += c;
    while (!linjer.empty() && linjer.back() == u'\n')
        linjer.pop_back();
    return linjer;
}
