// The form of a ZOZO group's text, as the writer keeps it.
#include "LB_Tekstform.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "CTirbo.h"

namespace {

constexpr char16_t NAVN = u'N', SERIENUMMER = u'S', ORD = u'w', KOMMENTAR = u'c', PUNKT = u'P', INFO = u'i',
                   KP = u'K', KP_ORD = u'k';

size_t prikker(std::u16string_view o)
{
    return std::min(o.find_first_not_of(u'.'), o.size());
}

// A number as the writer gives it back: its value, in the shortest form
// that holds it (a whole number is its digits). A word that is no number
// stays as it is, marked.
void tallForm(std::u16string_view o, std::u16string& ut)
{
    // The writer's own numbers, nearly every one: digits with no leading
    // zero, maybe a minus.
    const size_t fra = !o.empty() && o[0] == u'-' ? 1 : 0;
    const std::u16string_view siffer = o.substr(fra);
    if (!siffer.empty() && siffer.size() <= 15 && (siffer[0] != u'0' || (siffer.size() == 1 && fra == 0)) &&
        std::all_of(siffer.begin(), siffer.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
        ut += o;
        return;
    }
    // Any other number as the reader reads it: fixed notation, a plus
    // allowed before it.
    char buf[48];
    if (o.size() < sizeof buf && std::all_of(o.begin(), o.end(), [](char16_t c) { return c < 0x80; })) {
        size_t n = 0;
        for (const char16_t c : o)
            buf[n++] = static_cast<char>(c);
        const char* b = n > 1 && buf[0] == '+' ? buf + 1 : buf;
        double v = 0.0;
        const auto r = std::from_chars(b, buf + n, v, std::chars_format::fixed);
        if (r.ec == std::errc() && r.ptr == buf + n && std::isfinite(v)) {
            char tall[400];
            const auto s = std::to_chars(tall, tall + sizeof tall, v + 0.0, std::chars_format::fixed);
            if (s.ec == std::errc()) {
                ut.append(tall, s.ptr);
                return;
            }
        }
    }
    ut += u'?';
    ut += o;
}

// A KP number as the writer writes it: "%hd" of the whole number read; empty
// for 0, which is no KP. Anything else stays as it is.
bool kpForm(std::u16string_view o, std::u16string& ut)
{
    size_t i = 0;
    const bool neg = !o.empty() && o[0] == u'-';
    if (!o.empty() && (o[0] == u'-' || o[0] == u'+'))
        i = 1;
    if (i == o.size() || o.size() - i > 18)
        return false;
    int64_t v = 0;
    for (; i < o.size(); ++i) {
        if (o[i] < u'0' || o[i] > u'9')
            return false;
        v = v * 10 + (o[i] - u'0');
    }
    if (v == 0)
        return true;
    char tall[24];
    const auto s = std::to_chars(tall, tall + sizeof tall, neg ? -v : v);
    ut.append(tall, s.ptr);
    return true;
}

} // namespace

void LB_Tekstform::Begynn(std::function<bool(std::u16string_view)> erGruppenavn, bool etterNavnelinjen,
                          bool medLinjer)
{
    m_ErGruppenavn = std::move(erGruppenavn);
    m_Del = etterNavnelinjen ? Del::Egenskaper : Del::Navn;
    m_MedLinjer = medLinjer;
    m_Form.clear();
    m_Linjer.clear();
    m_Slag = u'#';
    m_NyttPunkt = m_IPunkt = m_LesTall = m_ParAapent = false;
    m_AntTall = 0;
    m_PunktLinje = m_AapentLinje = m_SisteLinje = 0;
    m_Tall.clear();
    m_Par.clear();
    m_Kp.clear();
    m_Aapent.clear();
    m_ParLinjer.clear();
    m_KpLinjer.clear();
}

void LB_Tekstform::legg(char16_t slag, std::u16string_view tekst, int32_t linje)
{
    m_Form += slag;
    m_Form += tekst;
    m_Form += u'\n';
    if (m_MedLinjer)
        m_Linjer.push_back(linje);
}

bool LB_Tekstform::Linje(std::u16string_view l, int32_t linje)
{
    m_SisteLinje = linje;
    size_t i = 0;
    bool forste = true;
    for (;;) {
        while (i < l.size() && l[i] == u' ')
            ++i;
        if (i >= l.size())
            return true;
        const char16_t c = l[i];
        if (c == u'!') {
            // A comment to the end of the line; blanks and "!" alone are none.
            const std::u16string_view rest = l.substr(i);
            if (rest.find_first_not_of(u" !") != std::u16string_view::npos) {
                if (m_Del == Del::Koordinater) {
                    avsluttPar();
                    avsluttPunkt();
                    m_LesTall = false;
                }
                if (m_Del == Del::Serienummer) {
                    legg(SERIENUMMER, u"0", linje);
                    m_Del = Del::Egenskaper;
                }
                legg(KOMMENTAR, rest, linje);
            }
            return true;
        }
        size_t j;
        if (c == u'"' || c == u'\'') {
            j = l.find(c, i + 1);
            j = j == std::u16string_view::npos ? l.size() : j + 1;
        } else {
            j = std::min(l.find(u' ', i), l.size());
        }
        if (!ord(l.substr(i, j - i), forste, linje))
            return false;
        forste = false;
        i = j;
    }
}

bool LB_Tekstform::ord(std::u16string_view o, bool forstePaaLinjen, int32_t linje)
{
    const size_t niva = prikker(o);
    if (m_Del != Del::Navn && niva == 1 && m_ErGruppenavn(o))
        return false;
    const char16_t koord = o == u"..NØ" ? u'#' : o == u"..NØH" ? u'h' : o == u"..NØD" ? u'd' : 0;
    switch (m_Del) {
    case Del::Navn:
        legg(NAVN, o, linje);
        m_Del = Del::Serienummer;
        return true;
    case Del::Serienummer:
        m_Del = Del::Egenskaper;
        if (niva == 0) {
            // The writer gives back the name line as the text has it while
            // the serial number is the same.
            int32_t snr = 0;
            if (CTirbo::LB_TolkSerienummer(o, &snr)) {
                char tall[16];
                const auto s = std::to_chars(tall, tall + sizeof tall, snr);
                legg(SERIENUMMER, std::u16string(tall, s.ptr), linje);
            } else {
                legg(ORD, o, linje);
            }
            return true;
        }
        legg(SERIENUMMER, u"0", linje);
        [[fallthrough]];
    case Del::Egenskaper:
        if (koord) {
            m_Slag = koord;
            m_Del = Del::Koordinater;
            m_NyttPunkt = true;
        } else {
            legg(ORD, o, linje);
        }
        return true;
    case Del::Koordinater:
        break;
    }
    if (koord) {
        // The information after it still belongs to the point before.
        m_Slag = koord;
        m_NyttPunkt = true;
        m_LesTall = false;
        return true;
    }
    if (niva == 0 && (forstePaaLinjen || m_NyttPunkt)) {
        avsluttPar();
        avsluttPunkt();
        m_IPunkt = true;
        m_LesTall = true;
        m_NyttPunkt = false;
        m_AntTall = 0;
        m_PunktLinje = linje;
    }
    m_NyttPunkt = false;
    if (niva == 0) {
        if (m_LesTall) {
            // The third number is a height or a depth by the name above it.
            const char16_t slag = ++m_AntTall == 3 ? m_Slag : u'#';
            m_Tall += slag;
            tallForm(o, m_Tall);
            m_Tall += u'\n';
        } else if (m_ParAapent) {
            m_Aapent += u' ';
            m_Aapent += o;
        } else {
            avsluttPunkt();
            legg(ORD, o, linje);
        }
        return true;
    }
    m_LesTall = false;
    avsluttPar();
    if (niva == 2) {
        // A property among the coordinates: its words as they are.
        avsluttPunkt();
        legg(ORD, o, linje);
        return true;
    }
    // Point information (a name of three dots or more, or one of one dot
    // that begins no group).
    m_Aapent.assign(o);
    m_ParAapent = true;
    m_AapentLinje = linje;
    return true;
}

void LB_Tekstform::avsluttPar()
{
    if (!m_ParAapent)
        return;
    m_ParAapent = false;
    const std::u16string_view par(m_Aapent);
    std::u16string& mal = par.starts_with(u"...KP ") || par == u"...KP" ? m_Kp : m_Par;
    std::vector<int32_t>& linjer = &mal == &m_Kp ? m_KpLinjer : m_ParLinjer;
    if (&mal == &m_Kp) {
        // The writer writes a point's KP number last, and none for 0.
        m_KpTall.clear();
        const bool tall = par.size() > 6 && kpForm(par.substr(6), m_KpTall);
        if (tall && m_KpTall.empty())
            return;
        m_Kp += tall ? KP : KP_ORD;
        m_Kp += tall ? std::u16string_view(m_KpTall) : par;
        m_Kp += u'\n';
    } else {
        m_Par += INFO;
        m_Par += par;
        m_Par += u'\n';
    }
    if (m_MedLinjer)
        linjer.push_back(m_AapentLinje);
    // Information before any point belongs to none.
    if (!m_IPunkt) {
        m_IPunkt = true;
        m_AntTall = 0;
        m_PunktLinje = m_AapentLinje;
        avsluttPunkt();
    }
}

void LB_Tekstform::avsluttPunkt()
{
    if (!m_IPunkt)
        return;
    m_IPunkt = false;
    m_LesTall = false;
    if (m_AntTall > 0)
        legg(PUNKT, {}, m_PunktLinje);
    m_Form += m_Tall;
    m_Form += m_Par;
    m_Form += m_Kp;
    if (m_MedLinjer) {
        m_Linjer.insert(m_Linjer.end(), static_cast<size_t>(std::count(m_Tall.begin(), m_Tall.end(), u'\n')),
                        m_PunktLinje);
        m_Linjer.insert(m_Linjer.end(), m_ParLinjer.begin(), m_ParLinjer.end());
        m_Linjer.insert(m_Linjer.end(), m_KpLinjer.begin(), m_KpLinjer.end());
    }
    m_Tall.clear();
    m_Par.clear();
    m_Kp.clear();
    m_ParLinjer.clear();
    m_KpLinjer.clear();
}

const std::u16string& LB_Tekstform::Form()
{
    // A name line alone: no number is 0.
    if (m_Del == Del::Serienummer) {
        legg(SERIENUMMER, u"0", m_SisteLinje);
        m_Del = Del::Egenskaper;
    }
    avsluttPar();
    avsluttPunkt();
    return m_Form;
}
