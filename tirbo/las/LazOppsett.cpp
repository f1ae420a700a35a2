/*
 * Reads the compressor's record into an Oppsett and decides whether the decoder can handle it.
 * LesOppsett checks only that the record is long enough for what it claims; SjekkOppsett then
 * judges the values against the point format and record length, using the element list that
 * ElementerFor builds. They must be called in that order, and both explain a refusal in melding.
 */
#include "LazOppsett.h"

#include "LazTabeller.h"
#include "UT_Format.h"

namespace laz {

namespace {

// The type comes straight from the file and may be a number outside the enumeration, so the switch
// can fall through to the last return.
const char16_t* navn(Elementtype t)
{
    switch (t) {
    case Elementtype::Byte:
        return u"ekstra byte";
    case Elementtype::Punkt10:
        return u"punkt (format 0-5)";
    case Elementtype::GpsTid11:
        return u"GPS-tid";
    case Elementtype::Rgb12:
        return u"RGB-farge";
    case Elementtype::Bolge13:
        return u"bølgeformpakke";
    case Elementtype::Punkt14:
        return u"punkt (format 6-10)";
    case Elementtype::Rgb14:
        return u"RGB-farge (format 6-10)";
    case Elementtype::RgbNir14:
        return u"RGB-farge og NIR (format 6-10)";
    case Elementtype::Bolge14:
        return u"bølgeformpakke (format 6-10)";
    case Elementtype::Byte14:
        return u"ekstra byte (format 6-10)";
    }
    return u"ukjent";
}

// The model version that this decoder reads for each item.
uint16_t lestVersjon(Elementtype t)
{
    switch (t) {
    case Elementtype::Byte:
    case Elementtype::Punkt10:
    case Elementtype::GpsTid11:
    case Elementtype::Rgb12:
        return 2;
    // Unknown types land here too. One that claims version 3 passes the version check and is
    // stopped by the comparison with the expected elements.
    default:
        return 3;
    }
}

} // namespace

bool LesOppsett(std::span<const uint8_t> d, Oppsett& o, std::u16string& melding)
{
    // The fixed part must be there before the unchecked indexing below.
    if (d.size() < kPostLengde) {
        melding = UT_Fmt(u"Skadet LAZ-fil: kompressorens post er for kort (%u byte).", static_cast<unsigned>(d.size()));
        return false;
    }
    o.kompressor = Les16(&d[0]);
    o.koder = Les16(&d[2]);
    o.versjonHoved = d[4];
    o.versjonMinor = d[5];
    o.revisjon = Les16(&d[6]);
    o.valg = Les32(&d[8]);
    // A size of 0 is accepted here; LazLeser::Aapne refuses it.
    o.blokkStorrelse = Les32(&d[12]);
    const uint16_t antall = Les16(&d[32]);
    // With 3 elements the list needs 18 bytes; if only 14 follow the fixed part, the message says
    // there is room for 2. On this return o is already partly overwritten.
    if (d.size() < kPostLengde + 6u * antall) {
        melding = UT_Fmt(u"Skadet LAZ-fil: kompressorens post oppgir %u elementer, men har bare plass til %u.", antall,
                         static_cast<unsigned>((d.size() - kPostLengde) / 6));
        return false;
    }
    o.elementer.clear();
    for (uint16_t i = 0; i < antall; ++i) {
        const uint8_t* e = &d[kPostLengde + 6u * i];
        o.elementer.push_back({static_cast<Elementtype>(Les16(e)), Les16(e + 2), Les16(e + 4)});
    }
    return true;
}

bool HarBolgeformpakker(uint8_t format)
{
    return format == 4 || format == 5 || format >= 9;
}

// The order matters, since SjekkOppsett compares position by position. Format 3 with 2 extra bytes
// gives 20 + 8 + 6 + 2 = 36 bytes. Waveform packets are not included, so formats that have them
// must be ruled out first.
std::vector<Element> ElementerFor(uint8_t format, uint16_t ekstra)
{
    std::vector<Element> e;
    // Used only below format 6; from 6 on the point element itself carries the GPS time.
    const bool gps = format != 0 && format != 2;
    const bool rgb = format == 2 || format == 3 || format == 5 || format == 7 || format == 8 || format == 10;
    const bool nir = format == 8 || format == 10;
    if (format < 6) {
        e.push_back({Elementtype::Punkt10, 20, 2});
        if (gps)
            e.push_back({Elementtype::GpsTid11, 8, 2});
        if (rgb)
            e.push_back({Elementtype::Rgb12, 6, 2});
        if (ekstra)
            e.push_back({Elementtype::Byte, ekstra, 2});
    } else {
        e.push_back({Elementtype::Punkt14, 30, 3});
        if (rgb)
            e.push_back(nir ? Element{Elementtype::RgbNir14, 8, 3} : Element{Elementtype::Rgb14, 6, 3});
        if (ekstra)
            e.push_back({Elementtype::Byte14, ekstra, 3});
    }
    return e;
}

bool SjekkOppsett(const Oppsett& o, uint8_t format, uint16_t punktlengde, std::u16string& melding)
{
    // Comes first because ElementerFor gives an incomplete list for these formats, and the user
    // would otherwise get a less helpful message.
    if (HarBolgeformpakker(format)) {
        melding = UT_Fmt(u"Komprimerte punktskyer (LAZ) med bølgeformpakker (punktformat %u) kan ikke leses. Pakk "
                         u"punktskyen ut til en LAS-fil først.",
                         format);
        return false;
    }
    if (o.koder != 0) {
        melding = UT_Fmt(u"LAZ-koder %u kan ikke leses (bare aritmetisk koding).", o.koder);
        return false;
    }
    const uint16_t riktig = format < 6 ? kPunktvisBlokker : kLagvisBlokker;
    // An unknown compressor is told apart from a known one used with the wrong format, such as
    // compressor 2 with format 7, which needs 3.
    if (o.kompressor != kPunktvisBlokker && o.kompressor != kLagvisBlokker) {
        melding = UT_Fmt(u"LAZ-kompressor %u kan ikke leses (bare punktvis i blokker, 2, og lagvis i blokker, 3).",
                         o.kompressor);
        return false;
    }
    if (o.kompressor != riktig) {
        melding = UT_Fmt(u"LAZ-kompressor %u kan ikke leses for punktformat %u (det krever kompressor %u).",
                         o.kompressor, format, riktig);
        return false;
    }
    for (const Element& e : o.elementer) {
        if (e.versjon != lestVersjon(e.type)) {
            melding = UT_Fmt(u"LAZ-elementet %s i versjon %u kan ikke leses (bare versjon %u).", navn(e.type),
                             e.versjon, lestVersjon(e.type));
            return false;
        }
    }
    // Cannot overflow: 65 535 elements of 65 535 bytes still fit in 32 bits.
    uint32_t sum = 0;
    for (const Element& e : o.elementer)
        sum += e.storrelse;
    const auto minste = ElementerFor(format, 0);
    uint32_t minsteSum = 0;
    for (const Element& e : minste)
        minsteSum += e.storrelse;
    // What the record has beyond the format's basic size counts as extra bytes: format 3 has 34,
    // so a length of 38 gives 4. A record that is too short gets 0 and fails below, as the
    // expected elements then add up to more than punktlengde.
    const uint16_t ekstra = punktlengde > minsteSum ? static_cast<uint16_t>(punktlengde - minsteSum) : 0;
    const auto forventet = ElementerFor(format, ekstra);
    // The equal element counts are established first, so the loop can index both lists with the
    // same i.
    bool lik = sum == punktlengde && o.elementer.size() == forventet.size();
    for (size_t i = 0; lik && i < forventet.size(); ++i)
        lik = o.elementer[i].type == forventet[i].type && o.elementer[i].storrelse == forventet[i].storrelse;
    if (!lik) {
        melding = UT_Fmt(u"LAZ-filen kan ikke leses: elementene i kompressorens post passer ikke med punktformat %u "
                         u"og punktlengden %u.",
                         format, punktlengde);
        return false;
    }
    return true;
}

} // namespace laz
