#include "ListeKomfil.h"

#include "CTirbo.h"
#include "FilVerktoy.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "Utf.h"

namespace {

// The letter is shown in the list and picks the branch in SkrivKommandofil. A new letter needs a
// case there too, or its rule is written as a line.
char16_t kfType(int16_t navn)
{
    switch (navn) {
    case L_FLATE: return u'F';
    case L_TEKST: return u'T';
    case L_PUNKT:
    case L_SVERM: return u'P';
    default: return u'L';
    }
}

// Pens 7 and 8 have no colour and give null, on which the writer leaves the colour line out.
// KomfilPennStrek steps over both.
const char* kfFarge(int penn)
{
    switch (penn) {
    case 0: return "..FARGE-RGB 0 0 0";
    case 1: return "..FARGE-RGB 0 0 128";
    case 2: return "..FARGE-RGB 0 128 0";
    case 3: return "..FARGE-RGB 0 128 128";
    case 4: return "..FARGE-RGB 128 0 0";
    case 5: return "..FARGE-RGB 128 0 128";
    case 6: return "..FARGE-RGB 128 128 0";
    case 9: return "..FARGE-RGB 0 0 255";
    case 10: return "..FARGE-RGB 0 255 0";
    case 11: return "..FARGE-RGB 0 255 255";
    case 12: return "..FARGE-RGB 255 0 0";
    default: return nullptr;
    }
}

// The words of a GINFO line as the selection takes them: blanks, commas and
// semicolons separate, quoted text stays one word (without its quotes).
std::vector<std::u16string> kfOrd(std::u16string_view s)
{
    std::vector<std::u16string> ut;
    size_t i = 0;
    const auto skille = [](char16_t c) { return c == u' ' || c == u'\t' || c == u',' || c == u';'; };
    while (i < s.size()) {
        while (i < s.size() && skille(s[i]))
            ++i;
        if (i >= s.size())
            break;
        // Either quote mark opens a word and only the same mark closes it, so '5" rør' comes out
        // as 5" rør with the double quote inside. An empty pair gives an empty word, and a missing
        // end mark takes the rest of the line.
        if (s[i] == u'"' || s[i] == u'\'') {
            const char16_t q = s[i++];
            const size_t slutt = s.find(q, i);
            const size_t b = slutt == std::u16string_view::npos ? s.size() : slutt;
            ut.emplace_back(s.substr(i, b - i));
            i = b + 1;
            continue;
        }
        const size_t a = i;
        while (i < s.size() && !skille(s[i]))
            ++i;
        ut.emplace_back(s.substr(a, i - a));
    }
    return ut;
}

} // namespace

void KomfilPennStrek(size_t i, int* penn, int* strek)
{
    int p = 0, s = 0;
    for (size_t n = 1; n < i; ++n) {
        ++p;
        if (p == 7)
            p = 9;
        if (p > 12) {
            p = 0;
            ++s;
            if (s == 7)
                s = 1;
        }
    }
    *penn = p;
    *strek = s;
}

KomfilListe ListKommandofilLinjer(const ListeMiljo& m)
{
    KomfilListe k;
    const ListeOppsett o = HentListeOppsett();
    const std::vector<std::u16string> navn = HentListeFilternavn();
    k.tabell.Legg(u"Type Penn Strek Ant.");
    m.Info(u"Antall typer funnet:");
    double minA = 0, minN = 0, maxA = 0, maxN = 0;
    ListeSokevindu(m, &minA, &minN, &maxA, &maxN);
    std::unordered_map<std::u16string, size_t> indeks;
    k.avbrutt = ListeGaaTreff(m, minA, minN, maxA, maxN, m.iUtvalg, [&](const ListeTreff& t) {
        CTirbo& b = *m.base;
        // The walk uses the widened search window, and each hit is then tested against the same
        // rectangle. The surface test reads the group into the buffer again, which the GINFO loop
        // below depends on.
        if (!(t.type == L_FLATE ? ListeFlateIVindu(b, t.bgr, minA, minN, maxA, maxN)
                                : b.LC_GrBerorerVindu(minA, minN, maxA, maxN)))
            return true;
        for (int16_t l = 2; l <= t.ngi; ++l) {
            if (m.Avbrutt())
                return false;
            const std::u16string linje = b.LC_GetGi(l);
            const bool utenfor = ListNavnUtenforFilter(linje, navn);
            // Mode 2 keeps only the names in the filter, mode 3 drops them, and other modes let
            // every line through.
            if ((o.EgenskapModus == 2 && utenfor) || (o.EgenskapModus == 3 && !utenfor))
                continue;
            // The key is in upper case, so lines that differ only in case share one entry. The
            // value is the table size before Legg, which is the index the new line gets: 1 for the
            // first, after the heading. The first hit decides both the spelling and the type
            // letter that are kept.
            const auto [it, ny] = indeks.try_emplace(UT_StoreBokstaverStreng(linje), k.tabell.Antall());
            if (!ny) {
                ++k.tabell[it->second].Antall;
                continue;
            }
            k.tabell.Legg(linje, 1, kfType(t.type));
            k.ginfo.push_back(linje);
            if (k.tabell.Antall() % 10 == 0)
                m.Teller(static_cast<int64_t>(k.tabell.Antall()));
        }
        return true;
    });
    if (k.avbrutt) {
        m.Feil(UT_Fmt(u"%ld typer funnet før utlistingen ble AVBRUTT.", static_cast<int64_t>(k.ginfo.size())));
        return k;
    }
    // Reached only after a complete walk; a stopped one has returned with the plain lines and
    // counts. The count has to go into the text before Antall is overwritten.
    for (size_t i = 1; i < k.tabell.Antall(); ++i) {
        ListeLinje& l = k.tabell[i];
        int penn = 0, strek = 0;
        KomfilPennStrek(i, &penn, &strek);
        l.Tekst = UT_Fmt(u"%-s    %2d   %2d  %5ld  %-s", std::u16string(1, l.Type), penn, strek,
                         static_cast<int64_t>(l.Antall), k.ginfo[i - 1]);
        // Shown as it stands, not with a count in front.
        l.Antall = -1;
    }
    return k;
}

bool SkrivKommandofil(const KomfilListe& k, const std::u16string& navn, const ListeMiljo& m)
{
    const std::u16string sti = ListeFullSti(navn, m.arbeidskatalog, u"kom");
    if (sti.empty()) {
        m.Melding(u"Programmet greide ikke å åpne noen logg-fil.");
        return false;
    }
    cErstattFil f(UT_TilPath(sti));
    if (!f.Aapen()) {
        m.Melding(u"Programmet greide ikke å åpne noen logg-fil.");
        return false;
    }
    const auto skriv = [&f](std::u16string_view l) { f.Skriv(plat::toUtf8(l) + "\r\n"); };
    // The UTF-8 byte order mark goes straight to the file, since skriv would add a line end after
    // it.
    f.Skriv("\xEF\xBB\xBF");
    skriv(u"");
    skriv(u"! Kommandofil laget fra utlisting");
    skriv(u"! " + std::u16string(31, u'-'));
    int z = -1;
    for (size_t i = 1; i < k.tabell.Antall(); ++i) {
        const ListeLinje& l = k.tabell[i];
        int penn = 0, strek = 0;
        KomfilPennStrek(i, &penn, &strek);
        const std::vector<std::u16string> ord = kfOrd(k.ginfo[i - 1]);
        const std::u16string navnOrd = ord.empty() ? std::u16string() : UT_StoreBokstaverStreng(ord[0].substr(0, 49));
        const std::u16string v1 = ord.size() > 1 ? ord[1] : u"";
        const std::u16string v2 = ord.size() > 2 ? ord[2] : u"";
        if (penn == 0 && strek == 0)
            ++z;
        z = std::max(z, 0);
        // A value with a quote cannot be written between quotes so that
        // the selection reads it back; that rule is left out.
        if (v1.find(u'"') != std::u16string::npos || v2.find(u'"') != std::u16string::npos) {
            m.Logg(UT_Fmt(u"Kommandofil: linjen \"%s\" har anførselstegn i verdien og er utelatt.", k.ginfo[i - 1]));
            continue;
        }
        skriv(u"");
        skriv(UT_Fmt(u".DEF-TEGNEREGEL   %ld", static_cast<int64_t>(i)));
        if (const char* farge = kfFarge(penn))
            skriv(plat::fromUtf8(farge));
        switch (l.Type == 0 ? u'L' : UT_StoreBokstaverStreng(std::u16string(1, l.Type))[0]) {
        case u'F':
            skriv(u"..TEGN-FLATE");
            skriv(UT_Fmt(u"!...MØNSTER SKR %-d", strek));
            break;
        case u'T':
            skriv(u"..TEGN-TEKST");
            skriv(UT_Fmt(u"...TEKST %-s", navnOrd));
            skriv(UT_Fmt(u"...DIMENSJON %3.1lf %3.1lf", z + 1.0, z + 1.0));
            skriv(UT_Fmt(u"...RELATIV-FORSKYVING %3.1lf 0", -z - 4.5));
            break;
        case u'P':
            skriv(u"..TEGN-PUNKT");
            skriv(UT_Fmt(u"...SYMBOL SG %d", strek));
            skriv(UT_Fmt(u"...DIMENSJON %3.1lf %3.1lf", z + 2.0, z + 2.0));
            break;
        default:
            skriv(u"..TEGN-STREK");
            skriv(UT_Fmt(u"...STREK-TYPE SG %-d", strek));
            skriv(UT_Fmt(u"...STREK-BREDDE %3.1lf", static_cast<double>(z)));
            break;
        }
        skriv(u"");
        skriv(UT_Fmt(u".GRUPPE-UTVALG   %ld", static_cast<int64_t>(i)));
        // Only the first two values take part. ..ABC 12 7 gives ..ABC#1 = "12" and ..ABC#2 = "7",
        // ..ABC 12 gives ..ABC = "12", and a bare ..ABC selects on the name alone.
        if (!v1.empty() && !v2.empty()) {
            skriv(UT_Fmt(u"..VELG %-s#1 = ", navnOrd) + u"\"" + v1 + u"\"");
            skriv(UT_Fmt(u"..OG   %-s#2 = ", navnOrd) + u"\"" + v2 + u"\"");
        } else if (!v1.empty()) {
            skriv(UT_Fmt(u"..VELG %-s = ", navnOrd) + u"\"" + v1 + u"\"");
        } else {
            skriv(UT_Fmt(u"..VELG %-s", navnOrd));
        }
        skriv(UT_Fmt(u"..BRUK-REGEL %ld", static_cast<int64_t>(i)));
    }
    // Written once after the numbered rules, also when the table holds nothing but its heading.
    for (const char16_t* l : {u"", u".DEF-TEGNEREGEL   IKKEVALGT", u"..FARGE-RGB 255 0 255", u"..TEGN-STREK",
                              u"...STREK-TYPE SG 0", u"...STREK-BREDDE 0.0", u"", u".GRUPPE-UTVALG   IKKEVALGT",
                              u"..VELG ..*  IV", u"..BRUK-REGEL IKKEVALGT", u"", u".SLUTT"})
        skriv(l);
    if (!f.Fullfor()) {
        m.Melding(u"Programmet greide ikke å skrive filen " + sti);
        return false;
    }
    return true;
}
