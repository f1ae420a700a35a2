/*
 * Shows the current group as a property list, as ZOZO or GML text, or as a WMS page, and keeps a
 * history of the groups visited. A refresh arrives as the kOppdater message: Oppdater reads the
 * current group from the host, stores it in the history and lets visGruppe fill the views.
 * Commands that change the current group or the map window run as jobs started through the host
 * and speak to the pane by messages. The flags bytter_, navigerer_ and zoomer_ tell the next
 * refresh whether it should add a history entry.
 */
#include "CGinfoWnd.h"

#include <QtCore/QPointer>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <cstdio>

#include "CEgenskap.h"
#include "CKovlaHtmlView.h"
#include "CKovlaToolBar.h"
#include "CTirbo.h"
#include "CTirboDatagruppe.h"
#include "CTreeListCtrl.h"
#include "CZozoObjDef.h"
#include "GinfoGml.h"
#include "GinfoWms.h"
#include "GM_Geometri.h"
#include "HL_Melding.h"
#include "KovlaUi.h"
#include "LC_Polygon.h"
#include "Notify.h"
#include "UT_Tekst.h"

using kovla::ui::TlInsert;
using kovla::ui::TlItem;
namespace tl = kovla::ui::tl;
namespace pq = plat::qt;

namespace {

constexpr uint32_t kGinfoBlaa = 0xFF0000u; // blue, 0xBBGGRR
constexpr int16_t kGinfoBlinkTid = 70;      // hundredths of a second

// The group kinds by name number.
constexpr const char16_t* kGinfoGruppetyper[] = {
    u"SLUTT",  u"PUNKT",  u"LINJE", u"KURVE",      u"BUE",    u"BUEP",   u"SIRKEL",   u"SIRKELP",
    u"KLOTOIDE", u"SVERM", u"TEKST", u"TRASE",     u"FLATE",  u"MULTIFLATE", u"BEZIER", u"RASTER",
    u"DEF",    u"OBJDEF", u"MLINJE", u"STRUKTUR",  u"OBJEKT", u"SYMBOL", u"HODE"};

QString ginfoQ(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// Stands in while no host is set, so vert() can return a reference without a null check at each
// call.
CGinfoVert& ginfoStille()
{
    static CGinfoVert v;
    return v;
}

// Message 129 of the editor: an internal error with the function's context.
void ginfoIntern(std::u16string_view kontekst)
{
    HL_ModulMelding(u"KOVLA", 129, kontekst, u"Ginfo-vindu");
}

bool ginfoLikI(std::u16string_view a, std::u16string_view b)
{
    return 0 == UT_SammenlignI(a, b);
}

} // namespace

CGinfoVert::~CGinfoVert() = default;

int CGinfoVert::RefMeny(const QPoint& globalt)
{
    QMenu m;
    m.addAction(QStringLiteral("Blink"))->setData(1);
    m.addAction(QStringLiteral("Aktivér"))->setData(2);
    QAction* valgt = m.exec(globalt);
    // Gives 0 when the menu is closed without a choice. The other two values are passed on
    // unchanged to startRefJobb.
    return valgt ? valgt->data().toInt() : 0;
}

CGinfoWnd::CGinfoWnd(QWidget* forelder)
    : CKovlaDockablePane(forelder), hode_(new QLabel), sider_(new QStackedWidget),
      liste_(new CTreeListCtrl(nullptr, tl::HasButtons | tl::HasLines | tl::LinesAtRoot | tl::FullRowSelect,
                               tl::ExAlternateRows | tl::ExCellSelect | tl::ExTooltipNotify)),
      tekst_(new QPlainTextEdit), wms_(new CKovlaHtmlView), bar_(new CKovlaToolBar(QStringLiteral("Ginfo"))),
      visningsmeny_(new QMenu(QStringLiteral("&Ginfo-visning"), this))
{
    setWindowTitle(QStringLiteral("Ginfo"));
    setObjectName(QStringLiteral("Ginfo"));
    liste_->setObjectName(QStringLiteral("GinfoListe"));
    liste_->SetUserDataSize(2048);
    liste_->InsertColumn(0, u"Egenskap", 0, -1, 0);
    liste_->InsertColumn(1, u"Verdi", 0, -1, 0);
    liste_->Data().setNotifyHandler([this](kovla::ui::TlNotify& nm) { return varsel(nm); });
    tekst_->setReadOnly(true);
    tekst_->setLineWrapMode(QPlainTextEdit::NoWrap);
    hode_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    hode_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    hode_->setWordWrap(false);
    sider_->setFrameShape(QFrame::StyledPanel);
    sider_->addWidget(liste_);
    sider_->addWidget(tekst_);
    sider_->addWidget(wms_);

    // The tool bar: back, forward, zoom, unpack and the "Visning" menu button.
    bar_->setIconSize(QSize(16, 16));
    // The command number is stored on the action as well as in the handler, because
    // oppdaterKnapper finds the state of each button through it.
    const auto knapp = [this](int kommando, QStyle::StandardPixmap bilde, const QString& tekst) {
        QAction* a = bar_->addAction(style()->standardIcon(bilde), tekst);
        a->setData(kommando);
        a->setToolTip(tekst);
        QObject::connect(a, &QAction::triggered, this, [this, kommando] { Kommando(kommando); });
        return a;
    };
    knapp(kForrige, QStyle::SP_ArrowBack, QStringLiteral("Forrige gruppe"));
    knapp(kNeste, QStyle::SP_ArrowForward, QStringLiteral("Neste gruppe"));
    knapp(kZoom, QStyle::SP_FileDialogContentsView, QStringLiteral("Zoom til gruppe"));
    knapp(kPakkUt, QStyle::SP_FileDialogDetailedView, QStringLiteral("Pakk ut visning"))->setCheckable(true);
    knapp(kVelgVisning, QStyle::SP_FileDialogListView, QStringLiteral("Velg visning"));
    const std::pair<int, const char*> valg[] = {
        {kListe, "&Liste"}, {kZozo, "&ZOZO"}, {kGml, "&GML"}, {kWms, "&WMS"}};
    for (const auto& [kommando, tekst] : valg) {
        QAction* a = visningsmeny_->addAction(QString::fromUtf8(tekst));
        a->setData(kommando);
        a->setCheckable(true);
        QObject::connect(a, &QAction::triggered, this, [this, k = kommando] { Kommando(k); });
    }
    QObject::connect(visningsmeny_, &QMenu::aboutToShow, this, [this] { oppdaterKnapper(); });
    const int i = ErstattMedMenyknapp(bar_, kVelgVisning, visningsmeny_, u"Visning", true, QIcon(), true);
    visningsknapp_ = HentMenyknapp(bar_, i);

    auto* innhold = new QWidget;
    auto* lay = new QVBoxLayout(innhold);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(1);
    lay->addWidget(bar_);
    lay->addWidget(hode_);
    lay->addWidget(sider_, 1);
    setWidget(innhold);
    LeggTilFontvindu(liste_);
    LeggTilFontvindu(tekst_);
    LeggTilFontvindu(hode_);
    liste_->viewport()->installEventFilter(this);
    tekst_->viewport()->installEventFilter(this);
    // Must come after the pages, the tool bar and the menu are built, as it switches page and
    // updates the buttons.
    Nullstill();
    TilpassLayout();
}

CGinfoWnd::~CGinfoWnd()
{
    // The handler captures this, and the child widgets are destroyed after this body has run, so
    // it is removed while the pane is still whole.
    liste_->Data().setNotifyHandler({});
}

void CGinfoWnd::SettVert(CGinfoVert* vert) { vert_ = vert; }

CGinfoVert& CGinfoWnd::vert() const { return vert_ ? *vert_ : ginfoStille(); }

void CGinfoWnd::TilpassLayout()
{
    hode_->setFixedHeight(std::max(12, hode_->fontMetrics().height() + 6));
}

void CGinfoWnd::PanelVist()
{
    if (!ErSynlig())
        return;
    TilpassLayout();
    // The request carries the window id rather than this, so the refresh comes back as a message
    // and runs in PanelMelding.
    const pq::WindowId meg = Handle();
    vert().BeOmOppdatering([meg] { pq::sendMessage(meg, kOppdater); });
}

void CGinfoWnd::PanelSkjult() { Nullstill(); }

intptr_t CGinfoWnd::PanelMelding(uint32_t m, uintptr_t w, intptr_t l)
{
    switch (m) {
    case kOppdater: Oppdater(); return 1;
    case kZoomMelding:
        // wParam 1: only the pointer tool here, the job zooms on the worker.
        vert().NullstillPekeverktoy();
        // With wParam 0 the pane does the zoom itself; with 1 the job calls Zoom after this
        // message returns.
        if (w == 0)
            vert().Zoom();
        return 0;
    case kTilbakeMelding:
    case kFremMelding:
        // wParam 2: the job has applied the step. lParam: where the job
        // wants the chosen entry, to apply it on the worker.
        if (w == 2) {
            navigerer_ = false;
            oppdaterKnapper();
            return 0;
        }
        // lParam points to an entry on the job's stack. That holds because sendMessage waits for
        // the answer before the job goes on.
        return steg(m == kTilbakeMelding, reinterpret_cast<GinfoHistorikkPost*>(l));
    case kHentVisning: return visning_;
    default: return 0;
    }
}

// ------------------------------------------------------------ refresh

void CGinfoWnd::Oppdater()
{
    CTirbo* base = nullptr;
    LC_BGR bgr;
    int32_t pnr = 0;
    // The order matters: the base is tested before it is used, and the file pointer is checked
    // before the file name is read below.
    harGruppe_ = vert().LesAktGruppe(base, bgr, pnr) && base && base->LC_ErFilpeker(bgr.pFil) && bgr.lNr >= 0;
    if (harGruppe_) {
        base_ = base;
        bgr_ = bgr;
        pnr_ = pnr;
        const std::u16string fil = base->LC_GetFiNa(bgr.pFil);
        // The file is compared by name and the group by number. A change of either cleans the
        // history before the new entry goes in.
        const bool samme = vist_ && fil == sistFil_ && bgr.lNr == sistGruppe_;
        if (!samme) {
            rydd();
            sistFil_ = fil;
            sistGruppe_ = bgr.lNr;
        }
        // An entry is stored for the first group shown and after a zoom, but not when the refresh
        // comes from a change of view or a history step. Without this, stepping back would itself
        // add an entry.
        if (!vist_ || !(bytter_ || navigerer_) || zoomer_)
            husk(samme);
        // These two flags last for one refresh. navigerer_ is left alone, since a step started by
        // a job ends only with its closing message.
        bytter_ = false;
        zoomer_ = false;
    } else {
        // visGruppe sees harGruppe_ false and resets the pane, history included.
        base_ = nullptr;
    }
    visGruppe();
}

void CGinfoWnd::husk(bool sammeGruppe)
{
    GinfoHistorikkPost p;
    p.filnavn = base_->LC_GetFiNa(bgr_.pFil);
    p.gruppe = bgr_.lNr;
    vert().HentVindu(p.vindu);
    p.base = base_;
    p.punkt = pnr_;
    // Tells the history that the same group is still within the screen window and that no zoom
    // caused the refresh.
    const bool iVinduet = sammeGruppe && !zoomer_ && vert().ErISkjermvindu();
    historikk_.Husk(p, sammeGruppe, zoomer_, iVinduet);
}

void CGinfoWnd::rydd()
{
    CGinfoVert& v = vert();
    // Called on a change of group and before each step, so the history is checked against the open
    // files before an entry is used.
    historikk_.Rydd([&v](std::u16string_view fil) { return v.FilErAapen(fil); });
}

void CGinfoWnd::visGruppe()
{
    if (!harGruppe_) {
        Nullstill();
        return;
    }
    lagnavn_.clear();
    // A layer of type 5 forces the WMS view. For other layers the user's last choice applies, so
    // leaving a WMS group brings that view back.
    const int ny = vert().LagType(base_, lagnavn_) == 5 ? kWms : foretrukket_;
    if (ny != visning_) {
        byttBarn(ny);
        // Set while the focus and layout change, so a refresh started by these calls is taken as a
        // change of view.
        bytter_ = true;
        TilpassLayout();
        SendFokusTilHovedvindu();
        bytter_ = false;
    }
    // The list is filled even when another view is showing, and the text gets ZOZO for the list
    // and WMS views too.
    oppdaterListe();
    // The GML and ZOZO views share the text.
    if (visning_ == kGml)
        fyllGmlTekst();
    else
        fyllZozoTekst();
    if (visning_ == kWms)
        fyllWms();
    // Has to be set before the buttons are updated, because KommandoAktiv refuses the group
    // commands until a group has been shown.
    vist_ = true;
    oppdaterOverskrift();
    oppdaterKnapper();
}

void CGinfoWnd::oppdaterOverskrift()
{
    if (!harGruppe_ || !base_) {
        hode_->clear();
        return;
    }
    if (visning_ == kWms) {
        hode_->setText(QStringLiteral("WMS-Info: ") + ginfoQ(lagnavn_));
        return;
    }
    LC_GR_PARA para;
    std::u16string tekst;
    if (vert().IUtvalg(*base_, bgr_))
        tekst = u"() ";
    // LC_GetGi takes only a line number and reads from the group last read, so LC_RxGrRec must
    // succeed first. For a selected group the heading becomes for example "() .LINJE 12:".
    if (base_->LC_RxGrRec(&bgr_, LC_LES_RB, &para) && para.sAntGi > 0)
        tekst += base_->LC_GetGi(1);
    const std::u16string utvalg = vert().UtvalgTekst();
    if (!utvalg.empty())
        tekst += u"  [ " + utvalg + u" ]";
    hode_->setText(ginfoQ(tekst));
}

void CGinfoWnd::egenskapTilListe(const CEgenskap* e, intptr_t forelder)
{
    if (!e) {
        ginfoIntern(u"(Egenskap til liste)");
        return;
    }
    auto& d = liste_->Data();
    TlInsert ins;
    ins.parent = forelder;
    ins.text = e->GetNavn();
    // Unpacked properties are shown open, so the added parts are visible without a click. Both the
    // state and its mask are set.
    if (pakketUt_ && e->AntallUnderegenskaper() > 0) {
        ins.state = tl::Expanded;
        ins.stateMask = tl::Expanded;
    }
    const TlItem i = d.insertItem(ins);
    d.setText(i, 1, e->GetVerdi());
    if (ErLenke(e->GetVerdi()) || e->GetNavn() == u"REF")
        d.setTextColor(i, 1, kGinfoBlaa);
    // Calls itself with the new row as parent, so the depth of the rows follows the depth of the
    // properties.
    for (size_t u = 0; u < e->AntallUnderegenskaper(); ++u)
        egenskapTilListe(e->GetUnderegenskap(static_cast<int32_t>(u)), static_cast<intptr_t>(i));
}

void CGinfoWnd::oppdaterListe()
{
    auto& d = liste_->Data();
    if (!base_) {
        ginfoIntern(u"(Oppdater liste)");
        return;
    }
    d.deleteItem(tl::Root);
    liste_->SettRadHoyde(liste_->fontMetrics().height() + 4);
    CTirboDatagruppe g(base_, bgr_);
    // Unpacking is done on g before any row is made. Without the rule definitions the user is
    // warned and the mode is switched off, so the next refresh does not repeat the message; the
    // compact form is listed instead.
    if (pakketUt_) {
        if (const CZozoObjDef* def = base_->LC_GetObjDef()) {
            def->DekompaktifiserDatagruppe(&g);
        } else {
            plat::NotifyRequest r;
            r.kind = plat::NotifyKind::Warning;
            r.title = u"Kovla";
            r.text = u"Feil ved lesing av fil med kompaktifiseringsregler\nKontrollér Fil | Oppsett";
            plat::notify(r);
            pakketUt_ = false;
        }
    }
    for (size_t i = 0; i < g.AntallEgenskaper(); ++i)
        egenskapTilListe(g.GetEgenskap(i), tl::Root);

    const int32_t gnavn = g.GetGnavn();
    TlInsert ins;
    ins.text = u"GEOMETRI";
    // The list is rebuilt at each refresh, so the open state of this row is kept in geometriApen_
    // and applied again here.
    if (geometriApen_) {
        ins.state = tl::Expanded;
        ins.stateMask = tl::Expanded;
    }
    const TlItem geometri = d.insertItem(ins);
    // The name number is an index into the table, so it is checked against both ends. A number
    // outside leaves the value cell empty.
    if (gnavn >= 0 && gnavn < static_cast<int32_t>(std::size(kGinfoGruppetyper)))
        d.setText(geometri, 1, kGinfoGruppetyper[gnavn]);
    if (gnavn == L_FLATE) {
        LC_GR_PARA para;
        // LC_POL_GetRef is given no group, so the surface is read first. The polygon's lists are
        // walked before LC_POL_FrigiPolygon releases them.
        base_->LC_RxGrRec(&bgr_, LC_LES_RB, &para);
        LC_POLYGON pol;
        LC_POL_InitPolygon(base_, &pol);
        LC_POL_GetRef(base_, &pol);
        // One "REF" row per boundary member; negative when used reversed.
        const auto omkrets = [&](const LC_POL_OMKRETS& o, const char16_t* navn) {
            TlInsert r;
            r.parent = static_cast<intptr_t>(geometri);
            r.text = navn;
            r.state = tl::Expanded;
            r.stateMask = tl::Expanded;
            const TlItem ring = d.insertItem(r);
            for (const LC_POL_ELEMENT* e = o.pForsteElement; e; e = e->pNeste) {
                TlInsert ref;
                ref.parent = static_cast<intptr_t>(ring);
                ref.text = u"REF";
                const TlItem i = d.insertItem(ref);
                // A member with serial number 45 and direction 1 is shown as -45. ginfoRefSnr
                // later takes the absolute value, so the sign does not hinder following the
                // reference.
                const int32_t snr = e->sRetning == 1 ? -e->lSnr : e->lSnr;
                d.setText(i, 1, QString::number(snr).toStdU16String());
                d.setTextColor(i, 1, kGinfoBlaa);
            }
        };
        if (pol.HovedPO.pForsteElement)
            omkrets(pol.HovedPO, u"Ytre");
        for (const LC_POL_OMKRETS* oy = pol.pForsteOy; oy; oy = oy->pNesteOy)
            omkrets(*oy, u"Indre");
        LC_POL_FrigiPolygon(base_, &pol);
        d.selectItem(geometri);
    }
    liste_->Oppdater();
}

void CGinfoWnd::fyllZozoTekst()
{
    if (!base_)
        return;
    LC_GR_PARA para;
    QStringList linjer;
    if (base_->LC_RxGrRec(&bgr_, LC_LES_RB, &para))
        for (int16_t i = 2; i <= para.sAntGi; ++i)
            linjer << ginfoQ(base_->LC_GetGi(i));
    QString ekstra;
    if (ginfoLikI(vert().Gruppefelt(), u"BOKS")) {
        int16_t hvor = 0;
        double enhet = 0.01;
        base_->LC_GetCurEnhet(bgr_.pFil, &hvor, &enhet, nullptr, nullptr);
        // The box is written with as many decimals as the file's unit calls for. 0.01 stands as
        // the value if the call leaves it unchanged.
        const int des = UT_AntDesimaler(enhet);
        double minA = 0, minN = 0, maxA = 0, maxN = 0;
        base_->LC_GetGrWin(&bgr_, &minA, &minN, &maxA, &maxN);
        // The window comes back with A before N, while the text gives north first, so the
        // arguments are swapped within each corner.
        ekstra = QStringLiteral("! Boks (nvNØ øhNØ): %1 %2 %3 %4")
                     .arg(minN, 0, 'f', des)
                     .arg(minA, 0, 'f', des)
                     .arg(maxN, 0, 'f', des)
                     .arg(maxA, 0, 'f', des);
    }
    // Added even when empty, so the text of a group without a box ends with a line break.
    linjer << ekstra;
    tekst_->setPlainText(linjer.join(QLatin1Char('\n')));
}

void CGinfoWnd::fyllGmlTekst()
{
    if (!base_)
        return;
    // Made the first time the GML view is needed and kept for later groups.
    if (!gml_)
        gml_ = std::make_unique<GinfoGml>();
    tekst_->setPlainText(ginfoQ(gml_->Tekst(*base_, bgr_)));
}

// The picture group's own lines and area; the host adds its service.
void CGinfoWnd::fyllWms()
{
    if (!base_)
        return;
    GinfoWmsInfo info;
    LC_GR_PARA para;
    if (base_->LC_RxGrRec(&bgr_, LC_LES_RB, &para)) {
        const auto verdi = [](const std::u16string& linje, std::u16string_view navn, std::u16string& ut) {
            // The character after the name must be a space, so a longer name with the same
            // beginning does not match. The line ...BILDE-FIL "kart.tif" gives kart.tif, as blanks
            // and quotes are stripped at both ends. A line with the name alone leaves the field as
            // it was.
            if (linje.size() <= navn.size() || linje.compare(0, navn.size(), navn) != 0 || linje[navn.size()] != u' ')
                return;
            std::u16string v = linje.substr(navn.size());
            const size_t a = v.find_first_not_of(u" \t\"");
            const size_t b = v.find_last_not_of(u" \t\"");
            ut = a == std::u16string::npos ? std::u16string() : v.substr(a, b - a + 1);
        };
        for (int16_t i = 2; i <= para.sAntGi; ++i) {
            const std::u16string linje = base_->LC_GetGi(i);
            verdi(linje, u"...BILDE-FIL", info.bildefil);
            verdi(linje, u"...BILDE-TYPE", info.bildetype);
        }
        int16_t hvor = 0;
        double enhet = 0.01;
        base_->LC_GetCurEnhet(bgr_.pFil, &hvor, &enhet, nullptr, nullptr);
        info.desimaler = UT_AntDesimaler(enhet);
        info.harOmraade = base_->LC_GetGrWin(&bgr_, &info.minA, &info.minN, &info.maxA, &info.maxN) != 0;
    }
    // Called after the group's own lines are read, so the host receives those values and can add
    // to them.
    vert().WmsInfo(base_, info);
    double ost = 0, nord = 0;
    const bool punkt = vert().WmsPunkt(ost, nord);
    if (punkt) {
        info.harPunkt = true;
        info.punktA = ost;
        info.punktN = nord;
        // An answer already held for the same base, group and point is shown again, so a plain
        // refresh sends no new request. Any other point shows the waiting state until its answer
        // comes.
        if (wmsSvar_.gjelder(base_, bgr_, ost, nord)) {
            info.svar = wmsSvar_.ok ? GinfoWmsInfo::Svar::Tekst : GinfoWmsInfo::Svar::Feil;
            info.svartekst = wmsSvar_.tekst;
        } else {
            info.svar = GinfoWmsInfo::Svar::Venter;
        }
    }
    wms_->VisHtml(ginfoQ(GinfoWmsHtml(info)));
    if (info.svar == GinfoWmsInfo::Svar::Venter && wmsVenter_.gjelder(base_, bgr_, ost, nord))
        return; // asked already: its answer fills the page
    // The number rises even when no question follows, for example when a stored answer is shown.
    // An earlier request still under way then no longer matches and is dropped when it answers.
    const uint64_t nr = ++wmsSporsmaal_;
    wmsVenter_ = {};
    if (info.svar != GinfoWmsInfo::Svar::Venter)
        return;
    // Set before the call because a host may answer at once, and the answer clears it. In the
    // opposite order the pane would go on waiting for an answer it already had.
    wmsVenter_ = {base_, bgr_, ost, nord, {}, false, true};
    // The answer comes later (or at once from a quiet host); it is shown
    // only while no newer question was asked.
    QPointer<CGinfoWnd> meg(this);
    vert().WmsObjektinfo(base_, ost, nord, [meg, nr, info, base = base_, bgr = bgr_, ost, nord](std::u16string tekst,
                                                                                             bool ok) mutable {
        // The pointer is null when the pane was destroyed in the meantime. A different number
        // means that the group, the point or the view state has moved on.
        if (!meg || meg->wmsSporsmaal_ != nr)
            return;
        meg->wmsVenter_ = {};
        // The text is copied here and moved into info only afterwards; the other way round would
        // store an emptied string.
        meg->wmsSvar_ = {base, bgr, ost, nord, tekst, ok, true};
        info.svar = ok ? GinfoWmsInfo::Svar::Tekst : GinfoWmsInfo::Svar::Feil;
        info.svartekst = std::move(tekst);
        meg->wms_->VisHtml(ginfoQ(GinfoWmsHtml(info)));
    });
}

void CGinfoWnd::byttBarn(int ny)
{
    visning_ = ny;
    vert().VisningByttet(ny);
    // ZOZO and GML use the same text page, so a switch between them changes only what visGruppe
    // puts in it.
    sider_->setCurrentWidget(ny == kListe ? static_cast<QWidget*>(liste_)
                             : ny == kWms ? static_cast<QWidget*>(wms_)
                                          : static_cast<QWidget*>(tekst_));
    // The menu button shows the command of the view.
    if (visningsknapp_) {
        const QStyle::StandardPixmap b = ny == kListe ? QStyle::SP_FileDialogListView
                                         : ny == kWms ? QStyle::SP_DriveNetIcon
                                         : ny == kGml ? QStyle::SP_FileDialogDetailedView
                                                      : QStyle::SP_FileIcon;
        visningsknapp_->setIcon(style()->standardIcon(b));
    }
    oppdaterOverskrift();
}

void CGinfoWnd::Nullstill()
{
    auto& d = liste_->Data();
    d.deleteItem(tl::Root);
    TlInsert ins;
    ins.text = u"Ingen gruppe";
    d.insertItem(ins);
    liste_->Oppdater();
    historikk_.Tom();
    // Makes the answers to WMS questions still under way arrive with an old number, so they cannot
    // fill the page after the reset.
    ++wmsSporsmaal_;
    wmsSvar_ = {};
    wmsVenter_ = {};
    vist_ = false;
    harGruppe_ = false;
    // Cleared before byttBarn, which updates the heading; without a group and base the heading is
    // emptied rather than read from an old group.
    base_ = nullptr;
    sistFil_.clear();
    // Oppdater accepts only group numbers from 0 up, so -1 never equals the next group.
    sistGruppe_ = -1;
    tekst_->setPlainText(QStringLiteral("Ingen gruppe"));
    foretrukket_ = kZozo;
    byttBarn(kZozo);
    hode_->clear();
    oppdaterKnapper();
}

// ------------------------------------------------------------ commands

bool CGinfoWnd::KommandoAktiv(int k) const
{
    switch (k) {
    case kForrige: return vist_ && harGruppe_ && historikk_.KanTilbake();
    case kNeste: return vist_ && harGruppe_ && historikk_.KanFrem();
    case kZoom: return vist_ && harGruppe_ && !historikk_.Poster().empty();
    case kPakkUt: return vist_ && harGruppe_ && visning_ == kListe;
    // The WMS view is tied to the layer type: inside it the other three views are disabled, and
    // outside it WMS is.
    case kWms: return visning_ == kWms;
    case kZozo:
    case kListe:
    case kGml: return visning_ != kWms;
    default: return false;
    }
}

bool CGinfoWnd::KommandoMerket(int k) const
{
    if (k == kPakkUt)
        return pakketUt_ && visning_ == kListe;
    return k == visning_;
}

void CGinfoWnd::oppdaterKnapper()
{
    for (QAction* a : bar_->actions()) {
        const int k = a->data().toInt();
        // Relies on the numbers from kForrige to kPakkUt being consecutive. The menu button's
        // command is outside the range and stays enabled.
        if (k >= kForrige && k <= kPakkUt) {
            a->setEnabled(KommandoAktiv(k));
            a->setChecked(KommandoMerket(k));
        }
    }
    for (QAction* a : visningsmeny_->actions()) {
        a->setEnabled(KommandoAktiv(a->data().toInt()));
        a->setChecked(KommandoMerket(a->data().toInt()));
    }
}

// Returns false only for a number that is not a command here. The view commands return early, as
// they handle focus and buttons themselves.
bool CGinfoWnd::Kommando(int k)
{
    const pq::WindowId meg = Handle();
    switch (k) {
    case kForrige:
    case kNeste: {
        // The pane steps on the UI thread; the group and the window are set
        // on the worker, where the base may be read.
        const uint32_t melding = k == kForrige ? kTilbakeMelding : kFremMelding;
        CGinfoVert* v = &vert();
        // The first message moves the history and copies the chosen entry into p; the answer 1
        // means there is something to apply. The second message, with 2, is sent in either case,
        // since it ends the step and clears navigerer_.
        vert().StartJobb(k == kForrige ? u"BlaForrigeGruppe" : u"BlaNesteGruppe", [v, meg, melding] {
            GinfoHistorikkPost p;
            if (pq::sendMessage(meg, melding, 0, reinterpret_cast<intptr_t>(&p)).value_or(0) == 1)
                ginfoBrukSteg(*v, p);
            pq::sendMessage(meg, melding, 2, 0);
        });
        break;
    }
    case kZoom: {
        // Makes the refresh after the zoom store an entry with the new window, although the group
        // is the same.
        zoomer_ = true;
        CGinfoVert* v = &vert();
        vert().StartJobb(u"ZoomTilGruppe", [v, meg] {
            pq::sendMessage(meg, kZoomMelding, 1, 0);
            v->Zoom();
        });
        break;
    }
    case kPakkUt:
        bytter_ = true;
        pakketUt_ = !pakketUt_;
        vert().BeOmOppdatering([meg] { pq::sendMessage(meg, kOppdater); });
        break;
    case kZozo:
    case kListe:
    case kGml:
    case kWms:
        if (k == visning_)
            return true;
        // WMS is not kept as the preferred view, because the layer type decides when it is used.
        if (k != kWms)
            foretrukket_ = k;
        byttBarn(k);
        bytter_ = true;
        vert().BeOmOppdatering([meg] { pq::sendMessage(meg, kOppdater); });
        TilpassLayout();
        SendFokusTilHovedvindu();
        bytter_ = false;
        oppdaterKnapper();
        return true;
    default: return false;
    }
    SendFokusTilHovedvindu();
    oppdaterKnapper();
    return true;
}

// ------------------------------------------------------------ history and zoom

intptr_t CGinfoWnd::steg(bool tilbake, GinfoHistorikkPost* ut)
{
    // Stays set while the entry is applied, since ginfoBrukSteg causes a refresh that must not be
    // stored as a new visit.
    navigerer_ = true;
    rydd();
    // Without a current entry no step is tried. p is fetched after the move, so it is the entry
    // stepped to.
    const bool flyttet = historikk_.Gjeldende() && (tilbake ? historikk_.Tilbake() : historikk_.Frem());
    const GinfoHistorikkPost* p = historikk_.Gjeldende();
    // With no usable entry the pane is refreshed from the host's current group, and 0 tells a job
    // to apply nothing.
    if (!p || !p->base) {
        Oppdater();
        navigerer_ = false;
        oppdaterKnapper();
        return 0;
    }
    if (!flyttet) {
        // At the end: the entry stays where it is.
        navigerer_ = ut != nullptr;
        oppdaterKnapper();
        return 0;
    }
    if (ut) {
        *ut = *p;
        return 1; // the job applies it and ends the step
    }
    // Reached only when no job asked for the entry: it is applied on the calling thread and the
    // step is ended here.
    ginfoBrukSteg(vert(), *p);
    navigerer_ = false;
    oppdaterKnapper();
    return 0;
}

// The entry's group made current with its point and window, then read out
// (the read-out refreshes the pane).
void ginfoBrukSteg(CGinfoVert& v, const GinfoHistorikkPost& p)
{
    CTirbo* base = const_cast<CTirbo*>(static_cast<const CTirbo*>(p.base));
    // The file is looked up by its name, as the entry holds no file pointer. If it is not found,
    // or the host refuses the group, the current view stays.
    LC_BGR bgr{base->LC_FinnAapenFil(p.filnavn), static_cast<int32_t>(p.gruppe)};
    if (!bgr.pFil || !v.SettAktGruppe(base, &bgr, static_cast<int32_t>(p.punkt)))
        return;
    LC_GR_PARA para;
    // The saved window is not restored for an L_OBJEKT group or for group 0, but the group is
    // still made current and read out.
    if (base->LC_GetGrParaBgrRec(&bgr, &para) && para.sGrNavn != L_OBJEKT && bgr.lNr != 0)
        v.SettVindu(p.vindu);
    v.OppdaterAkt();
    v.VisInfo(true);
}

// ------------------------------------------------------------ the list's clicks

bool CGinfoWnd::GaaTilReferertGruppe(int32_t snr)
{
    CTirbo* base = nullptr;
    LC_BGR bgr;
    int32_t pnr = 0;
    if (!vert().LesAktGruppe(base, bgr, pnr) || !base)
        return false;
    LC_BGR ny;
    // The reference is looked for in the same file as the current group. When it is missing, the
    // current group is cleared and false is returned.
    if (base->LC_FiSn(bgr.pFil, snr, &ny) && ny.lNr >= 0)
        return vert().SettAktGruppe(base, &ny, pnr);
    vert().SettAktGruppe(base, nullptr, 0);
    return false;
}

// The value 0 goes to the group and zooms to it, 1 blinks it, and anything else makes it current
// and marks it. Each runs as a job, beginning with a map update.
void CGinfoWnd::startRefJobb(int hva, int32_t snr)
{
    const pq::WindowId meg = Handle();
    CGinfoVert* v = &vert();
    switch (hva) {
    case 0:
        v->StartJobb(u"VisReferanse", [this, v, meg, snr] {
            v->OppdaterKart();
            GaaTilReferertGruppe(snr);
            v->OppdaterAkt();
            pq::sendMessage(meg, kZoomMelding, 1, 0);
            v->Zoom();
        });
        break;
    case 1:
        v->StartJobb(u"BlinkReferertGruppe", [this, v, snr] {
            v->OppdaterKart();
            CTirbo* base = nullptr;
            LC_BGR bgr;
            int32_t pnr = 0;
            // The current group is read first so it can be made current again after the blink. If
            // it cannot be read, the job ends before anything is changed.
            if (!v->LesAktGruppe(base, bgr, pnr))
                return;
            GaaTilReferertGruppe(snr);
            v->Blink(kGinfoBlinkTid, kGinfoBlaa);
            v->SettAktGruppe(base, &bgr, pnr);
            v->VisInfo(false);
        });
        break;
    default:
        v->StartJobb(u"ByttTilReferertGruppe", [this, v, snr] {
            v->OppdaterKart();
            // The map is marked only when the reference was found; otherwise the current group has
            // been cleared.
            if (GaaTilReferertGruppe(snr)) {
                v->OppdaterAkt();
                v->Marker();
            }
        });
        break;
    }
}

void CGinfoWnd::ListeKlikk()
{
    const TlItem valgt = liste_->GetSelectedItem();
    if (!valgt)
        return;
    const std::u16string verdi = liste_->Data().text(valgt, 1).value_or(std::u16string());
    // A click on a cell without a link does nothing more, so plain values and REF rows never raise
    // the question.
    if (!ErLenke(verdi))
        return;
    // Links come from data: only http and https, and only when the user agrees.
    const std::u16string adresse = LenkeAdresse(verdi);
    const std::u16string spm = u"Vil du åpne lenken i nettleseren?\n" + adresse;
    plat::NotifyRequest r;
    r.kind = plat::NotifyKind::Question;
    r.title = u"Kovla";
    r.text = spm;
    r.buttons = plat::NotifyButtons::YesNo;
    // No is the default answer, so pressing Enter without reading does not open the link.
    r.defaultAnswer = plat::NotifyAnswer::No;
    if (plat::notify(r) == plat::NotifyAnswer::Yes)
        HentKovlaUi().AapneDokument(adresse);
}

namespace {

// The serial number of a REF row clicked in its value column; 0 for none.
int32_t ginfoRefSnr(kovla::ui::TreeListCore& d, TlItem valgt, int kolonne)
{
    if (!valgt || kolonne != 1 || !ginfoLikI(d.text(valgt, 0).value_or(std::u16string()), u"REF"))
        return 0;
    // Colons and outer blanks are removed and the sign is dropped: ":-45" gives 45. Text that is
    // not a whole number gives 0, which callers take as no reference.
    const QString v = ginfoQ(d.text(valgt, 1).value_or(std::u16string())).trimmed().remove(QLatin1Char(':'));
    bool ok = false;
    const long long n = v.toLongLong(&ok);
    return ok ? static_cast<int32_t>(std::llabs(n)) : 0;
}

} // namespace

void CGinfoWnd::ListeDobbeltklikk(TlItem, int kolonne)
{
    if (const int32_t snr = ginfoRefSnr(liste_->Data(), liste_->GetSelectedItem(), kolonne))
        startRefJobb(0, snr);
}

void CGinfoWnd::ListeHoyreklikk(TlItem, int kolonne, const QPoint& globalt)
{
    const int32_t snr = ginfoRefSnr(liste_->Data(), liste_->GetSelectedItem(), kolonne);
    if (!snr)
        return;
    const int valg = vert().RefMeny(globalt);
    if (valg == 1 || valg == 2)
        startRefJobb(valg, snr);
}

intptr_t CGinfoWnd::varsel(kovla::ui::TlNotify& nm)
{
    switch (nm.code) {
    case tl::Click: ListeKlikk(); return 0;
    case tl::DblClk: {
        // Read before the double click is handled, because the job it starts may replace the rows
        // of the list.
        const bool ref = ginfoRefSnr(liste_->Data(), liste_->GetSelectedItem(), nm.column) != 0;
        ListeDobbeltklikk(nm.item, nm.column);
        return ref ? 1 : 0;
    }
    case tl::RClick: ListeHoyreklikk(nm.item, nm.column, QCursor::pos()); return 0;
    case tl::ItemExpanded:
        // Keeps the user's choice for the next time oppdaterListe builds the row.
        if (liste_->Data().text(nm.item, 0).value_or(std::u16string()) == u"GEOMETRI")
            geometriApen_ = nm.action == tl::Expand;
        SendFokusTilHovedvindu();
        return 0;
    case tl::CellTooltip: {
        // The tooltip request tells which cell the pointer is over, so it is used to show a hand
        // over links and an arrow elsewhere.
        lenkepeker_ = ErLenke(liste_->Data().text(nm.item, nm.column).value_or(std::u16string()));
        liste_->viewport()->setCursor(lenkepeker_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return 0;
    }
    default: return 0;
    }
}

// A left-button release in the text lets it be selected and copied; on the
// list it ends the pointer tool and hands the keyboard back to the map.
bool CGinfoWnd::eventFilter(QObject* o, QEvent* e)
{
    // The cast to a mouse event is valid only because the type is tested first. The event is
    // passed on to the base class afterwards, so the views still get their release.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (o == tekst_->viewport() && tekst_->isVisible()) {
            tekst_->setEnabled(true);
            tekst_->setFocus();
        } else if (o == liste_->viewport() && KartvisningFinnes()) {
            vert().NullstillPekeverktoy();
            SendFokusTilHovedvindu();
        }
    }
    return CKovlaDockablePane::eventFilter(o, e);
}
