#include "XmlTaggvakt.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "UT_Format.h"
#include "UT_Tegnsett.h"

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The bytes of an element's name kept for the message.
constexpr size_t MAKS_NAVN = 256;

size_t finn(std::string_view s, size_t fra, char c)
{
    const void* q = std::memchr(s.data() + fra, c, s.size() - fra);
    return q ? static_cast<size_t>(static_cast<const char*>(q) - s.data()) : std::string_view::npos;
}

} // namespace

XmlTaggvakt::XmlTaggvakt(size_t maksAttributter) : maks_(maksAttributter) {}

std::u16string XmlTaggvakt::Tekst() const
{
    return UT_Fmt(u"Elementet %s har flere enn %d attributter og navneromsdeklarasjoner, så mange navn som en fil i "
                  u"basen kan holde; dokumentet leses ikke",
                  element_, static_cast<int32_t>(maks_));
}

void XmlTaggvakt::Flytt(Plass& p, std::string_view s)
{
    if (s.empty())
        return;
    const char* a = s.data();
    const char* e = a + s.size();
    // Just past the last line end: CR LF, CR and LF each end a line.
    const char* etter = nullptr;
    for (const char* q = a; (q = static_cast<const char*>(std::memchr(q, '\n', static_cast<size_t>(e - q)))); ++q) {
        if (!(q == a ? p.cr : q[-1] == '\r'))
            ++p.linje;
        etter = q + 1;
    }
    for (const char* q = a; (q = static_cast<const char*>(std::memchr(q, '\r', static_cast<size_t>(e - q)))); ++q) {
        ++p.linje;
        if (!etter || q + 1 > etter)
            etter = q + 1;
    }
    p.cr = e[-1] == '\r';
    // Columns count characters: the bytes that begin one.
    const auto tegn = [](const char* fra, const char* til) {
        int64_t n = 0;
        for (; fra < til; ++fra)
            n += (static_cast<unsigned char>(*fra) & 0xC0) != 0x80;
        return n;
    };
    p.kolonne = etter ? 1 + tegn(etter, e) : p.kolonne + tegn(a, e);
}

void XmlTaggvakt::FinnForm()
{
    const auto* b = reinterpret_cast<const unsigned char*>(start_.data());
    const auto er = [&](std::initializer_list<unsigned char> m) { return std::equal(m.begin(), m.end(), b); };
    if (er({0, 0, 0xFE, 0xFF}) || er({0, 0, 0, '<'}))
        form_ = Form::Utf32BE;
    else if (er({0xFF, 0xFE, 0, 0}) || er({'<', 0, 0, 0}))
        form_ = Form::Utf32LE;
    else if (er({0xFE, 0xFF}) || er({0, '<', 0, '?'}))
        form_ = Form::Utf16BE;
    else if (er({0xFF, 0xFE}) || er({'<', 0, '?', 0}))
        form_ = Form::Utf16LE;
    else
        form_ = Form::Byte;
    // A byte-order mark is no character of the first line.
    if (form_ == Form::Byte && er({0xEF, 0xBB, 0xBF}))
        bomIgjen_ = 3;
}

void XmlTaggvakt::Dekod(const unsigned char* b, size_t n)
{
    const size_t bredde = form_ == Form::Utf16LE || form_ == Form::Utf16BE ? 2 : 4;
    const bool stor = form_ == Form::Utf16BE || form_ == Form::Utf32BE;
    enheter_.clear();
    if (hoy_ != 0)
        enheter_ += std::exchange(hoy_, u'\0');
    const auto legg = [&](const unsigned char* p) {
        uint32_t u = 0;
        for (size_t k = 0; k < bredde; ++k)
            u = (u << 8) | p[stor ? k : bredde - 1 - k];
        if (bredde == 2) {
            enheter_ += static_cast<char16_t>(u);
        } else if (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
            enheter_ += u'\uFFFD';
        } else if (u >= 0x10000) {
            enheter_ += static_cast<char16_t>(0xD800 + ((u - 0x10000) >> 10));
            enheter_ += static_cast<char16_t>(0xDC00 + ((u - 0x10000) & 0x3FF));
        } else {
            enheter_ += static_cast<char16_t>(u);
        }
    };
    size_t i = 0;
    // A code unit begun in the bytes before, the whole ones, and the start
    // of one to end in the next bytes.
    while (!enhet_.empty() && i < n) {
        enhet_ += static_cast<char>(b[i++]);
        if (enhet_.size() == bredde) {
            legg(reinterpret_cast<const unsigned char*>(enhet_.data()));
            enhet_.clear();
        }
    }
    for (; i + bredde <= n; i += bredde)
        legg(b + i);
    enhet_.append(reinterpret_cast<const char*>(b) + i, n - i);
    // A high surrogate at the end waits for its pair.
    if (!enheter_.empty() && enheter_.back() >= 0xD800 && enheter_.back() <= 0xDBFF) {
        hoy_ = enheter_.back();
        enheter_.pop_back();
    }
    if (forsteTegn_ && !enheter_.empty()) {
        forsteTegn_ = false;
        if (enheter_.front() == u'\uFEFF')
            enheter_.erase(0, 1);
    }
    UT_UnicodeTilUtf8(enheter_, dekodet_);
}

bool XmlTaggvakt::Legg(const void* bytes, size_t antall)
{
    if (avvist_)
        return false;
    const auto* b = static_cast<const unsigned char*>(bytes);
    if (form_ == Form::Ukjent) {
        // The form is told by the first four bytes.
        const size_t ta = std::min(antall, 4 - start_.size());
        start_.append(reinterpret_cast<const char*>(b), ta);
        b += ta;
        antall -= ta;
        if (start_.size() < 4)
            return true;
        FinnForm();
        const std::string forste = std::exchange(start_, std::string());
        if (!Legg(forste.data(), forste.size()))
            return false;
    }
    if (form_ == Form::Byte) {
        const size_t hopp = std::min(bomIgjen_, antall);
        bomIgjen_ -= hopp;
        return Skann(std::string_view(reinterpret_cast<const char*>(b) + hopp, antall - hopp));
    }
    Dekod(b, antall);
    return Skann(dekodet_);
}

void XmlTaggvakt::SluttStarttagg(bool tom)
{
    if (!tom)
        maksDybde_ = std::max(maksDybde_, ++dybde_);
    tilstand_ = Tilstand::Tekst;
}

void XmlTaggvakt::Avvis(std::string_view s)
{
    avvist_ = true;
    if (taggHer_) {
        taggPlass_ = plass_;
        Flytt(taggPlass_, s.substr(0, taggStart_));
    }
    element_ = UT_DekodLinje(navn_);
}

bool XmlTaggvakt::Skann(std::string_view s)
{
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        switch (tilstand_) {
        case Tilstand::Tekst: {
            const size_t q = finn(s, i, '<');
            if (q == std::string_view::npos) {
                i = n;
                break;
            }
            taggStart_ = q;
            taggHer_ = true;
            tilstand_ = Tilstand::Aapnet;
            i = q + 1;
            break;
        }
        case Tilstand::Aapnet: {
            const char c = s[i];
            if (c == '!') {
                tilstand_ = Tilstand::Utrop;
                utrop_.clear();
                ++i;
            } else if (c == '?') {
                tilstand_ = Tilstand::Instruksjon;
                tilbake_ = Tilstand::Tekst;
                vindu_[0] = vindu_[1] = 0;
                ++i;
            } else if (c == '/') {
                tilstand_ = Tilstand::Sluttagg;
                if (dybde_ > 0)
                    --dybde_;
                ++i;
            } else {
                // c begins the start tag's name.
                tilstand_ = Tilstand::Navn;
                navn_.clear();
                attributter_ = 0;
                forrige_ = 0;
            }
            break;
        }
        case Tilstand::Utrop: {
            utrop_ += s[i];
            const auto begynner = [&](std::string_view m) { return m.substr(0, utrop_.size()) == utrop_; };
            vindu_[0] = vindu_[1] = 0;
            tilbake_ = Tilstand::Tekst;
            if (utrop_ == "--") {
                tilstand_ = Tilstand::Kommentar;
            } else if (utrop_ == "[CDATA[") {
                tilstand_ = Tilstand::Cdata;
            } else if (utrop_ == "DOCTYPE") {
                tilstand_ = Tilstand::Doctype;
                delmengde_ = false;
                sitat_ = 0;
                doctypeMerke_ = 0;
            } else if (!begynner("--") && !begynner("[CDATA[") && !begynner("DOCTYPE")) {
                // This byte is the declaration's.
                tilstand_ = Tilstand::Deklarasjon;
                break;
            }
            ++i;
            break;
        }
        case Tilstand::Kommentar:
        case Tilstand::Cdata:
        case Tilstand::Instruksjon: {
            const size_t q = finn(s, i, '>');
            const size_t slutt = q == std::string_view::npos ? n : q;
            if (slutt - i >= 2) {
                vindu_[0] = s[slutt - 2];
                vindu_[1] = s[slutt - 1];
            } else if (slutt - i == 1) {
                vindu_[0] = vindu_[1];
                vindu_[1] = s[slutt - 1];
            }
            if (q == std::string_view::npos) {
                i = n;
                break;
            }
            i = q + 1;
            const bool ferdig = tilstand_ == Tilstand::Kommentar ? vindu_[0] == '-' && vindu_[1] == '-'
                                : tilstand_ == Tilstand::Cdata   ? vindu_[0] == ']' && vindu_[1] == ']'
                                                                 : vindu_[1] == '?';
            if (ferdig) {
                tilstand_ = tilbake_;
            } else {
                vindu_[0] = vindu_[1];
                vindu_[1] = '>';
            }
            break;
        }
        case Tilstand::Deklarasjon:
        case Tilstand::Sluttagg: {
            const size_t q = finn(s, i, '>');
            if (q == std::string_view::npos) {
                i = n;
                break;
            }
            tilstand_ = Tilstand::Tekst;
            i = q + 1;
            break;
        }
        case Tilstand::Doctype:
            for (; i < n && tilstand_ == Tilstand::Doctype; ++i) {
                const char c = s[i];
                if (sitat_) {
                    if (c == sitat_)
                        sitat_ = 0;
                    continue;
                }
                if (doctypeMerke_ > 0) {
                    // "<", "<!" or "<!-" in the internal subset.
                    const int merke = std::exchange(doctypeMerke_, 0);
                    if (merke == 1 && c == '?') {
                        tilstand_ = Tilstand::Instruksjon;
                    } else if (merke == 1 && c == '!') {
                        doctypeMerke_ = 2;
                    } else if (merke == 2 && c == '-') {
                        doctypeMerke_ = 3;
                    } else if (merke == 3 && c == '-') {
                        tilstand_ = Tilstand::Kommentar;
                    }
                    if (tilstand_ != Tilstand::Doctype) {
                        tilbake_ = Tilstand::Doctype;
                        vindu_[0] = vindu_[1] = 0;
                    }
                    if (tilstand_ != Tilstand::Doctype || doctypeMerke_ > 0)
                        continue;
                }
                if (c == '"' || c == '\'')
                    sitat_ = c;
                else if (delmengde_ && c == '<')
                    doctypeMerke_ = 1;
                else if (c == '[')
                    delmengde_ = true;
                else if (c == ']')
                    delmengde_ = false;
                else if (c == '>' && !delmengde_)
                    tilstand_ = Tilstand::Tekst;
            }
            break;
        case Tilstand::Navn:
            while (i < n) {
                const char c = s[i];
                if (blank(c) || c == '/' || c == '>' || c == '=' || c == '"' || c == '\'') {
                    // The tag reads c.
                    tilstand_ = Tilstand::Tagg;
                    break;
                }
                if (navn_.size() < MAKS_NAVN)
                    navn_ += c;
                ++i;
            }
            break;
        case Tilstand::Tagg:
            while (i < n && tilstand_ == Tilstand::Tagg) {
                const char c = s[i++];
                if (c == '"' || c == '\'') {
                    sitat_ = c;
                    tilstand_ = Tilstand::Sitat;
                } else if (c == '=') {
                    // Every attribute has its '=' outside quotes.
                    if (++attributter_ > maks_) {
                        Avvis(s);
                        return false;
                    }
                } else if (c == '>') {
                    SluttStarttagg(forrige_ == '/');
                }
                if (!blank(c))
                    forrige_ = c;
            }
            break;
        case Tilstand::Sitat: {
            const size_t q = finn(s, i, sitat_);
            if (q == std::string_view::npos) {
                i = n;
                break;
            }
            tilstand_ = Tilstand::Tagg;
            i = q + 1;
            break;
        }
        }
    }
    // A start tag that goes on in the next bytes keeps its place.
    if (taggHer_ && (tilstand_ == Tilstand::Aapnet || tilstand_ == Tilstand::Navn || tilstand_ == Tilstand::Tagg ||
                     tilstand_ == Tilstand::Sitat)) {
        // The bytes before the tag moved once, for both places.
        Flytt(plass_, s.substr(0, taggStart_));
        taggPlass_ = plass_;
        Flytt(plass_, s.substr(taggStart_));
    } else {
        Flytt(plass_, s);
    }
    taggHer_ = false;
    return true;
}
