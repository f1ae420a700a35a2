/*
 * Turns numbered Norwegian message texts into conflict records on a caller's set. messageText
 * looks an id up in the table, formatMessage fills in the arguments and limits the length, and
 * addConflictText stores the result together with level, code, feature id and attribute.
 * addPlainConflict skips the table and stores a finished text. Both adding functions report
 * through their return value whether a conflict was made. The table is constant and the functions
 * keep nothing between calls, so the one thing they change is the set they are given.
 */
#include "DRGdmMessages.h"

#include "Notify.h"
#include "ZdiConflict.h"

namespace {

// The message table, ids 1 to 171, Norwegian, in the library's 8-bit character set.
constexpr const char* messageTable[] = {
    /*   1 */ "Feil ved instansiering av Calculation-komponent.",
    /*   2 */ "Kan ikke sette egenskap, type = %s.",
    /*   3 */ "Feil punktindeks.",
    /*   4 */ "Feil type objekt.",
    /*   5 */ "Flere geometrier p\xE5 ett objekt.",
    /*   6 */ "Fjerning av punkter kan bare utf\xF8res p\xE5 linje og kurve.",
    /*   7 */ "Objektet har ingen punkter.",
    /*   8 */ "Feil antall punkter.",
    /*   9 */ "Punkter kan bare slettes fra linje og kurve.",
    /*  10 */ "Punkter kan bare settes inn p\xE5 linje og kurve.",
    /*  11 */ "Punktindeks er for stor.",
    /*  12 */ "H\xF8yde interpoleres ikke ved legg til punkt.",
    /*  13 */ "Legg til punkt kan bare utf\xF8res p\xE5 linje og kurve.",
    /*  14 */ "Interpolering av h\xF8yde er ikke mulig.",
    /*  15 */ "Feature er NULL.",
    /*  16 */ "Forskjellig antall geografiske elementer.",
    /*  17 */ "Forskjellig type geografiske elementer.",
    /*  18 */ "Forskjellig antall linjer i flate.",
    /*  19 */ "Forskjellig antall \xF8yer i flate.",
    /*  20 */ "Denne type objekt er ikke implementert i validering. ( %s ).",
    /*  21 */ "Validering av linjesegment fikk forsjellig type. ( %s %s ).\n",
    /*  22 */ "Validering av linjesegment fikk NULL-peker.",
    /*  23 */ "Linje har forskjellig antall punkter.",
    /*  24 */ "Ulikt antall attributter p\xE5 punkt.",
    /*  25 */ "Koordinat er et ikke tall. (NAN)",
    /*  26 */ "X-koordinat har ekstrem verdi.",
    /*  27 */ "Y-koordinat har ekstrem verdi.",
    /*  28 */ "Z-koordinat har ekstrem verdi.",
    /*  29 */ "Objektet har ingen geografisk referanse.",
    /*  30 */ "Objektet er skrivebeskyttet.",
    /*  31 */ "Objektet er ute for oppdatering.",
    /*  32 */ "Flate uten linjereferanser.",
    /*  33 */ "Flate er ikke lukket.",
    /*  34 */ "Punkt mangler %s som er en obligatorisk egenskap.",
    /*  35 */ "Linje med mindre enn 2 punkter.",
    /*  36 */ "Linje med 2 like punkter.",
    /*  37 */ "Z-koordinat har ekstrem verdi. ( %f ):",
    /*  38 */ "Feil linjetype.",
    /*  39 */ "Sying av linjer vil \xF8" "delegge flate / trase.",
    /*  40 */ "Egenskap %s mangler p\xE5 begge objekter.",
    /*  41 */ "Egenskap %s mangler p\xE5 f\xF8rste objekt.",
    /*  42 */ "Egenskap %s mangler p\xE5 andre objekt.",
    /*  43 */ "Egenskap %s er like : %s",
    /*  44 */ "Egenskap %s er ulike : %s, %s",
    /*  45 */ "Egenskapene er av forskjellige typer: %s (%s, %s)",
    /*  46 */ "Egenskapstypen st\xF8ttes ikke : %s (%s)",
    /*  47 */ "Objektene har forskjellig h\xF8yde.( %f, %f )",
    /*  48 */ "Denne typen objekt st\xF8ttes ikke : %s",
    /*  49 */ "Feil antall punkter (%ld).",
    /*  50 */ "Feil ved beregning av punkt.",
    /*  51 */ "Sletting av linje vil \xF8" "delegge flate / trase.",
    /*  52 */ "Alle objektene som skulle syes fantes ikke i datasettet.",
    /*  53 */ "Alle linjene kan ikke konnekteres.",
    /*  54 */ "Flytt punkt kan ikke utf\xF8res p\xE5 denne typen objekt. ( %s )",
    /*  55 */ "Flytting av punkt vil \xF8" "delegge bue. ( For liten radius ).",
    /*  56 */ "Gi punktegenskap kan ikke utf\xF8res p\xE5 denne typen objekt. ( %s )",
    /*  57 */ "Sletting av vektor vil \xF8" "delegge flate / trase.",
    /*  58 */ "Feil ved insetting av punkt, samme koodinat finnes fra f\xF8r.",
    /*  59 */ "Fant ikke punkt i linje.",
    /*  60 */ "\nForskjeller mellom punkt 1 og %ld",
    /*  61 */ "Egenskap kan ikke konverteres, typene er forskjellige.",
    /*  62 */ "%s finnes flere ganger, men er ikke definert som gjentatt egenskap i objektkatalogen.",
    /*  63 */ "Kan ikke kopiere egenskaper fra %s til %s",
    /*  64 */ "%s er ikke definert som lovlig egenskap p\xE5 %s.",
    /*  65 */ "Gammelt tema ligger ikke som gjentatt egenskap, er definert som gjentatt egenskap p\xE5 objekttypen.",
    /*  66 */ "Gammelt tema ligger som gjentatt egenskap, er ikke definert som gjentatt egenskap p\xE5 objekttypen.",
    /*  67 */ "Temakoden er ikke lagret som heltall. ( ZdiListAttribute inneholder ikke ZdiIntegerAttribute )",
    /*  68 */ "Temakoden finnes fra f\xF8r p\xE5 dette objektet.",
    /*  69 */ "Ulovlig temakode. Temakode m\xE5 v\xE6re st\xF8rre enn null.",
    /*  70 */ "Hull i flate ligger utenfor.",
    /*  71 */ "Validering av data feilet, operasjonen avbrytes.",
    /*  72 */ "Ingen feil ved validering av data.",
    /*  73 */ "Validerer data...",
    /*  74 */ "Flytting av punkt vil \xF8" "delegge flate / trase.",
    /*  75 */ "Feil ved validering, ulovlig verdi p\xE5",
    /*  76 */ "Feil ved konvertering av egenskapsnavn og verdi :",
    /*  77 */ "Objekttypen finnes ikke.",
    /*  78 */ "Objektet skj\xE6rer seg sj\xF8l",
    /*  79 */ "Ukjent egenskap (%s) i sammensatt egenskap (%s).",
    /*  80 */ "Objekttypene er forskjellige. ( %s, %s )",
    /*  81 */ "Ulikt antall av gjentatte egenskaper. ( %s )",
    /*  82 */ "Objekttypen finnes ikke. ( %s )",
    /*  83 */ "Flatene er ikke lukket, klipping kan ikke utf\xF8res.",
    /*  84 */ "avgrenses av",
    /*  85 */ "Konvertering PUNKTEGENSKAP-PTEMA: Kodepar mangler",
    /*  86 */ "Komb. av ARTYPE, ARTRESLAG, ARSKOGBON, ARGRUNNF = ",
    /*  87 */ " er ikke tillatt",
    /*  88 */ "Kombinasjonen av ",
    /*  89 */ "Mangler",
    /*  90 */ "Feil ved \xE5pning av fil",
    /*  91 */ "Finner ikke fil med lovlige egenskapskombinasjoner.\nSjekk om filen finnes: ",
    /*  92 */ "Fant geometri til nytt hull, men den ligger ikke helt innefor flata.",
    /*  93 */ "Feil ved generering av hull, ikke lukket polygon.",
    /*  94 */ "Flatedanning mislyktes.",
    /*  95 */ "Valgt linje er allerede referert av ei flate.",
    /*  96 */ "Valgt linje er allerede referert av et hull.",
    /*  97 */ "Sentralpunkt ligger utenfor valgt avgrensning.",
    /*  98 */ "Flateavgrensing kunne ikke lages.",
    /*  99 */ "Error 3000: Gap i flate.",
    /* 100 */ "Ulovlig bue, radius er for liten.",
    /* 101 */ "Egenskap som angir bue ligger p\xE5 f\xF8rste punkt.",
    /* 102 */ "er ikke definert som en kodeliste.",
    /* 103 */ "objektkatalog objekttype egenskap verdi flere",
    /* 104 */ "Objektkatalogene har ulik standard i <arkiv1> verdi: <verdi1> i <arkiv2> verdi: <verdi2>",
    /* 105 */ "Objektkatalogene har ulik versjon: i <arkiv1> verdi: <verdi1>, i <arkiv2> verdi: <verdi2>",
    /* 106 */ "Objektkatalogene har ulike navn: i <arkiv1> verdi: <verdi1>, i <arkiv2> verdi: <verdi2>",
    /* 107 */ "Objekttypen er ikke unik i <arkiv> objekttype:<feature>",
    /* 108 */ "Objekttypen mangler i <arkiv> objekttype:<feature>",
    /* 109 */ "Egenskapsnavnet er ikke unikt i <arkiv> objekttype:<feature> egenskap:<attr_navn>",
    /* 110 */ "Egenskap mangler i <arkiv> objekttype:<feature> egenskap:<attr_navn>",
    /* 111 */ "Ulik egenskapstype for objekttype:<feature> egenskap:<attr_navn>",
    /* 112 */ "Ulik beskrivelse p\xE5 egenskap for objekttype:<feature> egenskap:<attr_navn>",
    /* 113 */ "Egenskap er definert som gjentatt i <arkiv> objekttype:<feature> egenskap:<attr_navn>",
    /* 114 */ "Egenskap er definert som obligatorisk i <arkiv> objekttype:<feature> egenskap:<attr_navn>",
    /* 115 */ "Ulike zozonavn for objekttype:<feature> egenskap:<attr_navn> i <arkiv1> verdi:<verdi1> i <arkiv2> verdi:<verdi2>",
    /* 116 */ "Ulik beskrankning for objekttype:<feature> egenskap:<attr_navn>",
    /* 117 */ "Ulikt antall desimaler for objekttype:<feature> egenskap:<attr_navn> i <arkiv1> verdi:<verdi1> i <arkiv2> verdi:<verdi2>",
    /* 118 */ "Kodelisteverdi er definert to ganger i <arkiv> objekttype:<feature> egenskap:<attr_navn> verdi: <verdi1>",
    /* 119 */ "Kodelisteverdi mangler i <arkiv> objekttype:<feature> egenskap:<attr_navn> verdi: <verdi1>",
    /* 120 */ "Rolletypen er ikke unik i <arkiv> objekttype:<feature> rolletypenavn: <verdi1>",
    /* 121 */ "Rolletype mangler i <arkiv> objekttype:<feature> rolletypenavn: <verdi1>",
    /* 122 */ "Geometritypen har ikke unikt navn i <arkiv> objekttype:<feature> geometritype: <verdi1>",
    /* 123 */ "Geometritype mangler i <arkiv> objekttype:<feature> geometritype: <verdi1>",
    /* 124 */ "Egenskap er en sammensatt egenskap.",
    /* 125 */ "Antall egenskaper slettet: ",
    /* 126 */ "H\xF8yde kan ikke avledes, alle punkter har ikke samme h\xF8yde.",
    /* 127 */ "H\xF8yde kan ikke avledes, h\xF8yde mangler.",
    /* 128 */ "Antall egenskaper lagt til/endret: ",
    /* 129 */ "Antall egenskaper med nytt navn: ",
    /* 130 */ "Kode mangler. egenskap = ",
    /* 131 */ "Antall egenskaper med ny verdi: ",
    /* 132 */ "Feil verdi p\xE5 boolsk egenskap.",
    /* 133 */ "Feil ved tolking av tallverdi.",
    /* 134 */ "Feil ved tolking av dato.",
    /* 135 */ "Flere enn en karakter er angitt.",
    /* 136 */ "Ulovlig kombinasjon av egenskaper.",
    /* 137 */ "Objekt med objekttype %s har har ett eller flere punkter med definert h\xF8yde.",
    /* 138 */ "For liten pilh\xF8yde i bue.",
    /* 139 */ "Ulik beskrivelse p\xE5 objekttype:<feature>",
    /* 140 */ "Error 3001: Avgrensningen til flaten krysser seg selv.",
    /* 141 */ "Gruppen har ikke unikt navn i <arkiv> gruppenavn: <verdi1>",
    /* 142 */ "Gruppe mangler i <arkiv> gruppenavn: <verdi1>",
    /* 143 */ "Ulik nasjonalarealplanid. (<id1> finnes innenfor <id2>)",
    /* 144 */ "Linjestykker p\xE5 samme linje overlapper hverandre.",
    /* 145 */ "Linje krysser/overlapper/tangerer seg selv.",
    /* 146 */ "\xD8y ber\xF8rer flate i mer enn ett punkt.",
    /* 147 */ "\xD8yer i samme flate overlapper hverandre.",
    /* 148 */ "Ulike vertikalniv\xE5 innenfor planan. (b\xE5" "de <id1> og <id2> finnes innenfor samme plan)",
    /* 149 */ "\xD8y ligger utenfor flate.",
    /* 150 */ "\xD8y ligger delvis utenfor flate.",
    /* 151 */ "Identene i typeregisteret er ikke unike.",
    /* 152 */ "Idenetene til egenskapene er ikke unike. Egenskap: ",
    /* 153 */ "Minimum multiplisitet er for liten. ",
    /* 154 */ "Minimum multiplisitet er stor. ",
    /* 155 */ "Maksimum multiplisitet er for liten. ",
    /* 156 */ "Maksimum multiplisitet er stor. Ingen beskrankning angis med -1 ",
    /* 157 */ "Ulovlig beskrankning p\xE5 multiplisitet. ",
    /* 158 */ "Flytting av objekt vil \xF8" "delegge flate / trase.",
    /* 159 */ "Objekt med gitt ID finnes ikke.",
    /* 160 */ "Gi radius kan ikke utf\xF8res p\xE5 denne typen objekt. ( %s )",
    /* 161 */ "Ukjent egenskap p\xE5 punktniv\xE5.",
    /* 162 */ "\xD8yer i samme flate ligger inntill hverandre.",
    /* 163 */ "Antall buer som er endret: ",
    /* 164 */ "Samme linje inng\xE5r flere ganger i avgrensningen av en flate.",
    /* 165 */ "Error 479: Geometrien p\xE5 objekt av type <type> har en ulovlig geometritype. Geometritypen er ikke definert for denne objekttypen.",
    /* 166 */ "Feil ved snitt, datasettet inneholder ingen flater.",
    /* 167 */ "Feil ved union, datasettet inneholder ingen flater.",
    /* 168 */ "Ulik posisjon i grunnriss. (%f)",
    /* 169 */ "Ulik radius p\xE5 bue.",
    /* 170 */ "Ukjent feil ved lesing av plan.",
    /* 171 */ "Ulik geometritype mellom planniv\xE5, bue/kurve.",};

// Taken from the table's size, so a text appended at the end is counted without a second edit; the
// present 171 entries make 171 the highest valid id. An id is nothing but the entry's position: a
// text inserted in the middle, or a lost comma that joins two literals, would shift the ids after
// it. Some texts close and reopen the literal after a hex escape, as id 39 does, because a
// following d or e would be read as further hex digits.
constexpr int messageCount = static_cast<int>(sizeof messageTable / sizeof messageTable[0]);

// Room for a formatted message, the terminating zero of the fixed buffer not counted.
constexpr std::size_t messageLimit = 1023;

} // namespace

namespace drgdm {

// Gives a pointer into the constant table, so the caller must not free it and it stays valid for
// the whole run. Callers test for null before they use the text.
const char* messageText(int id)
{
    // Ids start at 1, so 0 and negative ids are refused along with those above the table: 171
    // still passes, 172 gives null.
    if (id < 1 || id > messageCount)
        return nullptr;
    // The table counts from 0 and ids from 1: id 1 reads entry 0 and id 171 reads entry 170.
    return messageTable[id - 1];
}

// Builds the text in three steps: look up, format, cut. Id 37 with the argument -99999.0, for
// instance, gives "Z-koordinat har ekstrem verdi. ( -99999.000000 ):". An empty result means the
// id is unknown, which addConflictText rules out before it calls here.
std::string formatMessage(int id, std::initializer_list<FormatArg> args)
{
    // The null test must come before the string is built, since a std::string cannot be
    // constructed from a null pointer.
    const char* text = messageText(id);
    if (text == nullptr)
        return {};
    std::string out(text);
    // Only texts that hold a '%' pass through format. Arguments given to any other text are
    // ignored, so id 3 stays "Feil punktindeks." whatever is passed. Names in angle brackets, such
    // as those in id 107, are not filled in here and remain in the result.
    if (out.find('%') != std::string::npos)
        out = format(out, args);
    // The limit applies to the finished text, arguments included, and counts bytes: a result of
    // 1100 bytes loses its last 77, while one of exactly 1023 is kept whole. The table's own
    // characters take one byte each, so the cut cannot split one of them.
    if (out.size() > messageLimit)
        out.resize(messageLimit);
    return out;
}

// For texts the caller has already put together. Neither formatting nor the length limit of
// formatMessage is applied, so a '%' in the text is stored as an ordinary character.
bool addPlainConflict(ZdiConflictSet* conflicts, std::string text, int level, int code,
                      std::int64_t featureId)
{
    // A missing set is an ordinary case, not an error: the text is dropped and false tells the
    // caller that nothing was recorded.
    if (conflicts == nullptr)
        return false;
    // The new conflict is handed to the set as a raw pointer and no copy of the pointer is kept
    // here. The text is moved, since this function took it by value and has no further use for it.
    conflicts->addConflict(new ZdiConflict(std::move(text), level, code, featureId, nullptr));
    return true;
}

} // namespace drgdm

namespace DRGDM {

// The common end of the addConflict template, which packs its arguments into the list taken here.
// The two tests come before anything is created, so a false return means that neither the set nor
// the attribute was touched. Callers must look at the result when they pass an attribute: after
// true the conflict owns it and deleting it would free it twice, after false they still have to
// release it themselves.
bool addConflictText(int id, int level, int code, std::int64_t featureId, ZdiAttribute* attribute,
                     ZdiConflictSet* conflicts, std::initializer_list<drgdm::FormatArg> args)
{
    // Tested ahead of the id on purpose of order: with no set to fill, the call ends quietly, and
    // even an id outside the table such as 172 shows no box.
    if (conflicts == nullptr)
        return false;
    // Checked here because formatMessage answers an unknown id with an empty string, which would
    // otherwise be stored as a conflict without any text.
    if (drgdm::messageText(id) == nullptr) {
        // A caller's fault that would otherwise pass unseen: shown as the
        // library always showed it, with the code its users know for a
        // string id the table does not hold (1814).
        plat::NotifyRequest box;
        box.title = u"Dorvane";
        box.text = u"DRGDM::addConflict failed: GetLastError returned 1814\n";
        // The box is shown before the function returns, and the return value is the same false as
        // for a missing set; the box is what tells the two cases apart.
        plat::notify(box);
        return false;
    }
    // The id is known to have a text by now, so formatMessage finds one. Level, code and feature
    // id are passed on without any range check, and the attribute, which may be null, changes
    // hands at this point.
    conflicts->addConflict(
        new ZdiConflict(drgdm::formatMessage(id, args), level, code, featureId, attribute));
    return true;
}

} // namespace DRGDM
