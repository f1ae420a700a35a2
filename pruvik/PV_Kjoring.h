#pragma once
// The run of the checks over one file: the senders of status, messages and
// progress, the report, and the stages as a replaceable set of steps.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "PV_TekstStrom.h"
#include "UT_Format.h"

namespace pruvik {

// Callback kinds.
enum MeldingType : int {
    MT_STATUS = 1, MT_FREMDRIFT = 2, MT_INFO = 4, MT_FATAL = 5, MT_FEIL = 6, MT_ADVARSEL = 7,
    MT_FEILOVERSIKT = 9, MT_ADVARSELOVERSIKT = 10, MT_INNLESING = 11, MT_DEFINISJON = 12,
};

// A file written or read through a buffer of 64 KB of its own: the C
// library takes the size only together with the room, else it uses a block.
// The room must outlive the file's closing.
void qc_settBuffer(std::FILE* fil, std::vector<char>& rom);

// State of one file's run.
struct FilKjoring {
    std::vector<std::u16string> fatalListe;
    std::FILE* rapport = nullptr;
    std::vector<char> rapportBuffer;
    std::u16string rapportNavn;
    std::u16string zozoNavn;        // expanded and absolute
    int64_t storrelse = 0;          // in characters
    Strom strom;                    // the ZOZO file as text, for the text stages
};
FilKjoring& filKjoring();

// The ZOZO file's name without folder and extension, which prefixes texts.
std::u16string filPrefiks();
// Status text as kind 1 with the file prefix. -1 while a stop is asked for.
int16_t sendStatus(int status);
// Any message; kind 5 joins the fatal list and goes on as kind 6. -1 while a
// stop is asked for.
int16_t sendMelding(std::u16string_view tekst, int type, double prosent = 0.0);
// With messages on, tells the host that a file could not be opened.
void meldIkkeAapnet(const std::u16string& navn);
// Once per group: progress for serial numbers that are multiples of 1000.
int16_t sendFremdrift(int32_t serienr, double prosent);
// Whether sendFremdrift tells anything for the serial number (work done
// ahead keeps only those).
inline bool visFremdrift(int32_t serienr) { return serienr % 1000 == 0; }

// The report: "\n" becomes CR LF, the text UTF-8.
void skrivRapport(std::u16string_view tekst);
template <class... A>
void rapport(std::u16string_view format, const A&... args) {
    skrivRapport(UT_Fmt(format, args...));
}

// The rows of a section with a row per group, gathered and written to the
// report together: such a section has tens of thousands of them. What is
// gathered goes out when the room is full, at skriv and at the end.
class Rapportrader {
public:
    Rapportrader() = default;
    Rapportrader(const Rapportrader&) = delete;
    Rapportrader& operator=(const Rapportrader&) = delete;
    ~Rapportrader() { skriv(); }
    void legg(std::u16string_view rad);
    void skriv();

private:
    std::u16string samlet_;
};
// Whether the rows are gathered (on by default; tests compare the rows
// written one by one).
void qc_settSamledeRader(bool paa);
bool qc_samledeRader();

// The stages of a run. The driver decides the gates and sends the statuses;
// each step returns 0 or a negative result that skips the later stages. The
// checks of each stage fill these in.
class Trinn {
public:
    virtual ~Trinn();
    // After the report head: head reading and definition files.
    virtual int16_t initier();
    virtual int16_t formatsjekk();
    virtual int16_t innholdssjekk();
    // Opening the file in the file base for the later stages.
    virtual int16_t aapneFilbase();
    virtual int16_t knutepunkt();
    virtual int16_t flatekontroll();
    virtual int16_t byggObjekttyper();
    virtual int16_t objektkontroll();
    virtual int16_t statistikk();
    virtual void frigiObjekttyper();
    // Before the fatal list is written: closing what the stages opened.
    virtual void avsluttFil();
    // Before the run: the message file beside the file or the list.
    virtual int16_t lagMeldingsfil(std::u16string_view argument);
    // After the run: the message file's lines and the overviews.
    virtual int16_t skrivMeldingsfil();
};
// A fatal error of the file: its text (routed to the report and the host
// while messages are on) joins the fatal list, it is registered, and the
// checks from..til are switched off.
void fatalFeil(int16_t kode, const char16_t* parameter, int fra = 2, int til = 38);

// A fatal error that stops a check: its text (routed while messages are on,
// which puts it in the fatal list) and, with messages off, the fatal list.
void reisFatal(int16_t kode, const char16_t* parameter);

// Installs the stages used by the next runs (tests install their own).
void settTrinn(std::unique_ptr<Trinn> trinn);

// The run state back to its load values (the report closed).
void nullstillKjoring();

} // namespace pruvik
