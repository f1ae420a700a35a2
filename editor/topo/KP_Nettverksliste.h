#pragma once
// The node check (free ends lying near another line, ".fke") and the
// network listing: one ".fkn" line per connected network, or the number of
// networks among the selected lines for each value of an attribute,
// delivered as semicolon-separated lines in a CSV file or the list window.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "LC_Typer.h"

class CTirbo;

// The node check's values; the job keeps its own copy.
struct KP_NODE_SJEKK {
    double Radius = 2.5;
    int32_t SkrivArbeidsliste = 1;
    int32_t NullstillArbeidsliste = 1;
};

// The network listing's values.
struct KP_NETTVERK_VALG {
    int32_t Type = 0;                   // 0 work list of networks, 1 networks per attribute value
    std::u16string Egenskap = u"..VNR";
    std::u16string Filnavn;             // absolute path; empty: the result goes to the list window
    int32_t NullstillArbeidsliste = 1;
};

// What the jobs need from the program around them.
struct KP_NODEJOBB_MILJO {
    // The active selection's filter; unset lets every group in.
    std::function<bool(const LC_BGR&)> gruppeErIUtvalg;
    // The selection switch, which the count mode turns on for its run.
    std::function<int32_t()> hentUtvalgAktivt;
    std::function<void(int32_t)> settUtvalgAktivt;
    std::function<void(double ost, double nord)> tegnMarkering;
    // The count mode's lines when no result file is given.
    std::function<void(const std::vector<std::u16string>&)> visListe;
};

// The node-check job: returns the number of findings.
int32_t KP_Nodesjekk(CTirbo& base, const KP_NODE_SJEKK& valg, const KP_NODEJOBB_MILJO& miljo);

// The network-listing job. Type 0 returns the number of networks; type 1 the
// number of attribute values begun, with the result lines ("value;count;")
// in *linjer when the run was not aborted.
int32_t KP_Nettverksliste(CTirbo& base, const KP_NETTVERK_VALG& valg, const KP_NODEJOBB_MILJO& miljo,
                          std::vector<std::u16string>* linjer = nullptr);

// A CSV field: a value holding ";", a quote or a line break is enclosed in
// quotes, its quotes doubled.
std::u16string KP_CsvFelt(std::u16string_view verdi);

// Writes the lines as a UTF-8 CSV file with a byte-order mark, each ending in
// CR LF; false (message 254) when the file cannot be created.
bool KP_SkrivCsv(std::u16string_view filnavn, const std::vector<std::u16string>& linjer);
