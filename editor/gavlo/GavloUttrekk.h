#pragma once
// cGavloUttrekk: the extract request. The extract pane's OK fills it and hands
// it to the extract job, which owns it from then on; the fetch and mapper
// threads read it while the job waits in the status dialog, and the fetch
// thread fills the per-archive portion sizes and resolutions.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct cGavloUttrekk {
    // The area points in the query's coordinate system (the fetch transforms
    // them in place into the extract's system); both empty without an area.
    std::vector<double> ost;
    std::vector<double> nord;
    int32_t AntallPunkt() const { return static_cast<int32_t>(ost.size()); }

    int32_t kopidataOmraadeId = 0;
    std::u16string prosjektnummer;
    // Set by the job to its open DBAUT.LOG.
    std::FILE* logg = nullptr;
    int16_t koordsysSporring = 0;
    int16_t koordsysUttrekk = 0;
    bool utelatUdefinerte = false;
    bool klipp = false;
    bool arkivlogg = false;
    bool hentData = true;
    std::u16string avgrensning;  // the area kind's text
    std::u16string parameter1;
    std::u16string parameter2;
    std::u16string buffer = u"Ikke brukt";
    // "<display name>,R|I|X", or the bare name when set back to update.
    std::vector<std::u16string> arkivvalg;
    std::u16string oppdateringsOperator;
    std::u16string oppdateringsdato;
    // YYYYMMDDhhmmss, empty when history is off.
    std::u16string historikkdato;
    // Filled by the fetch thread, by archive display name.
    std::map<std::u16string, int32_t> porsjonsstorrelse;
    std::map<std::u16string, double> oracleOpplosning;
    // The cadastre fields.
    std::u16string datasettliste;
    int32_t resultat = -1;
    std::u16string sporringskoordinater;
    int64_t antallSporringskoordinater = 0;
    std::u16string sisteFeil;
    std::u16string idFil;

    // The editor's choices from the new-extract dialog: file-name prefix and
    // unit (0: the archive's resolution), the compaction-rules file.
    std::u16string prefiks;
    double enhet = 0;
    std::u16string kompaktifiseringsregler;
};

// Portion size and Oracle resolution of an archive missing from the tables.
inline constexpr int32_t kGavloStandardPorsjon = 2000;
inline constexpr double kGavloStandardOracleOpplosning = 0.005;
