#include "dlgTegnTegneregel.h"

#include <QtGui/QPainter>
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
#include <functional>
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

QString keQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

std::u16string keU(const QString& s)
{
    return s.toStdU16String();
}

std::u16string keFilnavn(const std::u16string& sti)
{
    const size_t p = sti.find_last_of(u"/\\");
    return p == std::u16string::npos ? sti : sti.substr(p + 1);
}

} // namespace

// A colour sample: macros carry its colour, and a colour played back becomes
// the group's.
class KeProve : public cEditFarge {
public:
    using cEditFarge::cEditFarge;
    std::function<void(uint32_t)> Spilt;
    bool SettMakroVerdi(std::u16string_view verdi) override
    {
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
        int rad = 0;
        if (bak_) {
            bruk_ = new QCheckBox(QStringLiteral("Bakgrunnsfarge"), this);
            g->addWidget(bruk_, rad++, 0, 1, 4);
            QObject::connect(bruk_, &QCheckBox::toggled, this, [this] { oppdaterAktiv(); });
        }
        type_ = new QComboBox(this);
        const QString pre = bak_ ? QStringLiteral("...BAKGRUNN-") : QStringLiteral("...FARGE-");
        type_->addItems({pre + "CMYK", pre + "RGB", pre + "PALETT"});
        knapp_ = new QPushButton(bak_ ? QStringLiteral("&Bakgr...") : QStringLiteral("&Farge..."), this);
        pr0ve_ = new KeProve(this);
        pr0ve_->setMinimumSize(48, 22);
        pr0ve_->setMaximumWidth(64);
        pr0ve_->Spilt = [this](uint32_t f) {
            farge_.SettFarge(f);
            visFigurer();
        };
        g->addWidget(type_, rad, 0, 1, 2);
        g->addWidget(knapp_, rad, 2);
        g->addWidget(pr0ve_, rad++, 3);
        const char* navn[] = {"R", "G", "B", "C", "M", "Y", "K"};
        for (int i = 0; i < 7; ++i) {
            spin_[i] = new QSpinBox(this);
            spin_[i]->setRange(0, i < 3 ? 255 : 100);
            auto* l = new QLabel(QString::fromLatin1(navn[i]), this);
            etikett_[i] = l;
            const int r = rad + (i < 3 ? 0 : 1), k = (i < 3 ? i : i - 3) * 2;
            auto* par = new QHBoxLayout;
            par->addWidget(l);
            par->addWidget(spin_[i], 1);
            g->addLayout(par, r, k / 2);
            QObject::connect(spin_[i], &QSpinBox::valueChanged, this, [this, i](int v) {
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
            if (fyller_ || navn_->currentIndex() < 0)
                return;
            farge_.PalettNavn = keU(navn_->currentText()).substr(0, 63);
            farge_.SettFarge(navn_->currentData().toUInt());
            visFigurer();
        });
    }

    void SettRegler(cTegneregler* regler)
    {
        regler_ = regler;
        fyller_ = true;
        palett_->clear();
        for (int16_t i = 0; i < 10; ++i) {
            const std::u16string* n = regler ? regler->HentPalettNavn(i) : nullptr;
            palett_->addItem(keQ(n ? keFilnavn(*n) : std::u16string()), i);
        }
        // Without rules there are no palettes to take colours from.
        const QString pre = bak_ ? QStringLiteral("...BAKGRUNN-") : QStringLiteral("...FARGE-");
        if (!regler && type_->count() > 2)
            type_->removeItem(RS_PALETT);
        else if (regler && type_->count() == 2)
            type_->addItem(pre + "PALETT");
        fyller_ = false;
    }

    void Last(const RS_Farge& f)
    {
        fyller_ = true;
        farge_ = f;
        if (bruk_)
            bruk_->setChecked(f.Bruk);
        type_->setCurrentIndex(f.Type);
        const int p = palett_->findData(static_cast<int>(f.Palett));
        palett_->setCurrentIndex(f.Type == RS_PALETT ? p : -1);
        lesPalett();
        fyller_ = true;
        const int n = navn_->findText(keQ(f.PalettNavn), Qt::MatchFixedString);
        navn_->setCurrentIndex(n);
        fyller_ = false;
        visFigurer();
        oppdaterAktiv();
    }

    RS_Farge Hent() const
    {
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
        const bool forrige = fyller_;
        fyller_ = true;
        navn_->clear();
        const std::u16string* sti = regler_ && farge_.Palett >= 0 ? regler_->HentPalettNavn(farge_.Palett) : nullptr;
        cPalettfil p;
        if (sti && p.Les(*sti))
            for (const auto& f : p.Farger)
                navn_->addItem(keQ(f.Navn), static_cast<uint>(f.Farge()));
        navn_->setCurrentIndex(-1);
        fyller_ = forrige;
    }

    void visFigurer()
    {
        const bool forrige = fyller_;
        fyller_ = true;
        const int v[] = {farge_.R(), farge_.G(), farge_.B(), farge_.C, farge_.M, farge_.Y, farge_.K};
        for (int i = 0; i < 7; ++i)
            spin_[i]->setValue(v[i]);
        pr0ve_->SettFarge(farge_.Farge);
        if (Endret)
            Endret();
        fyller_ = forrige;
    }

    void oppdaterAktiv()
    {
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
    bool fyller_ = false;
    RS_Farge farge_;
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
        lengder_.clear();
        std::array<int32_t, 12> l{};
        int32_t n = 0;
        if (egne && RS_LesStreker(streker, l, n))
            lengder_.assign(l.begin(), l.begin() + n);
        bredde_ = bredde;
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
        const double tykk = std::clamp(bredde_ / 100.0 * pxPerMm, 1.0, height() - 8.0);
        const double y = height() / 2.0, x0 = 6, x1 = width() - 6.0;
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(farge_);
        const bool hel = lengder_.empty() || lengder_[0] <= 0;
        if (hel) {
            p.drawRect(QRectF(x0, y - tykk / 2, x1 - x0, tykk));
            return;
        }
        double sum = 0;
        for (int32_t v : lengder_)
            sum += v;
        // Lengths below a pixel would make the loop endless in effect.
        const double skala = sum / 100.0 * pxPerMm < 1.0 ? 1.0 / (sum / 100.0) : pxPerMm;
        double x = x0;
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
        QObject::connect(nr_, &QComboBox::currentIndexChanged, this, [this](int i) { navn_->setCurrentIndex(i); });
        QObject::connect(navn_, &QComboBox::currentIndexChanged, this, [this](int i) { nr_->setCurrentIndex(i); });
    }
    void Fyll(const std::vector<std::pair<int, std::u16string>>& poster)
    {
        nr_->clear();
        navn_->clear();
        for (const auto& [nr, navn] : poster) {
            nr_->addItem(QString::number(nr), nr);
            navn_->addItem(keQ(navn), nr);
        }
        tomt_ = poster.empty();
    }
    bool Tom() const { return tomt_; }
    void SettTekst(const std::u16string& t)
    {
        if (t.empty()) {
            nr_->setCurrentIndex(-1);
            return;
        }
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

// A length of the line page: two decimals, 0 shown as an empty field.
cEditDesimalTall* keDesimalfelt(QWidget* forelder)
{
    auto* e = new cEditDesimalTall(forelder);
    e->SettFormat(2, 3);
    return e;
}

std::vector<std::pair<int, std::u16string>> keFonter(const cTegneregler* r)
{
    std::vector<std::pair<int, std::u16string>> v;
    for (int16_t i = 0; r && i < TR_ANT_FONTER; ++i)
        if (r->HarFont(i))
            if (const std::u16string* n = r->HentFontNavn(i))
                v.emplace_back(i, *n);
    return v;
}

std::vector<std::pair<int, std::u16string>> keBdsFiler(const cTegneregler* r)
{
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
        bds_->Fyll(keBdsFiler(r));
        font_->Fyll(keFonter(r));
        oppdaterAktiv();
    }

    // From the page module's texts: kind (SH, SG, BDS, Font), set, number.
    void Last(const std::u16string& type, const std::u16string& sett, const std::u16string& nr)
    {
        type_ = type;
        sett_ = sett;
        nr_ = nr;
        const int k = type == u"SG" ? 0 : type == u"SH" ? 1 : type == u"BDS" ? 2 : type == u"Font" ? 3 : -1;
        for (int i = 0; i < 4; ++i) {
            const QSignalBlocker b(radio_[i]);
            // A kind no button names shows none checked.
            radio_[i]->setAutoExclusive(false);
            radio_[i]->setChecked(i == k);
            radio_[i]->setAutoExclusive(true);
        }
        for (QComboBox* c : {sg_, sh_}) {
            int i = c->findText(keQ(nr));
            if (i < 0 && !nr.empty()) {
                c->addItem(keQ(nr));
                i = c->count() - 1;
            }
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
    std::u16string type_, sett_, nr_;
};

dlgKomfilSide::dlgKomfilSide(dlgKommandofilEditor& editor) : TStackedPage(&editor), editor_(editor) {}

void dlgKomfilSide::Deaktiveres()
{
    // Left without the editor's check (the dialog closes): what can be
    // stored is stored.
    std::vector<std::u16string> m;
    if (ErLastet())
        Forlat(m);
}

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
    if (type_ != TR_RASTER) {
        bakgrunn_ = new KeFargeGruppe(QStringLiteral("   "), true, this);
        venstre->addWidget(bakgrunn_);
    }
    venstre->addStretch();
    hoved->addLayout(venstre);

    const char16_t* tittel = type_ == TR_STREK   ? u"..TEGN-STREK"
                             : type_ == TR_PUNKT ? u"..TEGN-PUNKT"
                             : type_ == TR_TEKST ? u"..TEGN-TEKST"
                             : type_ == TR_FLATE ? u"..TEGN-FLATE"
                                                 : u"..TEGN-RASTER";
    auto* boks = new QGroupBox(keQ(tittel), this);
    auto* rull = new QScrollArea(boks);
    rull->setWidgetResizable(true);
    rull->setFrameShape(QFrame::NoFrame);
    auto* innhold = new QWidget(rull);
    auto* rutenett = new QGridLayout(innhold);
    rutenett->setColumnStretch(1, 1);
    rutenett->setColumnStretch(3, 1);
    rull->setWidget(innhold);
    rull->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* bl = new QVBoxLayout(boks);
    bl->addWidget(rull);
    hoved->addWidget(boks, 1);

    // The kind's fields, as the values of an empty rule of the kind name
    // them; many fields take two columns.
    Tegneregel mal;
    TR_InitElement(mal, type_);
    const auto alle = RS_Last(mal).Felt;
    const size_t antall = alle.size() - (type_ == TR_PUNKT || type_ == TR_FLATE ? 3 : 0) -
                          (type_ == TR_STREK ? RS_Strekfelt.size() : 0);
    const int perKolonne = antall > 14 ? static_cast<int>((antall + 1) / 2) : static_cast<int>(antall);
    if (type_ == TR_PUNKT || type_ == TR_FLATE) {
        symbol_ = new KeSymbolGruppe(boks, *this, type_ == TR_FLATE);
        bl->insertWidget(0, symbol_);
    }
    int nr = 0;
    const auto erStrekfelt = [](std::u16string_view n) {
        return std::find(RS_Strekfelt.begin(), RS_Strekfelt.end(), n) != RS_Strekfelt.end();
    };
    for (const RS_Felt& f : alle) {
        if ((symbol_ && erSymbolfelt(f.Navn)) || erStrekfelt(f.Navn))
            continue;
        QWidget* w = nullptr;
        if (f.Navn == u"...FONT") {
            w = font_ = new KeParListe(innhold, 12730, 1370, *this);
        } else if (!f.Valg.empty()) {
            auto* c = new QComboBox(innhold);
            for (const auto& v : f.Valg)
                c->addItem(keQ(v));
            w = c;
        } else if (type_ == TR_STREK && (f.Navn == u"Strekbredde (mm)" || f.Navn == u"Forskyving (mm)")) {
            w = keDesimalfelt(innhold);
        } else {
            w = new QLineEdit(innhold);
        }
        const int kol = nr / perKolonne * 2, rad = nr % perKolonne;
        rutenett->addWidget(new QLabel(keQ(f.Navn), innhold), rad, kol);
        rutenett->addWidget(w, rad, kol + 1);
        w->setMinimumWidth(110);
        felt_.emplace_back(f.Navn, w);
        ++nr;
    }
    rutenett->setRowStretch(perKolonne, 1);
    if (type_ == TR_STREK) {
        // The dashes in two rows: stroke and gap 1-3, then 4-6.
        auto* streker = new QGroupBox(QStringLiteral("Streker (mm)"), boks);
        auto* sg = new QGridLayout(streker);
        for (size_t i = 0; i < RS_Strekfelt.size(); ++i) {
            const int rad = static_cast<int>(i / 6) * 2, kol = static_cast<int>(i % 6);
            const QString navn = i % 2 ? QStringLiteral("Opphold %1").arg(i / 2 + 1)
                                       : QStringLiteral("Strek %1").arg(i / 2 + 1);
            sg->addWidget(new QLabel(navn, streker), rad, kol);
            auto* e = keDesimalfelt(streker);
            e->setMinimumWidth(56);
            sg->addWidget(e, rad + 1, kol);
            felt_.emplace_back(RS_Strekfelt[i], e);
        }
        bl->addWidget(streker);
        strekProve_ = new KeStrekProve(boks);
        bl->addWidget(strekProve_);
        auto oppdater = [this] { oppdaterStrekProve(); };
        farge_->Endret = oppdater;
        for (const char16_t* n : RS_Strekfelt)
            if (auto* e = qobject_cast<QLineEdit*>(Felt(n)))
                QObject::connect(e, &QLineEdit::textChanged, this, oppdater);
        if (auto* e = qobject_cast<QLineEdit*>(Felt(u"Strekbredde (mm)")))
            QObject::connect(e, &QLineEdit::textChanged, this, oppdater);
        if (auto* c = qobject_cast<QComboBox*>(Felt(u"Strektype")))
            QObject::connect(c, &QComboBox::currentIndexChanged, this, oppdater);
    }
    registrer();
    setMinimumSize(640, 324);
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
        for (const auto& s : strek)
            if (QWidget* w = Felt(s.felt))
                Registrer(w, s.id, s.navn);
        return;
    }
    if (!bakgrunn_)
        return;
    const char16_t* farge = type_ == TR_PUNKT ? u"PunktFarge" : type_ == TR_FLATE ? u"FlateFarge" : u"TekstFarge";
    Registrer(farge_->Prove(), 11301, farge);
    Registrer(bakgrunn_->Bruk(), 11383, u"BrukBakgrunnsfarge");
    Registrer(bakgrunn_->Prove(), 11410, u"BakgrunnsfargeFarge");
}

const char16_t* dlgTegnTegneregel::settFelt() const
{
    return type_ == TR_FLATE ? u"Sett (-1 ingen)" : u"Sett (BDS/font)";
}

bool dlgTegnTegneregel::erSymbolfelt(std::u16string_view navn) const
{
    return navn == u"Symbol" || navn == u"Symbolnummer" || navn == settFelt();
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
    if (!strekProve_)
        return;
    auto tekst = [this](const char16_t* n) {
        if (auto* e = qobject_cast<QLineEdit*>(Felt(n)))
            return keU(e->text());
        if (auto* c = qobject_cast<QComboBox*>(Felt(n)))
            return keU(c->currentText());
        return std::u16string();
    };
    int32_t bredde = 0;
    RS_LesMm(tekst(u"Strekbredde (mm)"), bredde);
    std::array<std::u16string, 12> streker;
    for (size_t i = 0; i < streker.size(); ++i)
        streker[i] = tekst(RS_Strekfelt[i]);
    strekProve_->Sett(streker, tekst(u"Strektype") == u"BDL", bredde, farge_->Hent().Farge);
}

void dlgTegnTegneregel::OnInitDialog()
{
    TStackedPage::OnInitDialog();
    cTegneregler* r = editor_.Regler();
    farge_->SettRegler(r);
    if (bakgrunn_)
        bakgrunn_->SettRegler(r);
}

QWidget* dlgTegnTegneregel::Felt(std::u16string_view navn) const
{
    for (const auto& [n, w] : felt_)
        if (n == navn)
            return w;
    return nullptr;
}

void dlgTegnTegneregel::vis(const RS_Verdier& v)
{
    mstkFra_->setText(keQ(v.MstkFra));
    mstkTil_->setText(keQ(v.MstkTil));
    farge_->Last(v.Farge);
    if (bakgrunn_)
        bakgrunn_->Last(v.Bakgrunn);
    for (const RS_Felt& f : v.Felt) {
        QWidget* w = Felt(f.Navn);
        if (auto* p = dynamic_cast<KeParListe*>(w)) {
            p->SettTekst(f.Tekst);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // A value the list does not name is shown as one more item.
            int i = c->findText(keQ(f.Tekst));
            if (i < 0) {
                c->addItem(keQ(f.Tekst));
                i = c->count() - 1;
            }
            c->setCurrentIndex(i);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(keQ(f.Tekst));
        }
    }
    if (symbol_) {
        auto tekst = [&v](std::u16string_view n) {
            for (const RS_Felt& f : v.Felt)
                if (f.Navn == n)
                    return f.Tekst;
            return std::u16string();
        };
        symbol_->Last(tekst(u"Symbol"), tekst(settFelt()), tekst(u"Symbolnummer"));
    }
    oppdaterStrekProve();
}

void dlgTegnTegneregel::MottaData(SideInfo info)
{
    regel_ = static_cast<Tegneregel*>(info.Data);
    if (!regel_)
        return;
    farge_->SettRegler(editor_.Regler());
    if (bakgrunn_)
        bakgrunn_->SettRegler(editor_.Regler());
    if (symbol_)
        symbol_->SettRegler(editor_.Regler());
    if (font_)
        font_->Fyll(keFonter(editor_.Regler()));
    lastet_ = RS_Last(*regel_);
    vis(lastet_);
}

RS_Verdier dlgTegnTegneregel::Verdier() const
{
    RS_Verdier v = lastet_;
    v.MstkFra = keU(mstkFra_->text());
    v.MstkTil = keU(mstkTil_->text());
    v.Farge = farge_->Hent();
    if (bakgrunn_)
        v.Bakgrunn = bakgrunn_->Hent();
    std::u16string symType, symSett, symNr;
    if (symbol_)
        symbol_->Hent(symType, symSett, symNr);
    for (RS_Felt& f : v.Felt) {
        QWidget* w = Felt(f.Navn);
        if (symbol_ && erSymbolfelt(f.Navn))
            f.Tekst = f.Navn == u"Symbol" ? symType : f.Navn == u"Symbolnummer" ? symNr : symSett;
        else if (auto* p = dynamic_cast<KeParListe*>(w))
            f.Tekst = p->Tekst();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            f.Tekst = keU(c->currentText());
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            f.Tekst = keU(e->text());
    }
    return v;
}

bool dlgTegnTegneregel::Forlat(std::vector<std::u16string>& meldinger)
{
    if (!regel_)
        return true;
    const RS_Verdier v = Verdier();
    bool ok = false;
    {
        auto laas = editor_.Skrivelaas();
        ok = RS_Lagre(v, *regel_, &meldinger);
    }
    if (!ok) {
        // What was taken is shown as stored; the refused fields keep the
        // text typed, so that it can be put right.
        lastet_ = RS_Last(*regel_);
        return false;
    }
    regel_ = nullptr;
    return true;
}

// ---- The selection page ----

std::u16string KE_Utvalgstekst(const LC_UTVALG& u)
{
    std::u16string t;
    bool forste = true;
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
    sjikt_->setEditable(true);
    // The layers are shown, not stored.
    sjikt_->lineEdit()->setReadOnly(true);
    prioritet_ = new QLineEdit(this);
    regel_ = new QComboBox(this);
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
    const bool punkt = reinterpret_cast<intptr_t>(info.Data2) == KE_PUNKTUTVALG;
    overskrift_->setText(keQ((punkt ? u".PUNKT-UTVALG  " : u".GRUPPE-UTVALG  ") + utvalg_->Navn));
    prioritet_->setText(utvalg_->sOrgPrioritet > 0 ? QString::number(utvalg_->sOrgPrioritet) : QString());
    std::u16string sjikt;
    for (const LC_UTVALG_SJIKT* s : utvalg_->Sjikt)
        sjikt += (sjikt.empty() ? u"" : u"; ") + s->Navn;
    sjikt_->setEditText(keQ(sjikt));
    lastetTekst_ = KE_Utvalgstekst(*utvalg_);
    kriterier_->setPlainText(keQ(lastetTekst_));
    regel_->setEditText(keQ(utvalg_->Regel));
}

bool dlgTegnKomfilEditorUtvalg::tolkUtvalgstekst(const std::u16string& tekst, std::u16string& melding)
{
    auto ny = std::make_unique<LC_UTVALG>();
    CTirbo* base = editor_.Base();
    size_t a = 0;
    while (a <= tekst.size()) {
        size_t b = tekst.find_first_of(u"\r\n", a);
        if (b == std::u16string::npos)
            b = tekst.size();
        std::u16string linje = tekst.substr(a, b - a);
        a = b + 1;
        if (b < tekst.size() && tekst[b] == u'\r' && a < tekst.size() && tekst[a] == u'\n')
            ++a;
        linje.push_back(0);
        UT_KomprimerBlanke(linje.data());
        linje = std::u16string(linje.c_str());
        if (linje.empty())
            continue;
        size_t prikker = 0;
        while (prikker < linje.size() && linje[prikker] == u'.')
            ++prikker;
        if (prikker < 2) {
            melding = u"Ulovlig sprang i nivå!: " + linje;
            return false;
        }
        const std::u16string rest = linje.substr(prikker);
        if (!base || !base->LU_AppUE(ny.get(), static_cast<int16_t>(prikker - 2), rest)) {
            melding = u"Ugyldig utvalgslinje: " + linje;
            return false;
        }
    }
    utvalg_->Element = std::move(ny->Element);
    return true;
}

bool dlgTegnKomfilEditorUtvalg::Forlat(std::vector<std::u16string>& meldinger)
{
    if (!utvalg_)
        return true;
    auto laas = editor_.Skrivelaas();
    bool ok = true;
    const std::u16string tekst = keU(kriterier_->toPlainText());
    if (tekst != lastetTekst_) {
        std::u16string melding;
        if (tolkUtvalgstekst(tekst, melding)) {
            utvalg_->ulRedigering = 1;
            lastetTekst_ = KE_Utvalgstekst(*utvalg_);
        } else {
            meldinger.push_back(melding);
            ok = false;
        }
    }
    int32_t p = 0;
    const QString pt = prioritet_->text().trimmed();
    bool tall = true;
    if (!pt.isEmpty())
        p = pt.toInt(&tall);
    if (!tall || p < 0 || p > 32767) {
        meldinger.push_back(u"..PRIORITET: \"" + keU(pt) + u"\" er ikke et heltall fra 0 til 32767.");
        ok = false;
    } else if (p != utvalg_->sOrgPrioritet) {
        utvalg_->sOrgPrioritet = static_cast<int16_t>(p);
        utvalg_->ulRedigering = 1;
    }
    const std::u16string regel = UT_StoreBokstaverStreng(keU(regel_->currentText().trimmed())).substr(0, 60);
    if (regel != utvalg_->Regel) {
        utvalg_->Regel = regel;
        utvalg_->ulRedigering = 1;
    }
    if (ok)
        utvalg_ = nullptr;
    return ok;
}

dlgTegnKomfilEditorBlankside::dlgTegnKomfilEditorBlankside(dlgKommandofilEditor& editor) : dlgKomfilSide(editor)
{
    setMinimumSize(640, 324);
}
