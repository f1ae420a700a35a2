// Reading a document ahead, as far as it takes to tell what its root is.
#include "GmlRotform.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "GmlLesekilde.h"
#include "SAX2ZOZOHandlers.h"
#include "TbXerces.h"

bool GmlErGmlNavnerom(std::u16string_view uri)
{
    return uri == u"http://www.opengis.net/gml/3.2" || uri == u"http://www.opengis.net/gml";
}

namespace {

// The size is compared first, since the unsigned subtraction would otherwise wrap for a name
// shorter than the ending.
bool slutterMed(std::u16string_view s, std::u16string_view slutt)
{
    return s.size() >= slutt.size() && s.substr(s.size() - slutt.size()) == slutt;
}

// Matched by local name alone, whatever the namespace, and asked before the GML tests, so a member
// element settles the answer even after a sign of a feature.
bool erMedlem(std::u16string_view lokalt)
{
    return lokalt == u"featureMember" || lokalt == u"featureMembers" || lokalt == u"member" || lokalt == u"hasMember" ||
           lokalt == u"entry";
}

// The properties GML gives a feature, which a collection has as well.
bool erNoytral(std::u16string_view lokalt)
{
    // These names leave the question open: a root with only gml:name and gml:boundedBy below it is
    // decided by its id and its own name once the document ends.
    static constexpr std::u16string_view noytrale[] = {u"boundedBy", u"name", u"description", u"identifier",
                                                       u"descriptionReference", u"metaDataProperty"};
    return std::find(std::begin(noytrale), std::end(noytrale), lokalt) != std::end(noytrale);
}

} // namespace

bool GmlErObjektegenskap(std::u16string_view lokalt)
{
    static constexpr std::u16string_view egne[] = {u"validTime",         u"history",          u"dataSource",
                                                   u"dataSourceReference", u"locationName",   u"locationReference",
                                                   u"priorityLocation", u"location"};
    return std::find(std::begin(egne), std::end(egne), lokalt) != std::end(egne);
}

namespace {

// Collects two strengths of evidence. svar_ is final: the first answer stands and later elements
// are passed over. objektTegn_ is only a sign, weighed against samlingsnavn_ when the document
// ends without an answer.
class RotLeser : public xercesc::DefaultHandler {
public:
    void startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const,
                      const xercesc::Attributes& attrs) override
    {
        ++dybde_;
        // Past the reader's limit the reading stops anyway.
        if (!svar_ && dybde_ > XML_MAKS_DYBDE)
            svar_ = GmlRotArt::Samling;
        // The depth is counted before this return because endElement counts down for every
        // element. Four levels suffice: root, feature, property, geometry.
        if (svar_ || dybde_ > 4)
            return;
        const std::u16string_view u = XmlTekst(uri);
        const std::u16string_view l = XmlTekst(localname);
        const bool gml = GmlErGmlNavnerom(u);
        if (dybde_ == 1) {
            samlingsnavn_ = slutterMed(l, u"Collection");
            for (XMLSize_t i = 0; i < attrs.getLength() && !objektTegn_; ++i) {
                const std::u16string_view navn = XmlTekst(attrs.getLocalName(i));
                // The id must be in a GML namespace, while fid is compared by its qualified name,
                // so a prefixed fid does not count.
                objektTegn_ = (navn == u"id" && GmlErGmlNavnerom(XmlTekst(attrs.getURI(i)))) ||
                              XmlTekst(attrs.getQName(i)) == u"fid";
            }
            return;
        }
        if (dybde_ == 2) {
            if (erMedlem(l))
                svar_ = GmlRotArt::Samling;
            else if (gml && GmlErObjektegenskap(l))
                objektTegn_ = true;
            else if (gml && !erNoytral(l))
                svar_ = GmlRotArt::Samling;
            return;
        }
        // The root is level 1. A gml:Point at level 3 lies in a property of the root, which is
        // then one feature; at level 4 it lies in a property of a child, so the root is a
        // collection.
        if (SAX2ZOZOHandlers::ErGeometriElement(u, l))
            svar_ = dybde_ == 3 ? GmlRotArt::EttObjekt : GmlRotArt::Samling;
    }
    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override { --dybde_; }

    std::optional<GmlRotArt> svar_;
    bool objektTegn_ = false;
    // An empty collection has a gml:id too.
    bool samlingsnavn_ = false;

private:
    size_t dybde_ = 0;
};

} // namespace

GmlRotArt GmlFinnRotArt(const std::u16string& dokument)
{
    RotLeser leser;
    if (!InitierXerces())
        return GmlRotArt::Samling;
    try {
        XmlLeser parser = LagXmlLeser(nullptr);
        parser->setFeature(xercesc::XMLUni::fgSAX2CoreNameSpaces, true);
        parser->setFeature(xercesc::XMLUni::fgSAX2CoreValidation, false);
        parser->setFeature(xercesc::XMLUni::fgXercesSchema, false);
        parser->setContentHandler(&leser);
        // The handler's inherited fatalError throws, so malformed markup ends in the catch below;
        // errors that are not fatal are ignored.
        parser->setErrorHandler(&leser);
        GmlLesekilde kilde(dokument.c_str(), nullptr);
        xercesc::XMLPScanToken token;
        bool videre = parser->parseFirst(kilde, token);
        // Parsing goes a step at a time so that it can stop as soon as an answer is set;
        // parseReset then gives up the rest of the document.
        while (videre && !leser.svar_)
            videre = parser->parseNext(token);
        parser->parseReset(token);
    } catch (...) {
        // What is wrong with the document, its reading tells.
        return leser.svar_.value_or(GmlRotArt::Samling);
    }
    if (leser.svar_)
        return *leser.svar_;
    // With no final answer, a root named Vei with a gml:id is one feature, VeiCollection with the
    // same id is a collection, and Vei with no sign is one too.
    return leser.objektTegn_ && !leser.samlingsnavn_ ? GmlRotArt::EttObjekt : GmlRotArt::Samling;
}
