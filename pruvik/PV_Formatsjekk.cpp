/*
 * Checks the form of a file and writes the report sections on its head, extra heads, character set
 * and end. formatsjekk leads: it hands the stream to the group reader, lets hodekontroll read and
 * judge the first group, then rewinds, walks the file for group names and writes the sections
 * chosen in kontrollValg from what the walk found. The head comes first because the character set
 * it names picks the table used in the walk. The head info, the current group and the run's state
 * are shared, so each step builds on what earlier ones left there.
 */
#include "PV_Formatsjekk.h"

#include <array>
#include <vector>

#include "PV_Gruppe.h"
#include "PV_Hode.h"
#include "PV_Kjoring.h"
#include "PV_Kodeforklaring.h"
#include "PV_Meldingstabell.h"
#include "PV_Register.h"
#include "PV_Syntaks.h"
#include "PV_Tilstand.h"
#include "UT_Format.h"

namespace pruvik {

namespace {

// A byte order mark sticks to the word it stands before, so it is taken off first. The rest must
// be exactly .HODE: .HODER is no match.
bool erHodeOrd(std::u16string_view t) {
    if (t.starts_with(BOM_TEGN))
        t.remove_prefix(BOM_TEGN.size());
    return t == u".HODE";
}

// antall is the full count, while linjer holds no more than the ten lines formatsjekk kept. With
// 25 extra heads the message is given 25 and ten lines follow.
void skrivMultipleHoder(const std::vector<int64_t>& linjer, int64_t antall) {
    rapport(u"DELKONTROLL 1.2: HODEKONTROLL, MULTIPLE HODER\n\n");
    if (antall == 0) {
        rapport(u"    Ingen flere HODE-grupper er funnet.\n");
    } else {
        // The parameter is passed as a pointer to an int16_t, so the count is held at 32767; 40000
        // would otherwise wrap to a negative number.
        const int16_t n = static_cast<int16_t>(antall > 32767 ? 32767 : antall);
        rapport(u"    %s\n", meldTekst(1012, *parameterTekst(1012, &n)));
        if (antall >= 10)
            rapport(u"    De %d første ekstra HODE-gruppene er funnet på følgende posisjoner:\n\n", 10);
        else
            rapport(u"    Ekstra HODE-grupper er funnet på følgende posisjoner:\n\n");
        for (int64_t l : linjer)
            rapport(u"        linjenr: %6ld\n", static_cast<long>(l));
    }
    rapport(u"\n\n");
}

void skrivTegnsett(const TekstStrom& s, int16_t gjett) {
    const auto& h = hodeInfo();
    rapport(u"DELKONTROLL 1.3: TEGNSETTKONTROLL\n\n");
    rapport(u"    Benyttet tegnsett:            ");
    // A missing element is tested before the number, since tegnsett has a usable value then too.
    // The number 0 means that a name was given but is not known.
    if (!h.tegnsettOppgitt)
        rapport(u"..TEGNSETT mangler, benytter %s.\n", qc_tegnsettNavn(h.tegnsett));
    else if (h.tegnsett != 0)
        rapport(u"%s:  %s \n", qc_tegnsettNavn(h.tegnsett),
                kfTegnsett(h.tegnsett).value_or(u"Ukjent"));
    else
        rapport(u"Ukjent tegnsett oppgitt, benytter %s\n", u"ANSI");
    if (s.antallUlovlige == 0) {
        rapport(u"    Alle tegn på fila godkjent ");
    } else {
        rapport(u"\n    Tegn som ikke er godkjent:\n\n");
        // The count runs on past the entries kept in ulovlige, so both limits are needed; the sum
        // below still gives the full number.
        for (int i = 0; i < s.antallUlovlige && i < MAKS_ULOVLIGE_LOGGET; ++i) {
            const auto& u = s.ulovlige[static_cast<size_t>(i)];
            rapport(u"        Linje nr.%6ld  Tegn nr.%3d  Ascii %3d  Tegn: %c\n",
                    static_cast<long>(u.linje), int(u.posisjon), int(u.tegn), u.tegn);
        }
        rapport(u"\n    I alt %ld ikke godkjente tegn.\n", static_cast<long>(s.antallUlovlige));
        meldTekst(2021, UT_Fmt(u"%ld", static_cast<long>(s.antallUlovlige)));
    }
    // The head's set, ANSI for an unknown name, is what the file is read in.
    const int16_t iBruk = h.tegnsett == 0 ? 5 : h.tegnsett;
    double d = 0;
    qc_lesDesimal(h.versjon, d);
    // The guess is held against the set in use, not the head's raw 0, so an unknown name read as
    // ANSI and guessed as ANSI gives no warning. A negative guess is shown with the name of set 0.
    if (gjett != iBruk) {
        rapport(u"\n    %s\n", meldTekst(1011));
        rapport(u"\n    Mulig tegnsett kan være %s.\n", qc_tegnsettNavn(gjett < 0 ? 0 : gjett));
    } else if (iBruk == 5 && d == 1.4) {
        rapport(u"\n    %s\n", meldTekst(1009));
    }
    rapport(u"\n\n");
}

void skrivSlutt(int64_t linje, int64_t etter) {
    rapport(u"DELKONTROLL 1.4: SLUTTKONTROLL\n\n");
    if (linje > 0) {
        rapport(u"    .SLUTT er funnet på linje %ld.\n", static_cast<long>(linje));
        if (etter <= 0) {
            rapport(u"    Det finnes ingen linjer mellom .SLUTT og EOF.\n");
        } else {
            const int16_t n = static_cast<int16_t>(etter > 32767 ? 32767 : etter);
            rapport(u"    %s\n", meldTekst(3005, *parameterTekst(3005, &n)));
        }
    } else {
        rapport(u"    %s\n", meldTekst(1008));
    }
    rapport(u"\n\n");
}

} // namespace

void qc_skrivGruppe(std::u16string_view prefiks) {
    const auto& t = gruppe().tokens;
    if (t.empty())
        return;
    rapport(u"\n%s%s", prefiks, t[0]);
    size_t i = 1;
    // A level 0 token right after the name is the serial number and stays on the name's line.
    // Without one, the loop starts at token 1, so that element gets its own line.
    if (t.size() > 1 && qc_nivaa(t[1]) == 0) {
        rapport(u" %s", t[1]);
        i = 2;
    }
    int modus = 1, teller = 0;   // values per line: 1 single, 2 pairs, 3 triples
    for (; i < t.size(); ++i) {
        const auto& tok = t[i];
        if (qc_nivaa(tok) > 0 && tok != u"...KP") {
            rapport(u"\n%s%s ", prefiks, tok);
            // After ..NØ the values 1 2 3 4 become two lines, "1 2" and "3 4"; after ..NØH three
            // go on each line. Values of other elements stay on the element's own line. The
            // counter restarts with each element, or the first coordinate could land in the middle
            // of a line.
            modus = tok == u"..NØ" ? 2 : tok == u"..NØH" ? 3 : 1;
            teller = 0;
        } else if (tok == u"...KP") {
            rapport(u"%s%s ", u" ", tok);
            // ...KP belongs to the point before it, so it stays on that line, and modus 1 keeps
            // its values there too.
            modus = 1;
        } else if (modus == 1) {
            rapport(u"%s%s ", u" ", tok);
        } else {
            if (teller % modus == 0)
                rapport(u"\n%s%s", prefiks, tok);
            else
                rapport(u" %s", tok);
            ++teller;
        }
    }
    rapport(u"\n");
}

void qc_skrivHodeForklaring() {
    const auto& h = hodeInfo();
    rapport(u"\n    Forklaringer på noe av hodeinformasjonen:\n");
    if (h.transparOk) {
        rapport(u"\n    TRANSPAR:\n");
        rapport(u"        KOORDSYS: %s\n", kfKoordsys(h.koordsys).value_or(u"Ukjent"));
    }
    const Kvalitet& k = gruppe().hodeKvalitet;
    // "*" and "@" are the marks qc_lesKvalitet stores for values that are not given; -1 and -2 are
    // the same marks for the numbers.
    auto angitt = [](const std::u16string& s) { return s != u"*" && s != u"@"; };
    // The method decides for the whole block: an accuracy or visibility without a method is not
    // written.
    if (angitt(k.maalemetode)) {
        rapport(u"\n    KVALITET:\n");
        rapport(u"        MÅLEMETODE : %s\n", kfMaalemetode(k.maalemetode).value_or(u"Ukjent"));
        if (k.noyaktighet != -1 && k.noyaktighet != -2)
            rapport(u"        NØYAKTIGHET: %s\n", kfNoyaktighet(k.noyaktighet).value_or(u"Ukjent"));
        if (angitt(k.synbarhet))
            rapport(u"        SYNBARHET  : %s\n", kfSynbarhet(k.synbarhet).value_or(u"Ukjent"));
    }
    if (angitt(k.hMaalemetode)) {
        rapport(u"\n    KVALITET:\n");
        rapport(u"        MÅLEMETODE : %s\n", kfHoydeMaalemetode(k.hMaalemetode).value_or(u"Ukjent"));
        if (k.hNoyaktighet != -1 && k.hNoyaktighet != -2)
            rapport(u"        NØYAKTIGHET: %s\n",
                    kfHoydeNoyaktighet(k.hNoyaktighet).value_or(u"Ukjent"));
    }
    rapport(u"\n    OMRÅDE:\n\n");
    rapport(u"        MIN ØST:  %8.1lf  MAX ØST:  %8.1lf\n", h.minOst, h.maxOst);
    rapport(u"        MIN NORD: %8.1lf  MAX NORD: %8.1lf\n", h.minNord, h.maxNord);
}

// A negative return stops formatsjekk. It goes on after 1, which is returned when no group could
// be read or the list of required elements could not be had. A missing ..TRANSPAR or ..OMRÅDE is
// put in fatalListe and stops the stage, while a missing character set, level or version does not.
int16_t hodekontroll() {
    auto& k = filKjoring();
    rapport(u"\nDELKONTROLL 1.1: HODEKONTROLL\n\n");
    if (qc_startGrupper() < 0 && gruppe().tokens.empty())
        return 1;
    qc_sjekkHodeElementer();
    rapport(u"\n    .HODE gruppen på fila:\n");
    qc_skrivGruppe(u"        ");
    qc_skrivHodeForklaring();
    TokenListe paakrevde;
    if (gtPaakrevde(GT_HODE, paakrevde) < 0)
        return 1;
    if (int16_t r = qc_paakrevdeHodeElementer(paakrevde, 2, k.fatalListe); r < 0)
        return r;
    const auto& h = hodeInfo();
    if (!h.tegnsettOppgitt) {
        // Sent whether messages are on or not.
        auto& t = tilstand();
        const int16_t m = t.meldinger;
        // The message flag is off only while the text is made and is put back before sending, so
        // the rest of the run keeps the user's choice.
        t.meldinger = 0;
        const std::u16string tekst = meldTekst(2108, qc_tegnsettNavn(h.tegnsett));
        t.meldinger = m;
        sendMelding(tekst, MT_FEIL);
    }
    if (!h.transparOk) {
        k.fatalListe.push_back(meldTekst(1025, u"..TRANSPAR"));
        return -1;
    }
    if (!h.omraadeOk) {
        k.fatalListe.push_back(meldTekst(1025, u"..OMRÅDE"));
        return -1;
    }
    if (h.nivaa == 0) {
        qc_registrerFeil(3026, u"", 2);
        if (tilstand().meldinger)
            sendMelding(u"INFO: Zozo-nivå ikke oppgitt i hode. Kontroll 2.3 er ikke utført.", MT_INFO);
        settFlagg(9, 9, 0);
    }
    TokenListe ukjente;
    int16_t res = qc_syntaksGjennomgang(ukjente, 2);
    if (res < 0)
        return res;
    if (qc_antallFeil(2) > 0) {
        rapport(u"\n    Feil/manglende obligatorisk hodeinfo:\n\n");
        // The syntax pass has moved on in the group, so it is wound back before the messages are
        // written beside its elements.
        qc_spolTilbake();
        res = qc_skrivGruppeMeldinger(u"        ", gruppe().serienr, 2);
        if (res < 0)
            return res;
    }
    double d = 0;
    qc_lesDesimal(h.versjon, d);
    // d stays 0 when the head gives no version, and 4.5 is then set for the checks that follow.
    if (d == 0.0) {
        qc_setZozoVersjon(u"4.5");
        rapport(u"\n    ..ZOZO-VERSJON mangler, tester derfor mot ZOZO versjon %3.1lf.\n", 4.5);
    }
    rapport(u"\n\n");
    return res;
}

int16_t formatsjekk() {
    auto& t = tilstand();
    auto& k = filKjoring();
    TekstStrom* s = k.strom.get();
    rapport(u"FORMELL FORMATSJEKK\n");
    rapport(u"===================\n");
    if (!s)
        return -1;
    settGruppeStrom(s);
    if (t.kontrollValg[2]) {
        if (int16_t r = hodekontroll(); r < 0)
            return r;
    }
    const int16_t iBruk = hodeInfo().tegnsett == 0 ? 5 : hodeInfo().tegnsett;
    // The table must be in place before the guess and the walk read the stream, and the head check
    // must be done before it is chosen.
    s->tabell = &qc_tegnTabell(iBruk);
    const int16_t gjett = qc_gjettTegnsett(*s, 10, iBruk);
    // The guess has used the stream, so the walk needs it back at the start; otherwise groups
    // would be missed and line numbers be wrong.
    qc_stromNullstill(*s);

    std::vector<int64_t> hodeLinjer;
    int64_t ekstraHoder = 0, sluttLinje = 0, sisteLinje = 0;
    bool forste = true;
    const bool hoder = t.kontrollValg[3] != 0;
    // .SLUTT is also looked for when only choice 3 is on, because its flag below is set by a
    // missing end as well.
    const bool slutt = t.kontrollValg[3] || t.kontrollValg[5];
    // Only the groups' names are looked at: the other tokens keep no text,
    // and those that cannot be names are passed, up to the line of the next
    // progress.
    OrdType o;
    for (;;) {
        const int64_t linjeFoer = s->linjenr;
        if (!qc_nesteMuligeNavn(*s, o, (linjeFoer / 10000 + 1) * 10000))
            break;
        if (s->linjenr / 10000 != linjeFoer / 10000 && sendFremdrift(0, qc_stromProsent(*s)) < 0)
            return -1;
        if (o.type != 1 || o.nivaa != 1)
            continue;
        // The first group name is the file's own head and is passed whatever it is; only later
        // ones can be extra.
        if (forste) {
            forste = false;
            continue;
        }
        // The blank after the token is not read yet: this is the token's line.
        const int64_t tokenLinje = s->linjenr;
        if (hoder && erHodeOrd(o.tekst)) {
            // Ten line numbers are kept for the report, but the count goes on.
            if (ekstraHoder < 10)
                hodeLinjer.push_back(tokenLinje);
            ++ekstraHoder;
        }
        // The first .SLUTT counts; later ones do not move the line.
        if (slutt && sluttLinje == 0 && o.tekst == u".SLUTT")
            sluttLinje = tokenLinje;
    }
    sisteLinje = s->linjenr;
    if (t.kontrollValg[3]) {
        skrivMultipleHoder(hodeLinjer, ekstraHoder);
        if (ekstraHoder > 0 || sluttLinje == 0)
            settFlagg(7, 38, 0);
    }
    if (t.kontrollValg[4]) {
        skrivTegnsett(*s, gjett);
        if (s->antallUlovlige >= 30)
            fatalFeil(1005, nullptr, 7, 38);
        if (s->forsteLangeLinje > 0) {
            const int32_t l = static_cast<int32_t>(s->forsteLangeLinje);
            fatalFeil(1013, parameterTekst(1013, &l)->c_str(), 7, 38);
        }
        if (gjett != iBruk)
            fatalFeil(1011, nullptr, 14, 38);
    }
    if (t.kontrollValg[5])
        skrivSlutt(sluttLinje, sisteLinje - sluttLinje - 1);
    // Errors given to fatalFeil above do not change the return value.
    return 0;
}

} // namespace pruvik
