#pragma once
// The error handler of every parse of the object layer: counts messages,
// files equal messages together with the positions where they occurred,
// writes a summary to the log and to a window, and ends the parse by throwing
// CTirboUnntakUtv at a chosen level.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <xercesc/sax/ErrorHandler.hpp>

class CTbVindu;

// One distinct message.
struct XmlMeldingInfo {
    std::vector<std::pair<int32_t, int32_t>> posisjoner; // (line, column), at most grense
    int32_t antall = 0;
    int32_t grense = 0;

    // "\n<shown> av <count> (lin:kol): l:c, l:c"; first and last line of the
    // stored positions (0 when none are stored).
    std::u16string Formater(int32_t& forsteLinje, int32_t& sisteLinje) const;
};

class CXErrorHandler : public xercesc::ErrorHandler {
public:
    CXErrorHandler(int32_t maksPosisjoner, int32_t avbruddsniva, bool loggOgsa,
                   bool prefiksFilnavn, CTbVindu* vindu);
    ~CXErrorHandler() override;

    void warning(const xercesc::SAXParseException& e) override;
    void error(const xercesc::SAXParseException& e) override;
    void fatalError(const xercesc::SAXParseException& e) override;
    // Sets the count to 0; the collected messages stay.
    void resetErrors() override;

    void Rapporter(int32_t nivaa, const xercesc::SAXParseException& e);
    void LeggTilMelding(int32_t nivaa, std::u16string_view kildeId, std::u16string_view tekst,
                        int64_t linje, int64_t kolonne);

    int32_t GetAntall() const { return antall_; }
    void SetAvbruddsniva(int32_t nivaa) { avbruddsniva_ = nivaa; }
    int32_t GetAvbruddsniva() const { return avbruddsniva_; }

    // The messages to the log and the window; utenom, a message that the
    // caller tells in its own words, is left out.
    void SkrivOppsummering(bool ingenFeilLinje, std::u16string_view utenom = {});

    // The distinct messages in order of first occurrence.
    const std::vector<std::u16string>& Rekkefolge() const { return rekkefolge_; }
    const XmlMeldingInfo* FinnMelding(const std::u16string& nokkel) const;

private:
    int32_t avbruddsniva_;
    int32_t maksPosisjoner_;
    int32_t antall_ = 0;
    CTbVindu* vindu_;
    bool prefiksFilnavn_;
    bool loggOgsa_;
    std::map<std::u16string, XmlMeldingInfo> meldinger_;
    std::vector<std::u16string> rekkefolge_;
};
