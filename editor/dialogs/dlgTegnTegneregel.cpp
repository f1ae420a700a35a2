/*
 * Builds the editor's pages for drawing rules and for selections, and moves values between their
 * widgets and the rule or selection a page was handed. A rule page gets its rule in MottaData,
 * where RS_Last turns it into named text fields, and vis gives every field to the binding
 * registered under the same name. Verdier goes the other way, reading the bindings onto a copy of
 * what was loaded, and Forlat stores that with RS_Lagre under the editor's write lock. Lists that
 * depend on the rule set must be refilled before vis, since refilling them drops the choice. The
 * selection page follows the same MottaData and Forlat cycle, but parses its criteria text line by
 * line.
 */
#include "dlgTegnTegneregel.h"

#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <set>

#include "CTirbo.h"
#include "KomfilSkriver.h"
#include "LC_Utvalg.h"
#include "Palettfil.h"
#include "UT_Tekst.h"
#include "cEditFarge.h"
#include "cEditTall.h"
#include "cKovlaDialog.h"
#include "cTegneregler.h"
#include "dlgKommandofilEditor.h"

namespace {

// A raster adjustment: the arrows count from -1000 to 1000, but a number
// typed beyond them (and any a rule file holds) is kept as it is, so that
// a page left untouched writes back what it was given.
class keJusteringSpinn : public QSpinBox {
public:
    static constexpr int kPil = 1000;
    explicit keJusteringSpinn(QWidget* forelder) : QSpinBox(forelder)
    {
        // The range is that of int16_t and not kPil, because QSpinBox clamps setValue to its
        // range: with a limit of 1000 a stored 1500 would be shown, and then written back, as
        // 1000.
        setRange(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
    }
    void stepBy(int steg) override
    {
        // A value already at or beyond the limit stays put when stepped further out. Stepped
        // inwards it lands on the limit first: from 1500 one step down gives 1499, which the clamp
        // turns into 1000. From 999 a step of ten up gives 1009, clamped to 1000.
        const int v = value();
        if ((steg > 0 && v >= kPil) || (steg < 0 && v <= -kPil))
            return;
        setValue(std::clamp(v + steg * singleStep(), -kPil, kPil));
    }

protected:
    StepEnabled stepEnabled() const override
    {
        // The base class would grey the arrows at the ends of the int16_t range, so the answer is
        // worked out from kPil. At 1500 the up arrow is off and the down arrow on, which agrees
        // with what stepBy accepts.
        StepEnabled e = StepNone;
        if (value() < kPil)
            e |= StepUpEnabled;
        if (value() > -kPil)
            e |= StepDownEnabled;
        return e;
    }
};

QString keQ(std::u16string_view s)
{
    // The length is passed along because a string_view need not end in a zero.
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

std::u16string keU(const QString& s)
{
    return s.toStdU16String();
}

std::u16string keFilnavn(const std::u16string& sti)
{
    // Both separators count, so "a/b\c.pal" gives "c.pal". A name without a separator comes back
    // whole, and a path ending in one gives an empty string.
    const size_t p = sti.find_last_of(u"/\\");
    return p == std::u16string::npos ? sti : sti.substr(p + 1);
}

} // namespace

// A colour sample: macros carry its colour, and a colour played back becomes
// the group's.
class KeProve : public cEditFarge {
public:
    using cEditFarge::cEditFarge;
    // Set by the widget that owns the sample, and called after a macro value has been accepted. It
    // may be empty, so it is tested before the call.
    std::function<void(uint32_t)> Spilt;
    bool SettMakroVerdi(std::u16string_view verdi) override
    {
        // The base class has to take the value first, since HentFarge is what Spilt is given. A
        // value it refuses returns false, and the owner hears nothing of it.
        if (!cEditFarge::SettMakroVerdi(verdi))
            return false;
        if (Spilt)
            Spilt(HentFarge());
        return true;
    }
};

// A colour group: kind, colour button and swatch, R G B and C M Y K, and the
// palette lists; the background's with its check box.
class KeFargeGruppe : public QGroupBox {
public:
    KeFargeGruppe(const QString& tittel, bool bakgrunn, QWidget* forelder) : QGroupBox(tittel, forelder), bak_(bakgrunn)
    {
        auto* g = new QGridLayout(this);
        // The row counter lets the background's check box push the rest down one row. In the other
        // group bruk_ stays null, which the methods below read as a colour that is in use without
        // having to be switched on.
        int rad = 0;
        if (bak_) {
            bruk_ = new QCheckBox(QStringLiteral("Bakgrunnsfarge"), this);
            g->addWidget(bruk_, rad++, 0, 1, 4);
            QObject::connect(bruk_, &QCheckBox::toggled, this, [this] { oppdaterAktiv(); });
        }
        type_ = new QComboBox(this);
        const QString pre = bak_ ? QStringLiteral("...BAKGRUNN-") : QStringLiteral("...FARGE-");
        // The order of the items is the coding: the index is stored as farge_.Type and compared
        // with RS_CMYK, RS_RGB and RS_PALETT. Moving an item would change which kind a rule is
        // saved with.
        type_->addItems({pre + "CMYK", pre + "RGB", pre + "PALETT"});
        knapp_ = new QPushButton(bak_ ? QStringLiteral("&Bakgr...") : QStringLiteral("&Farge..."), this);
        pr0ve_ = new KeProve(this);
        pr0ve_->setMinimumSize(48, 22);
        pr0ve_->setMaximumWidth(64);
        // A colour played back by a macro reaches the sample first. It is carried into farge_
        // here, since Hent reads farge_ and not the sample.
        pr0ve_->Spilt = [this](uint32_t f) {
            farge_.SettFarge(f);
            visFigurer();
        };
        g->addWidget(type_, rad, 0, 1, 2);
        g->addWidget(knapp_, rad, 2);
        g->addWidget(pr0ve_, rad++, 3);
        const char* navn[] = {"R", "G", "B", "C", "M", "Y", "K"};
        // The index i is also the figure number given to SettFigur: 0 to 2 are R G B and 3 to 6
        // are C M Y K. The array in visFigurer has to keep the same order.
        for (int i = 0; i < 7; ++i) {
            spin_[i] = new QSpinBox(this);
            spin_[i]->setRange(0, i < 3 ? 255 : 100);
            auto* l = new QLabel(QString::fromLatin1(navn[i]), this);
            etikett_[i] = l;
            // R G B go on one row and C M Y K on the next. For M, i is 4, so r is rad + 1 and k is
            // (4 - 3) * 2 = 2, which places it in column 1, straight under G.
            const int r = rad + (i < 3 ? 0 : 1), k = (i < 3 ? i : i - 3) * 2;
            auto* par = new QHBoxLayout;
            par->addWidget(l);
            par->addWidget(spin_[i], 1);
            g->addLayout(par, r, k / 2);
            QObject::connect(spin_[i], &QSpinBox::valueChanged, this, [this, i](int v) {
                // visFigurer sets all seven boxes, and each one that changes sends valueChanged.
                // Without this test those signals would come back here as if typed and recompute
                // the colour from half-updated figures.
                if (fyller_)
                    return;
                farge_.SettFigur(i, v);
                visFigurer();
            });
        }
        rad += 2;
        palett_ = new QComboBox(this);
        navn_ = new QComboBox(this);
        g->addWidget(palett_, rad, 0, 1, 2);
        g->addWidget(navn_, rad, 2, 1, 2);
        QObject::connect(type_, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (fyller_)
                return;
            // Changing the kind leaves the figures as they are. What changes is the type that is
            // stored and which controls are open for input.
            farge_.Type = i;
            oppdaterAktiv();
        });
        QObject::connect(knapp_, &QPushButton::clicked, this, [this] {
            farge_.SettFarge(VelgFarge(this, farge_.Farge));
            visFigurer();
        });
        QObject::connect(palett_, &QComboBox::currentIndexChanged, this, [this](int) {
            if (fyller_)
                return;
            farge_.Palett = static_cast<int16_t>(palett_->currentData().toInt());
            lesPalett();
        });
        QObject::connect(navn_, &QComboBox::currentIndexChanged, this, [this](int) {
            // Index -1 means that no palette colour is chosen, and there is then no name or colour
            // to take over.
            if (fyller_ || navn_->currentIndex() < 0)
                return;
            // The name is cut to at most 63 UTF-16 units; a shorter one is kept whole. The colour
            // is taken from the entry's data, so the palette file is not read again.
            farge_.PalettNavn = keU(navn_->currentText()).substr(0, 63);
            farge_.SettFarge(navn_->currentData().toUInt());
            visFigurer();
        });
    }

    void SettRegler(cTegneregler* regler)
    {
        regler_ = regler;
        // Clearing a list and adding its first entry both move the current index and send
        // currentIndexChanged. The guard keeps the palette handler from writing that passing
        // choice into farge_.Palett.
        fyller_ = true;
        palett_->clear();
        for (int16_t i = 0; i < 10; ++i) {
            const std::u16string* n = regler ? regler->HentPalettNavn(i) : nullptr;
            // All ten palette numbers get an entry, those without a name a blank one, so that the
            // row and the number stored as its data agree.
            palett_->addItem(keQ(n ? keFilnavn(*n) : std::u16string()), i);
        }
        // Without rules there are no palettes to take colours from.
        const QString pre = bak_ ? QStringLiteral("...BAKGRUNN-") : QStringLiteral("...FARGE-");
        // The counts make this repeatable, as the method runs again for every rule the page
        // receives: the palette item is removed only if it is there and added only if it is gone.
        // It has to be the last item, so that removing it leaves the indexes of CMYK and RGB
        // alone.
        if (!regler && type_->count() > 2)
            type_->removeItem(RS_PALETT);
        else if (regler && type_->count() == 2)
            type_->addItem(pre + "PALETT");
        fyller_ = false;
    }

    void Last(const RS_Farge& f)
    {
        fyller_ = true;
        // farge_ is set before the lists are touched, because lesPalett uses farge_.Palett to find
        // the file that fills the name list.
        farge_ = f;
        if (bruk_)
            bruk_->setChecked(f.Bruk);
        type_->setCurrentIndex(f.Type);
        // A palette is shown only for a colour of the palette kind; for the others the list is
        // left without a choice. The number in farge_ is kept either way and comes back from Hent.
        const int p = palett_->findData(static_cast<int>(f.Palett));
        palett_->setCurrentIndex(f.Type == RS_PALETT ? p : -1);
        lesPalett();
        fyller_ = true;
        // MatchFixedString without the case flag ignores case, so "Blå" finds "BLÅ". A name the
        // palette lacks gives -1 and shows nothing, but farge_.PalettNavn still holds it and Hent
        // returns it.
        const int n = navn_->findText(keQ(f.PalettNavn), Qt::MatchFixedString);
        navn_->setCurrentIndex(n);
        fyller_ = false;
        // The guard is lowered before this, which is harmless because visFigurer raises it again
        // itself. This call also runs Endret, so loading a colour updates whatever listens.
        visFigurer();
        oppdaterAktiv();
    }

    RS_Farge Hent() const
    {
        // The check box does not write to farge_ when toggled, so its state is fetched here.
        // Without a check box Bruk goes back as it was loaded.
        RS_Farge f = farge_;
        if (bruk_)
            f.Bruk = bruk_->isChecked();
        return f;
    }

    QLineEdit* Prove() const { return pr0ve_; }
    std::function<void()> Endret; // the shown colour changed
    QCheckBox* Bruk() const { return bruk_; }

private:
    void lesPalett()
    {
        // Last calls this with the guard already up. Putting back the earlier value, instead of
        // false, keeps the guard up for the rest of that load.
        const bool forrige = fyller_;
        fyller_ = true;
        navn_->clear();
        // With no rule set, a negative palette number, or a file that cannot be read, the name
        // list simply ends up empty.
        const std::u16string* sti = regler_ && farge_.Palett >= 0 ? regler_->HentPalettNavn(farge_.Palett) : nullptr;
        cPalettfil p;
        if (sti && p.Les(*sti))
            for (const auto& f : p.Farger)
                navn_->addItem(keQ(f.Navn), static_cast<uint>(f.Farge()));
        // Adding the first entry to an empty combo box selects it. It is deselected so that the
        // list does not show a colour nobody has picked.
        navn_->setCurrentIndex(-1);
        fyller_ = forrige;
    }

    void visFigurer()
    {
        const bool forrige = fyller_;
        fyller_ = true;
        // The figures are read out before any box is set, in the order R G B C M Y K that the box
        // numbers follow.
        const int v[] = {farge_.R(), farge_.G(), farge_.B(), farge_.C, farge_.M, farge_.Y, farge_.K};
        for (int i = 0; i < 7; ++i)
            spin_[i]->setValue(v[i]);
        pr0ve_->SettFarge(farge_.Farge);
        // Endret runs while the guard is still up and after farge_ is complete, so a listener may
        // call Hent from it.
        if (Endret)
            Endret();
        fyller_ = forrige;
    }

    void oppdaterAktiv()
    {
        // Three conditions meet here: the background in use, the kind, and which row a box belongs
        // to. With RGB chosen and the colour in use, R G B and the button are open, while C M Y K
        // and both palette lists are closed. With the palette kind the button closes and the lists
        // open.
        const bool paa = !bruk_ || bruk_->isChecked();
        const int t = type_->currentIndex();
        type_->setEnabled(paa);
        knapp_->setEnabled(paa && t != RS_PALETT);
        pr0ve_->setEnabled(paa);
        for (int i = 0; i < 7; ++i) {
            const bool p = paa && ((i < 3 && t == RS_RGB) || (i >= 3 && t == RS_CMYK));
            spin_[i]->setEnabled(p);
            etikett_[i]->setEnabled(p);
        }
        palett_->setEnabled(paa && t == RS_PALETT);
        navn_->setEnabled(paa && t == RS_PALETT);
    }

    bool bak_;
    // True while the code itself fills the widgets. The change handlers return at once then, so
    // that they react to the user's input alone.
    bool fyller_ = false;
    // The colour as it stands. The widgets are a view of it, so details they cannot show, such as
    // a palette name missing from the file, survive a load followed by Hent.
    RS_Farge farge_;
    // Borrowed from the editor and renewed by SettRegler; null when there is no rule set.
    cTegneregler* regler_ = nullptr;
    QCheckBox* bruk_ = nullptr;
    QComboBox* type_ = nullptr;
    QPushButton* knapp_ = nullptr;
    KeProve* pr0ve_ = nullptr;
    QSpinBox* spin_[7] = {};
    QLabel* etikett_[7] = {};
    QComboBox* palett_ = nullptr;
    QComboBox* navn_ = nullptr;
};

// The line as the page's values draw it: the dash lengths (strokes and gaps
// in turn) at their width in the colour, repeated across the field. A
// standard line type is drawn whole.
class KeStrekProve : public QFrame {
public:
    explicit KeStrekProve(QWidget* forelder) : QFrame(forelder)
    {
        setFrameShape(QFrame::Box);
        setMinimumHeight(34);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }
    void Sett(const std::array<std::u16string, 12>& streker, bool egne, int32_t bredde, uint32_t farge)
    {
        // An empty list means a line drawn whole. That is the result for a standard type, and also
        // when RS_LesStreker cannot read the dash fields, which happens easily halfway through
        // typing.
        lengder_.clear();
        std::array<int32_t, 12> l{};
        int32_t n = 0;
        if (egne && RS_LesStreker(streker, l, n))
            lengder_.assign(l.begin(), l.begin() + n);
        bredde_ = bredde;
        // The colour number has red in its lowest byte: 0x0000FF is pure red and 0xFF0000 pure
        // blue. QColor takes the three parts one by one in the order red, green, blue.
        farge_ = QColor(farge & 0xFF, (farge >> 8) & 0xFF, (farge >> 16) & 0xFF);
        update();
    }
    const std::vector<int32_t>& Lengder() const { return lengder_; }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        QPainter p(this);
        // Millimetres on paper at the screen's resolution.
        const double pxPerMm = logicalDpiX() / 25.4;
        // Widths and lengths are in hundredths of a millimetre. At 96 dpi a millimetre is 3.78
        // pixels, so a width of 50 gives 0.5 * 3.78 = 1.89 pixels. The clamp keeps a width of 0
        // visible as one pixel and a very wide line inside the frame; the minimum height of 34
        // keeps the upper bound above the lower.
        const double tykk = std::clamp(bredde_ / 100.0 * pxPerMm, 1.0, height() - 8.0);
        const double y = height() / 2.0, x0 = 6, x1 = width() - 6.0;
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(farge_);
        // A first stroke of zero or less counts as no pattern. Returning here also ensures that
        // the list is not empty when the loop below takes the remainder by its size.
        const bool hel = lengder_.empty() || lengder_[0] <= 0;
        if (hel) {
            p.drawRect(QRectF(x0, y - tykk / 2, x1 - x0, tykk));
            return;
        }
        // The sum is the length of one full pattern. A total of 10 is 0.1 mm, or 0.38 pixels at 96
        // dpi, so the scale is raised to 1 / 0.1 = 10 pixels per millimetre and the pattern
        // becomes one pixel long. At 400 the pattern is 15 pixels and the true scale is used.
        double sum = 0;
        for (int32_t v : lengder_)
            sum += v;
        // Lengths below a pixel would make the loop endless in effect.
        const double skala = sum / 100.0 * pxPerMm < 1.0 ? 1.0 / (sum / 100.0) : pxPerMm;
        double x = x0;
        // The index runs round the pattern until the field is full. Even positions are strokes and
        // odd ones gaps, counted from the start of the pattern. With 300 and 100 at 96 dpi it
        // draws 11.3 pixels, skips 3.8 and starts again; the last stroke is cut at x1.
        for (size_t i = 0; x < x1; i = (i + 1) % lengder_.size()) {
            const double l = lengder_[i] / 100.0 * skala;
            if (i % 2 == 0 && l > 0)
                p.drawRect(QRectF(x, y - tykk / 2, std::min(l, x1 - x), tykk));
            x += l;
        }
    }

private:
    std::vector<int32_t> lengder_;
    int32_t bredde_ = 0;
    QColor farge_ = Qt::black;
};

// Two lists of one set of items, a number and its name, kept on the same
// entry. The value is the number; one the lists do not hold is shown as an
// extra entry without name, so that it is kept until another is chosen.
class KeParListe : public QWidget {
public:
    KeParListe(QWidget* forelder, int nrId, int navnId, dlgTegnTegneregel& side) : QWidget(forelder)
    {
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        nr_ = new QComboBox(this);
        navn_ = new QComboBox(this);
        l->addWidget(nr_);
        l->addWidget(navn_, 1);
        nr_->setMaximumWidth(64);
        navn_->setMinimumWidth(100);
        side.setItemId(nr_, nrId);
        side.setItemId(navn_, navnId);
        // Each list sets the other. This does not go on for ever, because setCurrentIndex sends no
        // signal when the index is already the one asked for.
        QObject::connect(nr_, &QComboBox::currentIndexChanged, this, [this](int i) { navn_->setCurrentIndex(i); });
        QObject::connect(navn_, &QComboBox::currentIndexChanged, this, [this](int i) { nr_->setCurrentIndex(i); });
    }
    void Fyll(const std::vector<std::pair<int, std::u16string>>& poster)
    {
        // Both lists are rebuilt in silence, since clearing one while the other still has its
        // entries would send indexes that do not match. Afterwards the first entry is current, so
        // the caller has to choose the right one with SettTekst.
        const QSignalBlocker a(nr_), b(navn_);
        nr_->clear();
        navn_->clear();
        for (const auto& [nr, navn] : poster) {
            nr_->addItem(QString::number(nr), nr);
            navn_->addItem(keQ(navn), nr);
        }
        // Noted from the items given and not asked of the list later, because SettTekst may add an
        // entry of its own, and Tom is about what the rule set offers.
        tomt_ = poster.empty();
    }
    bool Tom() const { return tomt_; }
    void SettTekst(const std::u16string& t)
    {
        // An empty text clears the choice in both lists, as the name list follows through the
        // signal.
        if (t.empty()) {
            nr_->setCurrentIndex(-1);
            return;
        }
        // The number is compared as text, so a value that is no number can also be kept. If the
        // rule set has fonts 0 to 4 and the rule says "17", an entry "17" with a blank name is
        // added at the end of both lists, which keeps their rows in step.
        int i = nr_->findText(keQ(t));
        if (i < 0) {
            nr_->addItem(keQ(t));
            navn_->addItem(QString());
            i = nr_->count() - 1;
        }
        nr_->setCurrentIndex(i);
    }
    std::u16string Tekst() const { return nr_->currentIndex() < 0 ? std::u16string() : keU(nr_->currentText()); }
    QComboBox* Nr() const { return nr_; }
    QComboBox* Navn() const { return navn_; }

private:
    QComboBox* nr_;
    QComboBox* navn_;
    bool tomt_ = true;
};

namespace {

std::vector<std::pair<int, std::u16string>> keFonter(const cTegneregler* r)
{
    // The font numbers may have gaps, so the number goes along with the name instead of being
    // taken from the row. Without a rule set the loop does not start and the list is empty.
    std::vector<std::pair<int, std::u16string>> v;
    for (int16_t i = 0; r && i < TR_ANT_FONTER; ++i)
        if (r->HarFont(i))
            if (const std::u16string* n = r->HentFontNavn(i))
                v.emplace_back(i, *n);
    return v;
}

std::vector<std::pair<int, std::u16string>> keBdsFiler(const cTegneregler* r)
{
    // A slot with an empty name is passed over, so KeParListe::Tom tells whether there is a BDS
    // file at all. The names are shown without their folder.
    std::vector<std::pair<int, std::u16string>> v;
    for (int16_t i = 0; r && i < TR_ANT_BDS; ++i)
        if (const std::u16string* n = r->HentBdsNavn(i); n && !n->empty())
            v.emplace_back(i, keFilnavn(*n));
    return v;
}

} // namespace

// The symbol of a point or area rule: standard set SG or SH with its number,
// a BDS file with a symbol number, or a font with a character code. It
// shows and gives the three values the page module knows the symbol by.
class KeSymbolGruppe : public QGroupBox {
public:
    KeSymbolGruppe(QWidget* forelder, dlgTegnTegneregel& side, bool flate) : QGroupBox(QStringLiteral("Symbol"), forelder)
    {
        auto* g = new QGridLayout(this);
        // The four buttons get consecutive ids from this start, so an area page has 1613 for SG up
        // to 1616 for Font. The order SG, SH, BDS, Font is also the index used in Last, Hent and
        // oppdaterAktiv.
        const int radioId = flate ? 1613 : 12733;
        const char* tekst[] = {"SG :", "SH :", "BDS :", "Font :"};
        for (int i = 0; i < 4; ++i) {
            radio_[i] = new QRadioButton(QString::fromLatin1(tekst[i]), this);
            side.setItemId(radio_[i], radioId + i);
            g->addWidget(radio_[i], i, 0);
            QObject::connect(radio_[i], &QRadioButton::toggled, this, [this] { oppdaterAktiv(); });
        }
        for (QComboBox** c : {&sg_, &sh_}) {
            *c = new QComboBox(this);
            for (int n = 0; n < 8; ++n)
                (*c)->addItem(QString::number(n), n);
        }
        side.setItemId(sg_, 12729);
        side.setItemId(sh_, 12728);
        g->addWidget(sg_, 0, 1);
        g->addWidget(sh_, 1, 1);
        bds_ = new KeParListe(this, 1368, 1369, side);
        font_ = new KeParListe(this, 12730, 1370, side);
        bdsNr_ = new cEditHelTall(this);
        fontKode_ = new cEditHelTall(this);
        side.setItemId(bdsNr_, 1624);
        side.setItemId(fontKode_, 1623);
        g->addWidget(bds_, 2, 1, 1, 2);
        g->addWidget(bdsNr_, 2, 3);
        g->addWidget(font_, 3, 1, 1, 2);
        g->addWidget(fontKode_, 3, 3);
        g->setColumnStretch(2, 1);
        bdsNr_->setMaximumWidth(70);
        fontKode_->setMaximumWidth(70);
    }

    void SettRegler(const cTegneregler* r)
    {
        // The lists come first, because oppdaterAktiv asks bds_ whether it is empty. Refilling
        // also drops the chosen file and font, which Last then has to set again.
        bds_->Fyll(keBdsFiler(r));
        font_->Fyll(keFonter(r));
        oppdaterAktiv();
    }

    // From the page module's texts: kind (SH, SG, BDS, Font), set, number.
    void Last(const std::u16string& type, const std::u16string& sett, const std::u16string& nr)
    {
        // The three texts are kept as they came. Hent starts from them, so that a kind without a
        // button of its own passes through the page unchanged.
        type_ = type;
        sett_ = sett;
        nr_ = nr;
        const int k = type == u"SG" ? 0 : type == u"SH" ? 1 : type == u"BDS" ? 2 : type == u"Font" ? 3 : -1;
        for (int i = 0; i < 4; ++i) {
            // The toggled signals are held back so that the controls are not opened and closed for
            // each button; oppdaterAktiv runs once at the end. Auto-exclusive must be off
            // meanwhile, since Qt does not let the checked button of an exclusive set be
            // unchecked.
            const QSignalBlocker b(radio_[i]);
            // A kind no button names shows none checked.
            radio_[i]->setAutoExclusive(false);
            radio_[i]->setChecked(i == k);
            radio_[i]->setAutoExclusive(true);
        }
        for (QComboBox* c : {sg_, sh_}) {
            int i = c->findText(keQ(nr));
            // The lists hold 0 to 7. A number outside them is added at the end, so "12" becomes a
            // choice of its own and is not replaced by one of the eight.
            if (i < 0 && !nr.empty()) {
                c->addItem(keQ(nr));
                i = c->count() - 1;
            }
            // The list that belongs to the loaded kind shows the number, or nothing if the number
            // is empty. The other goes to its first entry, ready for use if the user switches to
            // it.
            c->setCurrentIndex((k == 0 && c == sg_) || (k == 1 && c == sh_) ? i : 0);
        }
        bds_->SettTekst(k == 2 ? sett : std::u16string());
        font_->SettTekst(k == 3 ? sett : std::u16string());
        bdsNr_->setText(k == 2 ? keQ(nr) : QString());
        fontKode_->setText(k == 3 ? keQ(nr) : QString());
        oppdaterAktiv();
    }

    void Hent(std::u16string& type, std::u16string& sett, std::u16string& nr) const
    {
        // The loaded texts are the starting point, and the checked button overwrites what it
        // governs. With BDS, set 3, number 14 loaded and SH 5 then chosen, the result is SH, set
        // 3, number 5. With no button checked all three come back as loaded.
        type = type_;
        sett = sett_;
        nr = nr_;
        if (radio_[0]->isChecked() || radio_[1]->isChecked()) {
            // The standard sets have no set number: the loaded one stays.
            type = radio_[0]->isChecked() ? u"SG" : u"SH";
            nr = keU((radio_[0]->isChecked() ? sg_ : sh_)->currentText());
        } else if (radio_[2]->isChecked()) {
            type = u"BDS";
            sett = bds_->Tekst();
            nr = keU(bdsNr_->text());
        } else if (radio_[3]->isChecked()) {
            type = u"Font";
            sett = font_->Tekst();
            nr = keU(fontKode_->text());
        }
    }

    QRadioButton* Radio(int i) const { return radio_[i]; }
    QComboBox* Sg() const { return sg_; }
    KeParListe* Font() const { return font_; }
    cEditHelTall* FontKode() const { return fontKode_; }

private:
    void oppdaterAktiv()
    {
        // The BDS button is closed when the rule set has no such files, except when it is already
        // checked: a rule that uses BDS must still show its kind and be open for change.
        const bool sg = radio_[0]->isChecked(), sh = radio_[1]->isChecked(), bds = radio_[2]->isChecked(),
                   font = radio_[3]->isChecked();
        // Without BDS files there is nothing to choose from.
        radio_[2]->setEnabled(!bds_->Tom() || bds);
        sg_->setEnabled(sg);
        sh_->setEnabled(sh);
        bds_->setEnabled(bds);
        bdsNr_->setEnabled(bds);
        font_->setEnabled(font);
        fontKode_->setEnabled(font);
    }

    QRadioButton* radio_[4] = {};
    QComboBox* sg_ = nullptr;
    QComboBox* sh_ = nullptr;
    KeParListe* bds_ = nullptr;
    KeParListe* font_ = nullptr;
    cEditHelTall* bdsNr_ = nullptr;
    cEditHelTall* fontKode_ = nullptr;
    // The texts given to Last, used by Hent where no control decides the value.
    std::u16string type_, sett_, nr_;
};

dlgKomfilSide::dlgKomfilSide(dlgKommandofilEditor& editor) : TStackedPage(&editor), editor_(editor) {}

void dlgKomfilSide::Deaktiveres()
{
    // Left without the editor's check (the dialog closes): what can be
    // stored is stored.
    std::vector<std::u16string> m;
    // The messages collected in m are shown to nobody, and a refused field does not hold up the
    // closing.
    if (ErLastet())
        Forlat(m);
}

namespace {

using Binding = dlgTegnTegneregel::Binding;

// A list of codes beside a list of their descriptions, kept on one entry. A
// value the codes do not name is shown as one more entry and given back
// while it stays chosen.
class KeKodePar : public QWidget {
public:
    KeKodePar(QWidget* forelder, dlgTegnTegneregel& side, int kodeId, int tekstId) : QWidget(forelder)
    {
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        kode_ = new QComboBox(this);
        tekst_ = new QComboBox(this);
        kode_->setMinimumWidth(48);
        tekst_->setMinimumWidth(120);
        l->addWidget(kode_);
        l->addWidget(tekst_, 1);
        side.setItemId(kode_, kodeId);
        side.setItemId(tekst_, tekstId);
        // The code list leads. A choice in the description list moves the code list, whose signal
        // then calls Endret; the way back to the description list finds the index already set and
        // stops there. Endret therefore runs once, whichever list the user touched.
        QObject::connect(kode_, &QComboBox::currentIndexChanged, this, [this](int i) {
            tekst_->setCurrentIndex(i);
            if (Endret)
                Endret();
        });
        QObject::connect(tekst_, &QComboBox::currentIndexChanged, this, [this](int i) { kode_->setCurrentIndex(i); });
    }
    void Fyll(const std::vector<std::u16string>& koder, const std::vector<std::u16string>& tekster)
    {
        const QSignalBlocker a(kode_), b(tekst_);
        kode_->clear();
        tekst_->clear();
        // Descriptions may be fewer than the codes. Blank ones fill the rest, so that a row means
        // the same in both lists.
        for (size_t i = 0; i < koder.size(); ++i) {
            kode_->addItem(keQ(koder[i]));
            tekst_->addItem(keQ(i < tekster.size() ? tekster[i] : std::u16string()));
        }
    }
    Binding Bind(const std::u16string& navn)
    {
        // The closures hold a pointer to this object, so it must live as long as the page's
        // bindings do. A list that is still empty takes its codes from the first field it is
        // shown; one filled beforehand is left as it is.
        return {navn, kode_,
                [this](const RS_Felt& f) {
                    if (kode_->count() == 0)
                        Fyll(f.Valg, f.Beskrivelser);
                    Velg(f.Tekst);
                },
                [this] { return Tekst(); }};
    }
    void Velg(const std::u16string& t)
    {
        if (ekstra_) {
            const QSignalBlocker a(kode_), b(tekst_);
            kode_->removeItem(kode_->count() - 1);
            tekst_->removeItem(tekst_->count() - 1);
            ekstra_ = false;
        }
        // MatchFixedString compares whole strings but ignores case, so the case flag is added:
        // codes that differ in case are different codes. A code that is not found gets a row of
        // its own with a blank description.
        int i = kode_->findText(keQ(t), Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (i < 0) {
            kode_->addItem(keQ(t));
            tekst_->addItem(QString());
            ekstra_ = true;
            i = kode_->count() - 1;
        }
        kode_->setCurrentIndex(i);
        tekst_->setCurrentIndex(i);
    }
    std::u16string Tekst() const { return kode_->currentIndex() < 0 ? std::u16string() : keU(kode_->currentText()); }
    QComboBox* Kode() const { return kode_; }
    std::function<void()> Endret;

private:
    QComboBox* kode_;
    QComboBox* tekst_;
    bool ekstra_ = false;
};

// Radio buttons that choose among the codes (one button a code, in order);
// a code no button names checks none and is given back while none is
// chosen. Owned by the widget the buttons are made in.
class KeRadio : public QObject {
public:
    KeRadio(QWidget* forelder, std::vector<std::pair<QString, std::u16string>> knapper, dlgTegnTegneregel& side,
            const std::vector<int>& ider)
        : QObject(forelder)
    {
        // The button's id in the group is its index in koder_, which is what lets Velg and Tekst
        // go between button and code. The ids for setItemId may be fewer than the buttons; those
        // beyond them get none.
        gruppe_ = new QButtonGroup(this);
        for (size_t i = 0; i < knapper.size(); ++i) {
            auto* r = new QRadioButton(knapper[i].first, forelder);
            if (i < ider.size())
                side.setItemId(r, ider[i]);
            gruppe_->addButton(r, static_cast<int>(i));
            koder_.push_back(knapper[i].second);
        }
    }
    QRadioButton* Knapp(int i) const { return static_cast<QRadioButton*>(gruppe_->button(i)); }
    QButtonGroup* Gruppe() const { return gruppe_; }
    void Velg(const std::u16string& t)
    {
        // Kept for Tekst, which returns it while no button is checked. A code unknown to the
        // buttons is therefore stored again as it was.
        lastet_ = t;
        const auto it = std::find(koder_.begin(), koder_.end(), t);
        const int i = it == koder_.end() ? -1 : static_cast<int>(it - koder_.begin());
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
        // the state is set. Otherwise an unknown code would leave the previous rule's button
        // checked and be saved as that button's code.
        gruppe_->setExclusive(false);
        for (QAbstractButton* b : gruppe_->buttons()) {
            const QSignalBlocker s(b);
            b->setChecked(gruppe_->id(b) == i);
        }
        gruppe_->setExclusive(true);
    }
    std::u16string Tekst() const
    {
        const int i = gruppe_->checkedId();
        return i < 0 ? lastet_ : koder_[static_cast<size_t>(i)];
    }
    Binding Bind(const std::u16string& navn)
    {
        // The first button stands for the whole set as the binding's control, so at least one
        // button is required.
        return {navn, Knapp(0), [this](const RS_Felt& f) { Velg(f.Tekst); }, [this] { return Tekst(); }};
    }

private:
    QButtonGroup* gruppe_;
    std::vector<std::u16string> koder_;
    std::u16string lastet_;
};

// Check boxes of which at most one is on; each stands for a code, none for
// the empty code. Owned by the widget of the boxes.
class KeEnAv : public QObject {
public:
    KeEnAv(QWidget* forelder, std::vector<std::pair<QCheckBox*, std::u16string>> bokser)
        : QObject(forelder), bokser_(std::move(bokser))
    {
        // Check boxes are used because the one that is on can be switched off again, which radio
        // buttons do not allow. Switching one on clears the others with their signals blocked, so
        // Endret runs once, when the final state is in place.
        for (auto& [b, k] : bokser_)
            QObject::connect(b, &QCheckBox::toggled, this, [this, boks = b](bool paa) {
                if (paa)
                    for (auto& [a, kk] : bokser_)
                        if (a != boks) {
                            const QSignalBlocker s(a);
                            a->setChecked(false);
                        }
                if (Endret)
                    Endret();
            });
    }
    void Velg(const std::u16string& t)
    {
        for (auto& [b, k] : bokser_) {
            const QSignalBlocker s(b);
            // The signals are blocked, so loading a value does not call Endret. The page has to
            // update its controls itself afterwards, which vis does.
            b->setChecked(k == t && !t.empty());
        }
    }
    std::u16string Tekst() const
    {
        for (const auto& [b, k] : bokser_)
            if (b->isChecked())
                return k;
        return {};
    }
    Binding Bind(const std::u16string& navn)
    {
        return {navn, bokser_.front().first, [this](const RS_Felt& f) { Velg(f.Tekst); }, [this] { return Tekst(); }};
    }
    std::function<void()> Endret;

private:
    std::vector<std::pair<QCheckBox*, std::u16string>> bokser_;
};

// A colour given by figures: the button, the sample, R G B and C M Y K
// (either row may be left out); C M Y and K are held to 100 together. The
// value is "R G B".
class KeFigurfarge : public QWidget {
public:
    KeFigurfarge(QWidget* forelder, bool rgb, bool cmyk, const char* const navn[7]) : QWidget(forelder)
    {
        auto* g = new QGridLayout(this);
        g->setContentsMargins(0, 0, 0, 0);
        knapp_ = new QPushButton(QStringLiteral("Farge..."), this);
        prove_ = new KeProve(this);
        prove_->setMinimumSize(40, 20);
        prove_->setMaximumWidth(56);
        g->addWidget(knapp_, 0, 0);
        g->addWidget(prove_, 0, 1);
        // R G B on the first row, C M Y K under them.
        for (int i = 0; i < 7; ++i) {
            // Figures that are left out get no widgets, and their pointers stay null. The loops
            // over spin_ further down test for that.
            if ((i < 3 && !rgb) || (i >= 3 && !cmyk))
                continue;
            spin_[i] = new QSpinBox(this);
            spin_[i]->setRange(0, i < 3 ? 255 : 100);
            etikett_[i] = new QLabel(QString::fromUtf8(navn[i]), this);
            // C M Y K move up to the first row when R G B are left out. Each figure takes two
            // columns: K has i = 6, so its label is in column 2 + 2 * 3 = 8 and its box in column
            // 9, and column 10 takes the spare width.
            const int rad = i < 3 || !rgb ? 0 : 1, kol = 2 + 2 * (i < 3 ? i : i - 3);
            g->addWidget(etikett_[i], rad, kol);
            g->addWidget(spin_[i], rad, kol + 1);
            // A typed figure changes the colour, the other figures follow through visFigurer, and
            // Endret is told last. The guard separates typing from the changes visFigurer makes
            // itself.
            QObject::connect(spin_[i], &QSpinBox::valueChanged, this, [this, i](int v) {
                if (fyller_)
                    return;
                farge_.SettFigur(i, v);
                visFigurer();
                if (Endret)
                    Endret(farge_.Farge);
            });
        }
        g->setColumnStretch(10, 1);
        QObject::connect(knapp_, &QPushButton::clicked, this, [this] {
            Sett(VelgFarge(this, farge_.Farge));
            if (Endret)
                Endret(farge_.Farge);
        });
        prove_->Spilt = [this](uint32_t f) {
            Sett(f);
            if (Endret)
                Endret(farge_.Farge);
        };
    }
    void Sett(uint32_t farge)
    {
        // Sett does not call Endret; the button, the boxes and a played-back macro do so
        // themselves. This lets two such widgets set each other from their Endret without going
        // round in a circle.
        farge_.SettFarge(farge);
        visFigurer();
    }
    uint32_t Farge() const { return farge_.Farge; }
    Binding Bind(const std::u16string& navn)
    {
        return {navn, prove_,
                [this](const RS_Felt& f) {
                    // A text that is not exactly three parts is shown as TR_HVIT. Each part is
                    // held to 0 to 255 and one that is not a number counts as 0. "255 128 0"
                    // becomes 255 + 128 * 256 = 33023, with red in the lowest byte.
                    uint32_t farge = TR_HVIT;
                    const QStringList tall = keQ(f.Tekst).split(QLatin1Char(' '), Qt::SkipEmptyParts);
                    if (tall.size() == 3)
                        farge = static_cast<uint32_t>(std::clamp(tall[0].toInt(), 0, 255) |
                                                      std::clamp(tall[1].toInt(), 0, 255) << 8 |
                                                      std::clamp(tall[2].toInt(), 0, 255) << 16);
                    Sett(farge);
                },
                [this] {
                    const RS_Farge& f = farge_;
                    return keU(QStringLiteral("%1 %2 %3").arg(f.R()).arg(f.G()).arg(f.B()));
                }};
    }
    void SettAktiv(bool paa, bool rgb, bool cmyk)
    {
        knapp_->setEnabled(paa);
        prove_->setEnabled(paa);
        // The rows are opened separately because a choice may apply to one of them alone. Figures
        // without widgets are skipped.
        for (int i = 0; i < 7; ++i)
            if (spin_[i]) {
                const bool p = paa && (i < 3 ? rgb : cmyk);
                spin_[i]->setEnabled(p);
                etikett_[i]->setEnabled(p);
            }
    }
    QSpinBox* Spinn(int i) const { return spin_[i]; }
    QLineEdit* Prove() const { return prove_; }
    std::function<void(uint32_t)> Endret;

private:
    void visFigurer()
    {
        fyller_ = true;
        const int v[] = {farge_.R(), farge_.G(), farge_.B(), farge_.C, farge_.M, farge_.Y, farge_.K};
        for (int i = 0; i < 7; ++i)
            if (spin_[i])
                spin_[i]->setValue(v[i]);
        prove_->SettFarge(farge_.Farge);
        fyller_ = false;
    }

    RS_Farge farge_;
    bool fyller_ = false;
    QPushButton* knapp_;
    KeProve* prove_;
    QSpinBox* spin_[7] = {};
    QLabel* etikett_[7] = {};
};

Binding keTekstbinding(const std::u16string& navn, QLineEdit* e)
{
    return {navn, e, [e](const RS_Felt& f) { e->setText(keQ(f.Tekst)); }, [e] { return keU(e->text()); }};
}

// A check box for two codes (off, on); another value is given back while
// the box is left as it was shown.
Binding keAvkryssing(const std::u16string& navn, QCheckBox* c, std::u16string av, std::u16string paa)
{
    // Both closures share this pair, the text and the state shown for it, which is why it lives
    // behind a shared_ptr: the first one writes it and the second one reads it.
    auto lastet = std::make_shared<std::pair<std::u16string, bool>>();
    return {navn, c,
            [c, paa, lastet](const RS_Felt& f) {
                *lastet = {f.Tekst, f.Tekst == paa};
                c->setChecked(f.Tekst == paa);
            },
            [c, av, paa, lastet] {
                // With the codes "Nei" and "Ja" and an empty text loaded, the box is off. Left
                // alone it gives back the empty text and not "Nei"; ticked it gives "Ja", and
                // unticked again the empty text once more.
                if (c->isChecked() == lastet->second)
                    return lastet->first;
                return c->isChecked() ? paa : av;
            }};
}

QGroupBox* keGruppe(const QString& tittel, QWidget* forelder)
{
    return new QGroupBox(tittel, forelder);
}

cEditDesimalTall* keHundredeler(QWidget* forelder, int desimaler = 2)
{
    auto* e = new cEditDesimalTall(forelder);
    e->SettFormat(desimaler, 3);
    e->setMaximumWidth(80);
    return e;
}

cEditHelTall* keHeltall(QWidget* forelder)
{
    auto* e = new cEditHelTall(forelder);
    e->setMaximumWidth(80);
    return e;
}

// The field of that name of an empty rule of the kind: its items and their
// descriptions.
RS_Felt keMal(int16_t type, std::u16string_view navn)
{
    // An empty rule is set up and run through RS_Last just to get at the field's lists, so the
    // codes need not be repeated here. The field is returned as a copy, because the values it sits
    // in go away after the loop. An unknown name gives an empty field.
    Tegneregel mal;
    TR_InitElement(mal, type);
    for (RS_Felt& f : RS_Last(mal).Felt)
        if (f.Navn == navn)
            return f;
    return {};
}

KeKodePar* keKodePar(QWidget* forelder, dlgTegnTegneregel& side, int kodeId, int tekstId, int16_t type,
                     std::u16string_view navn)
{
    auto* k = new KeKodePar(forelder, side, kodeId, tekstId);
    const RS_Felt f = keMal(type, navn);
    k->Fyll(f.Valg, f.Beskrivelser);
    return k;
}

constexpr const char* kKeFigurer[7] = {"R", "G", "B", "C", "M", "Y", "K"};
constexpr const char* kKeSmaaFigurer[7] = {"r", "g", "b", "c", "m", "y", "k"};

} // namespace

dlgTegnTegneregel::dlgTegnTegneregel(dlgKommandofilEditor& editor, int16_t type) : dlgKomfilSide(editor), type_(type)
{
    bygg();
}

void dlgTegnTegneregel::bygg()
{
    auto* hoved = new QHBoxLayout(this);
    hoved->setContentsMargins(0, 0, 0, 0);
    auto* venstre = new QVBoxLayout;
    auto* mstk = new QGroupBox(QStringLiteral("Målestokkintervall"), this);
    auto* ml = new QFormLayout(mstk);
    mstkFra_ = new QLineEdit(mstk);
    mstkTil_ = new QLineEdit(mstk);
    ml->addRow(QStringLiteral("Fom.: 1:"), mstkFra_);
    ml->addRow(QStringLiteral("Til: 1:"), mstkTil_);
    setItemId(mstkFra_, 13709);
    setItemId(mstkTil_, 13708);
    venstre->addWidget(mstk);
    farge_ = new KeFargeGruppe(QStringLiteral("Farge"), false, this);
    venstre->addWidget(farge_);
    // Raster rules have no background, so bakgrunn_ stays null for them and is tested wherever it
    // is used.
    if (type_ != TR_RASTER) {
        bakgrunn_ = new KeFargeGruppe(QStringLiteral("   "), true, this);
        venstre->addWidget(bakgrunn_);
    }
    venstre->addStretch();
    hoved->addLayout(venstre);

    QWidget* egne = type_ == TR_STREK   ? byggStrek()
                    : type_ == TR_PUNKT ? byggPunkt()
                    : type_ == TR_TEKST ? byggTekst()
                    : type_ == TR_FLATE ? byggFlate()
                                        : byggRaster();
    auto* rull = new QScrollArea(this);
    rull->setWidgetResizable(true);
    rull->setFrameShape(QFrame::NoFrame);
    rull->setWidget(egne);
    hoved->addWidget(rull, 1);
    // Must come after the page's own part is built, because it looks up the controls through Felt,
    // and that reads the bindings the build methods add.
    registrer();
    setMinimumSize(760, 420);
}

cEditDesimalTall* dlgTegnTegneregel::mmFelt(QWidget* eier, int id, const char16_t* felt)
{
    auto* e = keHundredeler(eier);
    setItemId(e, id);
    // The name is the link between widget and rule: it has to equal the name of the RS_Felt
    // exactly, since vis and Verdier compare the two. A field whose name matches no binding is
    // neither shown nor changed.
    felt_.push_back(keTekstbinding(felt, e));
    return e;
}

void dlgTegnTegneregel::mmRutenett(QWidget* eier, QGridLayout* g, std::initializer_list<Mmfelt> felt)
{
    for (const Mmfelt& t : felt) {
        g->addWidget(new QLabel(QString::fromUtf8(t.etikett), eier), t.rad, t.kol);
        g->addWidget(mmFelt(eier, t.id, t.felt), t.rad, t.kol + 1);
    }
}

QWidget* dlgTegnTegneregel::byggStrek()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    // The line type: a standard number for "SH", the own dashes for "BDL".
    auto* typeBoks = keGruppe(QStringLiteral("...STREK-TYPE"), w);
    auto* tg = new QGridLayout(typeBoks);
    auto* type = new QComboBox(typeBoks);
    type->addItems({QStringLiteral("SH"), QStringLiteral("BDL")});
    setItemId(type, 11310);
    auto* nummer = new QComboBox(typeBoks);
    for (int i = 0; i <= 4; ++i)
        nummer->addItem(QString::number(i));
    setItemId(nummer, 11326);
    tg->addWidget(type, 0, 0);
    tg->addWidget(nummer, 0, 1);
    auto* streker = new QWidget(typeBoks);
    auto* sg = new QGridLayout(streker);
    sg->setContentsMargins(0, 0, 0, 0);
    static constexpr int kStrekId[12] = {11304, 11307, 11305, 11308, 11306, 11309,
                                         11318, 11321, 11322, 11323, 11324, 11325};
    // The fields run stroke, gap, stroke, gap, six to a row, with the label above the box. For i =
    // 7 the row is 7 / 6 * 2 = 2, the column 1 and the label "Opphold 4". kStrekId must list its
    // ids in the same order as RS_Strekfelt.
    for (size_t i = 0; i < RS_Strekfelt.size(); ++i) {
        const int rad = static_cast<int>(i / 6) * 2, kol = static_cast<int>(i % 6);
        const QString navn = i % 2 ? QStringLiteral("Opphold %1").arg(i / 2 + 1) : QStringLiteral("Strek %1").arg(i / 2 + 1);
        sg->addWidget(new QLabel(navn, streker), rad, kol);
        auto* e = mmFelt(streker, kStrekId[i], RS_Strekfelt[i]);
        e->setMinimumWidth(56);
        sg->addWidget(e, rad + 1, kol);
        QObject::connect(e, &QLineEdit::textChanged, this, [this] { oppdaterStrekProve(); });
    }
    tg->addWidget(streker, 1, 0, 1, 3);
    tg->setColumnStretch(2, 1);
    l->addWidget(typeBoks);
    // The type shown is kept while the two lists show it (a number outside
    // 0-4 stays until one is chosen).
    auto lastet = std::make_shared<std::pair<std::u16string, std::pair<int, int>>>();
    felt_.push_back({u"Strektype", type,
                     [=](const RS_Felt& f) {
                         // The two lists are set in silence, since their handlers would otherwise
                         // redraw from a page that is only partly loaded. vis updates the controls
                         // and the sample when all fields are in.
                         const QSignalBlocker a(type), b(nummer);
                         const bool bdl = f.Tekst == u"BDL";
                         type->setCurrentIndex(bdl ? 1 : 0);
                         int n = 0;
                         // "SH 3" has four characters and the digit last, so n becomes 3. "SH 7"
                         // gives 7, which the list of 0 to 4 cannot show, and it is left without a
                         // choice; the pair saved below then brings "SH 7" back.
                         if (!bdl && f.Tekst.size() == 4 && f.Tekst.rfind(u"SH ", 0) == 0)
                             n = f.Tekst[3] - u'0';
                         nummer->setCurrentIndex(bdl ? -1 : n);
                         *lastet = {f.Tekst, {type->currentIndex(), nummer->currentIndex()}};
                     },
                     [=] {
                         // As long as both lists stand as they did after loading, the loaded text
                         // is returned instead of one put together from them.
                         if (std::make_pair(type->currentIndex(), nummer->currentIndex()) == lastet->second)
                             return lastet->first;
                         if (type->currentIndex() == 1)
                             return std::u16string(u"BDL");
                         // After "BDL" has been loaded the number list has no choice, index -1.
                         // Switching to SH without picking a number then gives "SH 0".
                         return keU(QStringLiteral("SH %1").arg(std::max(nummer->currentIndex(), 0)));
                     }});
    aktivering_.push_back([type, nummer, streker] {
        const bool sh = type->currentIndex() == 0;
        nummer->setVisible(sh);
        streker->setVisible(!sh);
    });
    // The type decides both which controls are seen and how the line is drawn, so both are
    // updated. The number changes nothing but the drawing.
    QObject::connect(type, &QComboBox::currentIndexChanged, this, [this] {
        oppdaterAktive();
        oppdaterStrekProve();
    });
    QObject::connect(nummer, &QComboBox::currentIndexChanged, this, [this] { oppdaterStrekProve(); });
    strekProve_ = new KeStrekProve(w);
    l->addWidget(strekProve_);
    farge_->Endret = [this] { oppdaterStrekProve(); };

    // Width, offset, thinning and smoothing.
    auto* maal = new QFormLayout;
    const struct {
        const char16_t* felt;
        const char* etikett;
        int id;
    } lengder[] = {{u"Strekbredde (mm)", "...STREK-BREDDE", 11311},
                   {u"Forskyving (mm)", "...FORSKYVING", 1324},
                   {u"Tynning (mm)", "...TYNN", 11319},
                   {u"Glatting (mm)", "...GLATT", 11320}};
    for (const auto& m : lengder) {
        auto* e = mmFelt(w, m.id, m.felt);
        maal->addRow(QString::fromUtf8(m.etikett), e);
        // Of these four lengths the sample uses the width alone, so the others need no redraw.
        if (m.id == 11311)
            QObject::connect(e, &QLineEdit::textChanged, this, [this] { oppdaterStrekProve(); });
    }
    l->addLayout(maal);

    // Line end and join.
    auto* penn = new QHBoxLayout;
    auto* ende = keGruppe(QStringLiteral(" PENN-FORM "), w);
    auto* el = new QVBoxLayout(ende);
    auto* endeR = new KeRadio(ende, {{QStringLiteral("Rund"), u"Rund"}, {QStringLiteral("Kvadratisk"), u"Kvadratisk"},
                                     {QStringLiteral("Flat"), u"Flat"}},
                              *this, {11312, 11313, 11314});
    for (int i = 0; i < 3; ++i)
        el->addWidget(endeR->Knapp(i));
    auto* skjot = keGruppe(QStringLiteral(" SAMMENHENG "), w);
    auto* sl = new QVBoxLayout(skjot);
    auto* skjotR = new KeRadio(skjot, {{QStringLiteral("Knekk"), u"Knekk"}, {QStringLiteral("Spiss"), u"Spiss"},
                                       {QStringLiteral("Rund"), u"Rund"}},
                               *this, {11315, 11316, 11317});
    for (int i = 0; i < 3; ++i)
        sl->addWidget(skjotR->Knapp(i));
    penn->addWidget(ende);
    penn->addWidget(skjot);
    l->addLayout(penn);
    felt_.push_back(endeR->Bind(u"...PENN-FORM"));
    felt_.push_back(skjotR->Bind(u"...SAMMENHENG"));

    // The pattern: code and description, and the raster pattern's number.
    auto* monster = keGruppe(QStringLiteral("...MØNSTER"), w);
    auto* ml = new QHBoxLayout(monster);
    auto* par = keKodePar(monster, *this, 12721, 12720, TR_STREK, u"...MØNSTER");
    auto* raster = new QComboBox(monster);
    setItemId(raster, 12727);
    raster->setMinimumWidth(60);
    ml->addWidget(par, 1);
    ml->addWidget(raster);
    l->addWidget(monster);
    felt_.push_back(par->Bind(u"...MØNSTER"));
    felt_.push_back({u"Rastermønster", raster,
                     [raster](const RS_Felt& f) {
                         int i = raster->findText(keQ(f.Tekst));
                         if (i < 0 && !f.Tekst.empty()) {
                             raster->addItem(keQ(f.Tekst));
                             i = raster->count() - 1;
                         }
                         raster->setCurrentIndex(i);
                     },
                     [raster] { return raster->currentIndex() < 0 ? std::u16string() : keU(raster->currentText()); }});
    par->Endret = [this] { oppdaterAktive(); };
    aktivering_.push_back([par, raster] { raster->setEnabled(par->Tekst() == u"BMP"); });
    // "BMP" is offered only when the rule set has raster patterns.
    lister_.push_back([par, raster](const cTegneregler* r) {
        // Runs before a rule is shown, and drops the earlier choice; the binding above selects
        // again, adding the number if the rule set does not have it.
        raster->clear();
        for (int16_t i = 0; r && i < TR_ANT_BITMAPER; ++i)
            if (r->HarBitmap(i))
                raster->addItem(QString::number(i));
        const RS_Felt f = keMal(TR_STREK, u"...MØNSTER");
        std::vector<std::u16string> koder = f.Valg, tekster = f.Beskrivelser;
        // pop_back relies on "BMP" being the last code of the field and on both lists holding at
        // least one entry. If a code is added after it in the rule's own list, this has to change
        // too.
        if (raster->count() == 0) {
            koder.pop_back();
            tekster.pop_back();
        }
        par->Fyll(koder, tekster);
    });
    l->addStretch();
    return w;
}

QWidget* dlgTegnTegneregel::byggPunkt()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    // The symbol group has no bindings of its own. vis and Verdier deal with its three fields by
    // name whenever symbol_ is set.
    symbol_ = new KeSymbolGruppe(w, *this, false);
    symbol_->setTitle(QStringLiteral(" ...SYMBOL "));
    l->addWidget(symbol_);
    auto* andre = keGruppe(QStringLiteral("Andre punktparametre"), w);
    auto* g = new QGridLayout(andre);
    mmRutenett(andre, g,
               {{u"mm høyde", "...DIMENSJON   mm høyde:", 11333, 0, 0},
                {u"mm bredde", "mm bredde:", 11327, 0, 2},
                {u"Forskyving nord (mm)", "...FORSKYVING   mm nord:", 11330, 1, 0},
                {u"Forskyving øst (mm)", "mm øst:", 11335, 1, 2},
                {u"Relativ forskyving nord (mm)", "...RELATIV_FORSKYVING   mm nord:", 11328, 2, 0},
                {u"Relativ forskyving øst (mm)", "mm øst:", 11329, 2, 2}});
    auto* uth = keHeltall(andre);
    setItemId(uth, 11332);
    g->addWidget(new QLabel(QStringLiteral("...UTHEVING"), andre), 3, 0);
    g->addWidget(uth, 3, 1);
    felt_.push_back(keTekstbinding(u"...UTHEVING", uth));
    // Rotation: code and description, and the gon for "gon:".
    auto* drei = keKodePar(andre, *this, 12737, 12738, TR_PUNKT, u"...DREIING");
    auto* gon = keHeltall(andre);
    setItemId(gon, 11358);
    g->addWidget(new QLabel(QStringLiteral("...DREIING"), andre), 4, 0);
    g->addWidget(drei, 4, 1, 1, 3);
    g->addWidget(gon, 4, 4);
    felt_.push_back(drei->Bind(u"...DREIING"));
    felt_.push_back(keTekstbinding(u"Dreiing (gon)", gon));
    // Placement: code and description, and the interval for "n:".
    auto* plass = keKodePar(andre, *this, 12739, 12740, TR_PUNKT, u"...PLASSERING");
    auto* intervall = keHundredeler(andre);
    setItemId(intervall, 11359);
    g->addWidget(new QLabel(QStringLiteral("...PLASSERING"), andre), 5, 0);
    g->addWidget(plass, 5, 1, 1, 3);
    g->addWidget(intervall, 5, 4);
    felt_.push_back(plass->Bind(u"...PLASSERING"));
    felt_.push_back(keTekstbinding(u"Intervall (mm)", intervall));
    // The two code lists decide whether the boxes beside them are open, so a new code in either
    // runs the rule added below.
    drei->Endret = plass->Endret = [this] { oppdaterAktive(); };
    aktivering_.push_back([drei, gon, plass, intervall] {
        // The colon belongs to the code. It marks the codes that need a number after them: "gon:"
        // opens the angle and "n:" the interval.
        gon->setEnabled(drei->Tekst() == u"gon:");
        intervall->setEnabled(plass->Tekst() == u"n:");
    });
    g->setColumnStretch(5, 1);
    l->addWidget(andre);
    l->addStretch();
    return w;
}

QWidget* dlgTegnTegneregel::byggTekst()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    auto* g = new QGridLayout;
    auto* tekst = new QLineEdit(w);
    setItemId(tekst, 11368);
    g->addWidget(new QLabel(QStringLiteral("...TEKST"), w), 0, 0);
    g->addWidget(tekst, 0, 1, 1, 4);
    felt_.push_back(keTekstbinding(u"...TEKST", tekst));
    // The font by number and name, with its size factor.
    auto* font = new KeParListe(w, 12730, 1370, *this);
    auto* faktor = new QLabel(w);
    setItemId(faktor, 1384);
    g->addWidget(new QLabel(QStringLiteral("...FONT"), w), 1, 0);
    g->addWidget(font, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Just:"), w), 1, 3);
    g->addWidget(faktor, 1, 4);
    // The size factor of the font chosen (1 for a font without one).
    const auto visFaktor = [this, font, faktor] {
        // The rule set is fetched at every call and not captured, because the editor may hold
        // another one by the time a font is chosen. Without a rule set or a font the factor is
        // shown as 1.
        const cTegneregler* r = editor_.Regler();
        const QString nr = font->Nr()->currentText();
        const double f = r && !nr.isEmpty() ? r->HentSymbolfaktor(static_cast<int16_t>(nr.toInt())) : 0.0;
        faktor->setText(QString::number(f > 0 ? f : 1.0));
    };
    felt_.push_back({u"...FONT", font->Nr(),
                     [font, visFaktor](const RS_Felt& f) {
                         // The factor is updated explicitly, since the same font number as before
                         // moves no index and sends no signal, while the rule set behind it may be
                         // a new one.
                         font->SettTekst(f.Tekst);
                         visFaktor();
                     },
                     [font] { return font->Tekst(); }});
    lister_.push_back([font](const cTegneregler* r) { font->Fyll(keFonter(r)); });
    QObject::connect(font->Nr(), &QComboBox::currentIndexChanged, faktor, visFaktor);
    mmRutenett(w, g,
               {{u"Høyde (mm)", "...DIMENSJON   høyde:", 11333, 2, 0},
                {u"Bredde (mm)", "bredde:", 11327, 2, 2},
                {u"Forskyving nord (mm)", "...FORSKYVING   nord:", 11330, 3, 0},
                {u"Forskyving øst (mm)", "øst:", 11335, 3, 2},
                {u"Relativ forskyving nord (mm)", "...RELATIV_FORSKYVING   nord:", 11328, 4, 0},
                {u"Relativ forskyving øst (mm)", "øst:", 11329, 4, 2},
                {u"Glatting (mm)", "...GLATT", 11320, 10, 0},
                {u"Tynning (mm)", "...TYNN", 11319, 10, 2}});
    // The code lists, each beside its descriptions, one a row.
    const struct {
        const char16_t* felt;
        const char* etikett;
        int kode, tekst, rad;
    } par[] = {{u"...INNRETTING nord", "...INNRETTING  nord:", 12741, 12742, 5},
               {u"...INNRETTING øst", "øst:", 12743, 12744, 6},
               {u"...PLASSERING", "...PLASSERING", 12739, 12740, 7},
               {u"...SPERRING", "...SPERRING", 12738, 12745, 8}};
    for (const auto& p : par) {
        auto* k = keKodePar(w, *this, p.kode, p.tekst, TR_TEKST, p.felt);
        auto* et = new QLabel(QString::fromUtf8(p.etikett), w);
        if (p.rad == 6)
            et->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(et, p.rad, 0);
        g->addWidget(k, p.rad, 1, 1, 3);
        felt_.push_back(k->Bind(p.felt));
    }
    auto* helling = keHeltall(w);
    auto* uth = keHeltall(w);
    setItemId(helling, 11369);
    setItemId(uth, 11332);
    g->addWidget(new QLabel(QStringLiteral("...HELLING"), w), 9, 0);
    g->addWidget(helling, 9, 1);
    g->addWidget(new QLabel(QStringLiteral("...UTHEVING"), w), 9, 2);
    g->addWidget(uth, 9, 3);
    felt_.push_back(keTekstbinding(u"...HELLING", helling));
    felt_.push_back(keTekstbinding(u"...UTHEVING", uth));
    auto* under = new QCheckBox(QStringLiteral("...UNDERSTREK"), w);
    setItemId(under, 11370);
    g->addWidget(under, 11, 0, 1, 2);
    felt_.push_back(keAvkryssing(u"...UNDERSTREK", under, u"Nei", u"Ja"));
    g->setColumnStretch(4, 1);
    l->addLayout(g);

    // The outline or the box: at most one of the four boxes.
    auto* omriss = keGruppe(QStringLiteral("Omriss og Tekst-boks"), w);
    auto* og = new QGridLayout(omriss);
    auto* oRgb = new QCheckBox(QStringLiteral("...OMRISS-RGB"), omriss);
    auto* oCmyk = new QCheckBox(QStringLiteral("...OMRISS-CMYK"), omriss);
    auto* bRgb = new QCheckBox(QStringLiteral("...TEKST-BOKS-RGB"), omriss);
    auto* bCmyk = new QCheckBox(QStringLiteral("...TEKST-BOKS-CMYK"), omriss);
    setItemId(oRgb, 12755);
    setItemId(oCmyk, 12754);
    setItemId(bRgb, 12765);
    setItemId(bCmyk, 12811);
    og->addWidget(oRgb, 0, 0);
    og->addWidget(oCmyk, 0, 1);
    og->addWidget(bRgb, 1, 0);
    og->addWidget(bCmyk, 1, 1);
    // At most one box can be on, and its code is the whole value: the first part of the text says
    // outline or text box, the ending says which colour figures apply.
    auto* valg = new KeEnAv(omriss, {{oRgb, u"OMRISS-RGB"}, {oCmyk, u"OMRISS-CMYK"}, {bRgb, u"TEKST-BOKS-RGB"},
                                     {bCmyk, u"TEKST-BOKS-CMYK"}});
    felt_.push_back(valg->Bind(u"Omriss og boks"));
    auto* farge = new KeFigurfarge(omriss, true, true, kKeFigurer);
    setItemId(farge->Prove(), 12756);
    og->addWidget(farge, 2, 0, 1, 4);
    felt_.push_back(farge->Bind(u"Omriss- og boksfarge"));
    auto* bredde = keHundredeler(omriss);
    setItemId(bredde, 11372);
    auto* skjot = keKodePar(omriss, *this, 12731, 1371, TR_TEKST, u"...OMRISS-SAMMENHENG");
    auto* linje = keHundredeler(omriss);
    setItemId(linje, 11337);
    og->addWidget(new QLabel(QStringLiteral("...OMRISS-BREDDE"), omriss), 3, 0);
    og->addWidget(bredde, 3, 1);
    og->addWidget(new QLabel(QStringLiteral("...OMRISS-SAMMENHENG"), omriss), 4, 0);
    og->addWidget(skjot, 4, 1, 1, 3);
    og->addWidget(new QLabel(QStringLiteral("Dim bokslinje:"), omriss), 5, 0);
    og->addWidget(linje, 5, 1);
    felt_.push_back(keTekstbinding(u"Omrissbredde (mm)", bredde));
    felt_.push_back(skjot->Bind(u"...OMRISS-SAMMENHENG"));
    felt_.push_back(keTekstbinding(u"Dim bokslinje (mm)", linje));
    valg->Endret = [this] { oppdaterAktive(); };
    aktivering_.push_back([valg, farge, bredde, skjot, linje] {
        // The code is taken apart by its beginning and its ending. "TEKST-BOKS-CMYK" opens the
        // colour with C M Y K and the box line's size, while the outline's width and join stay
        // closed. An empty code, with no box ticked, closes them all.
        const std::u16string t = valg->Tekst();
        const bool omr = t.rfind(u"OMRISS", 0) == 0, boks = t.rfind(u"TEKST-BOKS", 0) == 0;
        farge->SettAktiv(omr || boks, t.ends_with(u"RGB"), t.ends_with(u"CMYK"));
        bredde->setEnabled(omr);
        skjot->setEnabled(omr);
        linje->setEnabled(boks);
    });
    l->addWidget(omriss);
    l->addStretch();
    return w;
}

QWidget* dlgTegnTegneregel::byggFlate()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    // These two buttons end up in different group boxes, as adding a widget to a layout moves it
    // to that layout's parent. Qt's automatic exclusivity works among siblings only, so it is the
    // button group inside KeRadio that keeps them to one choice.
    auto* fylling = new KeRadio(w, {{QStringLiteral("...MØNSTER"), u"...MØNSTER"},
                                    {QStringLiteral("...SYMBOL (Effektraster)"), u"...SYMBOL"}},
                                *this, {1622, 1612});
    felt_.push_back(fylling->Bind(u"Fylling"));

    // The pattern: five kinds, each with its own values.
    auto* monster = new QGroupBox(w);
    auto* mg = new QGridLayout(monster);
    mg->addWidget(fylling->Knapp(0), 0, 0, 1, 6);
    auto* kind = new KeRadio(monster, {{QStringLiteral("SKR"), u"SKR"},
                                       {QStringLiteral("HEL (Heldekkende flate)"), u"HEL"},
                                       {QStringLiteral("STD"), u"STD"},
                                       {QStringLiteral("BDF  Retn:"), u"BDF"},
                                       {QStringLiteral("BMP (Rastermønster)"), u"BMP"}},
                             *this, {12722, 11355, 11365, 11356, 11357});
    felt_.push_back(kind->Bind(u"...MØNSTER"));
    auto* skr = keKodePar(monster, *this, 12723, 12724, TR_FLATE, u"SKR");
    auto* stdFyll = keKodePar(monster, *this, 12725, 12726, TR_FLATE, u"STD");
    auto* bmp = new KeParListe(monster, 12727, 12733, *this);
    mg->addWidget(kind->Knapp(0), 1, 0);
    mg->addWidget(skr, 1, 1, 1, 5);
    mg->addWidget(kind->Knapp(1), 2, 0, 1, 3);
    mg->addWidget(kind->Knapp(2), 3, 0);
    mg->addWidget(stdFyll, 3, 1, 1, 5);
    mg->addWidget(kind->Knapp(3), 4, 0);
    auto* retn = keHundredeler(monster, 0);
    setItemId(retn, 11358);
    mg->addWidget(retn, 4, 1);
    const struct {
        const char16_t* felt;
        const char* etikett;
        int id;
    } bdf[] = {{u"BDF Avst. (mm)", "Avst.:", 11364}, {u"BDF Bredde (mm)", "Bredde:", 11359},
               {u"BDF Forskyving (mm)", "Forskyving:", 1324}};
    // Labels are collected along with the boxes, so that the whole BDF part is opened and closed
    // together.
    std::vector<QWidget*> bdfFelt{retn};
    for (int i = 0; i < 3; ++i) {
        auto* e = mmFelt(monster, bdf[i].id, bdf[i].felt);
        auto* et = new QLabel(QString::fromUtf8(bdf[i].etikett), monster);
        // Two label and box pairs fit on a row: the first goes to row 5 column 1, the second to
        // row 5 column 3, and the third to row 6 column 1.
        mg->addWidget(et, 5 + i / 2, 1 + (i % 2) * 2);
        mg->addWidget(e, 5 + i / 2, 2 + (i % 2) * 2);
        bdfFelt.push_back(e);
        bdfFelt.push_back(et);
    }
    felt_.push_back(keTekstbinding(u"BDF Retn", retn));
    mg->addWidget(kind->Knapp(4), 7, 0);
    mg->addWidget(bmp, 7, 1, 1, 5);
    felt_.push_back(skr->Bind(u"SKR"));
    felt_.push_back(stdFyll->Bind(u"STD"));
    felt_.push_back({u"BMP", bmp->Nr(), [bmp](const RS_Felt& f) { bmp->SettTekst(f.Tekst); },
                     [bmp] { return bmp->Tekst(); }});
    lister_.push_back([bmp](const cTegneregler* r) {
        std::vector<std::pair<int, std::u16string>> m;
        for (int16_t i = 0; r && i < TR_ANT_BITMAPER; ++i)
            if (r->HarBitmap(i)) {
                const std::u16string* navn = r->HentBitmapNavn(i);
                m.emplace_back(i, navn ? keFilnavn(*navn) : std::u16string());
            }
        bmp->Fyll(m);
    });
    l->addWidget(monster);

    // Or symbols spread over the area.
    auto* symbolBoks = new QGroupBox(w);
    auto* sb = new QVBoxLayout(symbolBoks);
    sb->addWidget(fylling->Knapp(1));
    symbol_ = new KeSymbolGruppe(symbolBoks, *this, true);
    symbol_->setTitle(QString());
    sb->addWidget(symbol_);
    // The cast holds because the KeSymbolGruppe constructor makes its layout a QGridLayout. It
    // uses rows 0 to 3, so the fields added here start at row 4.
    auto* sg = static_cast<QGridLayout*>(symbol_->layout());
    const struct {
        const char16_t* felt;
        const char* etikett;
        int id;
    } sym[] = {{u"Dim høyde (mm)", "Dim høyde:", 11333}, {u"Dim bredde (mm)", "Dim bredde:", 11327}};
    std::vector<QWidget*> symFelt;
    for (int i = 0; i < 2; ++i) {
        auto* e = mmFelt(symbol_, sym[i].id, sym[i].felt);
        auto* et = new QLabel(QString::fromUtf8(sym[i].etikett), symbol_);
        sg->addWidget(et, 4, i * 2);
        sg->addWidget(e, 4, i * 2 + 1);
        symFelt.push_back(e);
    }
    auto* uth = keHeltall(symbol_);
    setItemId(uth, 11332);
    sg->addWidget(new QLabel(QStringLiteral("...UTHEVING"), symbol_), 5, 0);
    sg->addWidget(uth, 5, 1);
    felt_.push_back(keTekstbinding(u"...UTHEVING", uth));
    symFelt.push_back(uth);
    l->addWidget(symbolBoks);

    // Transparency, code and description.
    auto* trans = keKodePar(w, *this, 12731, 12732, TR_FLATE, u"...TRANSPARENT");
    auto* tl = new QHBoxLayout;
    tl->addWidget(new QLabel(QStringLiteral("...TRANSPARENT"), w));
    tl->addWidget(trans, 1);
    l->addLayout(tl);
    felt_.push_back(trans->Bind(u"...TRANSPARENT"));

    // idClicked comes from the user's clicks and not from Velg. After loading it is vis that
    // brings the controls up to date.
    QObject::connect(fylling->Gruppe(), &QButtonGroup::idClicked, this, [this] { oppdaterAktive(); });
    QObject::connect(kind->Gruppe(), &QButtonGroup::idClicked, this, [this] { oppdaterAktive(); });
    aktivering_.push_back([fylling, kind, skr, stdFyll, bmp, bdfFelt, symFelt, this] {
        // Nothing under the pattern is open while symbols fill the area. Otherwise the chosen kind
        // opens its own values, and the BMP button, number 4, also needs a rule set with raster
        // patterns.
        const bool symbol = fylling->Tekst() == u"...SYMBOL";
        const std::u16string k = kind->Tekst();
        const bool harBmp = !bmp->Tom();
        for (int i = 0; i < 5; ++i)
            kind->Knapp(i)->setEnabled(!symbol && (i != 4 || harBmp));
        skr->setEnabled(!symbol && k == u"SKR");
        stdFyll->setEnabled(!symbol && k == u"STD");
        bmp->setEnabled(!symbol && harBmp && k == u"BMP");
        for (QWidget* b : bdfFelt)
            b->setEnabled(!symbol && k == u"BDF");
        // The radio button that chooses symbols sits in the box around this group and not inside
        // it. It therefore stays open when the group is closed, and the user can get back to it.
        symbol_->setEnabled(symbol);
        for (QWidget* s : symFelt)
            s->setEnabled(symbol);
    });
    l->addStretch();
    return w;
}

QWidget* dlgTegnTegneregel::byggRaster()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    auto* boks = keGruppe(QStringLiteral("Raster-parametre"), w);
    auto* bl = new QVBoxLayout(boks);
    auto* rgb = new QCheckBox(QStringLiteral("UTELAT-RGB"), boks);
    auto* cmyk = new QCheckBox(QStringLiteral("UTELAT-CMYK"), boks);
    auto* indeks = new QCheckBox(QStringLiteral("UTELAT-INDEKS"), boks);
    setItemId(rgb, 11384);
    setItemId(cmyk, 1388);
    setItemId(indeks, 1389);
    // One colour seen in two forms: r g b and c m y k.
    auto* fargeRgb = new KeFigurfarge(boks, true, false, kKeSmaaFigurer);
    auto* fargeCmyk = new KeFigurfarge(boks, false, true, kKeSmaaFigurer);
    setItemId(fargeRgb->Prove(), 1305);
    setItemId(fargeCmyk->Prove(), 1307);
    // Each form passes its new colour to the other, so both show the same one whichever is edited.
    // Sett does not call Endret, so the exchange ends after one step.
    fargeRgb->Endret = [fargeCmyk](uint32_t f) { fargeCmyk->Sett(f); };
    fargeCmyk->Endret = [fargeRgb](uint32_t f) { fargeRgb->Sett(f); };
    auto* nr = keHundredeler(boks, 0);
    setItemId(nr, 1410);
    auto* indeksRad = new QHBoxLayout;
    auto* nrEtikett = new QLabel(QStringLiteral("Indeksnr:"), boks);
    indeksRad->addWidget(nrEtikett);
    indeksRad->addWidget(nr);
    indeksRad->addStretch();
    bl->addWidget(rgb);
    bl->addWidget(fargeRgb);
    bl->addWidget(cmyk);
    bl->addWidget(fargeCmyk);
    bl->addWidget(indeks);
    bl->addLayout(indeksRad);
    auto* valg = new KeEnAv(boks, {{rgb, u"UTELAT-RGB"}, {cmyk, u"UTELAT-CMYK"}, {indeks, u"UTELAT-INDEKS"}});
    felt_.push_back(valg->Bind(u"Utelat"));
    // The colour is stored once, from the R G B form. That is enough although the user may have
    // edited C M Y K, because that form hands over every change. On loading, the second form is
    // filled from the first.
    felt_.push_back({u"Utelatfarge", fargeRgb->Prove(),
                     [fargeRgb, fargeCmyk, b = fargeRgb->Bind(u"Utelatfarge")](const RS_Felt& f) {
                         b.vis(f);
                         fargeCmyk->Sett(fargeRgb->Farge());
                     },
                     fargeRgb->Bind(u"Utelatfarge").hent});
    felt_.push_back(keTekstbinding(u"Indeksnr", nr));
    valg->Endret = [this] { oppdaterAktive(); };
    aktivering_.push_back([valg, fargeRgb, fargeCmyk, nr, nrEtikett] {
        // The ticked box opens its own form of the colour, or the index number. With none ticked
        // all of them are closed.
        const std::u16string t = valg->Tekst();
        fargeRgb->SettAktiv(t == u"UTELAT-RGB", true, false);
        fargeCmyk->SettAktiv(t == u"UTELAT-CMYK", false, true);
        nr->setEnabled(t == u"UTELAT-INDEKS");
        nrEtikett->setEnabled(t == u"UTELAT-INDEKS");
    });
    auto* juster = new QFormLayout;
    const struct {
        const char16_t* felt;
        int id;
    } sp[] = {{u"...KONTRAST", 11398}, {u"...GAMMA", 11399}, {u"...INTENSITET", 11402}};
    for (const auto& s : sp) {
        auto* spinn = new keJusteringSpinn(boks);
        spinn->setMaximumWidth(100);
        spinn->setGroupSeparatorShown(false);
        setItemId(spinn, s.id);
        juster->addRow(keQ(s.felt), spinn);
        felt_.push_back({s.felt, spinn,
                         [spinn](const RS_Felt& f) {
                             const QSignalBlocker b(spinn);
                             spinn->setValue(keQ(f.Tekst).toInt());
                         },
                         [spinn] { return keU(QString::number(spinn->value())); }});
    }
    bl->addLayout(juster);
    l->addWidget(boks);
    l->addStretch();
    return w;
}

void dlgTegnTegneregel::registrer()
{
    // The names macros know the page's values by.
    if (type_ == TR_STREK) {
        const struct {
            const char16_t* felt;
            int id;
            const char16_t* navn;
        } strek[] = {{u"Strekbredde (mm)", 11311, u"Strekbredde"},
                     {u"Strek1", 11304, u"Strek1"},
                     {u"Opphold1", 11307, u"Opphold1"},
                     {u"Strek2", 11305, u"Strek2"},
                     {u"Opphold2", 11308, u"Opphold2"},
                     {u"Strek3", 11306, u"Strek3"},
                     {u"Opphold3", 11309, u"Opphold3"},
                     {u"Strek4", 11318, u"Strek4"},
                     {u"Opphold4", 11321, u"Opphold4"},
                     {u"Strek5", 11322, u"Strek5"},
                     {u"Opphold5", 11323, u"Opphold5"},
                     {u"Strek6", 11324, u"Strek6"},
                     {u"Opphold6", 11325, u"Opphold6"},
                     {u"Forskyving (mm)", 1324, u"Forskyving"},
                     {u"Tynning (mm)", 11319, u"Tynn"},
                     {u"Glatting (mm)", 11320, u"Glatt"}};
        // A name that no binding carries gives null from Felt and is passed over, so nothing is
        // registered for it.
        for (const auto& s : strek)
            if (QWidget* w = Felt(s.felt))
                Registrer(w, s.id, s.navn);
        return;
    }
    // Raster pages stop here. They have no background group, and the registrations below need one.
    if (!bakgrunn_)
        return;
    const char16_t* farge = type_ == TR_PUNKT ? u"PunktFarge" : type_ == TR_FLATE ? u"FlateFarge" : u"TekstFarge";
    Registrer(farge_->Prove(), 11301, farge);
    Registrer(bakgrunn_->Bruk(), 11383, u"BrukBakgrunnsfarge");
    Registrer(bakgrunn_->Prove(), 11410, u"BakgrunnsfargeFarge");
}

QWidget* dlgTegnTegneregel::Symbolgruppe() const
{
    return symbol_;
}

QWidget* dlgTegnTegneregel::StrekProve() const
{
    return strekProve_;
}

void dlgTegnTegneregel::oppdaterStrekProve()
{
    // The sample exists on line pages alone, and is made after some of the fields whose signals
    // lead here are connected.
    if (!strekProve_)
        return;
    // The values are read from the page and not from the rule, so the sample follows the typing
    // before anything is stored. Before the first rule is loaded there are no fields, and every
    // lookup gives an empty text.
    const RS_Verdier v = Verdier();
    auto tekst = [&v](std::u16string_view n) {
        for (const RS_Felt& f : v.Felt)
            if (f.Navn == n)
                return f.Tekst;
        return std::u16string();
    };
    int32_t bredde = 0;
    RS_LesMm(tekst(u"Strekbredde (mm)"), bredde);
    std::array<std::u16string, 12> streker;
    for (size_t i = 0; i < streker.size(); ++i)
        streker[i] = tekst(RS_Strekfelt[i]);
    strekProve_->Sett(streker, tekst(u"Strektype") == u"BDL", bredde, farge_->Hent().Farge);
}

void dlgTegnTegneregel::oppdaterAktive()
{
    for (const auto& a : aktivering_)
        a();
}

void dlgTegnTegneregel::fyllLister()
{
    cTegneregler* r = editor_.Regler();
    // Each call replaces list contents and may lose what was chosen, so a rule has to be shown
    // after this and not before.
    farge_->SettRegler(r);
    if (bakgrunn_)
        bakgrunn_->SettRegler(r);
    if (symbol_)
        symbol_->SettRegler(r);
    for (const auto& l : lister_)
        l(r);
}

void dlgTegnTegneregel::OnInitDialog()
{
    TStackedPage::OnInitDialog();
    fyllLister();
    oppdaterAktive();
}

QWidget* dlgTegnTegneregel::Felt(std::u16string_view navn) const
{
    for (const Binding& b : felt_)
        if (b.navn == navn)
            return b.kontroll;
    return nullptr;
}

void dlgTegnTegneregel::vis(const RS_Verdier& v)
{
    mstkFra_->setText(keQ(v.MstkFra));
    mstkTil_->setText(keQ(v.MstkTil));
    // On a line page this already redraws the sample through Endret, while the other fields still
    // hold the previous rule. The last call in this method draws it again with everything in
    // place.
    farge_->Last(v.Farge);
    if (bakgrunn_)
        bakgrunn_->Last(v.Bakgrunn);
    const auto tekst = [&v](std::u16string_view n) {
        for (const RS_Felt& f : v.Felt)
            if (f.Navn == n)
                return f.Tekst;
        return std::u16string();
    };
    // Fields are matched by name, so their order in the rule and in the bindings does not matter.
    for (const RS_Felt& f : v.Felt)
        for (const Binding& b : felt_)
            if (b.navn == f.Navn)
                b.vis(f);
    // The symbol is one choice spread over three fields, so they are handed over together. The
    // set's field is called "Sett" in area rules and "Sett (BDS/font)" in point rules.
    if (symbol_)
        symbol_->Last(tekst(u"Symbol"), tekst(type_ == TR_FLATE ? u"Sett" : u"Sett (BDS/font)"), tekst(u"Symbolnummer"));
    oppdaterAktive();
    oppdaterStrekProve();
}

void dlgTegnTegneregel::MottaData(SideInfo info)
{
    // The caller must pass a Tegneregel behind this untyped pointer. The page does not own it, and
    // it has to stay valid until Forlat has stored it, since the result is written straight into
    // it.
    regel_ = static_cast<Tegneregel*>(info.Data);
    if (!regel_)
        return;
    // The order matters: the lists must hold the current rule set's entries before vis looks for
    // the rule's values in them.
    fyllLister();
    lastet_ = RS_Last(*regel_);
    vis(lastet_);
}

RS_Verdier dlgTegnTegneregel::Verdier() const
{
    // Starting from a copy of the loaded values keeps the fields, their names and order, and the
    // text of those no control is bound to.
    RS_Verdier v = lastet_;
    v.MstkFra = keU(mstkFra_->text());
    v.MstkTil = keU(mstkTil_->text());
    v.Farge = farge_->Hent();
    if (bakgrunn_)
        v.Bakgrunn = bakgrunn_->Hent();
    std::u16string symType, symSett, symNr;
    if (symbol_)
        symbol_->Hent(symType, symSett, symNr);
    const std::u16string_view settNavn = type_ == TR_FLATE ? u"Sett" : u"Sett (BDS/font)";
    for (RS_Felt& f : v.Felt) {
        // The three symbol fields are answered by the group and not by a binding. Their names are
        // the same as in vis, and a change has to be made in both places.
        if (symbol_ && (f.Navn == u"Symbol" || f.Navn == u"Symbolnummer" || f.Navn == settNavn)) {
            f.Tekst = f.Navn == u"Symbol" ? symType : f.Navn == u"Symbolnummer" ? symNr : symSett;
            continue;
        }
        for (const Binding& b : felt_)
            if (b.navn == f.Navn) {
                f.Tekst = b.hent();
                break;
            }
    }
    return v;
}

bool dlgTegnTegneregel::Forlat(std::vector<std::u16string>& meldinger)
{
    // With no rule loaded there is nothing to store, and true lets the editor move on.
    if (!regel_)
        return true;
    const RS_Verdier v = Verdier();
    bool ok = false;
    {
        // The lock covers just the writing of the rule and is let go at the end of this block; the
        // page's values are read before it is taken.
        auto laas = editor_.Skrivelaas();
        ok = RS_Lagre(v, *regel_, &meldinger);
    }
    if (!ok) {
        // What was taken is shown as stored; the refused fields keep the
        // text typed, so that it can be put right.
        lastet_ = RS_Last(*regel_);
        return false;
    }
    // The rule is let go once it is stored. Another call then returns true without writing, and
    // the page needs a new MottaData before it can store again.
    regel_ = nullptr;
    return true;
}

// ---- The selection page ----

std::u16string KE_Utvalgstekst(const LC_UTVALG& u)
{
    std::u16string t;
    bool forste = true;
    // The line break goes in front of every line but the first, so the text does not end with one.
    // Each element is one line, written from level 2, which matches the two leading dots
    // tolkUtvalgstekst asks for.
    for (const auto& e : u.Element) {
        if (!forste)
            t += u"\r\n";
        t += FormaterUtvalgslinje(*e, 2, forste);
        forste = false;
    }
    return t;
}

dlgTegnKomfilEditorUtvalg::dlgTegnKomfilEditorUtvalg(dlgKommandofilEditor& editor) : dlgKomfilSide(editor)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    overskrift_ = new QLabel(this);
    QFont f = overskrift_->font();
    f.setBold(true);
    overskrift_->setFont(f);
    l->addWidget(overskrift_);
    auto* skjema = new QFormLayout;
    sjikt_ = new QComboBox(this);
    // Editable so that setEditText can show several layers as one text, "A; B", which is no entry
    // in the list.
    sjikt_->setEditable(true);
    // The layers are shown, not stored.
    sjikt_->lineEdit()->setReadOnly(true);
    prioritet_ = new QLineEdit(this);
    regel_ = new QComboBox(this);
    // The list offers the rule names that exist, but the user may type one that is not there.
    regel_->setEditable(true);
    skjema->addRow(QStringLiteral("..SJIKT"), sjikt_);
    skjema->addRow(QStringLiteral("..PRIORITET"), prioritet_);
    l->addLayout(skjema);
    l->addWidget(new QLabel(QStringLiteral("Utvalgskriterier:"), this));
    kriterier_ = new QPlainTextEdit(this);
    kriterier_->setLineWrapMode(QPlainTextEdit::NoWrap);
    l->addWidget(kriterier_, 1);
    auto* r = new QFormLayout;
    r->addRow(QStringLiteral("..BRUK-REGEL"), regel_);
    l->addLayout(r);
    setItemId(overskrift_, 12827);
    setItemId(sjikt_, 12828);
    setItemId(prioritet_, 12829);
    setItemId(kriterier_, 12826);
    setItemId(regel_, 12830);
    setMinimumSize(640, 324);
}

void dlgTegnKomfilEditorUtvalg::OnInitDialog()
{
    TStackedPage::OnInitDialog();
    fyllLister();
}

void dlgTegnKomfilEditorUtvalg::fyllLister()
{
    sjikt_->clear();
    regel_->clear();
    QStringList lag;
    if (LC_UTVALG_BLOKK* b = editor_.Blokk())
        for (const auto& s : b->Sjikt)
            lag << keQ(s->Navn);
    lag.sort();
    sjikt_->addItems(lag);
    if (cTegneregler* r = editor_.Regler()) {
        // The set lists a name once even if several rules share it, and puts the names in order.
        std::set<std::u16string> navn;
        for (const auto& [n, e] : r->Regler())
            navn.insert(n);
        for (const auto& n : navn)
            regel_->addItem(keQ(n));
    }
}

void dlgTegnKomfilEditorUtvalg::MottaData(SideInfo info)
{
    utvalg_ = static_cast<LC_UTVALG*>(info.Data);
    if (!utvalg_)
        return;
    fyllLister();
    // Data2 carries a number in the form of a pointer; it is compared as an integer and does not
    // point to anything.
    const bool punkt = reinterpret_cast<intptr_t>(info.Data2) == KE_PUNKTUTVALG;
    overskrift_->setText(keQ((punkt ? u".PUNKT-UTVALG  " : u".GRUPPE-UTVALG  ") + utvalg_->Navn));
    // Priority 0 is shown as an empty box, and Forlat reads an empty box back as 0.
    prioritet_->setText(utvalg_->sOrgPrioritet > 0 ? QString::number(utvalg_->sOrgPrioritet) : QString());
    std::u16string sjikt;
    for (const LC_UTVALG_SJIKT* s : utvalg_->Sjikt)
        sjikt += (sjikt.empty() ? u"" : u"; ") + s->Navn;
    // Must come after fyllLister, because filling an editable combo box puts its first entry in
    // the edit field.
    sjikt_->setEditText(keQ(sjikt));
    lastetTekst_ = KE_Utvalgstekst(*utvalg_);
    kriterier_->setPlainText(keQ(lastetTekst_));
    regel_->setEditText(keQ(utvalg_->Regel));
}

bool dlgTegnKomfilEditorUtvalg::tolkUtvalgstekst(const std::u16string& tekst, std::u16string& melding)
{
    // The lines are built into a new selection on the side. If any of them is refused the function
    // returns with the real one untouched, so a typing error cannot leave it half replaced.
    auto ny = std::make_unique<LC_UTVALG>();
    CTirbo* base = editor_.Base();
    size_t a = 0;
    // The end of the text closes the last line, and a then passes the size and ends the loop. An
    // empty text gives one blank line and so a selection without criteria.
    while (a <= tekst.size()) {
        size_t b = tekst.find_first_of(u"\r\n", a);
        if (b == std::u16string::npos)
            b = tekst.size();
        std::u16string linje = tekst.substr(a, b - a);
        a = b + 1;
        // CR, LF and CR LF each end one line. In "..A\r\n..B" b is 3 and a becomes 4, where the LF
        // stands, so a moves on to 5 and the next line starts at its dots.
        if (b < tekst.size() && tekst[b] == u'\r' && a < tekst.size() && tekst[a] == u'\n')
            ++a;
        // UT_KomprimerBlanke works in place on the raw buffer, without telling the string of a new
        // length. Rebuilding from c_str cuts at the first zero, which drops the one added here as
        // well.
        linje.push_back(0);
        UT_KomprimerBlanke(linje.data());
        linje = std::u16string(linje.c_str());
        if (linje.empty())
            continue;
        size_t prikker = 0;
        while (prikker < linje.size() && linje[prikker] == u'.')
            ++prikker;
        // Criteria stand at two dots or more, so "X" and ".X" are refused. The message quotes the
        // line in its compressed form.
        if (prikker < 2) {
            melding = u"Ulovlig sprang i nivå!: " + linje;
            return false;
        }
        const std::u16string rest = linje.substr(prikker);
        // The level counts from zero: ".." is level 0 and "..." level 1. Without a base no line
        // can be interpreted, so the first one that is not blank is refused.
        if (!base || !base->LU_AppUE(ny.get(), static_cast<int16_t>(prikker - 2), rest)) {
            melding = u"Ugyldig utvalgslinje: " + linje;
            return false;
        }
    }
    // Only the criteria are moved across. Name, layers, priority and rule of the existing
    // selection stay as they are.
    utvalg_->Element = std::move(ny->Element);
    return true;
}

bool dlgTegnKomfilEditorUtvalg::Forlat(std::vector<std::u16string>& meldinger)
{
    if (!utvalg_)
        return true;
    auto laas = editor_.Skrivelaas();
    // The three parts are judged one by one. A bad criterion does not keep a valid priority or
    // rule name from being stored, and all the messages are gathered before the page answers.
    bool ok = true;
    const std::u16string tekst = keU(kriterier_->toPlainText());
    if (tekst != lastetTekst_) {
        std::u16string melding;
        if (tolkUtvalgstekst(tekst, melding)) {
            utvalg_->ulRedigering = 1;
            // The text is formed anew from what was stored, so that a later call, after another
            // field was refused, compares against the selection as it now stands.
            lastetTekst_ = KE_Utvalgstekst(*utvalg_);
        } else {
            meldinger.push_back(melding);
            ok = false;
        }
    }
    int32_t p = 0;
    const QString pt = prioritet_->text().trimmed();
    // An empty box skips the conversion and leaves p at 0 with tall true, so it counts as priority
    // 0.
    bool tall = true;
    if (!pt.isEmpty())
        p = pt.toInt(&tall);
    // The upper limit is what the int16_t it is stored in can hold: "40000" is a valid number but
    // is refused, as is "-1". Text that is no number makes toInt set tall to false.
    if (!tall || p < 0 || p > 32767) {
        meldinger.push_back(u"..PRIORITET: \"" + keU(pt) + u"\" er ikke et heltall fra 0 til 32767.");
        ok = false;
    } else if (p != utvalg_->sOrgPrioritet) {
        utvalg_->sOrgPrioritet = static_cast<int16_t>(p);
        utvalg_->ulRedigering = 1;
    }
    // The name as typed: the drawing finds its rules whatever the case.
    const std::u16string regel = keU(regel_->currentText().trimmed());
    if (regel != utvalg_->Regel) {
        utvalg_->Regel = regel;
        utvalg_->ulRedigering = 1;
    }
    // The selection is let go when everything was accepted. After a refusal it is kept, so the
    // user can correct the page and leave it again.
    if (ok)
        utvalg_ = nullptr;
    return ok;
}

dlgTegnKomfilEditorBlankside::dlgTegnKomfilEditorBlankside(dlgKommandofilEditor& editor) : dlgKomfilSide(editor)
{
    // The same least size as the selection page.
    setMinimumSize(640, 324);
}
