/*
 * Checks the current group, fetched with gruppe(), against the syntax definitions of the index and
 * registers findings as numbered codes with a text. qc_syntaksSjekk leads: for a known group type
 * it settles the version and tests the coordinate count and the required elements, and then it has
 * qc_syntaksGjennomgang walk the tokens. That walk holds on to the types of the latest known name,
 * and a value goes to qc_verdiType only when the quick number test says no. The value checks
 * register nothing themselves: they return a code and fill a text for the caller to report.
 */
#include "PV_Syntaks.h"

#include <algorithm>

#include "PV_Hode.h"
#include "PV_Indeks.h"
#include "PV_Kodeforklaring.h"
#include "PV_Meldingstabell.h"
#include "PV_Register.h"
#include "UT_Format.h"

namespace pruvik {

namespace {

bool erSiffer(char16_t c) { return c >= u'0' && c <= u'9'; }

bool finnesI(const TokenListe& l, std::u16string_view navn) {
    return std::any_of(l.begin(), l.end(), [navn](const std::u16string& t) { return qc_finnesITekst(t, navn); });
}

void leggTilEn(TokenListe& l, std::u16string_view t) {
    if (std::find(l.begin(), l.end(), t) == l.end())
        l.emplace_back(t);
}

std::u16string to(std::u16string_view a, std::u16string_view b) { return UT_Fmt(u"%s %s", a, b); }

// Whole number of the digits in t[fra, fra + n); -1 when they are not all digits.
int32_t siffer(std::u16string_view t, size_t fra, size_t n) {
    // A text that is too short fails like a wrong character, so callers need only test for a
    // negative result. They ask for 2 or 8 digits, and 99999999 fits in int32_t.
    if (fra + n > t.size())
        return -1;
    int32_t v = 0;
    for (size_t i = fra; i < fra + n; ++i) {
        if (!erSiffer(t[i]))
            return -1;
        v = v * 10 + (t[i] - u'0');
    }
    return v;
}

// The end of the digits after an optional sign, and where they start.
size_t sifferSlutt(std::u16string_view v, size_t& start) {
    size_t i = 0;
    if (i < v.size() && (v[i] == u'+' || v[i] == u'-'))
        ++i;
    // A result equal to start means that no digit followed: "-" gives 1 with start 1, "-45" gives
    // 3 with start 1.
    start = i;
    while (i < v.size() && erSiffer(v[i]))
        ++i;
    return i;
}

// Heltall: optional sign, digits, at most w of them.
int16_t heltall(std::u16string_view v, int32_t w, std::u16string_view element, std::u16string& tekst) {
    size_t start = 0;
    const size_t i = sifferSlutt(v, start);
    // Width is judged before form, and the sign does not count. With w = 3, "-123" gives 0, "1234"
    // gives 2015, and both "12A" and an empty value give 2016. A negative w means no limit.
    const int16_t kode = w >= 0 && static_cast<int32_t>(i - start) > w ? 2015 : i < v.size() || i == start ? 2016 : 0;
    // The text is made for a finding only: values are checked by the million.
    if (kode)
        tekst = to(element, v);
    return kode;
}

} // namespace

bool qc_finnesIGruppe(std::u16string_view navn) { return finnesI(gruppe().tokens, navn); }
bool qc_finnesIHode(std::u16string_view navn) { return finnesI(gruppe().hodeTokens, navn); }

// Takes the first entry that matches navn and gathers the words of the entries after it until one
// of the same level comes, so types of deeper children are included. Dotted names and words
// starting with '*' are left out.
int16_t qc_verdiTyper(const TokenListe& def, std::u16string_view navn, TokenListe& typer) {
    size_t i = 0;
    while (i < def.size() && !qc_finnesITekst(def[i], navn))
        ++i;
    if (i == def.size())
        return 0;
    const int16_t nivaa = qc_nivaa(def[i]);
    typer.clear();
    for (size_t j = i + 1; j < def.size() && qc_nivaa(def[j]) != nivaa; ++j)
        for (auto& o : qc_ord(def[j]))
            if (qc_nivaa(o) == 0 && !o.starts_with(u'*'))
                typer.push_back(o);
    return 1;
}

int16_t qc_sjekkDag(int32_t dag, int32_t maaned, int32_t aar, std::u16string_view verdi,
                    std::u16string_view element, std::u16string& tekst) {
    static constexpr int LENGDE[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool skuddaar = (aar % 4 == 0 && aar % 100 != 0) || aar % 400 == 0;
    // The month range is tested before LENGDE is read, as maaned - 1 must lie in 0 to 11. 29
    // February passes for 2000, divisible by 400, but not for 1900.
    if (aar == 0 || maaned <= 0 || dag <= 0 || maaned > 12 || dag > LENGDE[maaned - 1] ||
        (maaned == 2 && dag == 29 && !skuddaar)) {
        tekst = to(element, verdi);
        return 2033;
    }
    return 0;
}

int16_t qc_sjekkDato(std::u16string_view verdi, std::u16string_view element, std::u16string& tekst) {
    // Only the first eight characters are read, so a longer date and time can be passed whole.
    // 20240230 splits into year 2024, month 230 / 100 = 2 and day 30, and fails on the day.
    const int32_t n = siffer(verdi, 0, 8);
    std::u16string t;
    if (n < 0 || qc_sjekkDag(n % 100, (n % 10000) / 100, n / 10000, verdi, element, t) != 0) {
        tekst = UT_Fmt(u"<%s> <%s>", element, verdi);
        return 2033;
    }
    return 0;
}

// "D10.2" gives D, 10 and 2; "H5" gives H, 5 and -1. "H5.2", "D5." and a letter without width give
// letter 0, which makes the quick test say no and leaves the value to qc_verdiType.
Talltype qc_talltype(std::u16string_view type) {
    // Only a letter, a width and perhaps decimals: the other types go the whole way.
    const size_t nt = type.size();
    if (nt < 2)
        return {};
    const char16_t k = type[0];
    // The subtraction is unsigned: a character below '0' wraps to a huge number, so the single
    // test d > 9 catches both sides.
    unsigned d = static_cast<unsigned>(type[1]) - u'0';
    if ((k != u'H' && k != u'D') || d > 9)
        return {};
    int32_t w = static_cast<int32_t>(d), m = -1;
    size_t i = 2;
    // The bound on w ends the loop before int32_t can overflow; a digit left over then fails the
    // test for a point below.
    for (; i < nt && w < 100000 && (d = static_cast<unsigned>(type[i]) - u'0') <= 9; ++i)
        w = w * 10 + static_cast<int32_t>(d);
    if (i < nt) {
        if (k != u'D' || type[i] != u'.' || i + 1 == nt)
            return {};
        m = 0;
        for (++i; i < nt; ++i) {
            d = static_cast<unsigned>(type[i]) - u'0';
            if (d > 9 || m >= 100000)
                return {};
            m = m * 10 + static_cast<int32_t>(d);
        }
    }
    return {k, w, m};
}

bool qc_tallGodtatt(std::u16string_view type, std::u16string_view v) { return qc_tallGodtatt(qc_talltype(type), v); }

int16_t qc_verdiType(std::u16string_view type, std::u16string_view v, std::u16string_view element,
                     std::u16string& tekst) {
    tekst.clear();
    // Only the named types need the version: most values are numbers.
    const bool navngitt = !type.empty() && (type[0] == u'B' || (type.size() >= 4 && type[0] == u'D' && type[1] == u'A'));
    const bool ny = navngitt && qc_zozoVersjonTall() >= 4.0;
    // Below 4.0 the names DATOTID and BOOLSK fall through to the letter switch: the first is
    // judged as a D without width, the second passes in the default branch.
    if (ny && type == u"DATOTID") {
        const size_t n = v.size();
        if (n != 8 && n != 10 && n != 12 && n != 14) {
            tekst = to(element, v);
            return 2039;
        }
        if (int16_t k = qc_sjekkDato(v, element, tekst); k)
            return k;
        // A part not given counts as 0. siffer returns -1 for a part that is not digits, so the
        // range test catches both "2024022924" (hour 24) and "20240229AB".
        const int32_t time = n >= 10 ? siffer(v, 8, 2) : 0;
        const int32_t minutt = n >= 12 ? siffer(v, 10, 2) : 0;
        const int32_t sekund = n >= 14 ? siffer(v, 12, 2) : 0;
        if (time < 0 || time > 23 || minutt < 0 || minutt > 59 || sekund < 0 || sekund > 59) {
            tekst = to(element, v);
            return 2039;
        }
        return 0;
    }
    if (navngitt && type == u"DATO") {
        // The length must be tested here, as siffer would overlook what follows the eighth
        // character.
        const int32_t n = v.size() == 8 ? siffer(v, 0, 8) : -1;
        if (n < 0) {
            tekst = to(element, v);
            return 2033;
        }
        return qc_sjekkDag(n % 100, (n % 10000) / 100, n / 10000, v, element, tekst);
    }
    if (ny && type == u"BOOLSK") {
        if (v == u"JA" || v == u"NEI")
            return 0;
        tekst = to(element, v);
        return 2020;
    }
    if (type.empty())
        return 0;
    // A letter with an optional width and decimals.
    const char16_t bokstav = type[0];
    // -1 stands for not given and switches that limit off: "D8.3" gives w = 8 and m = 3, "T"
    // leaves both at -1.
    int32_t w = -1, m = -1;
    size_t i = 1;
    if (i < type.size() && erSiffer(type[i])) {
        w = 0;
        while (i < type.size() && erSiffer(type[i]))
            w = w * 10 + (type[i++] - u'0');
    }
    if (i < type.size() && type[i] == u'.' && i + 1 < type.size() && erSiffer(type[i + 1])) {
        ++i;
        m = 0;
        while (i < type.size() && erSiffer(type[i]))
            m = m * 10 + (type[i++] - u'0');
    }
    switch (bokstav) {
    case u'T': {
        size_t lengde = v.size();
        int16_t kode = 0;
        // Quotes do not count in the width, so ABC within quotes is 5 characters but fits T3. The
        // last character must be the same quote as the first, and a lone quote cannot serve as
        // both.
        if (!v.empty() && (v[0] == u'"' || v[0] == u'\'')) {
            if (v.size() < 2 || v.back() != v[0])
                kode = 2011;
            else
                lengde -= 2;
        }
        if (!kode && w >= 0 && static_cast<int32_t>(lengde) > w)
            kode = 2012;
        if (kode)
            tekst = element;
        return kode;
    }
    case u'H':
        return heltall(v, w, element, tekst);
    case u'D': {
        size_t j = 0;
        if (j < v.size() && (v[j] == u'+' || v[j] == u'-'))
            ++j;
        // tellt counts digits and the point, but neither sign nor exponent: -123.45 counts 6 and
        // fits D6.2.
        int32_t tellt = 0, desimaler = 0, eksponent = 0;
        while (j < v.size() && erSiffer(v[j]))
            ++j, ++tellt;
        if (j < v.size() && v[j] == u'.') {
            ++j, ++tellt;
            while (j < v.size() && erSiffer(v[j]))
                ++j, ++tellt, ++desimaler;
        }
        if (j < v.size() && (v[j] == u'D' || v[j] == u'E' || v[j] == u'd' || v[j] == u'e')) {
            ++j;
            int fortegn = 1;
            if (j < v.size() && (v[j] == u'+' || v[j] == u'-'))
                fortegn = v[j++] == u'-' ? -1 : 1;
            while (j < v.size() && erSiffer(v[j]))
                eksponent = eksponent * 10 + (v[j++] - u'0');
            eksponent *= fortegn;
        }
        // A blank or line break ends the number, and what follows it is not looked at. For any
        // other character the text holds the rest of the value: "12A4" reports "A4".
        if (j < v.size() && v[j] != u' ' && v[j] != u'\n') {
            tekst = to(element, v.substr(j));
            return 2019;
        }
        // The exponent moves the limit for decimals. Under D6.1, 1.234E2 has 3 decimals and 1 + 2
        // are allowed; 1.234E1 is allowed only 2 and gives 2018.
        const int16_t kode = w >= 0 && tellt > w ? 2017 : m >= 0 && desimaler > m + eksponent ? 2018 : 0;
        if (kode)
            tekst = element;
        return kode;
    }
    case u'R': {
        std::u16string_view r = v;
        if (qc_zozoVersjonTall() == 1.4 && r.starts_with(u'(') && r.find(u')') == std::u16string_view::npos)
            return 2013;
        // "(:12)" and ":12" both leave "12" for heltall, and brackets with nothing but blanks
        // between them are accepted.
        if (r.starts_with(u'('))
            r.remove_prefix(1);
        while (r.starts_with(u' '))
            r.remove_prefix(1);
        if (r.ends_with(u')'))
            r.remove_suffix(1);
        if (r.empty())
            return 0;
        if (r[0] != u':')
            return 2014;
        return heltall(r.substr(1), w, element, tekst);
    }
    case u'S': {
        // Filled before the tests, so the text is set even when the code is 0. Callers must go by
        // the code.
        tekst = to(element, v);
        size_t j = 0;
        if (j < v.size() && (v[j] == u'+' || v[j] == u'-'))
            ++j;
        const size_t start = j;
        while (j < v.size() && erSiffer(v[j]))
            ++j;
        if (j == start)
            return 2032;
        if (w >= 0 && static_cast<int32_t>(j - start) > w)
            return 2015;
        // A colon must follow the digits: "12" gives 2031, "12-3" gives 2016 and "12:3" gives 0.
        // What comes after the colon is not checked here.
        if (j == v.size())
            return 2031;
        return v[j] == u':' ? 0 : 2016;
    }
    default:
        return 0;
    }
}

// A known name sets typer and forventet for the values after it. While harTyper is false, values
// are passed over rather than judged by types left from an earlier element. The result is 0
// whatever was found.
int16_t qc_syntaksGjennomgang(TokenListe& ukjente, int16_t kontroll) {
    // The definition and value types in force, as the index remembers them.
    const Syntaksdef* def = nullptr;
    const TokenListe* typer = nullptr;
    size_t forventet = 0;
    bool harTyper = false;
    const TokenListe& tokens = gruppe().tokens;
    const size_t antall = tokens.size();
    std::u16string verdi;
    // The room of the parsed types is kept from group to group.
    static std::vector<Talltype> tall;
    const TokenListe* tallFor = nullptr;
    Tekstgang token(u"ZOZO-syntaks");
    for (size_t i = 1; i < antall; ++i) {
        const std::u16string* tp = token(i);
        if (!tp)
            break;
        const std::u16string& tok = *tp;
        const int16_t nivaa = qc_nivaa(tok);
        if (nivaa == 0) {
            if (!harTyper || typer->empty())
                continue;
            std::u16string_view v = tok;
            // A text split by "&" is joined first, so "AB", "&", "CD" is measured as the one value
            // "ABCD" of 4 characters.
            if ((*typer)[forventet].starts_with(u'T') && i + 2 < antall && tokens[i + 1].starts_with(u'&')) {
                verdi = tok;
                while (i + 2 < antall && tokens[i + 1].starts_with(u'&')) {
                    verdi += tokens[i + 2];
                    i += 2;
                    if (tokens[i].starts_with(u'.'))
                        ++i;
                }
                v = verdi;
            }
            // The number types read once for the values after them.
            if (tallFor != typer) {
                tall.clear();
                for (const auto& t : *typer)
                    tall.push_back(qc_talltype(t));
                tallFor = typer;
            }
            // "*" and "@" (unspecified, from above) are told by their one character.
            const bool ingen = v.size() == 1 && (v[0] == u'*' || v[0] == u'@');
            if (!ingen && !qc_tallGodtatt(tall[forventet], v)) {
                std::u16string tekst;
                const std::u16string_view element = def && def->def.size() > 1 ? std::u16string_view(def->def[1]) : u"";
                const int16_t kode = qc_verdiType((*typer)[forventet], v, element, tekst);
                if (kode)
                    qc_registrerFeil(kode, tekst, kontroll);
            }
            // The types go round: with two types, the third value is judged by the first one
            // again.
            if (++forventet == typer->size())
                forventet = 0;
            continue;
        }
        if (tok == u"..") {
            qc_registrerFeil(2101, u"..", kontroll);
            harTyper = false;
            continue;
        }
        bool funnet = false;
        // Types under the current element win over a definition of the name's own. A name missing
        // there but known to the index goes on to the look-up below, where it can become the new
        // def.
        if (nivaa >= 3 && def && !def->def.empty()) {
            if (const TokenListe* t = qc_underTyper(*def, tok)) {
                typer = t;
                funnet = true;
            } else if (qc_kjentNavn(IX_SYNTAKS, tok) == 0) {
                // Unknown: its values are not checked against another element's types.
                qc_registrerFeil(2120, tok, kontroll);
                harTyper = false;
                continue;
            }
        }
        if (!funnet) {
            if (const Syntaksdef* d = qc_syntaksdef(tok)) {
                def = d;
                typer = &d->typer;
                funnet = true;
            }
        }
        if (!funnet) {
            qc_registrerFeil(2120, tok, kontroll);
            leggTilEn(ukjente, tok);
            while (i + 1 < antall && qc_nivaa(tokens[i + 1]) < nivaa)
                ++i;
            harTyper = false;
            continue;
        }
        // Every known name starts at its first type; an index left from a longer list could lie
        // past the end of this one.
        harTyper = true;
        forventet = 0;
    }
    return 0;
}

int16_t qc_paakrevdeElementer(const TokenListe& paakrevde, int16_t kontroll) {
    // The head, which nearly always names it, is looked through first.
    const bool koordsys = qc_finnesIHode(u"KOORDSYS") || qc_finnesIHode(u"GEOSYS") ||
                          qc_finnesIGruppe(u"KOORDSYS") || qc_finnesIGruppe(u"GEOSYS");
    const auto& g = gruppe();
    for (const auto& navn : paakrevde) {
        // One coordinate system name, in head or group, covers every required name that contains
        // either word.
        if (koordsys && (navn.find(u"KOORDSYS") != std::u16string::npos ||
                         navn.find(u"GEOSYS") != std::u16string::npos))
            continue;
        // One alternative present in the group is enough, and the head is not asked. "A|B" is cut
        // into "A" and "B", but reported whole when both are missing. Other group types look the
        // name up uncut.
        if (navn.find(u'|') != std::u16string::npos && g.type == GT_TEKST) {
            bool noen = false;
            size_t fra = 0;
            for (;;) {
                const size_t p = navn.find(u'|', fra);
                const std::u16string del = navn.substr(fra, p == std::u16string::npos ? p : p - fra);
                if (!del.empty() && qc_finnesIGruppe(del))
                    noen = true;
                if (p == std::u16string::npos)
                    break;
                fra = p + 1;
            }
            if (!noen)
                qc_registrerFeil(2000, navn, kontroll);
            continue;
        }
        if (qc_finnesIGruppe(navn) || qc_finnesIHode(navn))
            continue;
        // A name not found is still forgiven when its bit in g.flagg is set: 0x08 for names
        // containing REFERANSE, 0x02 for those containing HØYDE.
        if (navn.find(u"REFERANSE") != std::u16string::npos) {
            if (!(g.flagg & 0x08))
                qc_registrerFeil(2000, u"Referanser", kontroll);
        } else if (navn.find(u"HØYDE") != std::u16string::npos) {
            if (!(g.flagg & 0x02))
                qc_registrerFeil(2000, u"HØYDE", kontroll);
        } else {
            qc_registrerFeil(2000, navn, kontroll);
        }
    }
    return 0;
}

int16_t qc_paakrevdeHodeElementer(const TokenListe& paakrevde, int16_t kontroll,
                                  std::vector<std::u16string>& fatale) {
    // The chain stops at the first gap, so one message is given even when several elements are
    // missing, and the paakrevde list is then not gone through.
    const char16_t* mangler = nullptr;
    if (!qc_finnesIHode(u"KOORDSYS") && !qc_finnesIHode(u"GEOSYS"))
        mangler = u"...KOORDSYS/...GEOSYS";
    else if (!qc_finnesIHode(u"ENHET"))
        mangler = u"...ENHET";
    else if (!qc_finnesIHode(u"ORIGO-NØ"))
        mangler = u"...ORIGO-NØ";
    else if (!qc_finnesIHode(u"MAX-NØ"))
        mangler = u"...MAX-NØ";
    else if (!qc_finnesIHode(u"MIN-NØ"))
        mangler = u"...MIN-NØ";
    if (mangler) {
        fatale.push_back(meldingTekst(1025, mangler).value_or(u""));
        return -1;
    }
    return qc_paakrevdeElementer(paakrevde, kontroll);
}

void qc_brukteElementer(const TokenListe& tokens, TokenListe& elementer, TokenListe& punktElementer) {
    // One walk: the point information counts up to the next element.
    bool etterNo = false;
    for (const auto& t : tokens) {
        const int16_t nivaa = qc_nivaa(t);
        if (nivaa == 2) {
            leggTilEn(elementer, std::u16string_view(t).substr(2));
            // Each two-dot name sets this anew: in "..NØ", "...KP", "..NAVN", "...X" the name KP
            // is added to punktElementer and X is not.
            etterNo = t == u"..NØ" || t == u"..NØH";
        } else if (nivaa == 3 && etterNo) {
            leggTilEn(punktElementer, std::u16string_view(t).substr(3));
        }
    }
}

int16_t qc_syntaksSjekk(Syntaksfunn& funn) {
    // Compared with the count at the end: a group is approved only if no finding was added in
    // between.
    const int32_t foer = qc_antallFeil(12);
    auto& g = gruppe();
    const int16_t type = qc_gruppeType(g.navn);
    if (type < 0) {
        qc_registrerFeil(2010, g.navn, 12);
    } else {
        double d = qc_zozoVersjonTall();
        // An unset version becomes 4.5 for the whole run state, not just for d. It must happen
        // before the walk, because qc_verdiType asks for the version again.
        if (d == 0.0) {
            d = 4.5;
            qc_setZozoVersjon(u"4.5");
        }
        double fra = 0, til = 0;
        gtVersjoner(type, fra, til);
        if (d < fra || d > til)
            qc_registrerFeil(2030, g.navn, 12);
        const char16_t* tema = qc_temaNavn(gtGeometri(type));
        if (tema && !qc_finnesIGruppe(tema)) {
            // The count goes on past 1000, while the messages stop there.
            if (++funn.manglerTema <= 1000)
                qc_registrerFeil(2100, u"", 12);
        }
        const int32_t n = g.antallPunkter;
        const int32_t minst = gtMinPunkter(type), maks = gtMaksPunkter(type);
        if (maks == 0 && n > 0)
            qc_registrerFeil(2001, u"", 12);
        // The text of 2002 is the number of points found, that of 2003 the surplus: 5 points with
        // a maximum of 3 report "2".
        if (minst > n)
            qc_registrerFeil(2002, UT_Fmt(u"%d", n), 12);
        if (n > maks)
            qc_registrerFeil(2003, UT_Fmt(u"%d", n - maks), 12);
        TokenListe paakrevde;
        gtPaakrevde(type, paakrevde);
        qc_paakrevdeElementer(paakrevde, 12);
    }
    // A group of unknown type is walked too, and its elements are listed below; only definition
    // groups skip the walk.
    if (type != GT_DEF)
        qc_syntaksGjennomgang(funn.ukjente, 12);
    qc_brukteElementer(g.tokens, funn.elementer, funn.punktElementer);
    // The index is type + 1, so the bound is tested with the same shift; an unknown type has no
    // counter.
    if (qc_antallFeil(12) == foer && type >= 0 && static_cast<size_t>(type) + 1 < funn.godkjent.size())
        ++funn.godkjent[static_cast<size_t>(type) + 1];
    return 0;
}

} // namespace pruvik
