#pragma once
// The exceptions of the file base's object layer. They unwind through our own
// code and through the XML parser's callbacks, are thrown by value and caught
// by reference; a handler that tells them apart catches CTirboUnntakXMLInnhold
// before CTirboUnntakUtv, and both before the root.
#include <cstdint>
#include <string>
#include <string_view>

class CTirboUnntak {
public:
    // The text is cut to its first 1023 characters.
    static constexpr size_t MaksTekst = 1023;

    explicit CTirboUnntak(std::u16string_view tekst = {});
    virtual ~CTirboUnntak();
    CTirboUnntak(const CTirboUnntak&) = default;
    CTirboUnntak& operator=(const CTirboUnntak&) = default;

    virtual const char16_t* HentTekst() const;

private:
    std::u16string tekst_;
};

// Kinds (levels) of the XML side.
enum : int32_t {
    XML_ADVARSEL = 1,
    XML_FEIL = 2,
    XML_AVBRUTT = 4,
    XML_FATAL = 5,
};

class CTirboUnntakUtv : public CTirboUnntak {
public:
    CTirboUnntakUtv(int32_t art, int64_t linje, int64_t kolonne, std::u16string_view tekst,
                    std::u16string_view dokument = {}, std::u16string_view publicId = {});
    ~CTirboUnntakUtv() override;
    CTirboUnntakUtv(const CTirboUnntakUtv&) = default;
    CTirboUnntakUtv& operator=(const CTirboUnntakUtv&) = default;

    int32_t Art() const { return art_; }
    int64_t Linje() const { return linje_; }
    int64_t Kolonne() const { return kolonne_; }
    // The system id of the document where the problem lies (empty: none).
    const std::u16string& Dokument() const { return dokument_; }
    const std::u16string& PublicId() const { return publicId_; }

private:
    int32_t art_;
    int64_t linje_;
    int64_t kolonne_;
    std::u16string publicId_;
    std::u16string dokument_;
};

// The document is of an XML format the reader does not handle (GPX).
class CTirboUnntakXMLFormat : public CTirboUnntak {
public:
    using CTirboUnntak::CTirboUnntak;
    ~CTirboUnntakXMLFormat() override;
    CTirboUnntakXMLFormat(const CTirboUnntakXMLFormat&) = default;
    CTirboUnntakXMLFormat& operator=(const CTirboUnntakXMLFormat&) = default;
};

// Content the reader does not handle; no document or public id.
class CTirboUnntakXMLInnhold : public CTirboUnntakUtv {
public:
    CTirboUnntakXMLInnhold(int32_t art, int64_t linje, int64_t kolonne, std::u16string_view tekst);
    ~CTirboUnntakXMLInnhold() override;
    CTirboUnntakXMLInnhold(const CTirboUnntakXMLInnhold&) = default;
    CTirboUnntakXMLInnhold& operator=(const CTirboUnntakXMLInnhold&) = default;
};
