/*
 * Gives the exception classes their constructors and destructors; the text and ids come in as
 * views and are copied into strings the object owns, so they outlive the caller's buffers while
 * the stack unwinds.
 */
#include "CTirboUnntak.h"

// Cutting from position 0 cannot throw, not even for an empty view.
CTirboUnntak::CTirboUnntak(std::u16string_view tekst)
    : tekst_(tekst.substr(0, MaksTekst))
{
}

CTirboUnntak::~CTirboUnntak() = default;

const char16_t* CTirboUnntak::HentTekst() const
{
    return tekst_.c_str();
}

CTirboUnntakUtv::CTirboUnntakUtv(int32_t art, int64_t linje, int64_t kolonne,
                                 std::u16string_view tekst, std::u16string_view dokument,
                                 std::u16string_view publicId)
    : CTirboUnntak(tekst), art_(art), linje_(linje), kolonne_(kolonne), publicId_(publicId),
      dokument_(dokument)
{
}

CTirboUnntakUtv::~CTirboUnntakUtv() = default;

CTirboUnntakXMLFormat::~CTirboUnntakXMLFormat() = default;

CTirboUnntakXMLInnhold::CTirboUnntakXMLInnhold(int32_t art, int64_t linje, int64_t kolonne,
                                               std::u16string_view tekst)
    : CTirboUnntakUtv(art, linje, kolonne, tekst)
{
}

CTirboUnntakXMLInnhold::~CTirboUnntakXMLInnhold() = default;
