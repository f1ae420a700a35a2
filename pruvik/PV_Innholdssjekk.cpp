// Stage 2, the group-wise content check: serial numbers, area, ZOZO level,
// accuracy against unit and syntax, each gathered over one walk and written
// as its section afterwards.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "Folders.h"
#include "PV_Formatsjekk.h"
#include "PV_Gruppe.h"
#include "PV_Hode.h"
#include "PV_Hoydeinfo.h"
#include "PV_Kjoring.h"
#include "PV_Kodeforklaring.h"
#include "PV_Meldingstabell.h"
#include "PV_Register.h"
#include "PV_Syntaks.h"
#include "PV_Tilstand.h"
#include "UT_Format.h"
#include "UT_Sti.h"

namespace pruvik {

namespace {

// Gathers the results of the chosen group-wise checks in one walk over the groups and writes each
// section from them after the walk. One InnholdInnsamling lives for the whole stage; innholdssjekk
// lends it, or one of its parts, first to the gathering functions and then to the writing ones.
// The gathering functions work on the current group from gruppe(), so they must run before the
// next group is read. Sections that list single groups take them from the error records, through
// poster(), and not from the gathered data.
struct Duplikat {
    int32_t serienr;
    int16_t antall;
};

// The limits start reversed, so that the first complete coordinate set replaces both ends.
// skrivOmraade compares with the same start values to see whether there was any set at all, so the
// two places must change together.
struct Omraade {
    double maxOst = -1e100, maxNord = -1e100, minOst = 1e100, minNord = 1e100;
    double maxHoyde = -1e100, minHoyde = 1e100;
    // Used as a yes or no: set to 1 by the first set with a height, never counted up.
    int16_t hoyder = 0;
    // A group with three sets outside adds 1 to grupperUtenfor and 3 to settUtenfor.
    int32_t grupperUtenfor = 0, settUtenfor = 0;
};

// One row of the table in section 2.4. Rows are looked up by noyaktighet, and enhet is the unit of
// the group that opened the row.
struct Misforhold {
    int32_t noyaktighet;
    double enhet;
    int32_t antall;
};

// Owns the scratch file: the destructor closes and removes it, so the early returns in
// innholdssjekk need no cleanup of their own.
struct InnholdInnsamling {
    std::FILE* snr = nullptr;
    std::filesystem::path snrNavn;
    // Grows only as far as the highest serial number met; with 999999 as the upper limit it stays
    // within 125000 bytes.
    std::vector<uint8_t> biter;
    std::vector<Duplikat> duplikater;
    int32_t besokt = 0;
    Omraade omraade;
    // Starts at the lowest level and is only ever raised, by zozoNivaa.
    int16_t nivaa = 1;
    std::vector<Misforhold> misforhold;
    int32_t misforholdGrupper = 0;
    Syntaksfunn syntaks;
    std::vector<HoydePost> hoyder;
    ~InnholdInnsamling() { lukkSnr(); }
    // Can be called more than once: snr is null after the first call, so the destructor does
    // nothing after an explicit close.
    void lukkSnr() {
        if (snr) {
            std::fclose(snr);
            snr = nullptr;
            std::error_code ec;
            std::filesystem::remove(snrNavn, ec);
        }
    }
};

// The group is counted before the range test, so one with a serial number outside 0 to 999999 is
// part of the total but takes no part in the search for duplicates.
void serienummer(InnholdInnsamling& in) {
    ++in.besokt;
    const int32_t s = gruppe().serienr;
    if (s < 0 || s > 999999)
        return;
    // One bit per serial number, kept in memory: the scratch file is made
    // (and its failure reported) as before, but a seek and a read and a
    // write for every group made the walk wait on the file.
    const size_t byte = static_cast<size_t>(s / 8);
    // Serial number 13 gives byte 1 and bit 5, the mask 0x20.
    const auto bit = static_cast<uint8_t>(1u << (s % 8));
    if (in.biter.size() <= byte)
        in.biter.resize(byte + 1, 0);
    // A clear bit means the first sight of the number, and nothing more is stored for it. Only
    // repeated numbers reach the list below, so the linear search runs over those alone.
    if (!(in.biter[byte] & bit)) {
        in.biter[byte] |= bit;
        return;
    }
    for (auto& d : in.duplikater)
        if (d.serienr == s) {
            ++d.antall;
            return;
        }
    // Starts at 2 because the first occurrence left only its bit; a third one then makes it 3.
    in.duplikater.push_back({s, 2});
}

// Walks the tokens of the group with a small state: modus tells how many values make a set, n how
// many of them have been read.
void omraade(Omraade& o) {
    const auto& h = hodeInfo();
    const double u = qc_enhet(3);
    int modus = 0;   // values per set: 0 none, 2 pairs, 3 triples
    std::array<double, 3> v{};
    int n = 0;
    int32_t utenfor = 0;
    const size_t antall = gruppe().tokens.size();
    Tekstgang token(u"Område");
    for (size_t i = 0; i < antall; ++i) {
        const std::u16string* t = token(i);
        if (!t)
            break;
        const int16_t niv = qc_nivaa(*t);
        if (niv == 2) {
            // Only these two names open a run of coordinates; another name at level 2 closes it.
            // Clearing n drops a set that was left incomplete.
            modus = *t == u"..NØ" ? 2 : *t == u"..NØH" ? 3 : 0;
            n = 0;
            continue;
        }
        // A name at level 3 ends the run too, so the values after it are not taken for coordinates
        // until the next coordinate name.
        if (niv == 3) {
            modus = 0;
            continue;
        }
        if (niv != 0 || modus == 0)
            continue;
        double x = 0;
        qc_lesDesimal(*t, x);
        // n is below modus here, and modus is at most 3, so the index stays within v.
        v[static_cast<size_t>(n++)] = x;
        if (n < modus)
            continue;
        n = 0;
        // North comes first in the set. With unit 0.01 and origin 6000000, the value 1234567
        // becomes 12345.67 + 6000000 = 6012345.67.
        const double nord = u * v[0] + h.origoNord;
        const double ost = u * v[1] + h.origoOst;
        if (modus == 3) {
            // Heights are scaled by the same unit but get no origin added.
            const double hoyde = u * v[2];
            o.hoyder = 1;
            o.maxHoyde = std::max(o.maxHoyde, hoyde);
            o.minHoyde = std::min(o.minHoyde, hoyde);
        }
        // A tenth of the unit is allowed on each side, so that rounding does not put a point on
        // the border outside: with unit 0.01 and maxOst 500, an east value up to 500.001 passes.
        if (ost < h.minOst - 0.1 * u || ost > h.maxOst + 0.1 * u || nord < h.minNord - 0.1 * u ||
            nord > h.maxNord + 0.1 * u)
            ++utenfor;
        // Sets outside the head's area widen the limits as well, so the report shows what the data
        // really covers.
        o.maxOst = std::max(o.maxOst, ost);
        o.minOst = std::min(o.minOst, ost);
        o.maxNord = std::max(o.maxNord, nord);
        o.minNord = std::min(o.minNord, nord);
    }
    if (utenfor > 0) {
        // One record for the group, with its number of sets as the text. Control number 8 is what
        // skrivOmraade filters on when it lists the groups.
        qc_registrerFeil(2004, UT_Fmt(u"%ld", static_cast<long>(utenfor)), 8);
        o.settUtenfor += utenfor;
        ++o.grupperUtenfor;
    }
}

// Finds the level that this group needs and keeps the highest one for the file.
void zozoNivaa(int16_t& nivaa) {
    const auto& g = gruppe();
    // The conditional operator binds weaker than ||, so either the flag or more than one element
    // gives 2.
    int16_t n = (g.flagg & 0x01) || g.antallElementer > 1 ? 2 : 1;
    // The higher level is tested first: a group with flags from both masks gets 4, not 3.
    if (g.flagg & 0x18)
        n = 4;
    else if (g.flagg & 0x04)
        n = 3;
    const double d = qc_zozoVersjonTall();
    // Replaces the level found above with 5, or with 6 when the first ..OBJTYPE is followed by
    // UTVALG. Later ..OBJTYPE tokens are not looked at.
    if (d > 2.21 && g.type == GT_MLINJE) {
        n = 5;
        for (size_t i = 1; i < g.tokens.size(); ++i)
            if (g.tokens[i] == u"..OBJTYPE") {
                if (i + 1 < g.tokens.size() && g.tokens[i + 1] == u"UTVALG")
                    n = 6;
                break;
            }
    }
    nivaa = std::max(nivaa, n);
}

// Both arguments must be in the same measure, so the callers divide the accuracy by 100 first.
// Accuracy 10 becomes 0.1 and accepts units from 0.001 to 0.2, both ends included.
bool enhetPasser(double enhet, double noyaktighet) {
    return enhet >= noyaktighet / 100.0 && enhet <= 2.0 * noyaktighet;
}

void noyaktighetEnhet(InnholdInnsamling& in) {
    const Kvalitet& egen = gruppe().kvalitet;
    const bool harEnhet = gruppe().enhet != -1.0;
    // A group with neither a unit nor a usable accuracy of its own is passed over; the head's own
    // pair is tested once, in skrivNoyaktighetEnhet.
    if (!harEnhet && (egen.noyaktighet <= 0 || egen.noyaktighet == 99999))
        return;
    const Kvalitet k = qc_hentKvalitet(3);
    // Both values count as no accuracy given, as they do for the head in skrivNoyaktighetEnhet.
    if (k.noyaktighet == -1 || k.noyaktighet == -2)
        return;
    const double u = qc_enhet(3);
    if (enhetPasser(u, k.noyaktighet / 100.0))
        return;
    // Counted for each group that fails, whether its row exists or not, so the total equals the
    // sum of the antall column.
    ++in.misforholdGrupper;
    for (auto& m : in.misforhold)
        if (m.noyaktighet == k.noyaktighet) {
            ++m.antall;
            return;
        }
    in.misforhold.push_back({k.noyaktighet, u, 1});
}

// Decimals for printing a unit: 0.01 has the logarithm -2 and gives 2, while units of 1 and above
// give 0. Zero and negative values, such as the -1 for no unit, are caught before the logarithm.
int desimaler(double u) {
    if (u <= 0)
        return 0;
    const double l = std::log10(u);
    return l < 0 ? static_cast<int>(std::lround(std::fabs(l))) : 0;
}

// Reads all error records into memory from the start, so that a section can go through them
// several times, once for each code.
std::vector<MeldingPost> poster() {
    std::vector<MeldingPost> v;
    qc_spolTilbake();
    MeldingPost p;
    while (qc_lesFeilpost(p) == 1)
        v.push_back(p);
    return v;
}

// The codes of a check in the order of their first record.
std::vector<int16_t> koder(const std::vector<MeldingPost>& v, int16_t kontroll) {
    std::vector<int16_t> k;
    for (const auto& p : v)
        if (p.kontroll == kontroll && std::find(k.begin(), k.end(), p.kode) == k.end())
            k.push_back(p.kode);
    return k;
}

void skrivSerienummer(const InnholdInnsamling& in) {
    rapport(u"DELKONTROLL 2.1: SERIENUMMER\n\n");
    rapport(u"    Antall grupper på fila     : %ld\n", static_cast<long>(in.besokt));
    rapport(u"    Høyeste serienummer på fila: %ld\n", static_cast<long>(gruppe().hoyesteSerienr));
    // The numbers come in the order in which their first repeat was met, not sorted.
    if (!in.duplikater.empty()) {
        rapport(u"    %s\n\n", meldTekst(2022));
        rapport(u"            Serienr Antall\n\n");
        for (const auto& d : in.duplikater)
            rapport(u"            %6ld:  %d\n", static_cast<long>(d.serienr), int(d.antall));
    }
    rapport(u"\n\n");
}

void skrivOmraade(const Omraade& o) {
    const auto& h = hodeInfo();
    rapport(u"DELKONTROLL 2.2: OMRÅDEKONTROLL\n\n");
    // Without a complete coordinate set the start values are still there, and the table would show
    // them as limits.
    if (o.maxNord != -1e100 && o.maxOst != -1e100 && o.minNord != 1e100 && o.minOst != 1e100) {
        rapport(u"    OMRÅDE DATA I FILA DEKKER:\n\n");
        rapport(u"        MIN ØST:      %8.1lf  MAX ØST:   %8.1lf\n", o.minOst, o.maxOst);
        rapport(u"        MIN NORD:     %8.1lf  MAX NORD:  %8.1lf\n\n", o.minNord, o.maxNord);
        const double dx = o.maxOst - o.minOst, dy = o.maxNord - o.minNord;
        rapport(u"        UTSTREKN. Ø/V:%8.1lf  N/S:       %8.1lf\n", dx, dy);
        // Square metres to square kilometres: 2000 by 3000 gives 6.0.
        rapport(u"        AREAL (km2):  %8.1lf \n", dx * dy / 1000000.0);
        if (o.hoyder)
            rapport(u"        MIN HØYDE:    %8.1lf  MAX HØYDE: %8.1lf\n\n", o.minHoyde, o.maxHoyde);
        else
            rapport(u"        Filen inneholder ikke høyder \n\n");
    }
    if (h.maxNord < h.minNord || h.maxOst < h.minOst)
        rapport(u"\n    %s\n\n", meldTekst(1010));
    if (o.settUtenfor == 0) {
        rapport(u"  Ingen grupper med koordinater utenfor området definert i hodet\n");
    } else {
        const auto v = poster();
        for (int16_t kode : koder(v, 8)) {
            int32_t videre = 0;
            bool forste = true, avbrutt = false;
            for (const auto& p : v) {
                if (p.kontroll != 8 || p.kode != kode)
                    continue;
                // The first record of a code writes the heading and its number and is not counted
                // in videre, so up to MAX_GRUPPER_PR_MELDING + 1 numbers are printed.
                if (forste) {
                    rapport(u"    %s\n", meldTekst(kode));
                    rapport(u"    Ref.nr: %6ld", static_cast<long>(p.serienr));
                    forste = false;
                    continue;
                }
                if (++videre > MAX_GRUPPER_PR_MELDING) {
                    avbrutt = true;
                    continue;
                }
                // The first line holds the opening number and nine more; each later line starts at
                // a multiple of ten and holds ten.
                if (videre % 10 == 0)
                    rapport(u"\n            %6ld", static_cast<long>(p.serienr));
                else
                    rapport(u" %6ld", static_cast<long>(p.serienr));
            }
            if (avbrutt)
                rapport(u" (Utskrift avbrutt ) ");
            rapport(u"\n\n");
        }
        rapport(u"\n    Totalt %ld koordinatsett i %ld grupper utenfor område.\n",
                static_cast<long>(o.settUtenfor), static_cast<long>(o.grupperUtenfor));
        meldTekst(2004, UT_Fmt(u"%ld", static_cast<long>(o.settUtenfor)));
    }
    rapport(u"\n\n");
}

void skrivZozoNivaa(int16_t nivaa) {
    rapport(u"DELKONTROLL 2.3: ZOZO-NIVÅ\n\n");
    // Zero stands for a level that the head does not give. Otherwise the levels must be equal: a
    // head that states too high a level is reported like one that states too low.
    const int32_t hode = hodeInfo().nivaa;
    if (hode == 0) {
        rapport(u"   Zozo-nivå er ikke oppgitt i hode. Kontroll ikke utført. \n\n");
        return;
    }
    if (nivaa == hode) {
        rapport(u"   Zozo-nivå på filen OK\n\n\n");
        return;
    }
    rapport(u"    Filen benytter zozo-nivå   : %d\n", int(nivaa));
    rapport(u"    %s\n\n\n", meldTekst(2024));
    qc_registrerFeil(2024, u"", 9);
    meldTekst(2024);
}

void skrivNoyaktighetEnhet(const InnholdInnsamling& in) {
    rapport(u"DELKONTROLL 2.4: NØYAKTIGHET KONTRA ENHET\n\n");
    const int32_t a = gruppe().hodeKvalitet.noyaktighet;
    const bool harA = a != -1 && a != -2;
    const double u = hodeInfo().enhet;
    rapport(u"    Enhet oppgitt i HODE:        %.*lf\n", desimaler(u), u);
    if (!harA)
        rapport(u"    Nøyaktighet er ikke oppgitt i HODE!\n");
    else
        rapport(u"    Nøyaktighet oppgitt i HODE:  %7ld\n", static_cast<long>(a));
    rapport(u"    Benyttet test:               0.01 * nøyaktighet <= enhet <= 2 x nøyaktighet\n");
    if (harA && u != -1.0 && !enhetPasser(u, a / 100.0))
        rapport(u"\n    %s\n", meldTekst(3006));
    if (!in.misforhold.empty()) {
        rapport(u"\n    Kombinasjoner av nøyaktighet og enhet der det er misforhold:\n\n");
        rapport(u"    -------------------------------\n");
        rapport(u"    Nøyaktighet     Enhet    Antall\n");
        rapport(u"    -------------------------------\n");
        for (const auto& m : in.misforhold)
            rapport(u"       %8ld      %.*lf    %6ld\n", static_cast<long>(m.noyaktighet),
                    desimaler(m.enhet), m.enhet, static_cast<long>(m.antall));
        rapport(u"    -------------------------------\n\n");
        rapport(u"    Totalt %ld grupper.\n", static_cast<long>(in.misforholdGrupper));
        const int32_t n = in.misforholdGrupper;
        meldTekst(3007, *parameterTekst(3007, &n));
    } else {
        rapport(u"\n    Ingen grupper med misforhold mellom nøyaktighet og enhet.\n");
    }
    rapport(u"\n\n");
}

void skrivNavn(const TokenListe& navn) {
    for (size_t i = 0; i < navn.size(); ++i) {
        rapport(u"      %-32.32s", navn[i]);
        // Two names to a line, with a line break also after a last name that stands alone: three
        // names take two lines.
        if (i % 2 == 1 || i + 1 == navn.size())
            rapport(u"\n");
    }
    rapport(u"\n\n");
}

void skrivSyntaks(const Syntaksfunn& f) {
    rapport(u"DELKONTROLL 2.6 : ZOZO SYNTAKS\n\n");
    rapport(u"    Godkjente grupper:\n\n");
    rapport(u"            -------------------\n");
    rapport(u"            Gruppetype   Antall\n");
    rapport(u"            -------------------\n");
    long sum = 0;
    for (int16_t type = 0; type <= 22; ++type) {
        // The counts are shifted by one, so type 0 is in element 1 and type 22 in element 23.
        // Element 0 is neither printed nor part of the sum.
        const int32_t n = f.godkjent[static_cast<size_t>(type) + 1];
        if (n > 0) {
            rapport(u"            %-10.10s   %6d\n", gtNavn(type), int(n));
            sum += n;
        }
    }
    rapport(u"            -------------------\n");
    rapport(u"            SUM:         %6ld\n\n", sum);
    rapport(u"    Benyttet gruppeinfo:\n\n");
    skrivNavn(f.elementer);
    if (!f.punktElementer.empty()) {
        rapport(u"    Benyttet punktinfo:\n\n");
        skrivNavn(f.punktElementer);
    }
    if (qc_antallFeil(12) > 0) {
        const int32_t g = qc_tellFeil(12);
        rapport(u"    Ikke godkjente grupper:\n\n");
        rapport(u"    Ref.nr   Gruppetype\n");
        rapport(u"    ------   ----------\n\n");
        const auto v = poster();
        auto& t = tilstand();
        for (int16_t kode : koder(v, 12)) {
            int32_t oppforinger = 0;
            for (size_t i = 0; i < v.size(); ++i) {
                if (v[i].kontroll != 12 || v[i].kode != kode)
                    continue;
                // Counting goes on after the limit, because the line below the list gives the full
                // number.
                if (++oppforinger > MAX_GRUPPER_PR_MELDING + 1)
                    continue;
                rapport(u"    %6ld   %-10.10s\n", static_cast<long>(v[i].serienr),
                        gtNavn(v[i].gruppetype));
                // Writes all reasons for the group under its line, whatever their code. It depends
                // on the records of one group lying next to each other, and stops at the first
                // with another control or serial number.
                for (size_t j = i; j < v.size() && v[j].kontroll == 12 && v[j].serienr == v[i].serienr;
                     ++j) {
                    // meldinger is switched off only while the text is made for the report, and
                    // then put back to the host's setting.
                    const int16_t m = t.meldinger;
                    t.meldinger = 0;
                    const auto tekst = meldingTekst(v[j].kode, v[j].tekst.c_str());
                    t.meldinger = m;
                    rapport(u"%s%s\n", std::u16string(15, u' '), tekst.value_or(u""));
                }
            }
            if (oppforinger > MAX_GRUPPER_PR_MELDING + 1)
                rapport(u"\n       %6ld grupper (utskrift avbrutt) \n", static_cast<long>(oppforinger));
            else
                rapport(u"\n       %6ld gruppe(r) \n", static_cast<long>(oppforinger));
        }
        if (f.manglerTema > 10)
            rapport(u"\n    %ld gruppe(r) manglet tema.\n", static_cast<long>(f.manglerTema));
        rapport(u"\n    I alt %ld gruppe(r) ikke godkjent.\n", static_cast<long>(g));
        meldTekst(2023, UT_Fmt(u"%ld", static_cast<long>(g)));
    }
    rapport(u"\n\n");
}

} // namespace

// Returns 0 when the sections are written and -1 on a failure, a stop or head limits that are
// reversed.
int16_t innholdssjekk() {
    auto& t = tilstand();
    auto& k = filKjoring();
    auto valgt = [&t](int i) { return t.kontrollValg[static_cast<size_t>(i)] != 0; };
    InnholdInnsamling in;
    // A failure to make the file leaves snr null, which is handled below together with a null
    // result.
    try {
        in.snr = plat::openTempFile(plat::tempRoot(), "pruviksnr", ".tmp", in.snrNavn);
    } catch (const std::exception&) {
    }
    if (!in.snr) {
        if (t.meldinger)
            sendMelding(UT_Fmt(u"Får ikke åpnet filen %s. Rett opp filhodet etter benyttet standard.",
                               UT_FraPath(plat::tempRoot() / "pruviksnr.tmp")),
                        MT_INFO);
        return -1;
    }
    rapport(u"\nGRUPPEVIS INNHOLDSSJEKK\n");
    rapport(u"=======================\n\n");
    if (!k.strom)
        return -1;
    settGruppeStrom(k.strom.get());
    // A head the reader found fault with was reported; the walk goes on.
    int16_t r = qc_startGrupper();
    // With none of these controls chosen the groups are not walked.
    while (!gruppe().tokens.empty() && (noenFlagg(7, 12) || noenFlagg(35, 38))) {
        if (qc_fremdriftGruppe() < 0)
            return -1;
        const int16_t type = gruppe().type;
        // When the last read returned 2, the group is passed over by all checks, as are the head
        // and the end group.
        if (r != 2 && type != GT_HODE && type != GT_SLUTT) {
            if (valgt(7))
                serienummer(in);
            if (valgt(8))
                omraade(in.omraade);
            if (valgt(9))
                zozoNivaa(in.nivaa);
            if (valgt(10))
                noyaktighetEnhet(in);
            if (noenFlagg(35, 38))
                qc_hoydeinformasjon(in.hoyder);
            if (valgt(12) && qc_syntaksSjekk(in.syntaks) < 0)
                return -1;
        }
        // Tested after the checks, so that the group that carries the mark is still checked.
        if (gruppe().slutt)
            break;
        r = qc_lesGruppeTekst();
    }
    if (valgt(7))
        skrivSerienummer(in);
    in.lukkSnr();
    if (valgt(8)) {
        skrivOmraade(in.omraade);
        const auto& h = hodeInfo();
        // Tested after skrivOmraade, so the section is in the report before the run ends. The
        // fatal error is put on fatalListe, which makes avsluttFil print it and turn this -1 into
        // -2.
        if (h.maxNord < h.minNord || h.maxOst < h.minOst) {
            fatalFeil(1010, nullptr, 40, 0);
            return -1;
        }
    }
    if (valgt(9)) {
        skrivZozoNivaa(in.nivaa);
        // The level found in the data, not the one in the head, decides which later controls run.
        // Level 2 switches off both groups of flags, level 3 only 18 to 20. This happens only when
        // control 9 is chosen; kjorListe sets the flags again for the next file.
        if (in.nivaa < 3) {
            settFlagg(14, 15, 0);
            if (t.knutepunktValgt && t.meldinger)
                sendMelding(u"INFO: Zozo-nivå lavere enn 3. Kontroll 3.1 og 3.2 er ikke utført.", MT_INFO);
        }
        if (in.nivaa < 4) {
            settFlagg(18, 20, 0);
            if (t.flatekontrollValgt && t.meldinger)
                sendMelding(u"INFO: Zozo-nivå lavere enn 4. Flatekontroll er ikke utført.", MT_INFO);
        }
    }
    if (valgt(10))
        skrivNoyaktighetEnhet(in);
    if (valgt(35) && qc_skrivHoydeTabell(in.hoyder) < 0)
        return -1;
    // This k is the control number and hides the run's k from above.
    for (int16_t k = 36; k <= 38; ++k)
        if (valgt(k) && qc_skrivHoydeListe(k) < 0)
            return -1;
    if (valgt(12))
        skrivSyntaks(in.syntaks);
    return 0;
}

} // namespace pruvik
