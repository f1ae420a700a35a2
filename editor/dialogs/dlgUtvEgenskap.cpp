/*
 * Edits a selection text line by line, with seven combo boxes that mirror the line at the caret.
 * taLinje parses that line into felt_ and shows it in the boxes; SettFelt goes the other way and
 * builds the line anew from felt_. While the code itself replaces text, iArbeid_ keeps the text
 * and caret signals from answering. OnInitDialog loads Utvalg.tmp and fills the lists from the
 * foreground base. onOk stores the text, tries its expanded form on the base and fills r_ only
 * when the dialog is about to close.
 */
#include "dlgUtvEgenskap.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextBlock>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "CAutoCombo.h"
#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "Datafilaapning.h"
#include "FilVerktoy.h"
#include "GruppeFilter.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "Innstillinger.h"
#include "KovlaFont.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"
#include "Utvalg.h"
#include "UtvalgDef.h"
#include "UtvalgSok.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "dlgKovlaEditor.h"
#include "dlgUtvalg.h"

namespace fs = std::filesystem;

namespace {

constexpr int kUeTekst = 2001;
constexpr int kUeKombo = 13300;

QString ueQ(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }
std::u16string ueU(const QString& s) { return s.toStdU16String(); }

void ueBoks(const std::u16string& tekst)
{
    plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra", tekst, plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
}

// Carriage returns already there are dropped and one is put before each line feed, so mixed input
// comes out even: "a\r\nb\n" gives "a\r\nb\r\n", with no doubled return.
std::u16string ueCrLf(std::u16string_view lf)
{
    std::u16string ut;
    for (char16_t c : lf) {
        if (c == u'\n')
            ut += u'\r';
        if (c != u'\r')
            ut += c;
    }
    return ut;
}

std::u16string ueLf(std::u16string_view t)
{
    std::u16string ut(t);
    std::erase(ut, u'\r');
    return ut;
}

// A value that holds a blank or a comma goes in double quotes.
std::u16string ueSitat(std::u16string v)
{
    // A value such as Storgata 5 becomes "Storgata 5" in quotes, while E6 stays bare. A value that
    // already begins with a quote is left alone, so it is not quoted twice.
    if (!v.empty() && v[0] != u'"' && v.find_first_of(u" ,") != std::u16string::npos)
        v = u"\"" + v + u"\"";
    return v;
}

std::u16string ueStore(std::u16string_view s) { return UT_StoreBokstaverStreng(s); }

} // namespace

// ---- files ----

bool UtvLesTekstfil(const std::u16string& sti, std::u16string& tekst)
{
    fs::path p = UT_TilPath(sti);
    if (!p.has_extension())
        p += ".utv";
    std::ifstream inn(p, std::ios::binary);
    if (!inn)
        return false;
    // Emptied only once the file is open, so a failed open leaves the caller's text as it was.
    tekst.clear();
    std::string bytes;
    bool forste = true;
    while (std::getline(inn, bytes)) {
        // The UTF-8 byte order mark can only stand at the start of the file, so later lines are
        // not searched for it.
        if (forste && bytes.starts_with("\xEF\xBB\xBF"))
            bytes.erase(0, 3);
        forste = false;
        if (!bytes.empty() && bytes.back() == '\r')
            bytes.pop_back();
        tekst += UT_DekodLinje(bytes);
        UT_TrimHoyre(tekst, u" \t\r\n");
        tekst += u"\r\n";
    }
    return true;
}

bool UtvSkrivTekstfil(const std::u16string& sti, const std::u16string& tekst, bool erstatt)
{
    // No extension is added here, unlike in UtvLesTekstfil; the caller must pass the finished
    // name.
    const fs::path p = UT_TilPath(sti);
    const std::string bytes = UT_TilUtf8(tekst);
    if (erstatt)
        return ErstattFilInnhold(p, "\xEF\xBB\xBF" + bytes);
    std::error_code ec;
    // Adding to a file requires that it exists; a missing one gives false and is not created.
    if (!fs::exists(p, ec))
        return false;
    // The size must be read before the stream writes. The byte order mark goes only into an empty
    // file, since in the middle of a text it would become part of a line.
    const bool tom = fs::file_size(p, ec) == 0;
    std::ofstream ut(p, std::ios::binary | std::ios::app);
    if (tom)
        ut << "\xEF\xBB\xBF";
    return static_cast<bool>(ut.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
}

// ---- the edit control ----

cEditUtvalg::cEditUtvalg(QWidget* forelder) : QPlainTextEdit(forelder)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

void cEditUtvalg::keyReleaseEvent(QKeyEvent* e)
{
    QPlainTextEdit::keyReleaseEvent(e);
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // The callback may be unset; the key then has its usual effect and nothing more.
        if (VedTast)
            VedTast(e->key());
        break;
    default:
        break;
    }
}

void cEditUtvalg::mouseReleaseEvent(QMouseEvent* e)
{
    QPlainTextEdit::mouseReleaseEvent(e);
    if (VedKlikk)
        VedKlikk();
}

// ---- the dialog ----

dlgUtvEgenskap::dlgUtvEgenskap(UtvEgenskapResultat& r, std::u16string arbeidskatalog, QWidget* forelder)
    : cKovlaDialog(forelder), r_(r), arbeidskatalog_(std::move(arbeidskatalog))
{
    setWindowTitle(QStringLiteral("Tast inn ønsket utvalg"));
    setSizeGripEnabled(true);
    auto* lay = new QVBoxLayout(this);
    auto* gruppe = new QGroupBox(QStringLiteral("Generer utvalgslinje. Hent verdier fra basens framgrunn."), this);
    auto* g = new QGridLayout(gruppe);
    const char* etiketter[7] = {"Kommando:", "Egenskapsnavn:", "Del av Verdi:", "Operator:",
                                "Verdi 1:",  "Verdi 2:",       "Typekode:"};
    // Widths in grid columns, 11 in all. The loop adds them up in kol, which then lets the button
    // row span the whole grid. A box gets room for five characters per column, so the name box (3)
    // gets 15.
    const int bredde[7] = {1, 3, 1, 1, 2, 2, 1};
    int kol = 0;
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(QString::fromUtf8(etiketter[i]), gruppe);
        auto* c = new CAutoComboUtv(gruppe);
        c->setEditable(true);
        c->Init(false, 0);
        c->setMinimumContentsLength(bredde[i] * 5);
        kombo_[static_cast<size_t>(i)] = c;
        setItemId(l, 13319 + i);
        setItemId(c, kUeKombo + i);
        g->addWidget(l, 0, kol, 1, bredde[i]);
        g->addWidget(c, 1, kol, 1, bredde[i]);
        kol += bredde[i];
        QObject::connect(c, &QComboBox::textActivated, this, [this, i](const QString& t) {
            // This entry is passed over when picked: felt_ and the line in the text stay as they
            // were.
            if (i == kDel && t == QStringLiteral("EKSEMPLER:"))
                return;
            SettFelt(i, ueU(t));
        });
        // textEdited comes only from the user's typing, not from texts set by the program, so
        // visFelt can fill the boxes without starting SettFelt again.
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, this,
                         [this, i](const QString& t) { SettFelt(i, ueU(t)); });
    }
    const std::pair<int, const char*> knapper[] = {{12012, "&Ny linje"},     {12007, "Pakk ut &gruppe"},
                                                   {12011, "&Pakk ut alle grupper"}, {12008, "&Vis gruppe"},
                                                   {12006, "Angr&e linje"},  {12010, "Angre alt"}};
    auto* rad = new QHBoxLayout;
    for (const auto& [id, tekst] : knapper) {
        auto* b = new QPushButton(QString::fromUtf8(tekst), gruppe);
        bindCommand(b, id);
        rad->addWidget(b);
        if (id == 12012)
            b->setDefault(false);
        if (id == 12007)
            pakkUt_ = b;
        if (id == 12011)
            pakkUtAlle_ = b;
    }
    ikkePakkUt_ = new QCheckBox(QStringLiteral("&Ikke pakk ut grupper"), gruppe);
    // Checked before its toggled signal is connected, so the two unpack buttons are not disabled
    // here; OnInitDialog does that.
    ikkePakkUt_->setChecked(true);
    setItemId(ikkePakkUt_, 13374);
    rad->addWidget(ikkePakkUt_);
    rad->addStretch();
    g->addLayout(rad, 2, 0, 1, kol);
    lay->addWidget(gruppe);

    tekst_ = new cEditUtvalg(this);
    setItemId(tekst_, kUeTekst);
    lay->addWidget(tekst_, 1);

    auto* bunn = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    auto* avbryt = new QPushButton(QStringLiteral("&Avbryt"), this);
    auto* les = new QPushButton(QStringLiteral("&Les fra fil"), this);
    auto* skriv = new QPushButton(QStringLiteral("&Skriv til fil"), this);
    auto* font = new QPushButton(QStringLiteral("&Font"), this);
    nullstill_ = new QCheckBox(QStringLiteral("Nullstill &utvalg"), this);
    tegnNytt_ = new QCheckBox(QStringLiteral("&Tegn på nytt"), this);
    setItemId(les, 12004);
    setItemId(skriv, 12005);
    setItemId(nullstill_, 13624);
    setItemId(tegnNytt_, 13630);
    bindCommand(ok, plat::qt::dialog::Ok);
    bindCommand(avbryt, plat::qt::dialog::Cancel);
    bindCommand(les, 12004);
    bindCommand(skriv, 12005);
    bindCommand(font, 12009);
    for (QWidget* w : std::initializer_list<QWidget*>{ok, avbryt, les, skriv, font, nullstill_, tegnNytt_})
        bunn->addWidget(w);
    bunn->addStretch();
    lay->addLayout(bunn);
    resize(900, 520);

    if (cOppsett* o = HentOppsett()) {
        nullstill_->setChecked(o->UtvalgDialog1 != 0);
        tegnNytt_->setChecked(o->UtvalgDialog2 != 0);
    }
    if (cParamDoc* p = HentParamDoc())
        tekst_->setFont(LogFontTilQFont(p->Font, logicalDpiY()));

    QObject::connect(ikkePakkUt_, &QCheckBox::toggled, this, [this](bool paa) {
        pakkUt_->setEnabled(!paa);
        pakkUtAlle_->setEnabled(!paa);
    });
    QObject::connect(tekst_, &QPlainTextEdit::textChanged, this, [this] {
        // Changes made by SettTekst and erstattLinje stop here; otherwise each choice in a box
        // would parse the line anew in the middle of its own update.
        if (iArbeid_)
            return;
        endret_ = true;
        taLinje();
    });
    tekst_->VedTast = [this](int) {
        // Within the same line the fields are already up to date from textChanged, so only a move
        // to another line reads them again. A click reads the line in any case.
        if (markorLinje() != linjeNr_)
            taLinje();
    };
    tekst_->VedKlikk = [this] { taLinje(); };
    QObject::connect(tekst_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!iArbeid_ && markorLinje() != linjeNr_)
            taLinje();
    });
}

dlgUtvEgenskap::~dlgUtvEgenskap() = default;

std::u16string dlgUtvEgenskap::Tekst() const { return ueCrLf(ueU(tekst_->toPlainText())); }

void dlgUtvEgenskap::SettTekst(const std::u16string& tekst)
{
    // With the signals held back, linjeNr_, felt_ and endret_ keep their old values. A caller that
    // goes on editing must call GaaTilLinje afterwards and set endret_ itself if the text is to
    // count as changed.
    iArbeid_ = true;
    tekst_->setPlainText(ueQ(ueLf(tekst)));
    iArbeid_ = false;
}

// Lines are numbered from 1 here, while Qt numbers its blocks from 0; linje, erstattLinje and
// GaaTilLinje subtract the one again.
int32_t dlgUtvEgenskap::markorLinje() const { return tekst_->textCursor().blockNumber() + 1; }

std::u16string dlgUtvEgenskap::linje(int32_t n) const
{
    const QTextBlock b = tekst_->document()->findBlockByNumber(n - 1);
    return b.isValid() ? ueU(b.text()) : std::u16string();
}

void dlgUtvEgenskap::GaaTilLinje(int32_t n)
{
    const QTextBlock b = tekst_->document()->findBlockByNumber(std::max(0, n - 1));
    QTextCursor c(b);
    tekst_->setTextCursor(c);
    // Needed even when the line number is the same as before: the caret handler acts only on a
    // changed number, but the text of the line may be new after SettTekst.
    taLinje();
}

void dlgUtvEgenskap::taLinje()
{
    // The order matters: the line number decides which line is parsed, the parsed fields decide
    // the value lists, and the boxes get their texts last, after their lists have been emptied and
    // filled.
    linjeNr_ = markorLinje();
    felt_ = UtvalgTolkLinje(linje(linjeNr_));
    fyllVerdier();
    visFelt();
    aktiverVerdifelt();
}

void dlgUtvEgenskap::visFelt()
{
    // The order must be the same as in SettFelt and in the labels of the constructor, since the
    // position in the array picks the box.
    const std::u16string* f[7] = {&felt_.kommando, &felt_.navn,    &felt_.del,     &felt_.operator_,
                                  &felt_.verdi1,   &felt_.verdi2, &felt_.typekode};
    for (size_t i = 0; i < 7; ++i) {
        const QSignalBlocker blokk(kombo_[i]);
        kombo_[i]->setEditText(ueQ(*f[i]));
    }
}

void dlgUtvEgenskap::aktiverVerdifelt()
{
    const UtvalgVerdifelt v = UtvalgAktiveVerdifelt(felt_.operator_);
    kombo_[kVerdi1]->setEnabled(v.verdi1);
    kombo_[kVerdi2]->setEnabled(v.verdi2);
    kombo_[kTypekode]->setEnabled(v.typekode);
}

void dlgUtvEgenskap::SettFelt(int felt, const std::u16string& verdi)
{
    std::u16string* f[7] = {&felt_.kommando, &felt_.navn,    &felt_.del,     &felt_.operator_,
                            &felt_.verdi1,   &felt_.verdi2, &felt_.typekode};
    *f[felt] = verdi;
    if (felt == kNavn) {
        // "$UTVALG" takes only "=".
        if (verdi == u"$UTVALG")
            felt_.operator_ = u"=";
    }
    // Changes to the name, part, operator or type code may call for other value lists; the command
    // and the two values do not enter into the choice of list, so typing a value starts no search
    // of the base. visFelt comes last and also shows an operator that was forced to "=".
    erstattLinje();
    if (felt == kNavn || felt == kDel || felt == kTypekode || felt == kOperator)
        fyllVerdier();
    aktiverVerdifelt();
    visFelt();
}

void dlgUtvEgenskap::erstattLinje()
{
    const std::u16string ny = UtvalgLagLinje(felt_);
    const QTextBlock b = tekst_->document()->findBlockByNumber(linjeNr_ - 1);
    // If the line no longer exists, nothing is replaced and the text does not count as changed.
    if (!b.isValid())
        return;
    iArbeid_ = true;
    QTextCursor c(b);
    // Selects the text of the line without its line break, so that insertText replaces this line
    // alone and the lines around it keep their numbers.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(ueQ(ny));
    tekst_->setTextCursor(c);
    iArbeid_ = false;
    // Set by hand, because the textChanged handler returned early while iArbeid_ was on.
    endret_ = true;
}

void dlgUtvEgenskap::fyllFasteLister()
{
    const auto fyll = [](CAutoComboUtv* c, std::span<const char16_t* const> liste) {
        c->Tom();
        for (const char16_t* t : liste)
            c->LeggTil(t);
    };
    fyll(kombo_[kKommando], UtvalgKommandoer());
    fyll(kombo_[kOperator], UtvalgOperatorer());
    fyll(kombo_[kDel], UtvalgDelAvVerdi());
    fyll(kombo_[kTypekode], UtvalgTypekoder());
}

void dlgUtvEgenskap::fyllNavn()
{
    HL_StatusInfo(u"Antall egenskaper funnet:");
    std::vector<std::u16string> navn;
    std::unordered_set<std::u16string> sett;
    // Without a foreground base the list still gets "$UTVALG" and the calculated names. An
    // interrupted search keeps the names found so far.
    if (CTirbo* b = GF_Framgrunnsbase()) {
        LC_FILADM* f = nullptr;
        b->LC_InitNextFil(&f);
        while (!LJ_ErAvbrutt() && b->LC_NextFil(&f, false)) {
            for (int16_t nr = 0;; ++nr) {
                bool brukt = false;
                const char16_t* n = b->LC_GetNavn(f, nr, &brukt);
                if (!n)
                    break;
                // Names not in use are left out, and the set lets a name that occurs in several
                // files in only once.
                if (brukt && !UtvalgNavnUtelates(n) && sett.insert(n).second)
                    navn.emplace_back(n);
            }
        }
    }
    HL_StatusAntall(static_cast<int64_t>(navn.size()));
    UtvalgSorterNavn(navn);
    CAutoComboUtv* c = kombo_[kNavn];
    c->Tom();
    c->LeggTil(u"$UTVALG");
    for (const auto& n : navn)
        c->LeggTil(n);
    for (const char16_t* n : UtvalgBeregnedeNavn())
        c->LeggTil(n);
    navnFylt_ = true;
}

void dlgUtvEgenskap::fyllVerdier()
{
    // The key is made of all that decides the lists: name with part, operator and type code, with
    // tabs between so that neighbouring fields cannot run together. Name and part are joined
    // without a tab because the base is also asked for them as one name. An unchanged key saves a
    // pass over the whole base.
    const std::u16string nokkel = ueStore(felt_.navn + felt_.del).substr(0, 49) + u"\t" + felt_.operator_ + u"\t" +
                                  felt_.typekode;
    if (nokkel == sisteNokkel_)
        return;
    // Stored before the search, so a search that was interrupted is not begun again until one of
    // the fields changes.
    sisteNokkel_ = nokkel;
    CAutoComboUtv* v1 = kombo_[kVerdi1];
    CAutoComboUtv* v2 = kombo_[kVerdi2];
    v1->Tom();
    v2->Tom();
    const std::u16string navn = ueStore(felt_.navn + felt_.del).substr(0, 49);
    // These operators leave both value lists empty. The return must stay ahead of the wait cursor,
    // which every way out below has to restore.
    if (felt_.operator_ == u"/" || felt_.operator_ == u"!/")
        return;
    CTirbo* b = GF_Framgrunnsbase();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (felt_.operator_ == u"FL" || felt_.operator_ == u"!FL") {
        HL_StatusInfo(u"Antall Ginfo-linjer funnet:");
        int32_t m = 0;
        if (b && navn.starts_with(u".")) {
            LC_BGR g;
            b->LC_InitNextBgr(&g);
            while (!LJ_ErAvbrutt() && b->LC_NextBgr(&g, false)) {
                int16_t gi = 0;
                int32_t pkt = 0;
                uint16_t info = 0;
                if (g.lNr <= 0 || b->LC_RxGr(&g, LC_LES_RB, &gi, &pkt, &info) < 0)
                    continue;
                int32_t n = 0;
                for (int16_t l = navn.starts_with(u"..") ? 2 : 1; l <= gi; ++l) {
                    int16_t funnet = l;
                    if (!b->LC_GetGP(navn, &funnet, gi))
                        break;
                    ++n;
                    l = funnet;
                }
                m = std::max(m, n);
            }
        }
        // The choices are an empty one, 0 and each number up to the highest count in a single
        // group: m = 3 gives 0, 1, 2 and 3. Without a base, or for a name without a leading dot, m
        // is 0.
        v1->LeggTil(u"");
        v1->LeggTil(u"0");
        for (int32_t i = 1; i <= m; ++i)
            v1->LeggTil(ueU(QString::number(i)));
        QApplication::restoreOverrideCursor();
        return;
    }
    HL_StatusInfo(u"Antall Ginfo-verdier funnet:");
    std::vector<std::u16string> verdier;
    std::unordered_set<std::u16string> sett;
    const auto legg = [&](std::u16string v) {
        // Quoted before the set is asked, so duplicates are compared in the form they are listed
        // in. Empty values are dropped, and the status line is updated for every tenth new value
        // only.
        v = ueSitat(std::move(v));
        if (!v.empty() && sett.insert(v).second) {
            verdier.push_back(std::move(v));
            if (verdier.size() % 10 == 0)
                HL_StatusAntall(static_cast<int64_t>(verdier.size()));
        }
    };
    // The values of "$UTVALG" are the names of selections, so they are taken from the name list
    // and need no base.
    if (felt_.navn == u"$UTVALG") {
        for (const auto& n : UtvNavneliste())
            legg(n);
    } else if (b && !navn.empty()) {
        const bool objtype = felt_.navn == u"..OBJTYPE";
        const auto& beregnet = UtvalgBeregnedeNavn();
        const bool erBeregnet = std::any_of(beregnet.begin(), beregnet.end(),
                                            [&](const char16_t* n) { return ueStore(n) == navn; });
        LC_BGR g;
        b->LC_InitNextBgr(&g);
        while (!LJ_ErAvbrutt() && b->LC_NextBgr(&g, false)) {
            if (g.lNr <= 0)
                continue;
            // The object type is fetched straight from the group's reference, so the group itself
            // need not be read.
            if (objtype) {
                if (const char16_t* t = b->LC_GetObjtypeBgr(&g))
                    legg(t);
                continue;
            }
            int16_t gi = 0;
            int32_t pkt = 0;
            uint16_t info = 0;
            // The group must be read before LC_GetGP, which is given no group of its own and looks
            // in the one read last. Groups that cannot be read, and those with the code L_HODE,
            // are passed over.
            const int16_t gnavn = b->LC_RxGr(&g, LC_LES_RB, &gi, &pkt, &info);
            if (gnavn < 0 || gnavn == L_HODE)
                continue;
            // A name without a dot is looked up only when it is one of the calculated names; a
            // half-typed name therefore gives no values.
            if (navn[0] != u'.') {
                int16_t l = 1;
                if (erBeregnet)
                    if (const char16_t* t = b->LC_GetGP(navn, &l, gi))
                        legg(t);
            } else if (navn.starts_with(u"..")) {
                // The same walk as in the count above, but each hit gives a value, so a name
                // repeated within a group adds all its values.
                for (int16_t l = 2; l <= gi; ++l) {
                    int16_t funnet = l;
                    const char16_t* t = b->LC_GetGP(navn, &funnet, gi);
                    if (!t)
                        break;
                    legg(t);
                    l = funnet;
                }
            } else {
                int16_t l = 1;
                if (const char16_t* t = b->LC_GetGP(navn, &l, 1)) {
                    std::u16string s(t);
                    if (!s.empty())
                        s.pop_back();
                    legg(s);
                }
            }
        }
    }
    UtvalgSorterVerdier(verdier, felt_.typekode);
    // Both boxes get the same list: an empty choice, a pair of quotes and then the sorted values.
    for (CAutoComboUtv* c : {v1, v2}) {
        c->LeggTil(u"");
        c->LeggTil(u"\"\"");
        for (const auto& v : verdier)
            c->LeggTil(v);
    }
    QApplication::restoreOverrideCursor();
}

void dlgUtvEgenskap::byggObjekttyper()
{
    if (objekttyperBygget_)
        return;
    // Set before the base is looked for, so the pass is made at most once for each dialog, also
    // when there was no base or the search was interrupted. onOk can therefore call this again at
    // no cost.
    objekttyperBygget_ = true;
    CTirbo* b = GF_Framgrunnsbase();
    if (!b)
        return;
    LC_BGR g;
    b->LC_InitNextBgr(&g);
    while (!LJ_ErAvbrutt() && b->LC_NextBgr(&g, false)) {
        const char16_t* t = b->LC_GetObjtypeBgr(&g);
        if (!t || !*t)
            continue;
        std::u16string s(t);
        // Outer quotes are removed, so the same type with and without quotes is kept once. The
        // length test leaves a lone quote whole.
        if (s.size() >= 2 && s.front() == u'"' && s.back() == u'"')
            s = s.substr(1, s.size() - 2);
        objekttyper_.insert(std::move(s));
    }
}

void dlgUtvEgenskap::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    Registrer(tekst_, kUeTekst, u"Tekst");
    LeggTilDialogKontroll(12004, u"LesFil");
    LeggTilDialogKontroll(12005, u"SkrivFil");
    Registrer(nullstill_, 13624, u"NullstillUtvalg");
    Registrer(tegnNytt_, 13630, u"TegnNytt");
    fyllFasteLister();
    std::u16string tekst;
    // A text read counts as changed (OK writes it back as read); the
    // default text does not.
    const bool lest = UtvLesTekstfil(UT_FraPath(UT_TilPath(arbeidskatalog_) / "Utvalg.tmp"), tekst);
    SettTekst(lest ? tekst : std::u16string(u"VELG"));
    endret_ = lest;
    // Taken back from the editor and not from the file, so that it has the same form as later
    // texts. The two undo commands, for one line and for all, restore from it.
    aapningstekst_ = Tekst();
    aapningslinjer_ = tekst_->document()->blockCount();
    // Must follow SettTekst, which leaves linjeNr_ and felt_ unset for the new text.
    GaaTilLinje(1);
    pakkUt_->setEnabled(!ikkePakkUt_->isChecked());
    pakkUtAlle_->setEnabled(!ikkePakkUt_->isChecked());
    UtvSikreTabell();
    byggObjekttyper();
    fyllNavn();
    // Shown once more because fyllNavn has emptied and refilled the name list since the fields
    // were last shown.
    visFelt();
    tekst_->setFocus();
    SpillAvKontroller();
}

void dlgUtvEgenskap::lesFil()
{
    const fs::path katalog = UT_TilPath(UtvKatalog());
    std::error_code ec;
    // A failure here is not reported by itself; it shows when the file cannot be read.
    fs::create_directories(katalog, ec);
    while (true) {
        dlgEditorFilnavn d(true, u"Utvalgskatalog:", u"utv", &sisteFil_, this);
        if (plat::qt::execDialog(d) != plat::qt::dialog::Ok)
            return;
        // A relative name is taken in the selection folder; the current
        // folder is never changed.
        const std::u16string sti = UT_FraPath(katalog / UT_TilPath(sisteFil_));
        std::u16string tekst;
        if (UtvLesTekstfil(sti, tekst)) {
            // SettTekst does not mark the text as changed, so endret_ is set by hand; OK then
            // writes what was read to Utvalg.tmp.
            SettTekst(UtvalgFraFiltekst(tekst));
            endret_ = true;
            GaaTilLinje(1);
            return;
        }
        // The loop goes round to the name dialog again after a failed read; only a good read or
        // leaving that dialog ends it.
        ueBoks(u"Tekstfil " + sisteFil_ + u" kan ikke leses !");
    }
}

void dlgUtvEgenskap::skrivFil()
{
    const fs::path katalog = UT_TilPath(UtvKatalog());
    std::error_code ec;
    fs::create_directories(katalog, ec);
    while (true) {
        dlgEditorFilnavn d(false, u"Uvalgskatalog:", u"UTV", &sisteFil_, this);
        if (plat::qt::execDialog(d) != plat::qt::dialog::Ok)
            return;
        fs::path p = katalog / UT_TilPath(sisteFil_);
        // Added before the question and the write, so that both deal with the name the file really
        // gets.
        if (!p.has_extension())
            p += ".utv";
        const std::u16string sti = UT_FraPath(p);
        // Asked only when an existing file is to be replaced, and not in a macro that runs without
        // dialogs. Any answer but yes ends the command; it does not return to the name dialog.
        if (d.Overskriv() && fs::exists(p, ec) && (!MakroKjorer() || MakroMedDialoger()) &&
            plat::notify({plat::NotifyKind::Question, u"ZOZO-Skimra", u"Vil du erstatte " + sti + u" ?",
                          plat::NotifyButtons::YesNo, plat::NotifyAnswer::No}) != plat::NotifyAnswer::Yes)
            return;
        if (UtvSkrivTekstfil(sti, Tekst(), d.Overskriv()))
            return;
        ueBoks(u"Tekstfil " + sti + u" kan ikke skrives !");
    }
}

void dlgUtvEgenskap::onCommand(int id, int varsel)
{
    if (varsel != 0) {
        cKovlaDialog::onCommand(id, varsel);
        return;
    }
    switch (id) {
    case 12012: { // a new line after the caret's, begun with "ELLER"
        QTextCursor c = tekst_->textCursor();
        // Moving to the end first keeps the present line whole when the caret stands in the middle
        // of it.
        c.movePosition(QTextCursor::EndOfBlock);
        c.insertText(QStringLiteral("\n"));
        tekst_->setTextCursor(c);
        taLinje();
        // Emptied so that the new line holds the command alone and no fields from before. taLinje
        // has just set linjeNr_ to the new line, which is where SettFelt writes.
        felt_ = UtvalgFelt{};
        SettFelt(kKommando, u"ELLER");
        kombo_[kKommando]->setFocus();
        return;
    }
    case 12007:
        // linjeNr_ outlives SettTekst, so the caret can be put back on the line it came from
        // although the text was replaced.
        SettTekst(UtvalgPakkUtGruppe(Tekst(), markorLinje()));
        GaaTilLinje(linjeNr_);
        return;
    case 12011:
        SettTekst(UtvalgPakkUtAlleGrupper(Tekst()));
        GaaTilLinje(linjeNr_);
        return;
    case 12008: {
        if (ueStore(felt_.navn) != u"$UTVALG") {
            plat::notify({plat::NotifyKind::Info, u"ZOZO-Skimra", u"Det er ikke $UTVALG i denne linja!",
                          plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
            return;
        }
        KjorUtvListeboks(LfTilCrLf(HentGruppeUtvalg(felt_.verdi1)), this);
        return;
    }
    case 12006: { // the line as it was at opening (empty for a new one)
        const std::vector<std::u16string> aapning = UtvalgDelLinjer(aapningstekst_);
        // Lines are matched by number alone. Both limits are needed: the number must lie within
        // the opening text as the editor counted it and within the lines UtvalgDelLinjer gave,
        // otherwise the line becomes empty.
        const std::u16string ny = linjeNr_ <= aapningslinjer_ && linjeNr_ - 1 < static_cast<int32_t>(aapning.size())
                                      ? aapning[static_cast<size_t>(linjeNr_ - 1)]
                                      : std::u16string();
        felt_ = UtvalgTolkLinje(ny);
        const QTextBlock b = tekst_->document()->findBlockByNumber(linjeNr_ - 1);
        if (b.isValid()) {
            QTextCursor c(b);
            c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            // iArbeid_ is off here, so the textChanged handler runs and marks the text as changed.
            c.insertText(ueQ(ny));
        }
        GaaTilLinje(linjeNr_);
        return;
    }
    case 12010:
        SettTekst(aapningstekst_);
        GaaTilLinje(std::min(linjeNr_, tekst_->document()->blockCount()));
        return;
    case 12004:
        lesFil();
        return;
    case 12005:
        skrivFil();
        return;
    case 12009: {
        cLogFont f = QFontTilLogFont(tekst_->font(), logicalDpiY());
        tekst_->setFont(LogFontTilQFont(VelgFont(this, &f), logicalDpiY()));
        return;
    }
    default:
        cKovlaDialog::onCommand(id, varsel);
    }
}

void dlgUtvEgenskap::onOk()
{
    const std::u16string kopi = Tekst();
    // The search always gets the expanded text, whatever the check box says. The box decides only
    // what stays in the editor and is stored: the expanded form is set to have its lines counted,
    // then the copy is put back.
    const std::u16string utvidet = UtvalgPakkUtAlleGrupper(kopi);
    SettTekst(utvidet);
    const int32_t linjer = tekst_->document()->blockCount();
    if (ikkePakkUt_->isChecked())
        SettTekst(kopi);
    if (cParamDoc* p = HentParamDoc())
        p->Font = QFontTilLogFont(tekst_->font(), logicalDpiY());
    if (cOppsett* o = HentOppsett()) {
        o->UtvalgDialog1 = nullstill_->isChecked() ? 1 : 0;
        o->UtvalgDialog2 = tegnNytt_->isChecked() ? 1 : 0;
    }
    // Font, check boxes and text are stored before the trial below, so they are kept even when a
    // refused line holds the dialog open.
    if (endret_)
        UtvSkrivTekstfil(UT_FraPath(UT_TilPath(arbeidskatalog_) / "Utvalg.tmp"), Tekst(), true);

    std::u16string sok = ueLf(utvidet) + u"\n\n";
    // Counted on the expanded text: 4 lines go to the search as they are, 5 or more are first
    // passed through the cut with the object types found in the base.
    if (linjer > 4) {
        byggObjekttyper();
        sok = UtvalgBeskjaerObjekttyper(sok, objekttyper_);
    }
    // The lines are tried on the base now, so that a refused one keeps the
    // dialog open; the search runs in the job. Under the base lock: the trial
    // takes the base's messages for a moment, and a job's messages on the
    // base must not land there. The box comes after the lock is let go.
    UtvalgTekstResultat prov;
    std::vector<std::u16string> avvist;
    UtvalgTekstValg valg;
    valg.maksLengde = 2047;
    valg.trimHele = false;
    // One message for bad text: the first refused line, with why.
    valg.fortsettEtterFeil = false;
    valg.grunnIMeldingen = true;
    valg.etikett = u"(OkUtvEgenskap)";
    valg.meldinger = &avvist;
    {
        const std::shared_ptr<void> laas = LaasDatafilBaser();
        if (CTirbo* b = GF_Framgrunnsbase()) {
            // This block serves the trial alone and is given back before the lock is let go; only
            // the counts in prov and the messages in avvist are used afterwards.
            auto blokk = b->LC_NyUtvalgBlokk();
            prov = UtvalgTekstTilBlokk(*b, blokk.get(), sok, valg);
            b->LC_FrigiUtvalgBlokk(blokk);
        }
    }
    for (const std::u16string& m : avvist)
        HL_Melding(29, valg.etikett, m);
    // A refused line keeps the dialog open for the user to mend. In a macro or after an
    // interruption nobody can do so; the dialog then closes with kjor false, and the search is not
    // to be run.
    if (prov.avvist > 0 && !MakroKjorer() && !LJ_ErAvbrutt())
        return;
    r_.sokTekst = sok;
    r_.nullstill = nullstill_->isChecked();
    r_.tegnNytt = tegnNytt_->isChecked();
    r_.kjor = prov.lagtTil > 0 && prov.avvist == 0;
    cKovlaDialog::onOk();
}
