#include "CGinfoWnd.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

#include "CKovlaHtmlView.h"
#include "CTreeListCtrl.h"

using kovla::ui::TlInsert;
using kovla::ui::TlItem;
namespace tl = kovla::ui::tl;

namespace {

constexpr uint32_t kGinfoRefFarge = 0xFF0000u; // blue, 0xBBGGRR

QString ginfoQ(const std::u16string& s) { return QString::fromStdU16String(s); }

// "..NAVN verdi" -> ("..NAVN", "verdi").
std::pair<std::u16string, std::u16string> ginfoDel(const std::u16string& linje)
{
    const size_t b = linje.find(u' ');
    if (b == std::u16string::npos)
        return {linje, {}};
    size_t v = b;
    while (v < linje.size() && linje[v] == u' ')
        ++v;
    return {linje.substr(0, b), linje.substr(v)};
}

} // namespace

CGinfoWnd::CGinfoWnd(QWidget* forelder)
    : CKovlaDockablePane(forelder), hode_(new QLabel), sider_(new QStackedWidget),
      liste_(new CTreeListCtrl(nullptr, tl::HasButtons | tl::HasLines | tl::LinesAtRoot | tl::FullRowSelect,
                               tl::ExAlternateRows | tl::ExCellSelect | 0x100000)),
      tekst_(new QPlainTextEdit), wms_(new CKovlaHtmlView)
{
    setWindowTitle(QStringLiteral("Ginfo"));
    setObjectName(QStringLiteral("Ginfo"));
    liste_->SetUserDataSize(2048);
    liste_->InsertColumn(0, u"Egenskap", 0, -1);
    liste_->InsertColumn(1, u"Verdi", 0, -1);
    tekst_->setReadOnly(true);
    tekst_->setLineWrapMode(QPlainTextEdit::NoWrap);
    hode_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sider_->addWidget(liste_);
    sider_->addWidget(tekst_);
    sider_->addWidget(wms_);
    auto* innhold = new QWidget;
    auto* lay = new QVBoxLayout(innhold);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    lay->addWidget(hode_);
    lay->addWidget(sider_, 1);
    setWidget(innhold);
    Nullstill();
}

void CGinfoWnd::VelgVisning(int kommando)
{
    visning_ = kommando;
    sider_->setCurrentWidget(kommando == kListe ? static_cast<QWidget*>(liste_)
                             : kommando == kWms ? static_cast<QWidget*>(wms_)
                                                : static_cast<QWidget*>(tekst_));
}

void CGinfoWnd::Nullstill()
{
    liste_->Data().deleteItem(tl::Root);
    TlInsert ins;
    ins.text = u"Ingen gruppe";
    liste_->InsertItem(ins);
    historikk_.Tom();
    hode_->setText(QStringLiteral("Ingen gruppe"));
    tekst_->setPlainText(QStringLiteral("Ingen gruppe"));
    VelgVisning(kZozo);
}

void CGinfoWnd::VisGruppe(const std::vector<std::u16string>& linjer, const std::u16string& utvalg,
                          const std::u16string& boks)
{
    if (linjer.empty()) {
        Nullstill();
        return;
    }
    hode_->setText(ginfoQ(linjer.front() + (utvalg.empty() ? u"" : u"   " + utvalg)));
    QString zozo;
    for (const std::u16string& l : linjer)
        zozo += ginfoQ(l) + QLatin1Char('\n');
    if (!boks.empty())
        zozo += ginfoQ(u"BOKS " + boks) + QLatin1Char('\n');
    tekst_->setPlainText(zozo);

    liste_->Data().deleteItem(tl::Root);
    const bool flate = linjer.front().starts_with(u".FLATE");
    TlItem geometri = 0;
    auto rad = [&](const std::u16string& a, const std::u16string& b, intptr_t forelder) {
        TlInsert ins;
        ins.parent = forelder;
        ins.text = a;
        const TlItem i = liste_->Data().insertItem(ins);
        liste_->Data().setText(i, 1, b);
        return i;
    };
    for (size_t i = 1; i < linjer.size(); ++i) {
        const std::u16string& l = linjer[i];
        if (!l.starts_with(u"..") || l.starts_with(u"..NØ"))
            break; // the coordinates come under GEOMETRI
        const auto [navn, verdi] = ginfoDel(l);
        if (flate && navn == u"..REF")
            continue;
        rad(navn, verdi, tl::Root);
    }
    geometri = rad(u"GEOMETRI", u"", tl::Root);
    if (flate) {
        // The boundary: the outer ring, then each hole in parentheses.
        std::u16string refs;
        for (const std::u16string& l : linjer)
            if (l.starts_with(u"..REF"))
                refs += ginfoDel(l).second + u" ";
        std::u16string ytre, del;
        std::vector<std::u16string> indre;
        bool iHull = false;
        for (char16_t c : refs) {
            if (c == u'(') {
                iHull = true;
                del.clear();
            } else if (c == u')') {
                indre.push_back(del);
                iHull = false;
            } else if (c != u':') { // ":12" is serial number 12
                (iHull ? del : ytre) += c;
            }
        }
        auto trim = [](std::u16string s) {
            while (!s.empty() && s.back() == u' ')
                s.pop_back();
            while (!s.empty() && s.front() == u' ')
                s.erase(s.begin());
            return s;
        };
        const TlItem y = rad(u"Ytre", trim(ytre), static_cast<intptr_t>(geometri));
        liste_->Data().setTextColor(y, 1, kGinfoRefFarge);
        for (const std::u16string& h : indre) {
            const TlItem n = rad(u"Indre", trim(h), static_cast<intptr_t>(geometri));
            liste_->Data().setTextColor(n, 1, kGinfoRefFarge);
        }
    } else {
        int punkter = 0;
        bool iKoord = false;
        for (const std::u16string& l : linjer) {
            if (l.starts_with(u"..NØ"))
                iKoord = true;
            else if (iKoord && !l.starts_with(u"."))
                ++punkter;
        }
        liste_->Data().setText(geometri, 1, QString::number(punkter).toStdU16String() + u" punkt");
    }
    liste_->Data().expand(geometri, tl::Expand);
    liste_->Oppdater();
}
