/*
 * Lets the user edit the current group's information lines and a file's head as text, and shows a
 * point's coordinates and PINFO in disabled fields. Both text dialogs follow one path: lines go
 * from the CTirbo buffer into the text field, and on OK a changed text is checked by rgLinjer, put
 * back by RedSkrivLinjer and written with LC_WxGr. A refused text returns before the base class's
 * onOk, so nothing reaches the buffer until the whole text has passed. The Vi_ jobs at the end run
 * the dialogs modally. The change marking and the remembered window place are function statics
 * that outlive each dialog.
 */
#include "dlgRedGinfo.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <cmath>
#include <ctime>
#include <mutex>

#include "Notify.h"
#include "UT_Tekst.h"

#include "CTirbo.h"
#include "CLagAdmin.h"
#include "GruppeFilter.h"
#include "HL_Melding.h"
#include "LC_GinfoTekst.h"
#include "LC_Hode.h"
#include "RedigerKart.h"
#include "UT_Format.h"
#include "UiThread.h"
#include "cAktGruppe.h"

namespace pq = plat::qt;

namespace {

QString rgQ(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// Registers the texts behind the message numbers used here, so it has to run before HL_Melding is
// called with one of them. Several paths call it, and the once_flag makes the repeated calls
// harmless by adding the table a single time.
void rgMeldinger()
{
    static std::once_flag gjort;
    static constexpr HL_Tekst kTekster[] = {
        {9, u"2,Bare AKTIVE grupper kan redigeres, avbryter!"},
        {48, u"2,GAVLO-gruppe med lesetilgang kan ikke redigeres, avbryter!"},
        {49, u"3,Du må velge aktuell fil eller aktuell gruppe før du kan redigere HODE."},
        {68, u"3,..OBJTYPE kan bare endres med kommandoen Red/Objtype."},
    };
    std::call_once(gjort, [] { HL_LeggTilTekster(kTekster); });
}

// Cuts blanks, tabs and line ends from both ends and keeps those inside. For "  a b " the first
// kept index is 2 and the last 4, so substr(2, 3) gives "a b"; a text of nothing but white space
// gives an empty string.
std::u16string rgTrim(std::u16string_view s)
{
    const auto b = s.find_first_not_of(u" \t\r\n");
    if (b == std::u16string_view::npos)
        return {};
    const auto e = s.find_last_not_of(u" \t\r\n");
    return std::u16string(s.substr(b, e - b + 1));
}

// The box of a typed text refused: the line (its place as typed; 0 for a
// line taken away, whose text avvist holds) and why, what to do, and that
// line selected in the field: the dialog stays with what was typed.
void rgAvvis(const LC_GINFO_AVVIST& avvist, std::u16string_view gjor, QPlainTextEdit* felt)
{
    // The two forms differ because a line that was taken away has no number to show, so its text
    // must name it in the sentence itself. A numbered line gets its text on a line of its own
    // below, when there is one.
    std::u16string melding = avvist.linje > 0 ? UT_Fmt(u"Linje %d %s", static_cast<int>(avvist.linje), avvist.grunn)
                                              : UT_Fmt(u"Linjen %s %s.", avvist.tekst, avvist.grunn);
    if (avvist.linje > 0 && !avvist.tekst.empty()) {
        // A long line is shown by its beginning.
        melding += u":\n";
        melding.append(avvist.tekst, 0, 80);
        if (avvist.tekst.size() > 80)
            melding += u"...";
    }
    melding += u"\nIngenting er lagret; " + std::u16string(gjor) + u".";
    plat::notify({plat::NotifyKind::Warning, u"ZOZO-Skimra", melding, plat::NotifyButtons::Ok,
                  plat::NotifyAnswer::Ok});
    if (felt) {
        // Blocks count from 0 and typed lines from 1. For a line taken away linje is 0, the lookup
        // of block -1 gives an invalid block, and the field gets the focus with its cursor left
        // where it was.
        const QTextBlock blokk = felt->document()->findBlockByNumber(static_cast<int>(avvist.linje) - 1);
        if (blokk.isValid()) {
            QTextCursor c(blokk);
            c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            felt->setTextCursor(c);
        }
        felt->setFocus();
    }
}

// The typed text as the GINFO lines of a group (hode: of a head) of the
// file, as the file base takes them; false, with the box of rgAvvis, where
// it is not.
bool rgLinjer(std::u16string_view tekst, bool hode, const LC_FILADM* fil, std::vector<std::u16string>& linjer,
              QPlainTextEdit* felt)
{
    // Without a file there is no character set to check against, and TS_UTF8 is used instead. The
    // check fills linjer, which the callers use further only after a true return.
    LC_GINFO_AVVIST avvist;
    if (LC_ErGinfoTekst(tekst, hode, linjer, &avvist, fil ? fil->sTegnsett : int16_t{TS_UTF8}))
        return true;
    rgAvvis(avvist, u"rett eller fjern linjen", felt);
    return false;
}

// The place as typed (1-based, empty lines counted) of the text's nr-th
// line that is not empty.
size_t rgSkrevetLinje(std::u16string_view tekst, size_t nr)
{
    // Undoes the numbering that leaves out empty lines. With "..A", an empty line and "..B", nr 2
    // falls to 1 at the first line, stays there at the empty one and reaches 0 at the third, so 3
    // is returned. A line of blanks counts as empty here, and nr 0 gives 0.
    size_t skrevet = 0;
    // pos may equal the size, so that the empty line after a final line feed is counted too; the
    // step past the last line makes pos one larger than the size and ends the loop.
    for (size_t pos = 0; pos <= tekst.size() && nr > 0;) {
        size_t slutt = tekst.find(u'\n', pos);
        if (slutt == std::u16string_view::npos)
            slutt = tekst.size();
        ++skrevet;
        if (!rgTrim(tekst.substr(pos, slutt - pos)).empty())
            --nr;
        pos = slutt + 1;
    }
    return skrevet;
}

// The value of a ZOZO name in the buffer group, from line 2.
bool rgHent(CTirbo& b, std::u16string_view navn, std::u16string& verdi, int16_t* linje = nullptr)
{
    // l goes in as the line to search from and comes out as the line of the hit, which onOk needs
    // when it deletes that line. When the name is not found, verdi and linje keep what they held.
    int16_t l = 2;
    const char16_t* v = b.LC_GetGP(navn, &l, b.LC_AntGi());
    if (!v)
        return false;
    verdi = v;
    if (linje)
        *linje = l;
    return true;
}

// The place of the group-information dialog for the program run.
struct RgPlass {
    bool satt = false;
    QRect rekt;
};
RgPlass& rgPlass()
{
    static RgPlass p;
    return p;
}

// Move and resize events can come before the window is shown, when its geometry is not yet one the
// user has chosen. The visibility test keeps such events from overwriting the remembered place.
void rgHusk(QWidget& d)
{
    if (d.isVisible())
        rgPlass() = {true, d.geometry()};
}

// At the remembered place when it lies on the screen, else where it is
// (remembered from now on).
void rgPlasser(QWidget& d)
{
    RgPlass& p = rgPlass();
    if (p.satt) {
        const QScreen* skjerm = d.screen() ? d.screen() : QGuiApplication::primaryScreen();
        const QRect flate = skjerm ? skjerm->availableGeometry() : QRect();
        // Only the top left corner is tested, so a window may still reach past the right or lower
        // edge. A negative left or top counts as off the screen. Without a known screen area flate
        // is empty and the sign test alone decides.
        if (p.rekt.left() >= 0 && p.rekt.top() >= 0 && (flate.isEmpty() || flate.contains(p.rekt.topLeft()))) {
            d.setGeometry(p.rekt);
            return;
        }
        // Forgetting the place leaves the window where it is now; the next move or resize while it
        // is visible sets a new one through rgHusk.
        p.satt = false;
    }
}

constexpr int kRkNord = 11609, kRkOst = 11012, kRkHoyde = 11610, kRkDybde = 11611, kRkKp = 11612, kRkPinfo = 11613;

} // namespace

cRedEndringsmerking& RedEndringsmerking()
{
    static cRedEndringsmerking m;
    return m;
}

std::vector<std::u16string> RedMerkenavn(const std::vector<std::u16string>& start,
                                         const std::vector<std::u16string>& nye, std::u16string_view mal)
{
    // Makes lines comparable: leading and trailing blanks vanish, each run of blanks or tabs
    // inside becomes one space, and letters become capitals. The space is added only when another
    // character follows, which is what drops trailing blanks. "..objtype   Vei " and "..OBJTYPE
    // vei" both become "..OBJTYPE VEI".
    const auto kompakt = [](std::u16string_view l) {
        std::u16string k;
        bool blank = false;
        for (char16_t c : l) {
            if (c == u' ' || c == u'\t') {
                blank = true;
                continue;
            }
            if (blank && !k.empty())
                k += u' ';
            blank = false;
            k += c;
        }
        return UT_StoreBokstaverStreng(k);
    };
    const size_t parentes = mal.find(u'(');
    const auto navn = [&](std::u16string_view linje) {
        if (parentes == std::u16string_view::npos)
            return std::u16string(mal);
        // With the template "...ENDRET_(" the line "...DATO 5" first gives "...DATO", then "DATO"
        // without its dots, and the name becomes "...ENDRET_DATO". What stands after the
        // parenthesis in the template is not used.
        std::u16string_view ord = linje.substr(0, linje.find_first_of(u" \t"));
        while (!ord.empty() && ord.front() == u'.')
            ord.remove_prefix(1);
        return std::u16string(mal.substr(0, parentes)) + std::u16string(ord);
    };
    std::vector<std::u16string> kopier;
    for (const auto& l : start)
        kopier.push_back(kompakt(l));
    // Each starting line can pair with one new line only, so duplicates are counted: two equal new
    // lines need two equal starting lines, or the second is reported as new. Moving a line to
    // another place gives no name, since position is not compared.
    std::vector<bool> brukt(kopier.size(), false);
    std::vector<std::u16string> ut;
    for (const auto& l : nye) {
        const std::u16string k = kompakt(l);
        bool funnet = false;
        for (size_t i = 0; i < kopier.size() && !funnet; ++i)
            if (!brukt[i] && kopier[i] == k)
                brukt[i] = funnet = true;
        if (!funnet)
            ut.push_back(navn(l));
    }
    // What is still unpaired was deleted or altered. An altered value therefore gives its name
    // twice: "...DATO 5" changed to "...DATO 6" is reported once for the new line and once for the
    // old one.
    for (size_t i = 0; i < start.size(); ++i)
        if (!brukt[i])
            ut.push_back(navn(start[i]));
    return ut;
}

std::u16string RedMerkeverdi(std::u16string_view verdi)
{
    const bool dato = UT_SammenlignI(verdi, u"DATO") == 0, datotid = UT_SammenlignI(verdi, u"DATOTID") == 0;
    if (!dato && !datotid)
        return std::u16string(verdi);
    const std::time_t t = std::time(nullptr);
    // The clock is read as local time. tm_year counts from 1900 and tm_mon from 0, so year 124,
    // month 2 and day 5 come out as 20240305; the zero padding keeps the length fixed.
    std::tm n{};
    localtime_r(&t, &n);
    if (dato)
        return UT_Fmt(u"%4d%02d%02d", n.tm_year + 1900, n.tm_mon + 1, n.tm_mday);
    return UT_Fmt(u"%4d%02d%02d%02d%02d%02d", n.tm_year + 1900, n.tm_mon + 1, n.tm_mday, n.tm_hour, n.tm_min,
                  n.tm_sec);
}

void RedSkrivLinjer(CTirbo& b, const std::vector<std::u16string>& linjer)
{
    const int16_t gamle = b.LC_AntGi();
    int16_t n = 0;
    for (const std::u16string& l : linjer) {
        ++n;
        if (n > b.LC_AntGi())
            b.LC_AppGiL();
        b.LC_PutGi(n, l);
    }
    if (n < gamle)
        b.LC_DelGiL(static_cast<int16_t>(n + 1), static_cast<int16_t>(gamle - n));
}

std::u16string RedGinfoTekst(CTirbo& b)
{
    std::u16string t;
    for (int16_t i = 1; i <= b.LC_AntGi(); ++i) {
        if (i > 1)
            t += u"\r\n";
        t += b.LC_GetGi(i);
    }
    return t;
}

// Cuts the text into elements that begin with three dots; what stands before the first is skipped.
// "...A 82 10 ...B 5 !x" gives "...A 82 10" and "...B 5". An element without a value is returned
// as its name alone.
std::vector<std::u16string> RedDelPinfo(std::u16string_view pi)
{
    std::vector<std::u16string> ut;
    size_t i = pi.find(u"...");
    while (i != std::u16string_view::npos && i < pi.size()) {
        size_t j = i;
        while (j < pi.size() && pi[j] != u' ' && pi[j] != u'\t')
            ++j;
        const std::u16string navn(pi.substr(i, j - i));
        while (j < pi.size() && (pi[j] == u' ' || pi[j] == u'\t'))
            ++j;
        std::u16string verdi;
        size_t neste = std::u16string_view::npos;
        // A quoted value runs to its closing quote and keeps both quotes, so dots between them do
        // not start a new element. If the closing quote is missing, the rest of the text becomes
        // the value and the loop ends, as neste is still npos.
        if (j < pi.size() && pi[j] == u'"') {
            const size_t q = pi.find(u'"', j + 1);
            if (q == std::u16string_view::npos) {
                verdi = rgTrim(pi.substr(j));
            } else {
                verdi = std::u16string(pi.substr(j, q - j + 1));
                neste = pi.find(u"...", q + 1);
            }
        } else {
            neste = pi.find(u" ...", j);
            if (neste != std::u16string_view::npos) {
                verdi = rgTrim(pi.substr(j, neste - j));
                // The hit is on the space before the dots; one step on puts the next round at the
                // first dot, where a name is expected to start.
                ++neste;
            } else {
                // An exclamation mark ends the value only in the last unquoted element; in an
                // earlier one it is kept as part of the value.
                const size_t utrop = pi.find(u'!', j);
                verdi = rgTrim(pi.substr(j, utrop == std::u16string_view::npos ? std::u16string_view::npos : utrop - j));
            }
        }
        ut.push_back(verdi.empty() ? navn : navn + u" " + verdi);
        i = neste;
    }
    return ut;
}

int RedDesimaler(double enhet)
{
    for (int d = 10; d >= 4; --d)
        if (enhet <= std::pow(10.0, -d) * 1.0000001)
            return d;
    return 3;
}

// ---------------------------------------------------------------- dlgRedGinfo

dlgRedGinfo::dlgRedGinfo(CTirbo& base, QWidget* forelder) : dlgKovlaEditor(true, forelder), base_(base) {}

void dlgRedGinfo::OnInitDialog()
{
    dlgKovlaEditor::OnInitDialog();
    rgPlasser(*this);
    LC_GR_PARA p;
    if (base_.LC_GetGrParaRec(&p)) {
        // The starting lines are needed only to name what changed, so they are collected just when
        // a marking template is set. onOk compares the typed lines with them through RedMerkenavn.
        if (!RedEndringsmerking().Mal.empty())
            for (int16_t i = 1; i <= base_.LC_AntGi(); ++i)
                start_.push_back(base_.LC_GetGi(i));
        // These three values are kept with a flag for whether the line was there at all, because
        // onOk has to tell a line that was missing from one the user has removed.
        harObjtype_ = rgHent(base_, u"..OBJTYPE", objtype_);
        harFlagg_ = rgHent(base_, u"..GAVLO-FLAGG", flagg_);
        harLokalid_ = rgHent(base_, u"...LOKALID", lokalid_);
        setWindowTitle(QStringLiteral("Gruppeinformasjon"));
        SettTekst(RedGinfoTekst(base_));
        // Cleared after the text is filled in, so that the filling itself does not count as a
        // change and an untouched dialog writes nothing on OK.
        endret_ = false;
    }
    SpillAvKontroller();
}

void dlgRedGinfo::moveEvent(QMoveEvent* e)
{
    dlgKovlaEditor::moveEvent(e);
    rgHusk(*this);
}

void dlgRedGinfo::resizeEvent(QResizeEvent* e)
{
    dlgKovlaEditor::resizeEvent(e);
    rgHusk(*this);
}

void dlgRedGinfo::onOk()
{
    if (endret_) {
        // Nothing typed is dropped or taken as another thing: a text that is
        // not the group's GINFO lines keeps the dialog open. The head (a
        // file's group 0) takes the head's lines.
        LC_BGR gruppe;
        // gruppe is read only when the call reports a current group. Without one the text is
        // checked as ordinary group lines and with no file.
        const bool aktuell = base_.LC_GetCurBgr(&gruppe);
        const bool hode = aktuell && gruppe.lNr == 0;
        std::vector<std::u16string> linjer;
        if (!rgLinjer(Tekst(), hode, aktuell ? gruppe.pFil : nullptr, linjer, Felt()))
            return;
        RedSkrivLinjer(base_, linjer);
        // The marking comes after RedSkrivLinjer, which replaces the whole list of lines and would
        // overwrite or delete attributes set earlier. The value is made once, so attributes from
        // one OK carry the same time.
        const cRedEndringsmerking& merking = RedEndringsmerking();
        if (!merking.Mal.empty()) {
            const std::u16string verdi = RedMerkeverdi(merking.Verdi);
            for (const std::u16string& navn : RedMerkenavn(start_, linjer, merking.Mal)) {
                int16_t l = 0;
                base_.LC_PutGP(navn, verdi, &l);
            }
        }
        LC_GR_PARA p;
        base_.LC_GetGrParaRec(&p);
        // Runs after both the typed lines and the marking are in the buffer, so that neither can
        // leave another identity in a group with GI_GAVLO set.
        if (p.usInfo & GI_GAVLO) {
            // A group from the central database keeps its type and identity.
            std::u16string v;
            int16_t l = 0;
            if (harObjtype_)
                base_.LC_PutGP(u"..OBJTYPE", objtype_, &l);
            if (!harObjtype_ || !rgHent(base_, u"..OBJTYPE", v) || v != objtype_) {
                rgMeldinger();
                HL_Melding(68, u"(dlgRedGinfo::OnOK)", u"");
            }
            // The identity is put back also when its line was deleted.
            if (harLokalid_ && (!rgHent(base_, u"...LOKALID", v) || v != lokalid_))
                base_.LC_PutGP(u"...LOKALID", lokalid_, &l);
            // The flag line goes back to its starting state both ways: an earlier value is
            // restored, and a flag line that was not there at the start is deleted at the place
            // rgHent found it.
            if (harFlagg_)
                base_.LC_PutGP(u"..GAVLO-FLAGG", flagg_, &l);
            else if (rgHent(base_, u"..GAVLO-FLAGG", v, &l))
                base_.LC_DelGiL(l, 1);
        }
        base_.LC_SetGavloFlagg(LC_FLAGG_ENDRET);
        // Written now, so that a change the file cannot take is refused
        // where it was made (the message says so, and the group is as the
        // file has it).
        try {
            base_.LC_WxGr(LC_SKRIV_VENT);
        } catch (const CTirboFilFeil&) {
            // Reported: the group is as the file has it.
        }
    }
    dlgKovlaEditor::onOk();
}

// ---------------------------------------------------------------- dlgRedHode

dlgRedHode::dlgRedHode(QWidget* forelder) : dlgKovlaEditor(true, forelder) {}

void dlgRedHode::OnInitDialog()
{
    dlgKovlaEditor::OnInitDialog();
    LC_FILADM* fil = AktGruppe().HentFil();
    CTirbo* base = AktGruppe().HentFilBase();
    // Without a usable file the dialog only tells the user and closes. The cancel is queued so
    // that it runs from the event loop after this set-up has returned, and harFil_ stays false,
    // which keeps onOk from writing.
    if (!fil || !base || !base->LC_ErFilpeker(fil)) {
        rgMeldinger();
        HL_Melding(49, u"(dlgRedHode::OnInitDialog)", u"");
        QMetaObject::invokeMethod(this, [this] { onCancel(); }, Qt::QueuedConnection);
        return;
    }
    const LC_BGR hode{fil, 0};
    LC_GR_PARA p;
    base->LC_RxGrRec(&hode, LC_LES_RB, &p);
    setWindowTitle(rgQ(base->LC_GetFiNa(fil)));
    // The base's own lines are not the user's: kept aside, and put back.
    std::u16string tekst;
    egne_.clear();
    lest_.clear();
    // lest_ takes every line, the base's own included, since onOk compares the whole new head with
    // the whole old one. egne_ takes just the lines that are left out of the text field.
    for (int16_t i = 1; i <= base->LC_AntGi(); ++i)
        lest_.push_back(base->LC_GetGi(i));
    for (int16_t i = 1; i <= base->LC_AntGi(); ++i) {
        if (base->LC_ErEgenHodelinje(fil, i)) {
            egne_.push_back(base->LC_GetGi(i));
            continue;
        }
        if (!tekst.empty())
            tekst += u"\r\n";
        tekst += base->LC_GetGi(i);
    }
    SettTekst(tekst);
    endret_ = false;
    harFil_ = true;
    SpillAvKontroller();
}

void dlgRedHode::onOk()
{
    if (harFil_ && endret_) {
        CTirbo* base = AktGruppe().HentFilBase();
        // The base is fetched again here, and must be the foreground one. Otherwise message 9 is
        // shown, nothing is written and the dialog closes with the changes dropped.
        if (!base || base != GF_Framgrunnsbase()) {
            rgMeldinger();
            HL_Melding(9, u"", u"");
        } else {
            const LC_FILADM* fil = AktGruppe().HentFil();
            std::vector<std::u16string> linjer;
            if (!rgLinjer(Tekst(), true, fil, linjer, Felt()))
                return;
            // A decimal comma in a unit line is turned into a point, so "...ENHET 0,01" is stored
            // as "...ENHET 0.01". The test covers the first 8 characters, so longer names with the
            // same beginning are changed too.
            for (std::u16string& l : linjer)
                if (l.compare(0, 8, u"...ENHET") == 0)
                    std::replace(l.begin(), l.end(), u',', u'.');
            // The typed lines come first and the base's own after them, so this count tells
            // afterwards which of the two kinds a refused line number belongs to.
            const size_t skrevne = linjer.size();
            linjer.insert(linjer.end(), egne_.begin(), egne_.end());
            // A file with groups keeps what they are read by.
            LC_GINFO_AVVIST avvist;
            if (fil && fil->ulFilType == LC_FILTYPE_ZOZO && fil->lAntGr > 1 &&
                !LC_HodeHolderGruppene(lest_, linjer, &avvist)) {
                if (avvist.linje > skrevne)
                    avvist.linje = 0;
                else if (avvist.linje > 0)
                    avvist.linje = rgSkrevetLinje(Tekst(), avvist.linje);
                rgAvvis(avvist, avvist.linje > 0 ? u"rett linjen" : u"sett linjen inn igjen", Felt());
                return;
            }
            RedSkrivLinjer(*base, linjer);
            try {
                base->LC_WxGr(LC_SKRIV_NAA);
            } catch (const CTirboFilFeil&) {
                // Reported: the head is as the file has it, and the dialog closes.
            }
        }
    }
    dlgKovlaEditor::onOk();
}

// ---------------------------------------------------------------- dlgRedKoor

dlgRedKoor::dlgRedKoor(QWidget* forelder) : cKovlaDialog(forelder)
{
    setWindowTitle(QStringLiteral("Koordinater og punktinformasjon"));
    auto* lay = new QGridLayout(this);
    // These rows take 0 to 4 and the eight PINFO fields below take 5 to 12, with ids running on
    // from kRkPinfo. The other methods find the fields by these ids and not by members.
    const std::pair<int, const char*> felt[] = {{kRkNord, "Nord:"},   {kRkOst, "Øst:"}, {kRkHoyde, "Høyde:"},
                                                {kRkDybde, "Dybde:"}, {kRkKp, "Knutep.:"}};
    int rad = 0;
    for (const auto& [id, tekst] : felt) {
        auto* f = new QLineEdit(this);
        setItemId(f, id);
        lay->addWidget(new QLabel(QString::fromUtf8(tekst), this), rad, 0);
        lay->addWidget(f, rad++, 1);
    }
    for (int i = 0; i < 8; ++i) {
        auto* f = new QLineEdit(this);
        setItemId(f, kRkPinfo + i);
        lay->addWidget(new QLabel(QStringLiteral("PINFO-%1:").arg(i + 1), this), rad, 0);
        lay->addWidget(f, rad++, 1);
    }
    auto* lukk = new QPushButton(QStringLiteral("Lukk"), this);
    lukk->setDefault(true);
    bindCommand(lukk, 1);
    lay->addWidget(lukk, rad, 1, Qt::AlignRight);
}

QLineEdit* dlgRedKoor::Felt(int id) const { return qobject_cast<QLineEdit*>(item(id)); }

void dlgRedKoor::OnInitDialog()
{
    cKovlaDialog::OnInitDialog();
    CTirbo* b = nullptr;
    LC_BGR g;
    int32_t pnr = 0;
    if (AktGruppe().Hent(&b, &g, nullptr, &pnr) && AktGruppe().LesGruppe() && pnr > 0) {
        int16_t hvor = 0;
        double e = 0, eh = 0, ed = 0;
        b->LC_GetCurEnhet(g.pFil, &hvor, &e, &eh, &ed);
        double o = 0, n = 0;
        b->LC_GetTK(pnr, &o, &n);
        // -99999.0 stands for a missing value and is shown as an empty field; onOk turns an empty
        // height or depth back into that number. The decimals follow the unit of each kind: a unit
        // of 0.01 shows 3.
        const auto tall = [](double v, int d) {
            return v == -99999.0 ? QString() : QString::number(v, 'f', d);
        };
        Felt(kRkNord)->setText(tall(n, RedDesimaler(e)));
        Felt(kRkOst)->setText(tall(o, RedDesimaler(e)));
        Felt(kRkHoyde)->setText(tall(b->LC_GetTH(pnr), RedDesimaler(eh)));
        Felt(kRkDybde)->setText(tall(b->LC_GetTD(pnr), RedDesimaler(ed)));
        Felt(kRkKp)->setText(QString::number(b->LC_GetKp(pnr)));
        const char16_t* pi = b->LC_GetPi(pnr);
        // At most 255 characters are split, so an element that crosses that limit is shown cut
        // off. A null pointer gives no elements, and elements after the eighth are not shown.
        const std::u16string pinfo = pi ? std::u16string(pi).substr(0, 255) : std::u16string();
        const std::vector<std::u16string> el = RedDelPinfo(pinfo);
        for (size_t i = 0; i < el.size() && i < 8; ++i)
            Felt(kRkPinfo + static_cast<int>(i))->setText(rgQ(el[i]));
    }
    const std::pair<int, const char16_t*> navn[] = {{kRkOst, u"Øst"}, {kRkNord, u"Nord"}, {kRkHoyde, u"Høyde"},
                                                    {kRkDybde, u"Dybde"}, {kRkKp, u"Kp"}};
    for (const auto& [id, n] : navn) {
        // Registered whether or not a point was found, so the names exist also when the fields are
        // empty. Disabling them makes the dialog one for viewing.
        Registrer(Felt(id), id, n);
        Felt(id)->setEnabled(false);
    }
    for (int i = 0; i < 8; ++i) {
        Registrer(Felt(kRkPinfo + i), kRkPinfo + i, UT_Fmt(u"Pinfo%d", i + 1));
        Felt(kRkPinfo + i)->setEnabled(false);
    }
    SpillAvKontroller();
}

void dlgRedKoor::onOk()
{
    for (int id : {kRkHoyde, kRkDybde})
        if (Felt(id)->text().isEmpty())
            Felt(id)->setText(QStringLiteral("-99999.0"));
    cKovlaDialog::onOk();
}

// ---------------------------------------------------------------- the jobs

void Vi_RedigerGinfo()
{
    rgMeldinger();
    cAktGruppe& akt = AktGruppe();
    CTirbo* b = nullptr;
    LC_BGR g;
    LC_GR_PARA p;
    if (!akt.Hent(&b, &g, &p))
        return;
    const bool forgrunn = b == GF_Framgrunnsbase();
    if (forgrunn && akt.ErMed() && akt.LesGruppe()) {
        const int32_t ant = akt.Tilstand().para.lAntPkt;
        // The group is erased while it still has its old information, and drawn again after the
        // dialog however that was closed. Both calls use the point count read before the dialog
        // opened.
        Vi_SlettGruppeFraKart(1, ant);
        pq::runModal([b] {
            dlgRedGinfo d(*b, nullptr);
            return pq::execDialog(d);
        });
        Vi_TegnGruppePaaKart(1, ant);
        if (CLagAdmin* admin = HentLagAdmin())
            admin->SettSammenSkjerm();
        akt.VisLengdeAreal();
        akt.VisInfo(true);
        return;
    }
    // Reached for a group outside the foreground base or one that could not be taken for editing.
    // Message 48 is kept for a read-only foreground group; the rest get 9.
    HL_Melding(forgrunn && (p.usInfo & GI_READ_ONLY) ? 48 : 9, u"", u"");
}

// Checks nothing itself: dlgRedHode looks up the file when it opens and cancels itself when there
// is none.
void Vi_RedigerHode()
{
    pq::runModal([] {
        dlgRedHode d(nullptr);
        return pq::execDialog(d);
    });
}

void Vi_RedigerPunkt()
{
    rgMeldinger();
    cAktGruppe& akt = AktGruppe();
    CTirbo* b = nullptr;
    LC_BGR g;
    int32_t pnr = 0;
    // The dialog reads the current point from the shared current group by itself, so the job only
    // makes sure that there is one (pnr above 0) in the foreground base before opening it.
    if (akt.Hent(&b, &g, nullptr, &pnr) && b == GF_Framgrunnsbase() && pnr > 0 && akt.LesGruppe()) {
        pq::runModal([] {
            dlgRedKoor d(nullptr);
            return pq::execDialog(d);
        });
        akt.VisInfo(true);
        return;
    }
    HL_Melding(9, u"", u"");
}
