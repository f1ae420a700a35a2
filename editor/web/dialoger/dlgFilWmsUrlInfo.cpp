/*
 * Works out the request a web layer would send for the current map window and shows it with the
 * image size and the tile counts. The constructor lays out the widgets and keeps the services;
 * OnInitDialog then builds the request once into foresporsel_. After that vis() alone puts the
 * text on screen, masked or whole, plain or percent-encoded. The check box and the token button
 * come back through onCommand to vis(), so switching them does not compute the request again.
 * SettWfs has to be called before OnInitDialog runs, since wfs_ is read there.
 */
#include "dlgFilWmsUrlInfo.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "AppVerktoy.h"
#include "CLagAdmin.h"
#include "CTirbo.h"
#include "CWebClient.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "Utf.h"
#include "WebLag.h"

namespace {

constexpr int kUiUrl = 14201, kUiKodet = 14282, kUiVisToken = 14283;
constexpr int kUiFelt[4] = {13286, 13287, 13288, 13289};

QString uiQ(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// Folds only A to Z, independent of locale: "image/PNG" becomes "image/png", while a letter such
// as Ø stays as it is.
std::u16string uiSmaa(std::u16string s)
{
    for (char16_t& c : s)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    return s;
}

} // namespace

dlgFilWmsUrlInfo::dlgFilWmsUrlInfo(QWidget* forelder, std::shared_ptr<CWMSTjeneste> wms,
                                   std::shared_ptr<CWMTSTjeneste> wmts, std::u16string format, uint32_t farge,
                                   bool transparent)
    : cKovlaDialog(forelder), wms_(std::move(wms)), wmts_(std::move(wmts)), format_(std::move(format)),
      farge_(farge), transparent_(transparent)
{
    setWindowTitle(QStringLiteral("URL - info"));
    url_ = new QPlainTextEdit(this);
    url_->setReadOnly(true);
    url_->setMinimumSize(520, 110);
    for (QLineEdit*& f : felt_) {
        f = new QLineEdit(this);
        f->setReadOnly(true);
        f->setMaximumWidth(90);
    }
    kodet_ = new QCheckBox(QStringLiteral("Vis \"%-kodet\" URL"), this);
    visToken_ = new QPushButton(QStringLiteral("Vis token"), this);
    visToken_->setCheckable(true);
    auto* lukk = new QPushButton(QStringLiteral("Lukk"), this);
    lukk->setDefault(true);

    auto* g = new QGridLayout;
    auto* nord = new QLabel(QStringLiteral("Nord"), this);
    auto* ost = new QLabel(QStringLiteral("Øst"), this);
    auto* storrelse = new QLabel(QStringLiteral("Bildestørrelse:"), this);
    auto* fliser = new QLabel(QStringLiteral("Antall fliser:"), this);
    g->addWidget(nord, 0, 1);
    g->addWidget(ost, 0, 2);
    g->addWidget(storrelse, 1, 0);
    // The order in felt_ is height, width, rows, columns, so that the north-south figure stands
    // under "Nord" and the east-west one under "Øst". OnInitDialog fills the fields by the same
    // indices.
    g->addWidget(felt_[0], 1, 1);
    g->addWidget(felt_[1], 1, 2);
    g->addWidget(fliser, 2, 0);
    g->addWidget(felt_[2], 2, 1);
    g->addWidget(felt_[3], 2, 2);
    auto* knapper = new QHBoxLayout;
    knapper->addWidget(kodet_);
    knapper->addWidget(visToken_);
    knapper->addStretch();
    knapper->addWidget(lukk);
    auto* hoved = new QVBoxLayout(this);
    hoved->addWidget(new QLabel(QStringLiteral("URL:"), this));
    hoved->addWidget(url_);
    hoved->addLayout(g);
    hoved->addLayout(knapper);

    setItemId(url_, kUiUrl);
    for (int i = 0; i < 4; ++i)
        setItemId(felt_[i], kUiFelt[i]);
    setItemId(nord, 13291);
    setItemId(ost, 13292);
    setItemId(storrelse, 13293);
    setItemId(fliser, 13294);
    setItemId(kodet_, kUiKodet);
    bindCommand(kodet_, kUiKodet);
    bindCommand(visToken_, kUiVisToken);
    bindCommand(lukk, plat::qt::dialog::Ok);
}

void dlgFilWmsUrlInfo::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    LeggTilDialogKontroll(kUiKodet, u"VisKodetUrl");
    // These values stand when there is no map window, no foreground layer or no extent: size 0 x
    // 0, one tile, and the initial text of foresporsel_.
    int32_t bredde = 0, hoyde = 0, rader = 1, kolonner = 1;
    const std::optional<cWebKartvindu> vindu = HentKartvindu();
    const CLagAdmin* admin = HentLagAdmin();
    const LagPeker lag = admin ? admin->Framgrunn() : nullptr;
    std::u16string grunn;
    std::optional<cWebUtsnitt> u;
    if (vindu && lag) {
        bredde = vindu->bredde;
        hoyde = vindu->hoyde;
        // Exactly what the layer asks for in this window.
        u = wms_ ? BeregnWmsUtsnitt(lag->Base(), *wms_, vindu->hjorner, bredde, hoyde, grunn)
                 : BeregnUtsnitt(lag->Base(), vindu->hjorner, bredde, hoyde, grunn);
    }
    if (u && wms_) {
        // The service object is shared, so the format, colour and transparency set here stay on it
        // after the dialog is gone.
        wms_->bildeformat = uiSmaa(format_);
        wms_->bakgrunnsfarge = farge_;
        wms_->transparent = transparent_;
        foresporsel_ = LagWmsUrl(*wms_, *u);
        // The picture the request asks for.
        bredde = u->omraade.bredde;
        hoyde = u->omraade.hoyde;
    } else if (u && wmts_) {
        wmts_->format = uiSmaa(format_);
        // Has to be in place before BeregnFliser gets the extent, so that it goes with the format
        // chosen just above.
        u->filendelse = FilendelseFraFormat(wmts_->format);
        std::vector<Flis> fliser;
        std::u16string melding;
        const bool ok = wmts_->BeregnFliser(*u, UT_TilPath(HentTempKatalog()) / "UrlInfo", fliser, melding);
        // The counts belong to the BeregnFliser call just made, and the pair holds columns first,
        // then rows.
        std::tie(kolonner, rader) = wmts_->HentAntallFliser();
        // The tile in the middle of the view: the list runs from the
        // farthest to the nearest, and the fetch asks for its last first.
        if (ok && !fliser.empty())
            foresporsel_ = fliser.back().url;
    } else if (u && wfs_) {
        wfs_->format = uiSmaa(format_);
        const cWebBildeomraade& b = u->omraade;
        wfs_->TrengerNyHenting(b.v, b.s, b.o, b.n);
        const std::u16string filter = wfs_->LagFilterXml(u->epsg, b.koordinatType);
        // The filter goes in as readable XML; any percent-encoding is left to vis().
        foresporsel_ = wfs_->LagWfsForesporsel(u->epsg) + (filter.empty() ? u"" : u"&FILTER=" + filter);
    }
    // A feature request has no image size and no tiles.
    if (wfs_ && !wms_ && !wmts_)
        for (const int id : {13286, 13287, 13288, 13289, 13291, 13292, 13293, 13294})
            if (QWidget* w = item(id))
                w->hide();
    felt_[0]->setText(QString::number(hoyde));
    felt_[1]->setText(QString::number(bredde));
    felt_[2]->setText(QString::number(rader));
    felt_[3]->setText(QString::number(kolonner));
    vis();
    SpillAvKontroller();
}

// A key counts only at the start of the text or right after '&' or '?', so "xgkt=1" is left alone.
// The value runs to the next '&' or the end: "?gkt=abc&x=1" becomes "?gkt=********&x=1". An empty
// value is not masked.
std::u16string MaskerTilgang(std::u16string_view url)
{
    std::u16string ut(url);
    for (const std::u16string_view nokkel : {u"gkt=", u"ticket="}) {
        // Going on from i + 1 moves past the current hit even when the replacement has changed the
        // length of the text.
        for (size_t i = ut.find(nokkel); i != std::u16string::npos; i = ut.find(nokkel, i + 1)) {
            if (i > 0 && ut[i - 1] != u'&' && ut[i - 1] != u'?')
                continue;
            const size_t a = i + nokkel.size();
            // Without a further '&' find gives npos, which min turns into the end of the text.
            const size_t b = std::min(ut.find(u'&', a), ut.size());
            if (b > a)
                ut.replace(a, b - a, u"********");
        }
    }
    return ut;
}

void dlgFilWmsUrlInfo::vis()
{
    // A masked copy that differs from the request means there is something to hide; otherwise the
    // button has no use.
    const bool skjul = foresporsel_ != MaskerTilgang(foresporsel_);
    visToken_->setVisible(skjul);
    const std::u16string tekst = visToken_->isChecked() ? foresporsel_ : MaskerTilgang(foresporsel_);
    // Masking comes before encoding because it searches for the literal "gkt=" and "ticket=".
    url_->setPlainText(kodet_->isChecked() ? QString::fromStdString(UT_KodUrl(tekst)) : uiQ(tekst));
}

void dlgFilWmsUrlInfo::onCommand(int id, int varsel)
{
    if (id == kUiKodet || id == kUiVisToken) {
        vis();
        return;
    }
    cKovlaDialog::onCommand(id, varsel);
}
