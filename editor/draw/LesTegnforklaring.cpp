/*
 * Walks the whole command file, acts on lines with one leading dot and fills the legend held by
 * the rules object. Each block parser reads on until a line with too few dots, which is by then
 * already taken from the file. The legend section hands that line back in the shared reader, while
 * the layout and drawing element blocks are followed by a jump back to a saved file position.
 * Layout values also go to a receiver that is shared between threads under a mutex.
 */
#include <algorithm>
#include <mutex>

#include "CTirboTjenester.h"
#include "FilVerktoy.h"
#include "LesTegneregler.h"
#include "TR_Leser.h"
#include "TegneMeldinger.h"
#include "UT_Fil.h"
#include "cTegneregler.h"

// Hands out references, not copies, so clearing and filling work directly on the legend stored in
// the rules object.
class TF_Leser {
public:
    static std::vector<Tegnforklaringsgruppe>& Grupper(cTegneregler& r) { return r.m_Tegnforklaring; }
    static std::u16string& Tittel(cTegneregler& r) { return r.m_TegnforklaringTittel; }
};

namespace {

// The legend kind of a rule: from the first element stored under its name.
int32_t elementtype(const cTegneregler& regler, std::u16string_view regel)
{
    int16_t status = 0;
    const Tegneregel* e = regler.FinnTegneregel(&status, TR_Store(regel));
    // A rule name with no stored element counts as a line, the same as the default case below.
    if (!e)
        return TF_TYPE_LINJE;
    switch (e->sType) {
    case TR_FLATE:
        return TF_TYPE_FLATE;
    case TR_TEKST:
        return TF_TYPE_TEKST;
    case TR_PUNKT: {
        const int16_t p = e->Punkt.sPlassering;
        // Only placement K, M or a value below K makes a point rule a point in the legend; with
        // any other placement it is shown as a line.
        return (p == TR_PLASS_K || p == TR_PLASS_M || p < TR_PLASS_K) ? TF_TYPE_PUNKT : TF_TYPE_LINJE;
    }
    default:
        return TF_TYPE_LINJE;
    }
}

// The legend section proper: groups, elements, their rules and conditions.
// Returns with the first line that does not belong to it in the reader.
int lesTegnforklaring(cTegneregler& regler, TR_Leser& les)
{
    auto& grupper = TF_Leser::Grupper(regler);
    // The title is the next word on the section's own line, so it must be taken before Neste moves
    // the reader on.
    TF_Leser::Tittel(regler) = TR_Kutt(les.Ord.Ord().value_or(u""), 59);
    int kode = les.Neste();
    while (kode == 0 && les.Prikker() >= 2) {
        const int prikker = les.Prikker();
        if (prikker == 2) {
            // Other two-dot keys are passed over without closing the group, so elements after them
            // still go to the last group read.
            if (les.Nokkel() == u"DEF-TEGNFORKLARING-GRUPPE")
                grupper.push_back({TR_Kutt(les.Ord.Ord().value_or(u""), 59), {}});
        } else if (prikker == 3) {
            // An element that comes before the first group has nowhere to go and is dropped.
            if (les.Nokkel() == u"DEF-TEGNFORKLARING-ELEMENT" && !grupper.empty()) {
                Tegnforklaringselement el;
                el.Forklaring = TR_Kutt(les.Ord.Ord().value_or(u""), 149);
                grupper.back().Element.push_back(std::move(el));
            }
        } else if (!grupper.empty() && !grupper.back().Element.empty()) {
            Tegnforklaringselement& el = grupper.back().Element.back();
            // A leading "....OG" is passed over.
            TR_Ordleser ord(les.Linje);
            auto forste = ord.Ord();
            if (forste && TR_Store(*forste) == u"....OG")
                forste = ord.Ord();
            if (forste) {
                // The line is split afresh, so the dots are still part of the word:
                // "....BRUK-REGEL" gives n = 4 and the key BRUK-REGEL.
                size_t n = 0;
                while (n < forste->size() && (*forste)[n] == u'.')
                    ++n;
                const std::u16string nokkel = TR_Store(std::u16string_view(*forste).substr(n));
                if (n == 4 && nokkel == u"BRUK-REGEL") {
                    const std::u16string regel = ord.Ord().value_or(u"");
                    if (!regel.empty()) {
                        el.Regler.push_back(regel);
                        // The first rule that is not a line decides the kind. Rules of kind line,
                        // area and text, in that order, give an area, and the text rule no longer
                        // counts.
                        if (el.lType == TF_TYPE_LINJE)
                            el.lType = elementtype(regler, regel);
                    }
                } else if (n == 5 && forste->size() > 5) {
                    // Five dots mark a condition, and two of them stay in the name: ".....ABC" is
                    // kept as "..ABC". The size test rules out a word of dots alone.
                    el.BetingelseNavn = forste->substr(3);
                    el.BetingelseVerdi = ord.Ord().value_or(u"");
                }
            }
        }
        kode = les.Neste();
    }
    return kode;
}

// The layout block's keys: seven of the nine legend values.
constexpr std::pair<std::u16string_view, size_t> kNokler[] = {
    {u"ELEMENT-FORKLARINGSTEKST-LENGDE", 0}, {u"LINJEAVSTAND", 3}, {u"KOLONNEAVSTAND", 4},
    {u"MARG-OPPE", 5}, {u"MARG-HOYRE", 6}, {u"MARG-NEDE", 7}, {u"MARG-VENSTRE", 8},
};

// Guards g_mottaker, which may be replaced in one thread while another reads a layout block.
std::mutex g_mottakerLaas;
std::function<void(const std::array<double, 9>&)> g_mottaker;

int lesOppsett(TR_Leser& les, std::array<double, 9>& verdi)
{
    // A key that the block leaves out ends as 0, not as its earlier value. Indexes 1 and 2 are not
    // in kNokler and keep what the caller put there.
    for (const auto& [nokkel, i] : kNokler)
        verdi[i] = 0.0;
    int kode = les.Neste();
    while (kode == 0 && les.Prikker() >= 2) {
        if (les.Prikker() == 2) {
            for (const auto& [nokkel, i] : kNokler) {
                if (les.Nokkel() == nokkel) {
                    verdi[i] = TR_Desimal(TR_Kutt(les.Ord.Ord().value_or(u""), 9));
                    break;
                }
            }
        }
        kode = les.Neste();
    }
    return kode;
}

} // namespace

void TF_SettOppsettmottaker(std::function<void(const std::array<double, 9>& oppsett)> mottaker)
{
    const std::lock_guard laas(g_mottakerLaas);
    g_mottaker = std::move(mottaker);
}

void TF_KopierOppsett(const std::array<double, 9>& fra, std::array<double, 9>& til)
{
    for (const auto& [nokkel, i] : kNokler)
        til[i] = fra[i];
}

void SlettTegnforklaring(cTegneregler& regler)
{
    TF_Leser::Grupper(regler).clear();
    TF_Leser::Tittel(regler).clear();
}

int16_t LesTegnforklaringDef(cTegneregler& regler, std::FILE* fil, std::array<double, 9>* oppsett)
{
    // Emptied before the file is checked, so a null file also leaves an empty legend.
    SlettTegnforklaring(regler);
    if (!fil)
        return 0;
    std::fseek(fil, 0, SEEK_SET);
    TR_Leser les(regler, fil, u"");
    int kode = les.Neste();
    while (kode == 0 && !LJ_ErAvbrutt()) {
        if (les.Prikker() != 1) {
            kode = les.Neste();
            continue;
        }
        const std::u16string& n = les.Nokkel();
        int16_t element = -1;
        if (n == u"DEF-TEGNFORKLARING-OVERSKRIFT")
            element = TF_OVERSKRIFT;
        else if (n == u"DEF-TEGNFORKLARING-GRUPPEOVERSKRIFT")
            element = TF_GRUPPEOVERSKRIFT;
        else if (n == u"DEF-TEGNFORKLARING-ELEMENT-FORKLARINGSTEKST")
            element = TF_ELEMENTTEKST;
        else if (n == u"DEF-TEGNFORKLARING-RAMME")
            element = TF_ELEMENTRAMME;
        else if (n == u"DEF-TEGNFORKLARING-CELLE")
            element = TF_ELEMENTCELLE;
        if (element >= 0 || n == u"DEF-TEGNFORKLARING-OPPSETT") {
            int64_t pos = 0;
            // The position just after the block's heading. The block is read past its end, so
            // without going back here the one-dot line that ended it would be lost. The outer loop
            // then skips the block's own lines, as they do not have exactly one dot.
            UT_FilPos64(fil, &pos);
            if (element >= 0) {
                if (LesTegnforkTegneregler(regler, fil, regler.TegnforklaringNavn(element)) == 0)
                    return 0;
            } else {
                // Starts from the caller's layout so that indexes 1 and 2 pass through unchanged;
                // without a layout they are 0.
                std::array<double, 9> verdi{};
                if (oppsett)
                    verdi = *oppsett;
                const int k = lesOppsett(les, verdi);
                // A read error leaves here before the caller's layout or the receiver has been
                // given half-read values.
                if (k < 0) {
                    VisFilFeilmelding(fil, k);
                    return 0;
                }
                if (oppsett)
                    *oppsett = verdi;
                std::function<void(const std::array<double, 9>&)> mottaker;
                {
                    // The receiver is copied under the lock and called after it is released, so a
                    // receiver that installs another one does not lock the mutex twice.
                    const std::lock_guard laas(g_mottakerLaas);
                    mottaker = g_mottaker;
                }
                if (mottaker)
                    mottaker(verdi);
            }
            UT_SettFilPos64(fil, pos);
            kode = les.Neste();
        } else if (n == u"DEF-TEGNFORKLARING") {
            // No jump back here: the line that ended the section is still in les, and the loop
            // tests it next.
            kode = lesTegnforklaring(regler, les);
        } else {
            kode = les.Neste();
        }
    }
    if (kode < 0)
        VisFilFeilmelding(fil, kode);
    return 0;
}

int16_t LesTegnforkTegneregler(cTegneregler& regler, std::FILE* fil, std::u16string_view navn)
{
    // A reader of its own on the same file, starting at the current position; the caller has to
    // set the position again afterwards.
    TR_Leser les(regler, fil, u"");
    int kode = les.Neste();
    while (kode == 0 && les.Prikker() >= 2) {
        int16_t type = -1;
        if (les.Prikker() == 2) {
            if (les.Nokkel() == u"TEGN-STREK")
                type = TR_STREK;
            else if (les.Nokkel() == u"TEGN-TEKST")
                type = TR_TEKST;
            else if (les.Nokkel() == u"TEGN-FLATE")
                type = TR_FLATE;
        }
        if (type < 0) {
            kode = les.Neste();
            continue;
        }
        int16_t status = 0;
        // Several TEGN lines in one block share the element stored under the name, and it is
        // initialised again for each of them.
        Tegneregel* e = regler.FinnTegneregel(&status, navn);
        if (!e)
            e = regler.NyttElement(navn);
        TR_InitElement(*e, type);
        const std::u16string_view etikett =
            type == TR_TEKST ? u"(LesTegnforkTegneregler)" : u"(LesTegneregler)";
        kode = les.Neste();
        // Stops at a line with fewer than three dots and leaves it to the outer loop, which may
        // start a new element from it.
        while (kode == 0 && les.Prikker() >= 3) {
            if (!les.TolkElementlinje(*e, TR_Leser::Modus::Tegnforklaring))
                les.UkjentLinje(navn, etikett);
            kode = les.Neste();
        }
    }
    if (kode < 0) {
        VisFilFeilmelding(fil, kode);
        return 0;
    }
    return 1;
}
