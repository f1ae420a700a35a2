/*
 * Answers Qt's requests for its own interface texts from a table compiled into the program, so no
 * translation file has to be found or loaded. The first lookup turns the constant rows into a hash
 * map, which later lookups share and do not change. Once the translator is installed,
 * QCoreApplication::translate passes it a context and a source text. A hit gives the Bokmål text;
 * a miss gives a null string, after which Qt tries translators installed earlier and finally falls
 * back to the source text.
 */
#include "BokmaalTranslator.h"

#include <QtCore/QCoreApplication>

#include <string>
#include <unordered_map>

namespace plat::qt {
namespace {

// One row of the table. The three pointers refer to string literals, which live as long as the
// program, so rows and map can hold them without owning or freeing anything. A new text needs just
// a new row, provided its pair of context and source text is not there yet.
struct QtTekst {
    // The translation context, which for Qt's own texts is mostly the name of the class that asks.
    // It is part of the key, so the same English word can be worded differently in two contexts,
    // and a row under one context does not serve another: "Cancel" stands under both
    // QPlatformTheme and QProgressDialog for that reason.
    const char* kontekst;
    // The source text exactly as Qt passes it, because the lookup compares whole strings.
    // Ampersands, line breaks, colons and trailing spaces all count: "&Open" and "Open" are two
    // rows under QFileDialog, and "Show " is found only with its final space. If Qt changes one
    // character of a text, its row no longer matches and the text appears in English.
    const char* kilde;
    // The answer, read as UTF-8. Markers such as %1 must be kept, since Qt puts the file name or
    // number in their place after the lookup. An ampersand marks the letter that serves as the
    // keyboard shortcut and may sit on another letter than in the source: "Cu&t" becomes "Klipp
    // &ut". Where the wording equals the source, the row still counts as a hit, so Qt stops there
    // and does not ask translators installed earlier.
    const char* bokmaal;
};

// Qt's source texts as its classes ask for them (Qt 6.4).
constexpr QtTekst kQtTekster[] = {
    // Must answer the layout direction.
    {"QGuiApplication", "QT_LAYOUT_DIRECTION", "LTR"},

    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "Cancel", "Avbryt"},
    {"QPlatformTheme", "Open", "Åpne"},
    {"QPlatformTheme", "Save", "Lagre"},
    {"QPlatformTheme", "Save All", "Lagre alle"},
    {"QPlatformTheme", "&Yes", "&Ja"},
    {"QPlatformTheme", "Yes to &All", "Ja til &alle"},
    {"QPlatformTheme", "&No", "&Nei"},
    {"QPlatformTheme", "N&o to All", "N&ei til alle"},
    {"QPlatformTheme", "Abort", "Avbryt"},
    {"QPlatformTheme", "Retry", "Prøv igjen"},
    {"QPlatformTheme", "Ignore", "Ignorer"},
    {"QPlatformTheme", "Close", "Lukk"},
    {"QPlatformTheme", "Discard", "Forkast"},
    {"QPlatformTheme", "Help", "Hjelp"},
    {"QPlatformTheme", "Apply", "Bruk"},
    {"QPlatformTheme", "Reset", "Tilbakestill"},
    {"QPlatformTheme", "Restore Defaults", "Gjenopprett standardverdier"},

    {"QFileDialog", "Look in:", "Søk i:"},
    {"QFileDialog", "Back", "Tilbake"},
    {"QFileDialog", "Go back", "Gå tilbake"},
    {"QFileDialog", "Forward", "Fremover"},
    {"QFileDialog", "Go forward", "Gå fremover"},
    {"QFileDialog", "Parent Directory", "Overordnet mappe"},
    {"QFileDialog", "Go to the parent directory", "Gå til overordnet mappe"},
    {"QFileDialog", "Create New Folder", "Opprett ny mappe"},
    {"QFileDialog", "Create a New Folder", "Opprett en ny mappe"},
    {"QFileDialog", "List View", "Listevisning"},
    {"QFileDialog", "Change to list view mode", "Bytt til listevisning"},
    {"QFileDialog", "Detail View", "Detaljvisning"},
    {"QFileDialog", "Change to detail view mode", "Bytt til detaljvisning"},
    {"QFileDialog", "Sidebar", "Sidestolpe"},
    {"QFileDialog", "List of places and bookmarks", "Liste over steder og bokmerker"},
    {"QFileDialog", "Files", "Filer"},
    {"QFileDialog", "Files of type:", "Filtype:"},
    {"QFileDialog", "File &name:", "Fil&navn:"},
    {"QFileDialog", "&Open", "&Åpne"},
    {"QFileDialog", "&Save", "&Lagre"},
    {"QFileDialog", "&Choose", "&Velg"},
    {"QFileDialog", "All Files (*)", "Alle filer (*)"},
    {"QFileDialog", "All Files (*.*)", "Alle filer (*.*)"},
    {"QFileDialog", "Show ", "Vis "},
    {"QFileDialog", "&Rename", "&Gi nytt navn"},
    {"QFileDialog", "&Delete", "&Slett"},
    {"QFileDialog", "Show &hidden files", "Vis &skjulte filer"},
    {"QFileDialog", "&New Folder", "&Ny mappe"},
    {"QFileDialog", "New Folder", "Ny mappe"},
    {"QFileDialog", "Directories", "Mapper"},
    {"QFileDialog", "Directory:", "Mappe:"},
    {"QFileDialog", "Recent Places", "Nylig brukte steder"},
    {"QFileDialog", "Open", "Åpne"},
    {"QFileDialog", "Save As", "Lagre som"},
    {"QFileDialog", "Find Directory", "Finn mappe"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 finnes allerede.\nVil du erstatte den?"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nFant ikke filen.\nKontroller at filnavnet er riktig."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nFant ikke mappen.\nKontroller at mappenavnet er riktig."},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "«%1» er skrivebeskyttet.\nVil du slette den likevel?"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Er du sikker på at du vil slette «%1»?"},
    {"QFileDialog", "Could not delete directory.", "Kunne ikke slette mappen."},
    // Shortcuts of the file dialog: key names as they stand.
    {"QFileDialog", "Alt+Left", "Alt+Left"},
    {"QFileDialog", "Alt+Right", "Alt+Right"},
    {"QFileDialog", "Alt+Up", "Alt+Up"},

    {"QFileSystemModel", "Computer", "Datamaskin"},
    {"QFileSystemModel", "My Computer", "Min datamaskin"},
    {"QFileSystemModel", "Name", "Navn"},
    {"QFileSystemModel", "Size", "Størrelse"},
    {"QFileSystemModel", "Type", "Type"},
    {"QFileSystemModel", "Kind", "Type"},
    {"QFileSystemModel", "Date Modified", "Endret"},
    {"QFileSystemModel", "Invalid filename", "Ugyldig filnavn"},
    {"QFileSystemModel",
     "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer characters or no punctuation "
     "marks.",
     "<b>Navnet «%1» kan ikke brukes.</b><p>Prøv et annet navn, med færre tegn eller uten skilletegn."},
    {"QAbstractFileIconProvider", "Drive", "Stasjon"},
    {"QAbstractFileIconProvider", "Folder", "Mappe"},
    {"QAbstractFileIconProvider", "File", "Fil"},
    {"QAbstractFileIconProvider", "%1 File", "%1-fil"},
    {"QAbstractFileIconProvider", "Shortcut", "Snarvei"},
    {"QAbstractFileIconProvider", "Unknown", "Ukjent"},

    {"QColorDialog", "Select Color", "Velg farge"},
    {"QColorDialog", "Hu&e:", "&Nyanse:"},
    {"QColorDialog", "&Sat:", "&Metning:"},
    {"QColorDialog", "&Val:", "&Verdi:"},
    {"QColorDialog", "&Red:", "&Rød:"},
    {"QColorDialog", "&Green:", "&Grønn:"},
    {"QColorDialog", "Bl&ue:", "&Blå:"},
    {"QColorDialog", "A&lpha channel:", "A&lfakanal:"},
    {"QColorDialog", "&HTML:", "&HTML:"},
    {"QColorDialog", "&Basic colors", "&Grunnfarger"},
    {"QColorDialog", "&Custom colors", "&Egne farger"},
    {"QColorDialog", "&Add to Custom Colors", "&Legg til egne farger"},
    {"QColorDialog", "&Pick Screen Color", "&Hent farge fra skjermen"},
    {"QColorDialog", "Cursor at %1, %2\nPress ESC to cancel", "Markøren ved %1, %2\nTrykk Esc for å avbryte"},

    {"QFontDialog", "Select Font", "Velg skrift"},
    {"QFontDialog", "&Font", "&Skrift"},
    {"QFontDialog", "Font st&yle", "Skrifts&til"},
    {"QFontDialog", "&Size", "St&ørrelse"},
    {"QFontDialog", "Effects", "Effekter"},
    {"QFontDialog", "Stri&keout", "&Gjennomstreking"},
    {"QFontDialog", "&Underline", "&Understreking"},
    {"QFontDialog", "Sample", "Eksempel"},
    {"QFontDialog", "Wr&iting System", "Skrive&system"},

    {"QFontDatabase", "Any", "Alle"},
    {"QFontDatabase", "Latin", "Latinsk"},
    {"QFontDatabase", "Greek", "Gresk"},
    {"QFontDatabase", "Cyrillic", "Kyrillisk"},
    {"QFontDatabase", "Armenian", "Armensk"},
    {"QFontDatabase", "Hebrew", "Hebraisk"},
    {"QFontDatabase", "Arabic", "Arabisk"},
    {"QFontDatabase", "Syriac", "Syrisk"},
    {"QFontDatabase", "Thaana", "Thaana"},
    {"QFontDatabase", "Devanagari", "Devanagari"},
    {"QFontDatabase", "Bengali", "Bengali"},
    {"QFontDatabase", "Gurmukhi", "Gurmukhi"},
    {"QFontDatabase", "Gujarati", "Gujarati"},
    {"QFontDatabase", "Oriya", "Oriya"},
    {"QFontDatabase", "Tamil", "Tamil"},
    {"QFontDatabase", "Telugu", "Telugu"},
    {"QFontDatabase", "Kannada", "Kannada"},
    {"QFontDatabase", "Malayalam", "Malayalam"},
    {"QFontDatabase", "Sinhala", "Singalesisk"},
    {"QFontDatabase", "Thai", "Thai"},
    {"QFontDatabase", "Lao", "Laotisk"},
    {"QFontDatabase", "Tibetan", "Tibetansk"},
    {"QFontDatabase", "Myanmar", "Myanmar"},
    {"QFontDatabase", "Georgian", "Georgisk"},
    {"QFontDatabase", "Khmer", "Khmer"},
    {"QFontDatabase", "Simplified Chinese", "Forenklet kinesisk"},
    {"QFontDatabase", "Traditional Chinese", "Tradisjonell kinesisk"},
    {"QFontDatabase", "Japanese", "Japansk"},
    {"QFontDatabase", "Korean", "Koreansk"},
    {"QFontDatabase", "Vietnamese", "Vietnamesisk"},
    {"QFontDatabase", "Symbol", "Symbol"},
    {"QFontDatabase", "Ogham", "Ogham"},
    {"QFontDatabase", "Runic", "Runer"},
    {"QFontDatabase", "N'Ko", "N'Ko"},
    {"QFontDatabase", "Normal", "Normal"},
    {"QFontDatabase", "Italic", "Kursiv"},
    {"QFontDatabase", "Oblique", "Skråstilt"},
    {"QFontDatabase", "Bold", "Fet"},
    {"QFontDatabase", "Light", "Lett"},
    {"QFontDatabase", "Thin", "Tynn"},
    {"QFontDatabase", "Medium", "Medium"},
    {"QFontDatabase", "Black", "Svart"},
    {"QFontDatabase", "Demi Bold", "Halvfet"},
    {"QFontDatabase", "Extra Light", "Ekstra lett"},
    {"QFontDatabase", "Extra Bold", "Ekstra fet"},

    {"QMessageBox", "Show Details...", "Vis detaljer..."},
    {"QMessageBox", "Hide Details...", "Skjul detaljer..."},
    {"QProgressDialog", "Cancel", "Avbryt"},
    {"QInputDialog", "Enter a value:", "Skriv inn en verdi:"},

    {"QLineEdit", "&Undo", "&Angre"},
    {"QLineEdit", "&Redo", "&Gjør om"},
    {"QLineEdit", "Cu&t", "Klipp &ut"},
    {"QLineEdit", "&Copy", "&Kopier"},
    {"QLineEdit", "&Paste", "&Lim inn"},
    {"QLineEdit", "Delete", "Slett"},
    {"QLineEdit", "Select All", "Merk alt"},
    {"QWidgetTextControl", "&Undo", "&Angre"},
    {"QWidgetTextControl", "&Redo", "&Gjør om"},
    {"QWidgetTextControl", "Cu&t", "Klipp &ut"},
    {"QWidgetTextControl", "&Copy", "&Kopier"},
    {"QWidgetTextControl", "Copy &Link Location", "Kopier &lenkeadresse"},
    {"QWidgetTextControl", "&Paste", "&Lim inn"},
    {"QWidgetTextControl", "Delete", "Slett"},
    {"QWidgetTextControl", "Select All", "Merk alt"},
    {"QAbstractSpinBox", "&Select All", "&Merk alt"},
    {"QAbstractSpinBox", "&Step up", "Trinn &opp"},
    {"QAbstractSpinBox", "Step &down", "Trinn &ned"},

    // Key names, as menus and tool tips show shortcuts.
    {"QShortcut", "Ctrl", "Ctrl"},
    {"QShortcut", "Shift", "Shift"},
    {"QShortcut", "Alt", "Alt"},
    {"QShortcut", "Meta", "Meta"},
    {"QShortcut", "Num", "Num"},
    {"QShortcut", "+", "+"},
    {"QShortcut", "Space", "Mellomrom"},
    {"QShortcut", "Esc", "Esc"},
    {"QShortcut", "Tab", "Tab"},
    {"QShortcut", "Backtab", "Backtab"},
    {"QShortcut", "Backspace", "Tilbake"},
    {"QShortcut", "Return", "Return"},
    {"QShortcut", "Enter", "Enter"},
    {"QShortcut", "Ins", "Ins"},
    {"QShortcut", "Del", "Del"},
    {"QShortcut", "Pause", "Pause"},
    {"QShortcut", "Print", "Print"},
    {"QShortcut", "SysReq", "SysReq"},
    {"QShortcut", "Home", "Home"},
    {"QShortcut", "End", "End"},
    {"QShortcut", "Left", "Venstre"},
    {"QShortcut", "Up", "Opp"},
    {"QShortcut", "Right", "Høyre"},
    {"QShortcut", "Down", "Ned"},
    {"QShortcut", "PgUp", "PgUp"},
    {"QShortcut", "PgDown", "PgDown"},
    {"QShortcut", "F%1", "F%1"},

    // The page set-up of the print dialog ("Printoppsett..."). The paper
    // sizes keep the names Qt gives them: the print dialog lists and the
    // settings and macros name the papers by them.
    {"QPrintPreviewDialog", "Page Setup", "Sideoppsett"},
    {"QPageSetupWidget", "Form", "Skjema"},
    {"QPageSetupWidget", "Paper", "Papir"},
    {"QPageSetupWidget", "Page size:", "Sidestørrelse:"},
    {"QPageSetupWidget", "Width:", "Bredde:"},
    {"QPageSetupWidget", "Height:", "Høyde:"},
    {"QPageSetupWidget", "Paper source:", "Papirkilde:"},
    {"QPageSetupWidget", "Custom", "Egendefinert"},
    {"QPageSetupWidget", "Orientation", "Retning"},
    {"QPageSetupWidget", "Portrait", "Stående"},
    {"QPageSetupWidget", "Landscape", "Liggende"},
    {"QPageSetupWidget", "Reverse landscape", "Omvendt liggende"},
    {"QPageSetupWidget", "Reverse portrait", "Omvendt stående"},
    {"QPageSetupWidget", "Margins", "Marger"},
    {"QPageSetupWidget", "top margin", "toppmarg"},
    {"QPageSetupWidget", "bottom margin", "bunnmarg"},
    {"QPageSetupWidget", "left margin", "venstremarg"},
    {"QPageSetupWidget", "right margin", "høyremarg"},
    {"QPageSetupWidget", "Page Layout", "Sideutforming"},
    {"QPageSetupWidget", "Page order:", "Siderekkefølge:"},
    {"QPageSetupWidget", "Pages per sheet:", "Sider per ark:"},
    {"QPageSetupWidget", "Millimeters (mm)", "Millimeter (mm)"},
    {"QPageSetupWidget", "Inches (in)", "Tommer (in)"},
    {"QPageSetupWidget", "Points (pt)", "Punkter (pt)"},
    {"QPageSetupWidget", "Pica (P\xCC\xB8)", "Pica (P\xCC\xB8)"},
    {"QPageSetupWidget", "Didot (DD)", "Didot (DD)"},
    {"QPageSetupWidget", "Cicero (CC)", "Cicero (CC)"},
    {"QPageSetupWidget", "mm", "mm"},
    {"QPrintDialog", "1 (1x1)", "1 (1 × 1)"},
    {"QPrintDialog", "2 (2x1)", "2 (2 × 1)"},
    {"QPrintDialog", "4 (2x2)", "4 (2 × 2)"},
    {"QPrintDialog", "6 (2x3)", "6 (2 × 3)"},
    {"QPrintDialog", "9 (3x3)", "9 (3 × 3)"},
    {"QPrintDialog", "16 (4x4)", "16 (4 × 4)"},
    {"QPrintDialog", "Left to Right, Top to Bottom", "Venstre til høyre, topp til bunn"},
    {"QPrintDialog", "Left to Right, Bottom to Top", "Venstre til høyre, bunn til topp"},
    {"QPrintDialog", "Right to Left, Top to Bottom", "Høyre til venstre, topp til bunn"},
    {"QPrintDialog", "Right to Left, Bottom to Top", "Høyre til venstre, bunn til topp"},
    {"QPrintDialog", "Top to Bottom, Left to Right", "Topp til bunn, venstre til høyre"},
    {"QPrintDialog", "Top to Bottom, Right to Left", "Topp til bunn, høyre til venstre"},
    {"QPrintDialog", "Bottom to Top, Left to Right", "Bunn til topp, venstre til høyre"},
    {"QPrintDialog", "Bottom to Top, Right to Left", "Bunn til topp, høyre til venstre"},
};

// Gives the lookup map behind translate. It is reached through a function rather than kept as a
// global object, so it is built at the first request and cannot be used before it exists, even if
// a text is asked for during start-up. The reference stays valid until the program's static
// objects are destroyed.
const std::unordered_map<std::string, const char*>& qtTabell()
{
    // C++ runs the initializer of a local static once, even if several threads arrive together;
    // the others wait until it is done. After that the map is const, so concurrent lookups need no
    // lock. The lambda lets the map be filled with a loop and still be declared const.
    static const std::unordered_map<std::string, const char*> tabell = [] {
        // The keys are std::string, so they are hashed and compared by content. With const char*
        // keys the map would compare addresses, and a text passed in from Qt would not match the
        // literal in the table.
        std::unordered_map<std::string, const char*> t;
        // Context and source text are joined with the control character 4 between them. Without a
        // separator, the pairs "ab", "c" and "a", "bc" would give the same key; the character
        // occurs in none of the table's texts, so the border stays clear. The context is made a
        // std::string first because adding a char to a const char* would move the pointer instead
        // of appending. emplace keeps the first row if a key comes twice, so a later duplicate
        // would have no effect and give no warning.
        for (const QtTekst& q : kQtTekster)
            t.emplace(std::string(q.kontekst) + '\x04' + q.kilde, q.bokmaal);
        return t;
    }();
    return tabell;
}

} // namespace

// The explanation (disambiguation) is not needed: no context here holds one
// source text twice.
QString BokmaalTranslator::translate(const char* kontekst, const char* kilde, const char*, int) const
{
    // A std::string cannot be built from a null pointer, so this check must come before the key is
    // put together. The null QString returned here means "no translation" to Qt, just as for a
    // text that is not in the table.
    if (!kontekst || !kilde)
        return {};
    // The first call pays for building the map; later ones only hash one key.
    const auto& t = qtTabell();
    // The key must be joined exactly as in qtTabell, with the same separator and order, or nothing
    // would be found. For example, "QFileDialog" and "Back" meet the row holding "Tilbake",
    // whereas "QMessageBox" and "OK" meet none, as "OK" is listed under QPlatformTheme.
    const auto i = t.find(std::string(kontekst) + '\x04' + kilde);
    // A miss must give a null QString and not an empty one: Qt takes a string that is empty but
    // not null as a valid translation and would show a blank label. The map holds UTF-8 bytes, in
    // which a letter such as Å takes two, so they are decoded with fromUtf8 and not as Latin-1.
    return i == t.end() ? QString() : QString::fromUtf8(i->second);
}

// Call this on the main thread once the application object exists; without one, Qt only prints a
// warning and installs nothing. Qt asks the translator installed last first, so calling this again
// after another translator was installed puts this one back in front. Texts that widgets fetched
// earlier change only if they handle the LanguageChange event, so it is best called before windows
// are created.
void installBokmaalTranslator()
{
    // Qt stores the bare pointer and does not take ownership, so the object must outlive its use
    // by the application. A static does; a plain local variable would leave a dangling pointer
    // behind when the function returns.
    static BokmaalTranslator tekster;
    // Taken out first, so that it is in place once.
    QCoreApplication::removeTranslator(&tekster);
    // Qt adds the translator to its list without looking whether it is there already. It then
    // sends LanguageChange to the application unless isEmpty returns true, as the base class would
    // with no file loaded; that is why the class overrides isEmpty.
    QCoreApplication::installTranslator(&tekster);
}

} // namespace plat::qt
