/*
 * Gathers figures about the groups of the file base in one walk and writes them as the sections
 * 6.1 to 6.6 of the report. Statistikkgang takes each group as one observation and files it under
 * the group's classification keys, in a table per section; a post in a table joins the
 * observations whose keys and quality agree. The sections are written after the walk, because
 * sorting and averages need the whole table. Controls 28 to 33 choose both what is gathered and
 * what is written. Line lengths may have been found beforehand on the reader, through holders that
 * are static here and outlive a single walk.
 */
#include "PV_Statistikk.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>

#include "CTirbo.h"
#include "LC_Typer.h"
#include "LC_Utvalg.h"
#include "PV_Bufferpunkter.h"
#include "PV_Filbase.h"
#include "PV_Hode.h"
#include "PV_Indeks.h"
#include "PV_Kjoring.h"
#include "PV_Kodeforklaring.h"
#include "PV_Objektkontroll.h"
#include "PV_Stadiegang.h"
#include "PV_Tilstand.h"
#include "UT_Format.h"

namespace pruvik {

namespace {

// One distinct quality and the number of groups that have it.
struct Kvalitetstall {
    Kvalitet kvalitet;
    int32_t antall = 0;
};

// All that one walk collects, held by the stage object, so a new object starts from empty tables.
// The keys from nokler all contain a '|', so posts in the first four tables have a second key,
// while those in tema have none. sammenlignStatistikk gives a proper sorting order only while a
// table holds just one of these kinds.
struct StatistikkInnsamling {
    std::vector<StatistikkPost> objekter, punkter, lengder, tetthet, tema;
    // The post of each of the first four that the last key went to.
    size_t sistObjekter = 0, sistPunkter = 0, sistLengder = 0, sistTetthet = 0;
    // The place matters here: entry 0 is the default quality, entry 1 the one from the head, and
    // the rest follow in the order they were met.
    std::vector<Kvalitetstall> koder;
    std::map<std::u16string, std::u16string> definisjonsnavn;   // selection -> key
    std::u16string oppslag;                                      // a selection's name, looked up
    std::vector<std::u16string> nokler;                          // the current group's keys
    StatistikkPost obs;                                          // the current observation's room
};

// Three-way comparison by the values of the UTF-16 units, not by the alphabet of a language.
int tekstSml(const std::u16string& a, const std::u16string& b) { return a < b ? -1 : a > b ? 1 : 0; }

// The classification keys of the current group, one per selection, in ut,
// whose texts keep their room from group to group.
void nokler(StatistikkInnsamling& in, std::vector<std::u16string>& ut) {
    // Counts the places filled for this group. ut is not cleared first, so that its strings can be
    // written over without a new allocation.
    size_t antall = 0;
    // The reference must be used at once: the next call may enlarge ut and move its strings.
    auto neste = [&]() -> std::u16string& {
        if (ut.size() <= antall)
            ut.emplace_back();
        return ut[antall++];
    };
    for (const char16_t* navn : qc_gruppeUtvalg()) {
        if (qc_zozoVersjonTall() == 1.4) {
            // "%s|%s" of the selection and the group name.
            std::u16string& n = neste();
            n.assign(navn);
            n += u'|';
            n += gruppe().navn;
            continue;
        }
        // The map is searched with a string, so the name is put in a kept one instead of a new one
        // for every group.
        in.oppslag.assign(navn);
        auto it = in.definisjonsnavn.find(in.oppslag);
        if (it == in.definisjonsnavn.end()) {
            // Only the reading of the definition uses upper case. The result is kept under the
            // name as the group gave it, so the definition is read once per spelling in a walk.
            std::u16string stor = in.oppslag;
            qc_versaler(stor);
            Objektdefinisjon d;
            qc_lesObjektdefinisjon(stor, d);
            it = in.definisjonsnavn
                     .emplace(in.oppslag, UT_Fmt(u"%s|%s", d.produkt, d.navn))
                     .first;
        }
        neste().assign(it->second);
    }
    // A group without a selection still gets one key, so it is counted in the tables instead of
    // disappearing from them.
    if (antall == 0)
        neste().assign(u"UKJENT|UKLASSIFISERT");
    // Drops keys left from the group before: after a group with three keys, one with a single key
    // must leave ut with one, or it would be counted under old keys too.
    ut.resize(antall);
}

// Switch, shared by the whole program and on from the start, for trying the last used post first.
// It affects the search time, not which post an observation ends in.
bool& sistePost() {
    static bool paa = true;
    return paa;
}

// Declared ahead because leggTilNokler needs it before the comparison functions it rests on have
// been defined.
size_t leggTilPost(std::vector<StatistikkPost>& tabell, const StatistikkPost& obs, size_t sist);

// The observation under each of the group's keys; obs takes the keys in turn.
// sist is the post that the last key went to: group after group has the same.
void leggTilNokler(const std::vector<std::u16string>& nokler, std::vector<StatistikkPost>& tabell,
                   StatistikkPost& obs, size_t& sist) {
    for (const auto& n : nokler) {
        // The split is at the first '|': "A|B|C" gives "A" and "B|C". Without one, find returns
        // npos and the whole text becomes the first key.
        const auto skille = n.find(u'|');
        obs.nokkel1.assign(n, 0, skille);
        obs.harNokkel2 = skille != std::u16string::npos;
        if (obs.harNokkel2)
            obs.nokkel2.assign(n, skille + 1);
        else
            obs.nokkel2.clear();
        // The table's size as sist means no post to try. When a group has two different keys, the
        // first is tried against the post of the second from the group before, misses, and is
        // found by the search.
        sist = leggTilPost(tabell, obs, sistePost() ? sist : tabell.size());
    }
}

// An observation as a new post holds it, made over a kept one's room.
StatistikkPost& observasjon(StatistikkPost& p, const Kvalitet& k, int32_t heltall, double sum2, double verdi) {
    p.nokkel1.clear();
    p.nokkel2.clear();
    p.harNokkel2 = false;
    p.kvalitet = k;
    // The count stays 0 here, as leggTil and leggTilPost count the observation when it is filed.
    p.antall = 0;
    p.heltall = heltall;
    p.sum2 = sum2;
    // A single value is its own largest, smallest and sum, so a copy of the observation is already
    // a correct first post. The square is worked out from verdisum on filing.
    p.maks = p.min = p.verdisum = verdi;
    p.kvadratsum = 0;
    return p;
}

StatistikkPost observasjon(const Kvalitet& k, int32_t heltall, double sum2, double verdi) {
    StatistikkPost p;
    observasjon(p, k, heltall, sum2, verdi);
    return p;
}

// Files each point that has a theme code in its point information. Since these posts have no
// second key, points of the same theme and group type join whatever their quality, and the post
// keeps the quality of the first.
void punktTema(std::vector<StatistikkPost>& tabell) {
    CTirbo* t = filbase();
    if (!t)
        return;
    const auto& g = gruppe();
    const Bufferpunkter punkter(*t);
    // Most groups have no point information: nothing to look at then.
    if (punkter.utenPi() && punkter.alleInni(g.antallPunkter))
        return;
    for (int32_t p = 1; p <= g.antallPunkter; ++p) {
        const char16_t* pi = punkter.pi(p);
        if (!pi || !*pi)
            continue;
        // The text is changed below, so the work is done on a copy and the buffer keeps its own.
        std::u16string tekst = pi;
        qc_kuttKommentar(tekst);
        qc_nasjonaleTegn(tekst);
        const auto ord = qc_ord(tekst);
        Kvalitet k{};
        TokenListe liste(ord.begin(), ord.end());
        qc_lesKvalitet(liste, 3, k);
        // This pair of values is treated as no quality at all: the other fields are dropped as
        // well, and the default takes their place.
        if (k.maalemetode == u"@" && k.noyaktighet == -2)
            k = Kvalitet{};
        // Stops one word before the end because the code is read from the word after the tag.
        for (size_t i = 0; i + 1 < ord.size(); ++i) {
            if (ord[i] != u"...PTEMA")
                continue;
            int32_t tema = 0;
            if (qc_lesHeltall(ord[i + 1], tema)) {
                StatistikkPost obs = observasjon(k, 0, 0, 0);
                // Theme 12 in a group named KURVE gives "  12 KURVE     ". The right-aligned
                // number lets the text order of the keys follow the number order for codes from 0
                // to 9999.
                obs.nokkel1 = UT_Fmt(u"%4d %-10.10s", tema, g.navn);
                qc_leggTilStatistikk(tabell, obs);
            }
            // Only the first tag counts for a point, even when the word after it is not a number.
            break;
        }
    }
}

// Counts a group under its quality. The two fixed entries are made at the first group, with a
// count of 0, so that skriv66 can find the head's quality by its place. The first equal entry
// takes the count, so entry 0 goes before entry 1 if they are alike.
void kvalitetskoder(std::vector<Kvalitetstall>& koder, const Kvalitet& k) {
    if (koder.empty()) {
        koder.push_back({Kvalitet{}, 0});
        koder.push_back({gruppe().hodeKvalitet, 0});
    }
    for (auto& e : koder)
        if (qc_sammenlignKvalitet(e.kvalitet, k) == 0) {
            ++e.antall;
            return;
        }
    koder.push_back({k, 1});
}

const std::u16string& navnekolonne() {
    static const std::u16string tema = u"Tema        ", objekt = u"Objekttypenavn ";
    return qc_zozoVersjonTall() == 1.4 ? tema : objekt;
}

// Writes the first key as a heading whenever it changes. The table must be sorted first, or the
// same heading would come back several times.
void blokkOverskrifter(const std::vector<StatistikkPost>& t, size_t i) {
    if (i == 0 || t[i].nokkel1 != t[i - 1].nokkel1)
        rapport(u"    %s\n", t[i].nokkel1);
}

// Sorts the table it is given in place and writes nothing, not even the title, when it is empty;
// the next four sections do the same. A group with two keys is counted in two rows, so the column
// can add up to more than the number of groups.
void skriv61(std::vector<StatistikkPost>& t) {
    if (t.empty())
        return;
    qc_sorterStatistikk(t);
    const std::u16string strek = u"    " + std::u16string(74, u'-') + u"\n";
    rapport(u"DELKONTROLL 6.1: DATAGRUPPER SPESIFISERT PÅ OBJEKTER\n\n");
    rapport(strek);
    rapport(u"                                                 Kvalitet              Antall\n");
    rapport(u"    %s                   Met.  Nøy.  Synb. Hmet. Hnøy.    grupper\n", navnekolonne());
    rapport(strek);
    for (size_t i = 0; i < t.size(); ++i) {
        blokkOverskrifter(t, i);
        rapport(u"    %-33.33s %-30.30s  %6ld\n", t[i].nokkel2, qc_kvalitetTekst(t[i].kvalitet),
                static_cast<long>(t[i].antall));
    }
    rapport(strek);
    rapport(u"\n\n");
}

// Here heltall is the total of points and antall the number of groups. Lines of 2 and 4 points
// give 2 groups, 6 points, a mean of 3.0, a deviation of 1.4, and 4 and 2 as extremes.
void skriv62(std::vector<StatistikkPost>& t) {
    if (t.empty())
        return;
    qc_sorterStatistikk(t);
    rapport(u"DELKONTROLL 6.2: ANTALL PUNKT PR LINJE/KURVE\n\n");
    rapport(u"    %s\n", std::u16string(91, u'-'));
    rapport(u"                                                Antall   Antall            st\n");
    rapport(u"    %s                   Kvalitet grupper   punkt     snitt  avvik     max     min\n",
            navnekolonne());
    rapport(u"    %s\n", std::u16string(91, u'-'));
    for (size_t i = 0; i < t.size(); ++i) {
        blokkOverskrifter(t, i);
        const auto& p = t[i];
        rapport(u"    %-33.33s %-9.9s %6ld   %6ld   %6.1lf %6.1lf  %6.0lf  %6.0lf\n", p.nokkel2,
                qc_kvalitetTekst(p.kvalitet), static_cast<long>(p.antall), static_cast<long>(p.heltall),
                p.antall ? static_cast<double>(p.heltall) / p.antall : 0.0,
                qc_standardavvik(p.verdisum, p.kvadratsum, p.antall), p.maks, p.min);
    }
    rapport(u"    %s\n", std::u16string(90, u'-'));
    rapport(u"\n\n");
}

// The total length comes from sum2, and the deviation and extremes from the length of each group.
void skriv63(std::vector<StatistikkPost>& t) {
    if (t.empty())
        return;
    qc_sorterStatistikk(t);
    const std::u16string strek = u"    " + std::u16string(93, u'-') + u"\n";
    rapport(u"DELKONTROLL 6.3: GJENNOMSNITT LINJELENGDER\n\n");
    rapport(strek);
    rapport(u"                                               Antall    Total              st\n");
    rapport(u"    %s                   Kvalitet grupper   lengde    snitt   avvik      max     min\n",
            navnekolonne());
    rapport(strek);
    for (size_t i = 0; i < t.size(); ++i) {
        blokkOverskrifter(t, i);
        const auto& p = t[i];
        rapport(u"    %-33.33s %-9.9s %6ld %8.1lf %8.1lf %7.1lf %8.1lf %7.1lf\n", p.nokkel2,
                qc_kvalitetTekst(p.kvalitet), static_cast<long>(p.antall), p.sum2,
                p.antall ? p.sum2 / p.antall : 0.0, qc_standardavvik(p.verdisum, p.kvadratsum, p.antall),
                p.maks, p.min);
    }
    rapport(strek);
    rapport(u"      Linjelengder beregnet med bare N og Ø koordinater (grunnriss)\n");
    rapport(u"      Alle avstander i meter.\n");
    rapport(u"\n\n");
}

// The mean distance between points, over all the lines of a post together.
void skriv64(std::vector<StatistikkPost>& t) {
    if (t.empty())
        return;
    qc_sorterStatistikk(t);
    const std::u16string strek = u"    " + std::u16string(93, u'-') + u"\n";
    rapport(u"DELKONTROLL 6.4: PUNKTTETTHET\n\n");
    rapport(strek);
    rapport(u"                                                 Total   Antall            st\n");
    rapport(u"    %s                   Kvalitet   lengde  punkt    snitt   avvik      max      min\n",
            navnekolonne());
    rapport(strek);
    for (size_t i = 0; i < t.size(); ++i) {
        blokkOverskrifter(t, i);
        const auto& p = t[i];
        // A line of n points has n - 1 distances, so the sum over the groups is points minus
        // groups. Lines of 3 points over 20 m and 5 points over 60 m give 80 / (8 - 2) = 13.3 as
        // the mean, while the deviation and extremes use the lines' own values, 10 and 15.
        const int32_t avstander = p.heltall - p.antall;
        rapport(u"    %-33.33s %-9.9s %8.1lf %6ld %7.1lf %7.1lf %8.1lf %8.1lf\n", p.nokkel2,
                qc_kvalitetTekst(p.kvalitet), p.sum2, static_cast<long>(p.heltall),
                p.antall && avstander ? p.sum2 / avstander : 0.0,
                qc_standardavvik(p.verdisum, p.kvadratsum, p.antall), p.maks, p.min);
    }
    rapport(strek);
    rapport(u"      Linjelengder beregnet med bare N og Ø koordinater (grunnriss)\n");
    rapport(u"      Alle avstander meter.\n");
    rapport(u"\n\n");
}

void skriv65(std::vector<StatistikkPost>& t) {
    if (t.empty())
        return;
    qc_sorterStatistikk(t);
    const std::u16string strek = u"    " + std::u16string(41, u'-') + u"\n";
    rapport(u"DELKONTROLL 6.5: PUNKTINFORMASJON SPESIFISERT PÅ TEMAKODER\n\n");
    rapport(strek);
    rapport(u"                     Kvalitet          Antall\n");
    rapport(u"    Tema Gruppetype  M. Nøy. S Hm. Hn. punkt\n");
    rapport(strek);
    // The first key stands in each row, so this section has no headings between blocks.
    for (const auto& p : t)
        rapport(u"    %-16.16s %-17.17s %6ld\n", p.nokkel1, qc_kvalitetTekst(p.kvalitet),
                static_cast<long>(p.antall));
    rapport(strek);
    rapport(u"\n\n");
}

// Writes a quality as a line of codes, then an explanation for each code given. "*" and -1, like
// "@" and -2, count as not given.
void skrivKvalitet(const Kvalitet& k, int32_t antall) {
    auto tekstGitt = [](const std::u16string& s) { return s != u"*" && s != u"@"; };
    auto tallGitt = [](int32_t n) { return n != -1 && n != -2; };
    const bool gitt[5] = {tekstGitt(k.maalemetode), tallGitt(k.noyaktighet), tekstGitt(k.synbarhet),
                          tekstGitt(k.hMaalemetode), tallGitt(k.hNoyaktighet)};
    // Finds the last field given, since the line ends there. Fields before it must be written even
    // when not given, because a code is known by its place: method 11, no accuracy (-1) and
    // visibility 0 become "KVALITET 11 * 0".
    int siste = -1;
    for (int i = 0; i < 5; ++i)
        if (gitt[i])
            siste = i;
    // Nothing given: the count is left out too.
    if (siste < 0) {
        rapport(u"    KVALITET er ikke oppgitt.\n");
        return;
    }
    // Turns the two not-given numbers back into their signs, -2 into "@" and -1 into "*".
    auto tall = [](int32_t n, bool g) {
        return g ? UT_Fmt(u"%ld", static_cast<long>(n)) : std::u16string(n == -2 ? u"@" : u"*");
    };
    const std::u16string felt[5] = {k.maalemetode, tall(k.noyaktighet, gitt[1]), k.synbarhet,
                                    k.hMaalemetode, tall(k.hNoyaktighet, gitt[4])};
    std::u16string linje = u"    KVALITET";
    for (int i = 0; i <= siste; ++i)
        linje += u" " + felt[i];
    rapport(u"%s\n", linje);
    // A code that is given but has no explanation is still listed, as "Ukjent".
    if (gitt[0])
        rapport(u"    Målemetode   : %s\n", kfMaalemetode(k.maalemetode).value_or(u"Ukjent"));
    if (gitt[1])
        rapport(u"    Nøyaktighet  : %s\n", kfNoyaktighet(k.noyaktighet).value_or(u"Ukjent"));
    if (gitt[2])
        rapport(u"    Synbarhet    : %s\n", kfSynbarhet(k.synbarhet).value_or(u"Ukjent"));
    if (gitt[3])
        rapport(u"    H-Målemetode : %s\n", kfHoydeMaalemetode(k.hMaalemetode).value_or(u"Ukjent"));
    if (gitt[4])
        rapport(u"    H-Nøyaktighet: %s\n", kfHoydeNoyaktighet(k.hNoyaktighet).value_or(u"Ukjent"));
    rapport(u"    Antall       : %ld grupper.\n", static_cast<long>(antall));
}

// Unlike the other sections, this one writes its titles even when nothing was gathered.
void skriv66(const std::vector<Kvalitetstall>& koder) {
    rapport(u"DELKONTROLL 6.6: KVALITETSKODER\n\n");
    rapport(u"    Gjennomgang av kvalitetskoder:\n\n");
    rapport(u"    Kvalitetskode fra hode:\n\n");
    // Entry 0, the default quality, is passed over here and in the loop below, so its count does
    // not appear in the report.
    if (koder.size() > 1)
        skrivKvalitet(koder[1].kvalitet, koder[1].antall);
    if (koder.size() > 2) {
        rapport(u"\n    Andre benyttede koder:\n");
        for (size_t i = 2; i < koder.size(); ++i) {
            rapport(u"\n");
            skrivKvalitet(koder[i].kvalitet, koder[i].antall);
        }
    }
    rapport(u"\n\n");
}

} // namespace

// Orders by the two accuracies before the texts, and gives 0 only when all five fields agree. Both
// the joining of posts and the sorting rest on it.
int qc_sammenlignKvalitet(const Kvalitet& a, const Kvalitet& b) {
    if (a.noyaktighet != b.noyaktighet)
        return a.noyaktighet < b.noyaktighet ? -1 : 1;
    if (a.hNoyaktighet != b.hNoyaktighet)
        return a.hNoyaktighet < b.hNoyaktighet ? -1 : 1;
    if (int r = tekstSml(a.maalemetode, b.maalemetode))
        return r;
    if (int r = tekstSml(a.synbarhet, b.synbarhet))
        return r;
    return tekstSml(a.hMaalemetode, b.hMaalemetode);
}

// Serves two purposes: 0 means that an observation belongs in a post, and the sign gives the order
// of the report. A first key of exactly "Ukjent" comes before all others.
int sammenlignStatistikk(const StatistikkPost& a, const StatistikkPost& b) {
    if (a.nokkel1 != b.nokkel1) {
        if (a.nokkel1 == u"Ukjent")
            return -1;
        if (b.nokkel1 == u"Ukjent")
            return 1;
        return tekstSml(a.nokkel1, b.nokkel1);
    }
    // With a second key missing on either side, the first key alone decides, and quality is not
    // looked at.
    if (!a.harNokkel2 || !b.harNokkel2)
        return 0;
    if (int r = tekstSml(a.nokkel2, b.nokkel2))
        return r;
    return qc_sammenlignKvalitet(a.kvalitet, b.kvalitet);
}

namespace {

// Adds one observation to a post. obs must stand for a single observation: its own count is
// ignored, and its verdisum is squared as one value.
void leggTil(StatistikkPost& p, const StatistikkPost& obs) {
    ++p.antall;
    p.heltall += obs.heltall;
    p.sum2 += obs.sum2;
    p.verdisum += obs.verdisum;
    p.maks = std::max(p.maks, obs.maks);
    p.min = std::min(p.min, obs.min);
    p.kvadratsum += obs.verdisum * obs.verdisum;
}

// obs joined to the first post it equals, or a new post: where it went. A
// post with both keys that obs equals with both of its keys is the only one
// it equals (a post without the second key takes every one of its first key,
// and none with both is made beside it): the post at sist is tried first.
// The same keys and quality to the letter: what compares equal above, and
// cheaper to find so.
bool sammeNokler(const StatistikkPost& a, const StatistikkPost& b) {
    const Kvalitet &x = a.kvalitet, &y = b.kvalitet;
    return a.harNokkel2 == b.harNokkel2 && a.nokkel1 == b.nokkel1 && a.nokkel2 == b.nokkel2 &&
           x.noyaktighet == y.noyaktighet && x.hNoyaktighet == y.hNoyaktighet && x.maalemetode == y.maalemetode &&
           x.synbarhet == y.synbarhet && x.hMaalemetode == y.hMaalemetode;
}

// The post at sist is checked before use, so a wrong or outdated place costs a search through the
// table but does not change the result.
size_t leggTilPost(std::vector<StatistikkPost>& tabell, const StatistikkPost& obs, size_t sist) {
    if (sist < tabell.size() && obs.harNokkel2 && tabell[sist].harNokkel2 && sammeNokler(tabell[sist], obs)) {
        leggTil(tabell[sist], obs);
        return sist;
    }
    for (size_t i = 0; i < tabell.size(); ++i) {
        if (sammenlignStatistikk(tabell[i], obs) != 0)
            continue;
        leggTil(tabell[i], obs);
        return i;
    }
    // Room grows by 32 posts at a time. Growing moves the posts, which is why callers remember a
    // place as an index and not as a pointer.
    if (tabell.size() == tabell.capacity())
        tabell.reserve(tabell.capacity() + 32);
    // A copy, because the caller uses obs again for its next key. Sums and extremes are right
    // already; only the count and the square sum are missing.
    StatistikkPost ny = obs;
    ny.antall = 1;
    ny.kvadratsum = obs.verdisum * obs.verdisum;
    tabell.push_back(std::move(ny));
    return tabell.size() - 1;
}

} // namespace

// Passes the table's size as the place to try, which means none, so the table is searched from its
// start.
void qc_leggTilStatistikk(std::vector<StatistikkPost>& tabell, const StatistikkPost& obs) {
    leggTilPost(tabell, obs, tabell.size());
}

void qc_settSistePost(bool paa) { sistePost() = paa; }

void qc_sorterStatistikk(std::vector<StatistikkPost>& tabell) {
    // Stable, so posts that compare equal keep the order in which they were first met.
    std::stable_sort(tabell.begin(), tabell.end(), [](const StatistikkPost& a, const StatistikkPost& b) {
        return sammenlignStatistikk(a, b) < 0;
    });
}

// Deviation of a sample, from running sums, so the single values need not be kept. Values 2 and 4
// have sum 6 and square sum 20: (20 - 36 / 2) / 1 = 2, and the root is 1.4. One value or none
// gives 0, which also avoids dividing by zero.
double qc_standardavvik(double sum, double kvadratsum, int32_t n) {
    if (n <= 1)
        return 0.0;
    // Rounding can make the difference slightly negative when the values are nearly alike; without
    // fabs the root would then be NaN.
    return std::sqrt(std::fabs((kvadratsum - sum * sum / n) / (n - 1)));
}

namespace {

// The lengths of lines and curves of several points found on the reader.
std::shared_ptr<Underveis<double>>& lengderForut() {
    // Null until qc_lengderUnderveis makes a holder, and again after qc_glemLengderUnderveis;
    // gruppelengde then asks the base for every length.
    static std::shared_ptr<Underveis<double>> l;
    return l;
}

int32_t& lengderBrukt() {
    static int32_t n = 0;
    return n;
}

// The current group's length: from the reader when it found it for the
// group that the base holds now, else from the base.
double gruppelengde() {
    // The caller must have checked that there is a file base, as t is used below without a test.
    CTirbo* t = filbase();
    const auto& l = lengderForut();
    const int32_t nr = pruvik::gruppe().nummer;
    LC_BGR akt{};
    // The number alone is not enough: the base's current group must be in the same file and have
    // the same number before the length found on the reader is used.
    if (const auto* funnet = l ? l->ved(nr) : nullptr;
        funnet && t->LC_GetCurBgr(&akt) && akt.pFil == filbaseFil() && akt.lNr == nr) {
        ++lengderBrukt();
        return **funnet;
    }
    return t->LC_BeregnLengde();
}

// Takes the control's number as the index itself, without a range check.
bool valgt(int i) { return tilstand().kontrollValg[static_cast<size_t>(i)] != 0; }

// One walk per object: the tables are not emptied in start, so a second walk with the same object
// would add to the first.
class Statistikkgang : public Stadiegang {
public:
    int16_t start() override {
        // Reset for each walk, so that the count tells of the latest one.
        lengderBrukt() = 0;
        if (sendStatus(8) < 0)
            return -1;
        rapport(u"STATISTIKK\n");
        rapport(u"==========\n\n");
        return 0;
    }
    // Nothing ends this walk early from the inside; it goes on to the last group unless the walk
    // itself is stopped.
    bool aktiv() const override { return true; }
    int16_t gruppe(int16_t r) override {
        const auto& g = pruvik::gruppe();
        const auto& h = hodeInfo();
        // A group read with a negative result, the head and the end are left out of the figures,
        // but the walk goes on after them.
        if (r >= 0 && g.type != GT_HODE && g.type != GT_SLUTT) {
            const Kvalitet k = qc_hentKvalitet(3);
            std::vector<std::u16string>& n = in_.nokler;
            // Only the tables of controls 28 to 31 use keys, so the definitions are not looked up
            // when none of them is chosen.
            if (noenFlagg(28, 31))
                nokler(in_, n);
            else
                n.clear();
            // Every group that comes this far counts here, whatever its type; only the count
            // matters, so the values are 0.
            if (valgt(28))
                leggTilNokler(n, in_.objekter, observasjon(in_.obs, k, 0, 0, 0), in_.sistObjekter);
            // More than one point is required for a length, and it also keeps the division by
            // antallPunkter - 1 below from being by zero.
            if ((g.type == GT_LINJE || g.type == GT_KURVE) && g.antallPunkter > 1 && h.transparOk &&
                h.omraadeOk && filbase()) {
                // Found once and shared by the length and density tables, and not at all when
                // neither is chosen.
                const double lengde = noenFlagg(30, 31) ? gruppelengde() : 0.0;
                if (valgt(29))
                    leggTilNokler(n, in_.punkter, observasjon(in_.obs, k, g.antallPunkter, 0, g.antallPunkter),
                                  in_.sistPunkter);
                if (valgt(30))
                    leggTilNokler(n, in_.lengder, observasjon(in_.obs, k, 0, lengde, lengde), in_.sistLengder);
                // The value filed is the group's mean distance: 5 points over 60 m give 60 / 4 =
                // 15 m. Points and length go along so that skriv64 can work out the mean for the
                // whole post.
                if (valgt(31))
                    leggTilNokler(n, in_.tetthet,
                                  observasjon(in_.obs, k, g.antallPunkter, lengde, lengde / (g.antallPunkter - 1)),
                                  in_.sistTetthet);
            }
            if (valgt(32))
                punktTema(in_.tema);
            if (valgt(33))
                kvalitetskoder(in_.koder, k);
        }
        return 0;
    }
    int16_t slutt() override {
        // Sections 6.1 to 6.5 by their controls 28 to 32, then 6.6.
        std::vector<StatistikkPost>* const tabeller[] = {&in_.objekter, &in_.punkter, &in_.lengder,
                                                         &in_.tetthet, &in_.tema};
        // Entry i here, entry i in tabeller and control 28 + i belong together, so a change of
        // order in one must be made in all.
        void (*const skriv[])(std::vector<StatistikkPost>&) = {skriv61, skriv62, skriv63, skriv64, skriv65};
        for (size_t i = 0; i < std::size(tabeller); ++i)
            if (valgt(28 + static_cast<int>(i)))
                skriv[i](*tabeller[i]);
        if (valgt(33))
            skriv66(in_.koder);
        return 0;
    }

private:
    StatistikkInnsamling in_;
};

} // namespace

std::unique_ptr<Stadiegang> statistikkgang() { return std::make_unique<Statistikkgang>(); }

// Makes a new holder and gives back the part of the reading that fills it. It must be set up
// before the walk; a holder from an earlier call is no longer looked in.
Underveisdel qc_lengderUnderveis() {
    auto l = std::make_shared<Underveis<double>>();
    lengderForut() = l;
    return underveisdel(l, [](CTirbo& t, std::optional<double>& lengde, int16_t navn, int16_t, int32_t antPkt) {
        // The same kinds of group as the walk asks lengths for. Others are left without a value,
        // and the length is worked out on the base passed in, not on filbase().
        if ((navn == L_LINJE || navn == L_KURVE) && antPkt > 1)
            lengde = t.LC_BeregnLengde();
    });
}

// Lets go of the holder here; later lengths are worked out from the base.
void qc_glemLengderUnderveis() { lengderForut().reset(); }

// How many lengths the latest walk took from the reader instead of working them out.
int32_t qc_lengderUnderveisBrukt() { return lengderBrukt(); }

// Runs the stage in a walk of its own, with a new object and therefore empty tables.
int16_t statistikk() { return gaaGjennom(*statistikkgang()); }

} // namespace pruvik
