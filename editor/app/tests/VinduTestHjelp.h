#pragma once
// What the window tests share: Qt on its offscreen platform with the shell's
// window interface, the user's folders in the test's private folder, a loop
// that runs the UI thread's events until a condition holds, and small ZOZO
// files.
#include <chrono>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QtGui/QImage>

// Runs the UI thread's events until done() holds (false when it never did;
// the limit only keeps a broken build from hanging: a road whose jobs wait
// on peers gives a loaded machine longer).
bool SpinnTil(const std::function<bool()>& done, std::chrono::seconds grense = std::chrono::seconds(60));
// Runs the events for a while without a condition.
void Spinn(int ganger = 20);

// A fresh folder of the test under TestMappe().
std::filesystem::path NyMappe(const std::string& navn);
// A small ZOZO file: a square curve from (100, 100) to (900, 900) and a
// point at (500, 500), metres, with the area (0, 0)-(1000, 1000).
std::filesystem::path SkrivKvadratfil(const std::filesystem::path& mappe);
// A copy of the sample file (Oslo.sos ...) in the folder.
std::filesystem::path KopierEksempel(const std::filesystem::path& mappe, const std::string& navn);
// The sample's Turkart as a GML 3.2 document (turer.gml, by ogr2ogr) whose
// schema imports GML from an address where nothing answers; empty when
// ogr2ogr fails.
std::filesystem::path LagGmlMedSkjemaerSomIkkeKanHentes(const std::filesystem::path& mappe);

class CKovlaApp;
class CKovlaView;
class cRegion;

// The middle third of the view's window as a rectangle in the coordinate
// system given.
void MidtIVinduet(const CKovlaView& view, int16_t koordsys, cRegion& r);

// Starts the program with the arguments and waits until it holds that many
// files, no job runs and the first drawing is shown (false when it did not).
bool StartProgram(std::unique_ptr<CKovlaApp>& app, const std::vector<std::u16string>& arg, int filer);
// Ends a started program, if any, and lets the next one start.
void AvsluttProgram(std::unique_ptr<CKovlaApp>& app);
// Writes the commands as the macro file, plays it in the started program
// as one of the command line (unattended: a dialog that refuses its values
// is cancelled) and waits until it and its jobs have ended, also those its
// commands posted to the UI thread (false when it did not start or end).
bool SpillMakro(const std::filesystem::path& makro, const std::string& kommandoer,
                std::chrono::seconds grense = std::chrono::seconds(60));

class QWidget;
class QPushButton;
class QString;
// The dialog's push button with the text; null when none.
QPushButton* FinnKnapp(QWidget& d, const QString& tekst);
// Sends the command to the program's main window; the first modal dialog
// that shows is handed to svar (on the UI thread). True when it was and no
// job runs or waits afterwards, nor one that the command's job posted.
bool KjorKommandoMedDialog(CKovlaApp& app, uint32_t id, const std::function<void(QWidget&)>& svar);
template <class D>
bool KjorKommandoMedDialog(CKovlaApp& app, uint32_t id, const std::function<void(D&)>& svar)
{
    bool riktig = false;
    const bool ferdig = KjorKommandoMedDialog(app, id, [&](QWidget& w) {
        if (auto* d = dynamic_cast<D*>(&w)) {
            riktig = true;
            svar(*d);
        }
    });
    return ferdig && riktig;
}

// Types the names into the file dialog's name field as a user does, who
// clicks into the field first: the dialog active and the field with the
// keyboard focus (several names as "a.sos" "b.sos").
class QFileDialog;
void SkrivFilnavn(QFileDialog& d, const std::string& navn);
// Ctrl+O (Fil > Åpne datafiler): the file of the folder chosen in the file
// dialog (several as "a.sos" "b.sos"). True when the dialog came and no job
// runs afterwards.
bool AapneMedFildialog(CKovlaApp& app, const std::filesystem::path& mappe, const std::string& fil);
// Whether the view shows the data whole, as after a zoom to all data:
// every corner of the data's extent within the window, the data filling
// more than half of it one way; what is wrong, else empty.
std::string DataIVinduet(CKovlaApp& app);
// Fil > Avslutt as a user ends the program: the exit dialog, when it comes,
// is handed to svar and answered with OK, so that the previous base is
// written. The program is ended; whether the dialog came.
class dlgAvslutt;
bool AvsluttSomBruker(std::unique_ptr<CKovlaApp>& app, const std::function<void(dlgAvslutt&)>& svar = {});
// Utvalg > Egenskap... with the selection's lines and "Tegn på nytt".
bool VelgEgenskap(CKovlaApp& app, std::u16string_view linjer);

// Central-database settings a program of the test can use (an empty
// compaction-rules file in the folder), for the program started while it
// lives; taken away again at its end.
class GavloInnstillinger {
public:
    explicit GavloInnstillinger(const std::filesystem::path& mappe);
    ~GavloInnstillinger();
    GavloInnstillinger(const GavloInnstillinger&) = delete;
    GavloInnstillinger& operator=(const GavloInnstillinger&) = delete;
};

// The program's main log as it stands (whole after the program's end),
// from the byte fra on: a case that takes the log's size at its start sees
// only its own lines, not those of the cases before it in the process.
std::string ProgramLogg(size_t fra = 0);

// An open service entry for the user's service lists, as a list editor
// makes it (the title shown with " (Åpen)").
struct cTjenesteInfo;
cTjenesteInfo AapenTjeneste(std::u16string uuid, std::u16string tittel, std::u16string protokoll,
                            std::u16string url);

// The text with the first fra in it replaced by til (a failure of the case,
// and the text as it was, when it has none).
std::u16string endreLinje(std::u16string t, std::u16string_view fra, std::u16string_view til);

// Pixels in the colour.
int TellFarge(const QImage& bilde, QRgb farge);

// Colours the tests look for: white paper, the line colour of the
// foreground layer without a command file (its fixed colour, black), and
// water and buildings of sample/Eksempel.kom.
inline constexpr QRgb kHvit = qRgb(255, 255, 255);
inline constexpr QRgb kLinje = qRgb(0, 0, 0);
inline constexpr QRgb kSjo = qRgb(170, 211, 240);
inline constexpr QRgb kBygning = qRgb(200, 140, 110);
