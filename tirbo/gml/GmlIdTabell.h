#pragma once
// The ids a GML document gave its features, kept beside the document's work
// file: per serial number the feature's gml:id, its geometry's gml:id, the
// geometry's element (LineString, Polygon, ...), the geometry's form (its
// elements and their ids, GmlGeometriForm) and the groups that continue the
// feature (the members of a multi-curve, the pieces of a curve or swarm too
// long for one group); and the collection's own gml:id. The reader writes
// the table, the writer takes it so that a document saved again keeps what
// it had. It is a file of its own in the index folder, so that a ZOZO group
// never carries it and a ZOZO copy of a group never takes it along.
#include <algorithm>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LI_StorMinne.h"

class CTirbo;

// A group that continues a feature: fortsetter when its points go on from
// the group before it (a piece of one long curve or swarm), else it is a
// member of its own (a curve of a multi-curve).
struct GmlDel {
    int32_t snr = 0;
    bool fortsetter = false;
    bool operator==(const GmlDel&) const = default;
};

struct GmlIder {
    std::u16string objekt;
    std::u16string geometri;
    std::u16string element;
    std::u16string form;
    std::vector<GmlDel> deler;
};

struct GmlIdTabell {
    std::map<int32_t, GmlIder> grupper;
    // The gml:id of the document's root element.
    std::u16string dokument;
};

// The pieces of a line of the index folder's tables between the separators,
// empty ones too.
std::vector<std::string_view> GmlDelTekst(std::string_view tekst, char skille);

// A file kept for the document in its index folder: the document's name
// without its extension, with the ending (".idx", ".gid").
std::u16string GmlIndeksfilSti(CTirbo& tirbo, std::u16string_view dokument, std::u16string_view ending);
// The table's file for the document (in its index folder).
std::u16string GmlIdTabellSti(CTirbo& tirbo, std::u16string_view dokument);
// Writes the table (UTF-8 lines "snr TAB feature-id TAB geometry-id TAB
// element TAB form TAB parts", the root's id on a line "D TAB id"); false
// when it cannot be written.
bool GmlSkrivIdTabell(const GmlIdTabell& tabell, const std::u16string& sti);
// Entries in the order of their group numbers (nr gives an entry's); of a
// number met more than once the last entry stays.
template <class V, class Nr>
void GmlOrdneEtterNummer(V& v, Nr nr)
{
    using T = typename V::value_type;
    const auto mindre = [&](const T& a, const T& b) { return nr(a) < nr(b); };
    const auto lik = [&](const T& a, const T& b) { return nr(a) == nr(b); };
    // Entries are mostly kept in number order, one each.
    if (std::is_sorted(v.begin(), v.end(), mindre) && std::adjacent_find(v.begin(), v.end(), lik) == v.end())
        return;
    std::stable_sort(v.begin(), v.end(), mindre);
    // unique keeps the first of a run it meets, so it walks backwards.
    v.erase(v.begin(), std::unique(v.rbegin(), v.rend(), lik).base());
}

// The table of a document being read, made group by group: each entry is
// coded into the table's text as it comes, so that a document of millions
// of features keeps a line of text and two numbers per feature rather than
// its texts. Written, it is the file GmlSkrivIdTabell writes for the same
// entries in a map: in number order, the last entry of a number entered
// twice.
class GmlIdTabellSkriver {
public:
    // Room for n entries ahead.
    void Reserver(size_t n);
    void LeggTil(int32_t snr, std::u16string_view objekt, std::u16string_view geometri, std::u16string_view element,
                 std::u16string_view form, std::span<const GmlDel> deler);
    // Writes the table with the root's id; false when it cannot be written.
    bool Skriv(std::u16string_view dokument, const std::u16string& sti);

private:
    struct Linje {
        int32_t snr;
        uint32_t lengde;
        size_t start;
    };
    std::string tekst_;
    std::vector<Linje, LI_STOR_ALLOKATOR<Linje>> linjer_;
};
// Reads the table; a missing file gives an empty table, a line that is not
// one of the table's is left out (lines without form and parts, as older
// tables have them, are read).
GmlIdTabell GmlLesIdTabell(const std::u16string& sti);
