#include "dlgFilOppsett.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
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
#include <mutex>

#include "AppVerktoy.h"
#include "Epsg.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "Notify.h"
#include "QtTekst.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"
#include "cAapneFilDialog.h"
#include "cOppsett.h"
#include "dlgFilGmlOppsett.h"
#include "dlgFilOppsettLogg.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFoArbeid = 11013;
constexpr int kFoVelgArbeid = 12600;
constexpr int kFoLogg = 11045;
constexpr int kFoStandardLogg = 13670;
constexpr int kFoArbeidLogg = 13671;
constexpr int kFoLoggInnst = 59149;
constexpr int kFoProgram = 12662;
constexpr int kFoBds = 11043;
constexpr int kFoVelgBds = 12601;
constexpr int kFoMko = 11044;
constexpr int kFoVelgMko = 12602;
constexpr int kFoIdx = 11046;
constexpr int kFoVelgIdx = 12607;
constexpr int kFoGavlo = 11048;
constexpr int kFoVelgGavlo = 12604;
constexpr int kFoObjdef = 1027;
constexpr int kFoVelgObjdef = 1028;
constexpr int kFoFormel = 11049;
constexpr int kFoFellespunktTekst = 13216;
constexpr int kFoFellespunkt = 11050;
constexpr int kFoBrukKoordsys = 13971;
constexpr int kFoKoordsys = 13973;
constexpr int kFoKoordsysNavn = 13972;
constexpr int kFoGml = 13833;
constexpr int kFoPekPassiv = 11038;
constexpr int kFoPekRaster = 12663;
constexpr int kFoSlettIndeks = 12660;
constexpr int kFoRens = 13504;
constexpr int kFoLagIdent = 11291;

constexpr HL_Tekst kFoTekster[] = {
    {87, u"3,IDX-katalog kan ikke endres når det er åpne datafiler."},
    {96, u"3,Feilet på å sette <T> til aktuell katalog !"},
    {107, u"3,Det er ikke valgt fellespunkt-fil for valgt transformasjonsformel."},
    {125, u"2,KOVLA.log er  nullstilt"},
};

// Files of the folder whose names begin with the prefix and end with the
// ending (case-blind), sorted by name.
std::vector<fs::path> foFiler(const fs::path& katalog, std::u16string_view start, std::u16string_view slutt)
{
    std::vector<fs::path> ut;
    std::error_code ec;
    for (fs::directory_iterator it(katalog, ec), e; !ec && it != e; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_regular_file(ec2))
            continue;
        const std::u16string navn = UT_FraPath(it->path().filename());
        if (navn.size() < start.size() + slutt.size())
            continue;
        if (UT_SammenlignI(std::u16string_view(navn).substr(0, start.size()), start) != 0 ||
            UT_SammenlignI(std::u16string_view(navn).substr(navn.size() - slutt.size()), slutt) != 0)
            continue;
        ut.push_back(it->path());
    }
    std::sort(ut.begin(), ut.end());
    return ut;
}

std::u16string foForsteLinje(const fs::path& fil, size_t maks)
{
    std::ifstream inn(fil, std::ios::binary);
    std::string linje;
    if (!inn || !std::getline(inn, linje))
        return {};
    while (!linje.empty() && (linje.back() == '\r' || linje.back() == ' '))
        linje.pop_back();
    std::u16string t;
    UT_Utf8TilUnicode(linje, t);
    if (t.size() > maks)
        t.resize(maks);
    return t;
}

// The item's text up to " - "; none when it has no " - ".
bool foNavnFraValg(const QString& tekst, std::u16string& navn)
{
    const int p = tekst.indexOf(QStringLiteral(" - "));
    if (p < 0)
        return false;
    navn = tekst.left(p).toStdU16String();
    return true;
}

// A library or common-point name is a file name in RVTRANS, never a path.
bool foBartNavn(std::u16string_view navn)
{
    return navn.find_first_of(u"/\\") == std::u16string_view::npos && navn.find(u"..") == std::u16string_view::npos &&
           navn.find(u'\0') == std::u16string_view::npos;
}

QPushButton* foBla(QWidget* eier)
{
    auto* b = new QPushButton(QStringLiteral(". . ."), eier);
    b->setFixedWidth(36);
    return b;
}

} // namespace

void LeggTilFilOppsettTekster()
{
    static std::once_flag gang;
    std::call_once(gang, [] { HL_LeggTilTekster(kFoTekster); });
}

std::vector<cFilOppsettValg> FinnTransformasjonsbibliotek(const std::u16string& programkatalog)
{
    std::vector<cFilOppsettValg> ut;
    const fs::path rvtrans = UT_TilPath(programkatalog) / "RVTRANS";
    for (const char16_t* slag : {u"libRVT2LAN", u"libRVT2NOR"})
        for (const fs::path& f : foFiler(rvtrans, slag, u".so")) {
            std::u16string navn = UT_FraPath(f.stem());
            navn.erase(0, 3);
            std::u16string beskrivelse = foForsteLinje(rvtrans / UT_TilPath(navn + u".txt"), 300);
            if (beskrivelse.empty())
                beskrivelse = u"(Beskrivelse mangler)";
            ut.push_back({navn, UT_Fmt(u"%s%s%s", navn, u" - ", beskrivelse)});
        }
    return ut;
}

std::vector<cFilOppsettValg> FinnFellespunktfiler(const std::u16string& programkatalog)
{
    std::vector<cFilOppsettValg> ut;
    const fs::path rvtrans = UT_TilPath(programkatalog) / "RVTRANS";
    for (const fs::path& f : foFiler(rvtrans, u"lan1_fellesp", u".bin")) {
        const std::u16string navn = UT_FraPath(f.stem());
        std::u16string versjon = u"(Ukjent versjon.)";
        std::ifstream inn(f, std::ios::binary);
        if (inn) {
            char buf[8] = {};
            inn.read(buf, sizeof buf);
            versjon.clear();
            for (std::streamsize i = 0; i < inn.gcount() && buf[i] != '\0'; ++i)
                versjon += UT_TegnFra8bit(static_cast<unsigned char>(buf[i]));
        }
        ut.push_back({navn + u".bin", UT_Fmt(u"%s.bin%s%s", navn, u" - ", versjon)});
    }
    return ut;
}

bool dlgFilOppsett::StandardLoggkatalog(const std::u16string& brukerkatalog, std::u16string& ut)
{
    // A folder name that long cannot be a log folder: said, and the field
    // keeps what it had (the text "For lang bane" would become a folder).
    if (brukerkatalog.size() > 255) {
        plat::notify({plat::NotifyKind::Error, u"Filoppsett",
                      u"For lang bane: brukerens loggkatalog har mer enn 255 tegn og kan ikke brukes.",
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return false;
    }
    ut = UT_FraPath(UT_TilPath(brukerkatalog) / "Logg");
    return true;
}

dlgFilOppsett::dlgFilOppsett(cOppsett* oppsett, cFilOppsettMiljo miljo, QWidget* forelder)
    : cKovlaDialog(forelder), oppsett_(oppsett), miljo_(std::move(miljo)),
      arbeid_(new QLineEdit(TilQString(oppsett->KatalogArbeid), this)),
      program_(new QLineEdit(TilQString(oppsett->KatalogProgram), this)),
      logg_(new QLineEdit(TilQString(oppsett->KatalogLog), this)),
      bds_(new QLineEdit(TilQString(oppsett->KatalogBdsMedAlias), this)),
      mko_(new QLineEdit(TilQString(oppsett->KatalogMko), this)),
      idx_(new QLineEdit(TilQString(oppsett->KatalogIdx), this)),
      gavlo_(new QLineEdit(TilQString(oppsett->KatalogGavloUttrekk), this)),
      objdefFelt_(new QLineEdit(TilQString(miljo_.objdefSti), this)), formel_(new QComboBox(this)),
      fellespunktTekst_(new QLabel(QStringLiteral("Fellespunkt:"), this)), fellespunkt_(new QComboBox(this)),
      brukKoordsys_(new QCheckBox(QStringLiteral("Bruk arbeids-koordsys:"), this)), koordsys_(new QComboBox(this)),
      koordsysNavn_(new QLineEdit(this)), pekPassiv_(new QCheckBox(QStringLiteral("Passiv i framgrunn"), this)),
      pekRaster_(new QCheckBox(QStringLiteral("RASTER"), this)),
      slettIndeks_(new QCheckBox(QStringLiteral("Slett &indeks"), this)),
      rens_(new QCheckBox(QStringLiteral("Rens ZOZO-fil"), this)),
      lagIdent_(new QCheckBox(QStringLiteral("Lag ..IDENT på\n ny gruppe"), this)),
      identGruppe_(new QGroupBox(QStringLiteral("Identifikasjon:"), this))
{
    LeggTilFilOppsettTekster();
    setWindowTitle(QStringLiteral("Filoppsett"));
    idxVedStart_ = oppsett->KatalogIdx;
    bibliotek_ = oppsett->RvtrfDllFilnavn;
    fellespunktNavn_ = oppsett->RvtrfFellespktFilnavn;
    husketSlettIndeks_ = oppsett->SlettIndeks != 0;
    pekPassiv_->setChecked(oppsett->PekPassiv != 0);
    pekRaster_->setChecked(oppsett->PekRaster != 0);
    slettIndeks_->setChecked(oppsett->SlettIndeks != 0);
    rens_->setChecked(oppsett->Rens != 0);
    brukKoordsys_->setChecked(oppsett->BrukArbeidskoordsys != 0);
    lagIdent_->setChecked(oppsett->LagIdent != 0);
    logg_->setReadOnly(true);
    program_->setReadOnly(true);
    koordsysNavn_->setEnabled(false);

    const auto felt = [this](QWidget* w, int id) { setItemId(w, id); };
    felt(arbeid_, kFoArbeid);
    felt(program_, kFoProgram);
    felt(logg_, kFoLogg);
    felt(bds_, kFoBds);
    felt(mko_, kFoMko);
    felt(idx_, kFoIdx);
    felt(gavlo_, kFoGavlo);
    felt(objdefFelt_, kFoObjdef);
    felt(formel_, kFoFormel);
    felt(fellespunktTekst_, kFoFellespunktTekst);
    felt(fellespunkt_, kFoFellespunkt);
    felt(koordsys_, kFoKoordsys);
    felt(koordsysNavn_, kFoKoordsysNavn);
    felt(pekPassiv_, kFoPekPassiv);
    felt(slettIndeks_, kFoSlettIndeks);
    felt(lagIdent_, kFoLagIdent);
    felt(identGruppe_, 14024);
    bindCommand(brukKoordsys_, kFoBrukKoordsys);
    bindCommand(rens_, kFoRens);
    bindCommand(pekRaster_, kFoPekRaster);

    const auto knapp = [this](const char* tekst, int id) {
        auto* b = new QPushButton(QString::fromUtf8(tekst), this);
        bindCommand(b, id);
        return b;
    };
    const auto bla = [this](int id) {
        QPushButton* b = foBla(this);
        bindCommand(b, id);
        return b;
    };

    auto* lay = new QVBoxLayout(this);
    auto* kat = new QGroupBox(QStringLiteral("Katalogvalg:"), this);
    auto* kg = new QGridLayout(kat);
    const auto etikett = [this](const char* tekst, QWidget* kompis) {
        auto* l = new QLabel(QString::fromUtf8(tekst), this);
        l->setBuddy(kompis);
        return l;
    };
    kg->addWidget(etikett("Arbei&d:", arbeid_), 0, 0);
    kg->addWidget(arbeid_, 0, 1);
    kg->addWidget(bla(kFoVelgArbeid), 0, 2);
    kg->addWidget(etikett("&LOG:", logg_), 1, 0);
    kg->addWidget(logg_, 1, 1);
    auto* lk = new QHBoxLayout;
    lk->addWidget(knapp("&Standardkatalog", kFoStandardLogg));
    lk->addWidget(knapp("A&rbeidskatalog", kFoArbeidLogg));
    lk->addWidget(knapp("Logginnstillinger...", kFoLoggInnst));
    lk->addStretch();
    kg->addLayout(lk, 2, 1, 1, 2);
    lay->addWidget(kat);

    auto* varig = new QGroupBox(QStringLiteral("Varige katalogvalg:"), this);
    auto* vg = new QGridLayout(varig);
    vg->addWidget(new QLabel(QStringLiteral("Program:"), this), 0, 0);
    vg->addWidget(program_, 0, 1);
    vg->addWidget(etikett("&BDS:", bds_), 1, 0);
    vg->addWidget(bds_, 1, 1);
    vg->addWidget(bla(kFoVelgBds), 1, 2);
    vg->addWidget(etikett("&MKO:", mko_), 2, 0);
    vg->addWidget(mko_, 2, 1);
    vg->addWidget(bla(kFoVelgMko), 2, 2);
    vg->addWidget(etikett("ID&X:", idx_), 3, 0);
    vg->addWidget(idx_, 3, 1);
    vg->addWidget(bla(kFoVelgIdx), 3, 2);
    lay->addWidget(varig);

    auto* gavlo = new QGroupBox(QStringLiteral("GAVLO:"), this);
    auto* gg = new QGridLayout(gavlo);
    gg->addWidget(etikett("&GAVLO-katalog:", gavlo_), 0, 0);
    gg->addWidget(gavlo_, 0, 1);
    gg->addWidget(bla(kFoVelgGavlo), 0, 2);
    gg->addWidget(new QLabel(QStringLiteral("ZOZO formatering:"), this), 1, 0);
    gg->addWidget(objdefFelt_, 1, 1);
    gg->addWidget(bla(kFoVelgObjdef), 1, 2);
    lay->addWidget(gavlo);

    auto* trans = new QGroupBox(QStringLiteral("Transformasjonsbibliotek:"), this);
    auto* tg = new QGridLayout(trans);
    tg->addWidget(new QLabel(QStringLiteral("Formel:"), this), 0, 0);
    tg->addWidget(formel_, 0, 1, 1, 2);
    tg->addWidget(fellespunktTekst_, 1, 0);
    tg->addWidget(fellespunkt_, 1, 1, 1, 2);
    tg->addWidget(brukKoordsys_, 2, 0);
    tg->addWidget(koordsys_, 2, 1);
    tg->addWidget(koordsysNavn_, 2, 2);
    tg->setColumnStretch(2, 1);
    lay->addWidget(trans);

    auto* rad = new QHBoxLayout;
    auto* gml = new QGroupBox(QStringLiteral("GML-oppsett:"), this);
    auto* gl = new QVBoxLayout(gml);
    gl->addWidget(knapp("Innstillinger...", kFoGml));
    rad->addWidget(gml);
    auto* pek = new QGroupBox(QStringLiteral("Peking på skjerm:"), this);
    auto* pl = new QVBoxLayout(pek);
    pl->addWidget(pekPassiv_);
    pl->addWidget(pekRaster_);
    rad->addWidget(pek);
    auto* steng = new QGroupBox(QStringLiteral("Steng datafil:"), this);
    auto* sl = new QVBoxLayout(steng);
    sl->addWidget(slettIndeks_);
    sl->addWidget(rens_);
    rad->addWidget(steng);
    auto* il = new QVBoxLayout(identGruppe_);
    il->addWidget(lagIdent_);
    rad->addWidget(identGruppe_);
    lay->addLayout(rad);

    auto* kl = new QHBoxLayout;
    kl->addStretch();
    auto* ok = knapp("&OK", plat::qt::dialog::Ok);
    ok->setDefault(true);
    kl->addWidget(ok);
    kl->addWidget(knapp("&Avbryt", plat::qt::dialog::Cancel));
    lay->addLayout(kl);
    resize(640, 600);

    QObject::connect(formel_, &QComboBox::activated, this, [this](int) {
        foNavnFraValg(formel_->currentText(), bibliotek_);
        oppdaterTilstand();
    });
    QObject::connect(fellespunkt_, &QComboBox::activated, this,
                     [this](int) { foNavnFraValg(fellespunkt_->currentText(), fellespunktNavn_); });
    QObject::connect(koordsys_, &QComboBox::activated, this, [this](int) { koordsysEndret(); });
}

void dlgFilOppsett::oppdaterTilstand()
{
    const bool lan = formel_->currentText().toUpper().startsWith(QStringLiteral("RVT2LAN"));
    fellespunktTekst_->setEnabled(lan);
    fellespunkt_->setEnabled(lan);
    koordsys_->setEnabled(brukKoordsys_->isChecked());
}

void dlgFilOppsett::rensEndret()
{
    if (rens_->isChecked()) {
        husketSlettIndeks_ = slettIndeks_->isChecked();
        slettIndeks_->setChecked(true);
        slettIndeks_->setEnabled(false);
    } else {
        slettIndeks_->setChecked(husketSlettIndeks_);
        slettIndeks_->setEnabled(true);
    }
}

void dlgFilOppsett::koordsysEndret()
{
    if (!miljo_.koordsys || koordsys_->currentIndex() < 0)
        return;
    int32_t feil = 0;
    EpsgValg* valg = miljo_.koordsys->LagValg(koordsys_->currentText().trimmed().toInt(), u"", feil);
    if (!valg)
        return;
    const EpsgOppforing* rad = nullptr;
    if (valg->GetOppforing(rad) && rad)
        koordsysNavn_->setText(TilQString(rad->navn));
    EpsgKatalog::SlettValg(valg);
}

void dlgFilOppsett::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    if (rens_->isChecked())
        rensEndret();

    formel_->clear();
    int valgt = -1;
    for (const cFilOppsettValg& v : FinnTransformasjonsbibliotek(miljo_.programkatalog)) {
        formel_->addItem(TilQString(v.tekst));
        if (valgt < 0 && UT_SammenlignI(v.navn, bibliotek_) == 0)
            valgt = formel_->count() - 1;
    }
    formel_->setCurrentIndex(valgt);

    fellespunkt_->clear();
    valgt = -1;
    for (const cFilOppsettValg& v : FinnFellespunktfiler(miljo_.programkatalog)) {
        fellespunkt_->addItem(TilQString(v.tekst));
        if (valgt < 0 && UT_SammenlignI(v.navn, fellespunktNavn_) == 0)
            valgt = fellespunkt_->count() - 1;
    }
    fellespunkt_->setCurrentIndex(valgt);

    koordsys_->clear();
    if (miljo_.koordsys) {
        size_t pos = 0;
        int16_t kode = 0;
        std::u16string navn;
        int32_t visning = 0;
        miljo_.koordsys->ForsteOppforing(pos, kode, navn, visning);
        for (bool mer = !miljo_.koordsys->ZozoSystemer().empty(); mer;
             mer = miljo_.koordsys->NesteOppforing(pos, kode, navn, visning))
            if (visning == 1 && !(kode >= 59 && kode <= 66))
                koordsys_->addItem(TilQString(UT_Fmt(u"%3d", static_cast<int>(kode))));
    }
    koordsys_->setCurrentIndex(
        koordsys_->findText(TilQString(UT_Fmt(u"%3hd", static_cast<int>(oppsett_->Arbeidskoordsys)))));
    koordsysEndret();
    oppdaterTilstand();

    Registrer(pekPassiv_, kFoPekPassiv, u"PekPassiv");
    Registrer(pekRaster_, kFoPekRaster, u"PekRaster");
    Registrer(slettIndeks_, kFoSlettIndeks, u"SlettIndeks");
    Registrer(rens_, kFoRens, u"Rens");
    Registrer(arbeid_, kFoArbeid, u"Arbeids-katalog", kKontrollKatalog | kKontrollKatalogPaakrevd, kFoVelgArbeid);
    Registrer(bds_, kFoBds, u"BDS-katalog", kKontrollKatalog, kFoVelgBds);
    Registrer(mko_, kFoMko, u"MKO-katalog", kKontrollKatalog, kFoVelgMko);
    LeggTilDialogKontroll(kFoArbeidLogg, u"LOG-Arbeidskatalog");
    LeggTilDialogKontroll(kFoStandardLogg, u"LOG-Standardkatalog");
    LeggTilDialogKontroll(kFoLoggInnst, u"LOG-Innstillinger");
    Registrer(idx_, kFoIdx, u"IDX-katalog", kKontrollKatalog, kFoVelgIdx);
    Registrer(gavlo_, kFoGavlo, u"GAVLO-lokal", kKontrollKatalog, kFoVelgGavlo);
    Registrer(objdefFelt_, kFoObjdef, u"GAVLO-objdef", kKontrollFil | kKontrollFilLesbar | kKontrollKanVaereTom,
              kFoVelgObjdef);
    Registrer(formel_, kFoFormel, u"Transformasjon");
    Registrer(fellespunkt_, kFoFellespunkt, u"Fellespunkt");
    LeggTilDialogKontroll(kFoGml, u"GML-oppsett");
    Registrer(brukKoordsys_, kFoBrukKoordsys, u"BrukArbeids-koordsys");
    Registrer(koordsys_, kFoKoordsys, u"Arbeids-koordsys");
    Registrer(lagIdent_, kFoLagIdent, u"LagIdent");
    // The option stays as stored; it is not offered.
    lagIdent_->hide();
    identGruppe_->hide();
    SpillAvKontroller();
}

void dlgFilOppsett::velgKatalog(QLineEdit* felt, std::u16string_view tittel, uint32_t flagg)
{
    const std::u16string k = VelgKatalog(this, tittel, flagg);
    if (!k.empty())
        felt->setText(TilQString(k));
}

void dlgFilOppsett::onCommand(int id, int varsel)
{
    switch (id) {
    case kFoVelgArbeid: velgKatalog(arbeid_, u"Velg Arbeids-katalog:", 0); return;
    case kFoVelgBds: velgKatalog(bds_, u"Velg BDS-katalog:", 0x61); return;
    case kFoVelgMko: velgKatalog(mko_, u"Velg Makro-katalog:", 0); return;
    case kFoVelgGavlo: velgKatalog(gavlo_, u"Velg GAVLO Uttrekks-katalog:", 0x61); return;
    case kFoVelgIdx: velgKatalog(idx_, u"Velg IDX-katalog:", 0); return;
    case kFoVelgObjdef: {
        const QString fil = cAapneFilDialog::HentFilnavn(
            this, QStringLiteral("Velg GAVLO-objdef"),
            objdefFelt_->text().isEmpty() ? TilQString(miljo_.programkatalog) : objdefFelt_->text(),
            QStringLiteral("DEF-filer (*.def);;Alle filer (*)"));
        if (!fil.isEmpty())
            objdefFelt_->setText(fil);
        return;
    }
    case kFoArbeidLogg: logg_->setText(arbeid_->text()); return;
    case kFoStandardLogg: {
        std::u16string bruker;
        HL_HentLoggKatalog(bruker);
        std::u16string ny;
        if (StandardLoggkatalog(bruker, ny))
            logg_->setText(TilQString(ny));
        return;
    }
    case kFoLoggInnst: {
        dlgFilOppsettLogg d(logg_->text().toStdU16String(), oppsett_, this);
        plat::qt::execDialog(d);
        return;
    }
    case kFoGml: {
        dlgFilGmlOppsett d(oppsett_, this);
        plat::qt::execDialog(d);
        update();
        return;
    }
    case kFoBrukKoordsys: oppdaterTilstand(); return;
    case kFoRens: rensEndret(); return;
    default: cKovlaDialog::onCommand(id, varsel);
    }
}

void dlgFilOppsett::onOk()
{
    std::u16string arbeid = arbeid_->text().trimmed().toStdU16String();
    std::u16string bds = bds_->text().trimmed().toStdU16String();
    std::u16string mko = mko_->text().trimmed().toStdU16String();
    std::u16string logg = logg_->text().trimmed().toStdU16String();
    std::u16string gavlo = gavlo_->text().trimmed().toStdU16String();
    std::u16string idx = idx_->text().trimmed().toStdU16String();
    std::u16string objdef = objdefFelt_->text().trimmed().toStdU16String();

    // All five checked, so that every missing folder is offered at once.
    bool ok = SjekkKatalogFelt(kFoArbeid, arbeid);
    std::u16string bdsUtvidet = ErstattKatalogMakro(bds);
    ok = SjekkKatalogFelt(kFoBds, bdsUtvidet) && ok;
    ok = SjekkKatalogFelt(kFoMko, mko) && ok;
    ok = SjekkKatalogFelt(kFoLogg, logg) && ok;
    ok = SjekkKatalogFelt(kFoGavlo, gavlo) && ok;
    if (ok && !idx.empty()) {
        if (UT_SammenlignI(idx, u"TEMP") == 0)
            idx = miljo_.tempKatalog;
        ok = SjekkKatalogFelt(kFoIdx, idx);
    }
    if (miljo_.antallFiler && miljo_.antallFiler() > 0 && idx != idxVedStart_ &&
        idx_->text().trimmed().toStdU16String() != idxVedStart_) {
        HL_ModulMelding(u"KOVLA", 87, u"(dlgFilOppsett::OnOK)", u"");
        return;
    }
    if (ok && !gavlo.empty() && !objdef.empty()) {
        // A relative definition file lies in the extract folder (the
        // process's current folder is left alone).
        if (UT_TilPath(objdef).is_relative())
            objdef = UT_FraPath(UT_TilPath(gavlo) / UT_TilPath(objdef));
        ok = SjekkFelt(kFoObjdef, objdef, u"def");
    }
    // Only when the installation has common-point files to choose from:
    // without any the dialog could never be closed with OK.
    if (formel_->currentText().toUpper().startsWith(QStringLiteral("RVT2LAN")) && fellespunkt_->count() > 0 &&
        fellespunkt_->currentText().isEmpty()) {
        HL_ModulMelding(u"KOVLA", 107, u"(dlgFilOppsett::OnOK)", u"");
        return;
    }
    if (!foBartNavn(bibliotek_) || !foBartNavn(fellespunktNavn_)) {
        plat::notify({plat::NotifyKind::Error, u"Filoppsett",
                      u"Transformasjonsbiblioteket og fellespunktfila må velges i listene (et navn i katalogen "
                      u"RVTRANS, uten katalog).",
                      plat::NotifyButtons::Ok, plat::NotifyAnswer::Ok});
        return;
    }
    arbeid_->setText(TilQString(arbeid));
    mko_->setText(TilQString(mko));
    logg_->setText(TilQString(logg));
    gavlo_->setText(TilQString(gavlo));
    idx_->setText(TilQString(idx));
    objdefFelt_->setText(TilQString(objdef));
    if (!ok)
        return;

    cOppsett& o = *oppsett_;
    loggEndret_ = logg != o.KatalogLog;
    idxEndret_ = idx != idxVedStart_;
    objdef_ = objdef;
    o.KatalogArbeid = arbeid;
    o.KatalogLog = logg;
    o.KatalogBdsMedAlias = bds;
    o.KatalogMko = mko;
    o.KatalogGavloUttrekk = gavlo;
    o.KatalogIdx = idx;
    o.RvtrfDllFilnavn = bibliotek_;
    o.RvtrfFellespktFilnavn = fellespunktNavn_;
    o.PekPassiv = pekPassiv_->isChecked() ? 1 : 0;
    o.PekRaster = pekRaster_->isChecked() ? 1 : 0;
    o.SlettIndeks = slettIndeks_->isChecked() ? 1 : 0;
    o.Rens = rens_->isChecked() ? 1 : 0;
    o.LagIdent = lagIdent_->isChecked() ? 1 : 0;
    o.BrukArbeidskoordsys = brukKoordsys_->isChecked() ? 1 : 0;
    if (koordsys_->currentIndex() >= 0)
        o.Arbeidskoordsys = static_cast<int16_t>(koordsys_->currentText().trimmed().toInt());
    o.AktiverKataloger();
    cKovlaDialog::onOk();
}
