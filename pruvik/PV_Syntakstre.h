#pragma once
// The element tree of the object control: one node per name of an element's
// syntax definition, in file order, the tree given by the leading dots. The
// group's values are filled in by path, the object definition's rules are
// copied onto the nodes, and the findings are registered node by node.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "PV_Gruppe.h"

namespace pruvik {

struct Egenskapdef;
struct Objektdefinisjon;

struct Syntaksnode {
    std::u16string navn;     // with its leading dots
    int16_t nivaa = 0;
    char16_t type = u' ';    // blank for a compound element
    std::vector<std::u16string> verdier;
    int16_t v = 0;           // the element was found
    int16_t d = 0;           // the object definition holds it
    std::u16string op, intervall, stdverdi;
    char16_t f = u' ';
    int16_t min = 0, max = 0;
    bool valgfri = false;    // its parent is absent
    // Values in the occurrence under way and the most in one occurrence.
    int32_t iForekomst = 0, flestIForekomst = 0;
};
using Syntakstre = std::vector<Syntaksnode>;

// The tree of an element from the ".DEF" syntax, made once; none when the
// name is unknown, or its definition is incomplete (fatal 1019). Valid while
// the indexes stand.
const Syntakstre* qc_syntaksTre(std::u16string_view navn);
// The same from the map of the trees made, without the names asked for last;
// husket tells whether the answer is remembered there.
const Syntakstre* qc_syntaksTreIKart(std::u16string_view navn, bool* husket = nullptr);

// A copy of a tree to fill, kept for that tree while the indexes stand and
// set equal to it again at each call: group after group fills the same few
// trees, and a copy made afresh builds and frees every node's texts. Valid
// until the next call for the same tree.
Syntakstre& qc_arbeidstre(const Syntakstre& mal);
// Whether the checks fill those kept copies rather than copies made afresh
// (on by default; tests compare the two).
void qc_settGjenbrukteTrer(bool paa);
bool qc_gjenbrukteTrer();

// The element path "|..A|...B|....C" while a group is walked: a name takes
// the place of the path from its own level down.
class Elementsti {
public:
    static constexpr size_t MAKS = 2047;
    // False when the path would grow beyond MAKS characters.
    bool sett(std::u16string_view navn);
    // Put together when asked: the walk itself only follows the parts.
    const std::u16string& tekst() const;
    // Emptied; the parts keep their room for the next path.
    void tom() { antall_ = 0; }
    std::span<const std::u16string> deler() const { return {deler_.data(), antall_}; }

private:
    std::vector<std::u16string> deler_;   // index: leading dots - 2; the first antall_ are the path
    size_t antall_ = 0;
    mutable std::u16string tekst_;
};

// The node for the name under the path (the path takes the name first); V
// and D are set when they are still 0. None when the path leads nowhere.
Syntaksnode* qc_finnSyntaksNode(Syntakstre& tre, Elementsti& sti, std::u16string_view navn,
                                int16_t settV, int16_t settD);

// The rules of an element record onto its node (D set).
void qc_kopierRegel(Syntaksnode& node, const Egenskapdef& rec, bool ny);
// Required: newer kind MIN not 0, older kind a STDVERDI other than "-1";
// never below an absent parent.
bool qc_paakrevd(const Syntaksnode& node, bool ny);

// The findings of a filled tree under 5.1, with the context text and the
// point number (0 for group elements).
void qc_meldElementfeil(const Syntakstre& tre, std::u16string_view kontekst, int32_t punkt, bool ny);

// One token list (from index fra) against the definition; tall is the
// element tally (0 counted, -1 not counted per record).
void qc_sjekkElementer(const TokenListe& liste, size_t fra, const Objektdefinisjon& def,
                       std::vector<int32_t>& tall, bool ny);

// The tally of a definition: 0 for the first of each run of equal names.
std::vector<int32_t> qc_elementTall(const Objektdefinisjon& def);

} // namespace pruvik
