#pragma once
// The entity resolver of every parse of the object layer. It finds a local
// file for a schema location: a link known to the schema handler, a local
// file relative to the schema being read or to the document's folder, or a
// copy in the schema cache, fetched when needed. The parser is never handed a
// location to resolve by itself: local files are confined to the document's
// folder and the schema cache, external entities and DTDs get no content, and
// an entity the resolver does not give is not read at all (the readers made by
// LagXmlLeser have the parser's own resolution switched off).
//
// Install it with Installer, which gives the parser the typed interface, so
// that schema documents and external entities are told apart.
#include <cstdint>
#include <string>
#include <string_view>

#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class SAX2XMLReaderImpl;
XERCES_CPP_NAMESPACE_END

class CTbSkjemaHandler;

class CXEntityResolver : public xercesc::EntityResolver, public xercesc::XMLEntityResolver {
public:
    // dokumentKatalog: the folder of the document being read (may be empty).
    CXEntityResolver(CTbSkjemaHandler* handler, std::u16string dokumentKatalog);
    ~CXEntityResolver() override;

    // Not 0: every location goes through the schema cache and is downloaded
    // again even when a copy exists.
    void SettHentModus(int tving) { tving_ = tving; }

    void Installer(xercesc::SAX2XMLReaderImpl& leser);

    // A schema location: a new local-file input source (the parser's) or
    // none. Throws CTirboUnntakUtv.
    xercesc::InputSource* resolveEntity(const XMLCh* const publicId,
                                        const XMLCh* const systemId) override;
    // Schema documents go to the routine above; external entities and DTDs
    // get an empty source.
    xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* ressurs) override;

    const std::u16string& LokalBasekatalog() const { return lokalBase_; }

    // An input source over a local schema document, when it lies in the
    // document's folder or the schema cache and declares no entities; else
    // throws CTirboUnntakUtv (level 2).
    xercesc::InputSource* LokalKilde(const std::u16string& sti, std::u16string_view systemId);

private:
    [[noreturn]] void feil(int32_t nivaa, std::u16string_view tekst, std::u16string_view fil) const;
    // At a line of the file (the parser's place is in another).
    [[noreturn]] void feil(int32_t nivaa, std::u16string_view tekst, std::u16string_view fil, int64_t linje) const;
    bool tillatt(const std::u16string& sti) const;

    CTbSkjemaHandler* handler_;
    std::u16string dokumentKatalog_;
    std::u16string lokalBase_;
    // The local file of the document whose location is being resolved, as
    // the parser names it (empty when unknown).
    std::u16string inkluderende_;
    int tving_ = 0;
};
