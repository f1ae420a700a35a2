/*
 * Runs a text window over one multi-line field, and the small dialog that asks which file to read
 * or write. A button press arrives in dlgKovlaEditor::onCommand, which opens the name dialog, gets
 * the name back through a shared static string and hands it to LesFil or SkrivFil. LesFil notes
 * the file's character set in attebit_ and bom_, and SkrivFil uses both when it turns the text
 * into bytes, so the file read last decides how the next one is written. The font goes its own
 * way: taken from the document settings at construction and put back by onOk.
 */
#include "dlgKovlaEditor.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "AppVerktoy.h"
#include "CStdioFileEx.h"
#include "FilVerktoy.h"
#include "Innstillinger.h"
#include "KovlaFont.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "Utf.h"
#include "cAapneFilDialog.h"
#include "cParamDoc.h"

namespace fs = std::filesystem;

namespace {

QString keQ(std::u16string_view s)
{
    // The length is passed along because a view need not end in a zero character.
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

void keMelding(std::u16string_view tekst)
{
    plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra", tekst, plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
}

std::u16string keSmaa(std::u16string s)
{
    // Only A to Z change: "TXT" gives "txt", while a letter such as Æ stays as it is.
    for (auto& c : s)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return s;
}

} // namespace

dlgEditorFilnavn::dlgEditorFilnavn(bool lese, std::u16string mappeTekst, std::u16string filtype,
                                   std::u16string* filnavn, QWidget* forelder)
    : cKovlaDialog(forelder), lese_(lese), filtype_(std::move(filtype)), filnavn_(filnavn)
{
    // The parameter filtype has been moved from by now, so the member is read here and below.
    endelse_ = keSmaa(filtype_);
    setWindowTitle(keQ((lese_ ? u"Les fra " : u"Skriv til ") + filtype_ + u"-fil"));
    felt_ = new QLineEdit(this);
    if (filnavn_)
        felt_->setText(keQ(*filnavn_));
    auto* bla = new QPushButton(QStringLiteral(". . ."), this);
    overskriv_ = new QCheckBox(QStringLiteral("Overskriv eksisterende fil."), this);
    overskriv_->setChecked(true);
    // Hidden in read mode but still checked, so Overskriv() is true there.
    overskriv_->setVisible(!lese_);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* avbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    ok->setDefault(true);
    bindCommand(ok, plat::qt::dialog::Ok);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    bindCommand(bla, 12008);
    auto* lay = new QGridLayout(this);
    // Relative names are taken in the work folder.
    lay->addWidget(new QLabel(keQ(mappeTekst.empty() ? std::u16string(u"Arbeidskatalog:") : mappeTekst), this), 0, 0);
    lay->addWidget(new QLabel(keQ(HentArbeidskatalog()), this), 0, 1, 1, 2);
    lay->addWidget(new QLabel(keQ(u"Filnavn (*." + filtype_ + u")"), this), 1, 0, 1, 3);
    lay->addWidget(felt_, 2, 0, 1, 2);
    lay->addWidget(bla, 2, 2);
    lay->addWidget(overskriv_, 3, 0, 1, 3);
    auto* knapper = new QHBoxLayout;
    knapper->addStretch();
    knapper->addWidget(ok);
    knapper->addWidget(avbryt);
    lay->addLayout(knapper, 4, 0, 1, 3);
    Registrer(felt_, 12007, u"Filnavn", lese_ ? 34 : 66, 12008);
}

bool dlgEditorFilnavn::Overskriv() const
{
    return overskriv_->isChecked();
}

void dlgEditorFilnavn::onCommand(int id, int varsel)
{
    if (id == 12008) {
        const QString filter = keQ(filtype_ + u"-filer (*." + endelse_ + u");;Alle filer (*)");
        const QString tittel = keQ((lese_ ? u"Finn " : u"Ny ") + filtype_ + u"-fil");
        const QString start = felt_->text().isEmpty() ? keQ(FilDialogMappe(HentArbeidskatalog())) : felt_->text();
        // Qt's own overwrite question is switched off because SkrivFil asks it later, and with the
        // box unchecked the file is appended to, not replaced.
        const QString valgt = lese_ ? cAapneFilDialog::HentFilnavn(this, tittel, start, filter)
                                    : QFileDialog::getSaveFileName(this, tittel, start, filter, nullptr,
                                                                   QFileDialog::DontConfirmOverwrite);
        // An empty result means the file dialog was cancelled; the field then keeps its name.
        if (!valgt.isEmpty()) {
            HuskFilDialogValg(valgt.toStdU16String());
            felt_->setText(valgt);
        }
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}

void dlgEditorFilnavn::onOk()
{
    std::u16string navn = felt_->text().toStdU16String();
    // The write mode only asks about an existing file when it replaces it.
    if (!lese_ && !Overskriv()) {
        // Appending does not go through SjekkFelt, so the empty test, the path expansion and the
        // extension are done here: with type TXT the name "logg" gets ".txt" added.
        if (navn.empty()) {
            keMelding(u"Feltet \"Filnavn\" må fylles ut før dialogen kan avsluttes");
            return;
        }
        UtvidSti(navn);
        if (!UT_TilPath(navn).has_extension())
            navn += u"." + endelse_;
    } else if (!SjekkFelt(12007, navn, endelse_)) {
        return;
    }
    // Cancel and a failed check never get here, so they leave the caller's string untouched.
    if (filnavn_)
        *filnavn_ = navn;
    cKovlaDialog::onOk();
}

std::u16string& dlgKovlaEditor::sisteTekstfil()
{
    // One string for the whole run, shared by the editor dialogs. The name dialog writes into it
    // through a pointer, so the next one opens with the last accepted name.
    static std::u16string s;
    return s;
}

dlgKovlaEditor::dlgKovlaEditor(bool redigerbar, QWidget* forelder)
    : cKovlaDialog(forelder), redigerbar_(redigerbar)
{
    setWindowTitle(QStringLiteral("Editor"));
    setSizeGripEnabled(true);
    felt_ = new QPlainTextEdit(this);
    felt_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(felt_, 1);
    auto* knapper = new QHBoxLayout;
    const std::pair<int, const char*> kn[] = {
        {1, "&OK"}, {2, "&Avbryt"}, {12004, "&Les fra fil"}, {12005, "&Skriv til fil"}, {12009, "&Font"}};
    for (const auto& [id, tekst] : kn) {
        auto* b = new QPushButton(QString::fromUtf8(tekst), this);
        // A focused push button in a Qt dialog takes Enter unless autoDefault is off; this keeps
        // Enter with OK.
        b->setAutoDefault(false);
        if (id == 1)
            b->setDefault(true);
        bindCommand(b, id);
        knapper->addWidget(b);
        if (id == 2)
            knapper->addStretch();
    }
    lay->addLayout(knapper);
    resize(700, 500);
    setItemId(felt_, 2001);
    LeggTilDialogKontroll(2001, u"Tekst");
    LeggTilDialogKontroll(12004, u"LesFil");
    LeggTilDialogKontroll(12005, u"SkrivFil");
    if (cParamDoc* p = HentParamDoc())
        felt_->setFont(LogFontTilQFont(p->Font, logicalDpiY()));
    // Text set by the program counts too: SettTekst changes the document, so filling the field can
    // set endret_ before the user has typed.
    QObject::connect(felt_, &QPlainTextEdit::textChanged, this, [this] { endret_ = true; });
}

QPushButton* dlgKovlaEditor::Knapp(int id) const
{
    // Null when the id has no item or the item is another kind of widget.
    return qobject_cast<QPushButton*>(item(id));
}

void dlgKovlaEditor::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    if (redigerbar_)
        return;
    felt_->setReadOnly(true);
    // Cancel goes with the file buttons; OK remains as the way out and still runs onOk, which
    // stores the font.
    for (int id : {12004, 12005, 2})
        if (QWidget* w = item(id))
            w->hide();
    if (QPushButton* ok = Knapp(1))
        ok->setText(QStringLiteral("Lukk"));
}

void dlgKovlaEditor::SettTekst(std::u16string_view tekst)
{
    felt_->setPlainText(keQ(tekst));
    felt_->moveCursor(QTextCursor::Start);
}

std::u16string dlgKovlaEditor::Tekst() const
{
    return felt_->toPlainText().toStdU16String();
}

bool dlgKovlaEditor::LesFil(std::u16string_view sti, bool visFeil)
{
    fs::path p = UT_TilPath(sti);
    if (!p.has_extension())
        p += ".tmp";
    // The text and the character-set notes are not touched until the file is open, so a failed
    // read leaves both as they were.
    std::ifstream inn(p, std::ios::binary);
    if (!inn) {
        if (visFeil)
            keMelding(u"Tekstfil " + std::u16string(sti) + u" kan ikke leses !");
        return false;
    }
    // Whole lines, however long, each decoded as the file base decodes its
    // lines: UTF-8 when it is, else the 8-bit set. The file's set is kept
    // for writing the text back.
    std::u16string tekst;
    std::string linje;
    bool forste = true;
    bom_ = false;
    attebit_ = false;
    while (std::getline(inn, linje)) {
        // The mark is taken off before the line is decoded, and only at the start of the file. A
        // first line shorter than three bytes just compares unequal.
        if (forste && linje.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            linje.erase(0, 3);
            bom_ = true;
        }
        forste = false;
        // getline leaves the CR of a CR LF ending; it goes here together with trailing blanks and
        // tabs, which are therefore not written back either.
        while (!linje.empty() && (linje.back() == '\r' || linje.back() == ' ' || linje.back() == '\t'))
            linje.pop_back();
        const bool ascii = std::all_of(linje.begin(), linje.end(), [](char c) { return (c & 0x80) == 0; });
        // ASCII lines fit both sets and tell nothing. One other line that is not UTF-8 marks the
        // whole file as 8-bit, and later lines cannot clear that.
        attebit_ = attebit_ || (!ascii && !UT_ErUtf8(linje));
        tekst += UT_DekodLinje(linje) + u"\n";
    }
    SettTekst(tekst);
    endret_ = true;
    return true;
}

std::string dlgKovlaEditor::TilFilensTegnsett(std::u16string_view tekst, bool nyFil) const
{
    // A character the 8-bit set lacks would be lost: then the text goes in UTF-8.
    const bool kanAttebit =
        attebit_ && std::all_of(tekst.begin(), tekst.end(), [](char16_t c) { return c == u'?' || UT_TegnTil8bit(c) != '?'; });
    // The test above lets a real "?" through by itself, since UT_TegnTil8bit also answers "?" for
    // a character without a place.
    std::string ut = nyFil && bom_ && !kanAttebit ? std::string("\xEF\xBB\xBF") : std::string();
    ut += kanAttebit ? UT_Til8bit(tekst) : plat::toUtf8(tekst);
    return ut;
}

bool dlgKovlaEditor::SkrivFil(std::u16string_view sti, bool spor, bool erstatt)
{
    const fs::path p = UT_TilPath(sti);
    std::error_code ec;
    // The question is skipped while a macro runs without dialogs, and the file is then replaced.
    // Answering No returns true: the caller's loop ends with no error box, so true does not prove
    // that anything was written.
    if (erstatt && spor && fs::exists(p, ec) && (!MakroKjorer() || MakroMedDialoger())) {
        if (plat::notify({plat::NotifyKind::Question, u"ZOZO-Skimra", u"Vil du erstatte " + std::u16string(sti) + u" ?",
                          plat::NotifyButtons::YesNo, plat::NotifyAnswer::No}) != plat::NotifyAnswer::Yes)
            return true;
    }
    std::u16string tekst = Tekst();
    std::u16string crlf;
    // The field gives bare line feeds and the file gets CR LF, so two lines joined by one LF are
    // written with two bytes between them.
    for (char16_t c : tekst) {
        if (c == u'\n')
            crlf += u'\r';
        crlf += c;
    }
    const std::string bytes = TilFilensTegnsett(crlf, erstatt);
    // Stays false when the text is to be appended and the file does not exist: that ends in the
    // error box, and no file is created.
    bool ok = false;
    if (erstatt) {
        // A new file beside it, renamed over it when whole.
        ok = ErstattFilInnhold(p, bytes);
    } else if (fs::exists(p, ec)) {
        // Binary mode keeps the CR LF pairs; in text mode Windows would write CR CR LF.
        std::ofstream ut(p, std::ios::binary | std::ios::app);
        ok = static_cast<bool>(ut) && static_cast<bool>(ut.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
    }
    if (!ok)
        keMelding(u"Tekstfil " + std::u16string(sti) + u" kan ikke skrives !");
    return ok;
}

void dlgKovlaEditor::onCommand(int id, int varsel)
{
    if (id == 12009 && varsel == 0) {
        // The chosen font applies to this window at once, but reaches the document settings only
        // through onOk.
        cLogFont beskrivelse = QFontTilLogFont(felt_->font(), logicalDpiY());
        felt_->setFont(LogFontTilQFont(VelgFont(this, &beskrivelse), logicalDpiY()));
        return;
    }
    if ((id == 12004 || id == 12005) && varsel == 0) {
        // After a failed read or write the name dialog opens again with the same name, until a
        // file works or the user cancels.
        while (true) {
            dlgEditorFilnavn d(id == 12004, u"Arbeidskatalog:", u"TXT", &sisteTekstfil(), this);
            if (d.exec() != plat::qt::dialog::Ok)
                return;
            if (id == 12004 ? LesFil(sisteTekstfil(), true) : SkrivFil(sisteTekstfil(), true, d.Overskriv()))
                return;
        }
    }
    cKovlaDialog::onCommand(id, varsel);
}

void dlgKovlaEditor::onOk()
{
    if (cParamDoc* p = HentParamDoc()) {
        p->Font = QFontTilLogFont(felt_->font(), logicalDpiY());
        p->AktiverLinkVisning();
    }
    cKovlaDialog::onOk();
}
