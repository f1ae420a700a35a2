/*
 * Classifies the current group by the coordinate and height forms it uses, records faults under
 * controls 36, 37 and 38, and tallies the group per measuring method and group type.
 * qc_hoydeinformasjon handles one group per call and adds to a vector that the caller owns.
 * qc_skrivHoydeTabell later sorts that vector in place and prints it. qc_skrivHoydeListe does not
 * use the vector: it reads the recorded faults back and prints the section of one control. RADER
 * ties tally and faults together, since one row holds both the counter and the message of a flag
 * combination.
 */
#include "PV_Hoydeinfo.h"

#include <algorithm>

#include "PV_Gruppe.h"
#include "PV_Kjoring.h"
#include "PV_Kodeforklaring.h"
#include "PV_Meldingstabell.h"
#include "PV_Register.h"
#include "PV_Tilstand.h"
#include "UT_Format.h"

namespace pruvik {

namespace {

enum : uint16_t { NO = 0x01, NOH = 0x02, HOYDE = 0x04, NOD = 0x08, DYBDE = 0x10, NEG = 0x20 };

struct Rad {
    uint16_t flagg;
    int teller;        // -1: not counted
    int16_t melding;   // 0: none
    int16_t kontroll;
};

// A row is matched on the whole combination, not bit by bit: NO | NOH gives counter 3 and message
// 3002 under control 36, while NO alone gives counter 2. The counters are indexes into
// HoydePost::teller, so the two must change together.
constexpr Rad RADER[] = {
    {NO, 2, 3009, 37},          {NOH, 0, 0, 36},           {NO | NOH, 3, 3002, 36},
    {HOYDE, -1, 2007, 36},      {NO | HOYDE, 1, 0, 36},    {NOH | HOYDE, 4, 3012, 36},
    {NO | NOH | HOYDE, 5, 3013, 36}, {NOD, 6, 0, 36},      {NO | NOD, 7, 3022, 36},
    {NOD | DYBDE, 8, 3023, 36}, {NO | NOD | DYBDE, 9, 3024, 36},
};

const std::u16string REGEL =
    u"    ---------------------------------------------------------------------------------\n";

// Both marks count as a missing method in the table, so the column is left blank instead of
// showing the mark.
std::u16string maalemetodeTekst(const std::u16string& m) {
    return m == u"*" || m == u"@" ? u"   " : m.substr(0, 14);
}

} // namespace

void qc_hoydeinformasjon(std::vector<HoydePost>& tabell) {
    const auto& g = gruppe();
    const uint16_t kf = g.koordinatFlagg;
    // At most one of these is recorded per group, the negative one first. 0x40 is not part of the
    // key built below, so it does not keep a group out of the tally.
    if (kf & NEG)
        qc_registrerFeil(3010, u"", 38);
    else if (kf & 0x40)
        qc_registrerFeil(3025, u"", 38);
    const Kvalitet k = qc_hentKvalitet(3);
    // The height's own method goes first; "*" there falls back to the general one.
    const std::u16string metode = (k.hMaalemetode == u"*" ? k.maalemetode : k.hMaalemetode).substr(0, 14);
    // NEG stays in the key although no row has it: NO | HOYDE | NEG is 0x25, finds no row, and the
    // group leaves before the combination checks and the tally.
    const uint16_t nokkel = kf & (NO | NOH | HOYDE | NOD | DYBDE | NEG);
    const Rad* rad = nullptr;
    for (const auto& r : RADER)
        if (r.flagg == nokkel)
            rad = &r;
    if (!rad)
        return;
    // NO alone is a fault only for a type of class 1 that can hold points, and only when its known
    // method is three-dimensional. The group is counted either way.
    if (rad->melding == 3009) {
        if (gtKlasse(g.type) == 1 && gtMaksPunkter(g.type) > 0 && metode != u"*" && metode != u"@" &&
            kfDimensjon(metode) == 3)
            qc_registrerFeil(3009, u"", rad->kontroll);
    } else if (rad->melding) {
        qc_registrerFeil(rad->melding, u"", rad->kontroll);
    }
    // HOYDE alone ends here: it has been reported as 2007 but makes no entry in the table.
    if (rad->teller < 0)
        return;
    auto it = std::find_if(tabell.begin(), tabell.end(),
                           [&](const HoydePost& p) { return p.metode == metode && p.type == g.type; });
    if (it == tabell.end()) {
        tabell.push_back({metode, g.type, 0, {}});
        // push_back may have moved the storage, so the iterator is taken anew.
        it = tabell.end() - 1;
    }
    ++it->teller[static_cast<size_t>(rad->teller)];
    ++it->total;
}

// Sorts the caller's vector by method only; the sort is stable, so the types of one method keep
// the order in which they were first met. The result is -1 when a method's dimension cannot be
// had, and the lines before it are then already in the report.
int16_t qc_skrivHoydeTabell(std::vector<HoydePost>& tabell) {
    rapport(u"DELKONTROLL 2.5.1 : HØYDEINFORMASJON\n\n");
    rapport(u"    Forskjellige kombinasjoner:\n");
    rapport(REGEL);
    rapport(u"    Målemet. Gruppe     Antall  Uten høyde            Høydeangivelse\n");
    rapport(u"              Type                  NØ     NØH NØ+HØYDE  NØ+NØH NØH+HØYDE NØ+NØH+HØYDE\n");
    rapport(REGEL);
    std::stable_sort(tabell.begin(), tabell.end(),
                     [](const HoydePost& a, const HoydePost& b) { return a.metode < b.metode; });
    std::array<long, 7> sum{};
    bool forklaring = false;
    for (const auto& p : tabell) {
        std::u16string dim;
        if (p.metode == u"*" || p.metode == u"@" || p.metode.empty()) {
            dim = u"MM";
        } else {
            const int16_t d = kfDimensjon(p.metode);
            if (d < 0)
                return -1;
            dim = d == 2 ? u"2D" : d == 3 ? u"3D" : u"UM";
        }
        forklaring |= dim == u"MM" || dim == u"UM";
        const auto& t = p.teller;
        // Puts the counters in the order of the printed columns: the total, then NØ only (2), NØH
        // only (0), NØ+HØYDE (1) and the rest. The depth counters 6 to 9 have no column, but their
        // groups are part of the total.
        const long verdier[7] = {p.total, t[2], t[0], t[1], t[3], t[4], t[5]};
        rapport(u"    %-3.3s (%-2.2s) %-10.10s %6ld  %6ld  %6ld  %6ld  %6ld    %6ld      %6ld\n",
                maalemetodeTekst(p.metode), dim, gtNavn(p.type), verdier[0], verdier[1], verdier[2],
                verdier[3], verdier[4], verdier[5], verdier[6]);
        for (size_t i = 0; i < 7; ++i)
            sum[i] += verdier[i];
    }
    rapport(REGEL);
    rapport(u"    Total :             %6ld  %6ld  %6ld  %6ld  %6ld    %6ld      %6ld\n", sum[0], sum[1],
            sum[2], sum[3], sum[4], sum[5], sum[6]);
    rapport(REGEL);
    if (forklaring)
        rapport(u"          UM = Ukjent Målemetode   MM = Mangler Målemetode\n");
    rapport(u"\n\n");
    return 0;
}

// Any control other than 36 and 37 is treated as 38 for the heading, while the faults are still
// filtered on the number given. All faults are read into memory first, because they are gone
// through once per message code.
int16_t qc_skrivHoydeListe(int16_t kontroll) {
    struct Oppsett {
        const char16_t* overskrift;
        const char16_t* ingen;
        int16_t sum;
    };
    const Oppsett o = kontroll == 36   ? Oppsett{u"DELKONTROLL 2.5.2 : KOMBINASJONER AV 2D OG 3D KOORDINATER\n\n",
                                                  u"    Alle grupper godkjent.\n", 3011}
                      : kontroll == 37 ? Oppsett{u"DELKONTROLL 2.5.3 : MÅLEMETODE I FORHOLD TIL KOORDINATER\n\n",
                                                 u"    Alle grupper godkjent.\n", 3008}
                                       : Oppsett{u"DELKONTROLL 2.5.4 : GRUPPER MED NEGATIVE HØYDEVERDIER\n\n",
                                                 u"    Ingen negative høyder.\n", 3010};
    rapport(o.overskrift);
    if (qc_antallFeil(kontroll) <= 0) {
        rapport(o.ingen);
        rapport(u"\n\n");
        return 0;
    }
    const int32_t grupper = qc_tellFeil(kontroll);
    rapport(u"    Grupper med feil eller advarsler:\n");
    std::vector<MeldingPost> v;
    qc_spolTilbake();
    MeldingPost p;
    while (qc_lesFeilpost(p) == 1)
        v.push_back(p);
    std::vector<int16_t> koder;
    auto& t = tilstand();
    // Collects the distinct codes of this control in the order they were recorded, at most 100.
    for (const auto& r : v)
        if (r.kontroll == kontroll && std::find(koder.begin(), koder.end(), r.kode) == koder.end() &&
            koder.size() < 100)
            koder.push_back(r.kode);
    for (int16_t kode : koder) {
        const int16_t meld = t.meldinger;
        // The message switch is off only while the text is fetched, and is put back at once.
        t.meldinger = 0;
        rapport(u"\n    %s\n", meldingTekst(kode, u"").value_or(u""));
        t.meldinger = meld;
        int32_t n = 0, antall = 0;
        bool avbrutt = false;
        for (const auto& r : v) {
            if (r.kontroll != kontroll || r.kode != kode)
                continue;
            ++antall;
            if (antall == 1) {
                rapport(u"    Ref.nr: %6ld", static_cast<long>(r.serienr));
                continue;
            }
            // n counts the groups after the first, whose number stands on the heading line, so n +
            // 1 equals antall here.
            ++n;
            // Both branches stop after MAX_GRUPPER_PR_MELDING numbers, the first one included.
            // Control 38 notes the cut once, where it happens; the others go on counting and note
            // it on the count line.
            if (kontroll == 38) {
                if (avbrutt)
                    continue;
                if (n + 1 > MAX_GRUPPER_PR_MELDING) {
                    rapport(u" (utskrift avbrutt)");
                    avbrutt = true;
                    continue;
                }
            } else if (n >= MAX_GRUPPER_PR_MELDING) {
                avbrutt = true;
                continue;
            }
            // The first line holds ten numbers, the heading's and n = 1 to 9; the eleventh group
            // has n = 10 and opens a new line.
            if (n % 10 == 0)
                rapport(u"\n            %6ld", static_cast<long>(r.serienr));
            else
                rapport(u" %6ld", static_cast<long>(r.serienr));
        }
        if (kontroll == 38) {
            if (grupper == 1)
                rapport(u"\n             1 gruppe \n");
            else
                rapport(u"\n            %6ld grupper \n", static_cast<long>(grupper));
        } else if (avbrutt) {
            rapport(u"\n            %6ld grupper (utskrift avbrutt)\n", static_cast<long>(antall));
        } else {
            rapport(u"\n            %6ld grupper \n", static_cast<long>(antall));
        }
    }
    if (grupper == 1 && kontroll != 37)
        rapport(u"\n             1 gruppe  med feil eller advarsler.\n");
    else
        rapport(u"\n    Totalt %ld grupper med feil eller advarsler.\n", static_cast<long>(grupper));
    rapport(u"\n");
    // The returned text is dropped; unlike the calls per code, this one runs with the message
    // switch as it stands.
    meldingTekst(o.sum, UT_Fmt(u"%ld", static_cast<long>(grupper)).c_str());
    rapport(u"\n\n");
    return 0;
}

} // namespace pruvik
