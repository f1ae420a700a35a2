/*
 * Turns catalogue rows into list entries and keeps a service list in step with the catalogue. Rows
 * are plain vectors of texts, and KatalogVerdi is the one way in to them, finding a value by the
 * position of its key. The functions change the vectors they are given and write no file. The
 * clean-up gets both its search and the user's choice as functions, and runs in two stages: it
 * first updates entries in place and gathers those not found, then removes the ones chosen.
 */
#include "Tjenestekatalog.h"

#include <algorithm>

#include "Portal.h"
#include "UT_Tekst.h"

namespace {

bool tkLik(std::u16string_view a, std::u16string_view b)
{
    return UT_SammenlignI(a, b) == 0;
}

} // namespace

// The position in KatalogNokler() is used as the index into the row, so a row has to be read with
// that same key list in the same order. A row too short for the key also gives "---".
std::u16string KatalogVerdi(const KatalogRad& rad, std::u16string_view nokkel)
{
    const auto& n = KatalogNokler();
    const auto it = std::find(n.begin(), n.end(), nokkel);
    const size_t i = static_cast<size_t>(it - n.begin());
    if (it == n.end() || i >= rad.size())
        return u"---";
    return rad[i];
}

// Gives indexes into rader, in its order, so they hold only as long as that vector is unchanged. A
// modus other than 0 is treated as 1.
std::vector<size_t> KatalogRaderForModus(const std::vector<KatalogRad>& rader, int32_t modus)
{
    std::vector<size_t> ut;
    for (size_t i = 0; i < rader.size(); ++i) {
        const KatalogRad& r = rader[i];
        if (!tkLik(KatalogVerdi(r, u"Type"), u"service") || KatalogVerdi(r, u"GetCapabilitiesUrl").empty())
            continue;
        const std::u16string p = KatalogVerdi(r, u"DistributionProtocol");
        if (modus == 0 ? (p != u"OGC:WMS" && p != u"OGC:WMTS") : p != u"OGC:WFS")
            continue;
        // Only WMTS is dropped when closed; a closed WMS is still offered.
        if (p == u"OGC:WMTS" && tkLik(KatalogVerdi(r, u"IsOpenData"), u"false"))
            continue;
        ut.push_back(i);
    }
    return ut;
}

std::u16string KatalogAapenTekst(const KatalogRad& rad)
{
    return tkLik(KatalogVerdi(rad, u"IsOpenData"), u"true") ? u"Ja" : u"Nei";
}

std::u16string_view KatalogKolonneNokkel(int32_t k)
{
    static constexpr std::u16string_view n[] = {u"Title", u"Organization", u"Theme", u"DistributionProtocol",
                                                u"IsOpenData"};
    // A column outside 0 to 4 falls back to Title.
    return k >= 0 && k < 5 ? n[k] : n[0];
}

cTjenesteInfo TjenesteFraKatalog(const KatalogRad& r)
{
    cTjenesteInfo t;
    t.Uuid = KatalogVerdi(r, u"Uuid");
    t.Title = KatalogVerdi(r, u"Title");
    t.Abstract = KatalogVerdi(r, u"Abstract");
    t.Organization = KatalogVerdi(r, u"Organization");
    t.DistributionProtocol = KatalogVerdi(r, u"DistributionProtocol");
    t.GetCapabilitiesUrl = KatalogVerdi(r, u"GetCapabilitiesUrl");
    t.IsOpenData = KatalogVerdi(r, u"IsOpenData");
    // VaskMotKatalog checks only entries with this value against the catalogue.
    t.FraKatalog = 1;
    return t;
}

void ImporterTjenester(std::vector<cTjenesteInfo>& liste, const std::vector<cTjenesteInfo>& nye)
{
    for (const cTjenesteInfo& n : nye) {
        const auto it = std::find_if(liste.begin(), liste.end(), [&](const cTjenesteInfo& t) { return t.Uuid == n.Uuid; });
        // The whole entry is replaced but keeps its place in the list. Since appended entries are
        // searched too, a Uuid that occurs twice in nye ends as one entry with the later texts.
        if (it != liste.end())
            *it = n;
        else
            liste.push_back(n);
    }
}

int32_t FlyttTjeneste(std::vector<cTjenesteInfo>& liste, std::u16string_view uuid, int32_t steg)
{
    const auto it = std::find_if(liste.begin(), liste.end(), [&](const cTjenesteInfo& t) { return t.Uuid == uuid; });
    if (it == liste.end())
        return -1;
    const int64_t i = it - liste.begin();
    const int64_t m = i + steg;
    // In a list of three, index 2 with steg 1 gives m = 3, so nothing moves and 2 is returned.
    if (m < 0 || m >= static_cast<int64_t>(liste.size()))
        return static_cast<int32_t>(i);
    // The two entries change places; those between them would stay put if steg were larger than
    // one.
    std::swap(liste[static_cast<size_t>(i)], liste[static_cast<size_t>(m)]);
    return static_cast<int32_t>(m);
}

cVaskResultat VaskMotKatalog(std::vector<cTjenesteInfo>& liste, const KatalogSok& sok, const KatalogVelg& velg)
{
    cVaskResultat res;
    std::u16string& r = res.rapport;
    r = u"Vasking av tjenesteliste:\n";
    std::vector<cTjenesteInfo> kandidater;
    for (cTjenesteInfo& t : liste) {
        if (t.FraKatalog != 1)
            continue;
        r += t.Title + u":\n";
        std::vector<KatalogRad> rader;
        if (!sok(t.Uuid, rader)) {
            // A failed search says nothing about the service.
            r += u"søk i tjenestekatalogen feilet, tjenesten beholdes\n";
            ++res.feilet;
            continue;
        }
        // The search may return other rows as well, so only a row with the entry's own Uuid counts
        // as found.
        const auto treff = std::find_if(rader.begin(), rader.end(),
                                        [&](const KatalogRad& k) { return tkLik(KatalogVerdi(k, u"Uuid"), t.Uuid); });
        if (treff == rader.end()) {
            // Copies are gathered and nothing is erased yet, since erasing here would upset the
            // loop over liste.
            kandidater.push_back(t);
            continue;
        }
        struct Felt {
            const char16_t* navn;
            std::u16string* verdi;
        };
        const Felt felt[] = {{u"Title", &t.Title},
                             {u"Abstract", &t.Abstract},
                             {u"Organization", &t.Organization},
                             {u"DistributionProtocol", &t.DistributionProtocol},
                             {u"GetCapabilitiesUrl", &t.GetCapabilitiesUrl},
                             {u"IsOpenData", &t.IsOpenData}};
        bool endret = false;
        for (const Felt& f : felt) {
            const std::u16string ny = KatalogVerdi(*treff, f.navn);
            // Case is ignored, so a text that differs only in case keeps its old form and is not
            // counted as a change.
            if (tkLik(*f.verdi, ny))
                continue;
            // The report line needs the old text, so it is made before the new value is stored.
            r += std::u16string(f.navn) + u" endret fra \"" + *f.verdi + u"\" til \"" + ny + u"\"\n";
            *f.verdi = ny;
            endret = true;
        }
        if (endret)
            ++res.endret;
        else
            r += u"ingen endringer funnet\n";
    }
    r += u"Sletting av tjenester:\n";
    // An empty velg, or a cancelled choice, removes nothing, but the updates made above stay in
    // the list.
    if (!kandidater.empty() && velg) {
        if (const auto valgt = velg(kandidater)) {
            for (const std::u16string& uuid : *valgt) {
                // Looked up afresh for each Uuid, because an erase moves the entries behind it. A
                // Uuid given twice is skipped the second time unless the list holds another entry
                // with it.
                const auto it = std::find_if(liste.begin(), liste.end(),
                                             [&](const cTjenesteInfo& t) { return tkLik(t.Uuid, uuid); });
                if (it == liste.end())
                    continue;
                // Reported before the erase, after which the iterator is no longer valid.
                r += it->Title + u" - " + it->GetCapabilitiesUrl + u"\n";
                liste.erase(it);
                ++res.fjernet;
            }
        }
    }
    if (res.fjernet == 0)
        r += u"ingen tjenester fjernet";
    return res;
}
