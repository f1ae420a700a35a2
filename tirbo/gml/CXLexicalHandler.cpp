/*
 * Writes the name of most callbacks to the debug output, passes over comments in silence, and ends
 * the parse with an exception when a DTD starts.
 */
#include "CXLexicalHandler.h"

#include "CTirboUnntak.h"
#include "Notify.h"

CXLexicalHandler::CXLexicalHandler() = default;

CXLexicalHandler::~CXLexicalHandler() = default;

void CXLexicalHandler::comment(const XMLCh* const, const XMLSize_t) {}

void CXLexicalHandler::endCDATA()
{
    plat::debugOutput(u"CXLexicalHandler::endCDATA");
}

void CXLexicalHandler::endDTD()
{
    plat::debugOutput(u"CXLexicalHandler::endDTD");
}

void CXLexicalHandler::endEntity(const XMLCh* const)
{
    plat::debugOutput(u"CXLexicalHandler::endEntity");
}

void CXLexicalHandler::startCDATA()
{
    plat::debugOutput(u"CXLexicalHandler::startCDATA");
}

void CXLexicalHandler::startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const systemId)
{
    plat::debugOutput(u"CXLexicalHandler::startDTD");
    // Thrown out through the parser's callback, with 0 for line and column. A document type
    // without a system id gives a null pointer, from which no string_view may be built, hence the
    // empty one.
    throw CTirboUnntakUtv(XML_FATAL, 0, 0,
                          u"Dokumentet har en DOCTYPE-deklarasjon; DTD og entiteter i "
                          u"GML- og XML-dokumenter leses ikke",
                          systemId ? std::u16string_view(systemId) : std::u16string_view());
}

void CXLexicalHandler::startEntity(const XMLCh* const)
{
    plat::debugOutput(u"CXLexicalHandler::startEntity");
}
