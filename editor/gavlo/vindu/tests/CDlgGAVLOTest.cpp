// The extract pane on Qt's offscreen platform with stand-in area pages: what
// each of the 16 area kinds puts into the request and when "Start uttrekk"
// may be pressed, the archive modes and their letters, write only where the
// task grants it, the history timestamp, and the refusals.
#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

#include <map>
#include <optional>

#include "CDlgGAVLO.h"
#include "GavloAvgrensPoly.h"
#include "GavloAvgrensSok.h"
#include "Notify.h"

namespace {

// A page that gives fixed values.
class StandInSide : public CDlgGAVLOAvgrensSide, public IGavloSideVerdier {
public:
    // The values are fixed at construction, so a test decides them before the pane first asks for
    // the page.
    StandInSide(IGavloAvgrensMottaker& p, QWidget* f, GavloSideVerdier v, QString p1, QString p2)
        : CDlgGAVLOAvgrensSide(p, f), v_(std::move(v)), p1_(std::move(p1)), p2_(std::move(p2))
    {
    }
    GavloSideVerdier Verdier() const override { return v_; }
    void HentParametre(QString& a, QString& b) override
    {
        a = p1_;
        b = p2_;
    }

private:
    GavloSideVerdier v_;
    QString p1_, p2_;
};

struct Sideoppsett {
    GavloSideVerdier v;
    QString p1, p2;
};

// A pane with a recording host. The callbacks hold this, so a Pane must not be copied or moved
// after lag(). The pane itself is the last member and is destroyed first, while the lists its
// callbacks write to still exist.
struct Pane {
    // Looked up when the pane asks for a page; the tests fill it before lag().
    std::map<int, Sideoppsett> sider;
    // Takes over each started request together with the mode it was started in, so a test can
    // inspect it after OnOK has returned.
    std::vector<std::pair<std::unique_ptr<cGavloUttrekk>, int>> startet;
    std::vector<int> verktoy;
    int modus = 64;
    int avbrutt = 0, avsluttet = 0, nullstilt = 0;
    std::unique_ptr<CDlgGAVLO> d;

    void lag()
    {
        GavloPanelVert v;
        v.modus = [this] { return modus; };
        // Deliberately different from system 23 chosen below: a request with 22 as its query
        // system must have taken it from the screen window or the work system, not from the list.
        v.arbeidsKoordsys = [] { return 22; };
        v.skjermvindu = [](cRegion& r) {
            r.SettRektangel(100, 200, 300, 400);
            r.koordsys = 22;
            return true;
        };
        v.verktoy = [this](int n) { verktoy.push_back(n); };
        v.startUttrekk = [this](std::unique_ptr<cGavloUttrekk> u, int m) { startet.emplace_back(std::move(u), m); };
        v.avbryt = [this] { ++avbrutt; };
        v.avsluttModus = [this] { ++avsluttet; };
        v.nullstillGruppe = [this] { ++nullstilt; };
        d = std::make_unique<CDlgGAVLO>(std::move(v), [this](int t, IGavloAvgrensMottaker& p, QWidget* f)
                                                          -> std::unique_ptr<CDlgGAVLOAvgrensSide> {
            const auto i = sider.find(t);
            if (i == sider.end())
                return nullptr;
            return std::make_unique<StandInSide>(p, f, i->second.v, i->second.p1, i->second.p2);
        });
        // The first entry, with -1, stands for no choice. Index 1 is selected so that a new pane
        // has a valid extract system, 23.
        d->FyllKoordsysListe({{u"-1 - Velg koordinatsystem", -1}, {u"23 - EUREF89 UTM-sone 33", 23}});
        d->Koordsys()->setCurrentIndex(1);
        // Bygg is the archive granted for update and Veg the one granted read only. The access
        // test depends on this order, since it reads the rows by index.
        d->Innhold()->Fyll({{u"Bygg", 0x00}, {u"Veg", 0x11}});
    }
    // Gives the pane a rectangle of 500 by 600, as if the user had delimited an area. The system
    // can be replaced to provoke a refusal.
    void omraade(int koordsys = 23)
    {
        cRegion r;
        r.SettRektangel(1000, 2000, 1500, 2600);
        r.koordsys = static_cast<int16_t>(koordsys);
        d->SettAvgrensning(r);
    }
    void velg(const std::vector<QString>& navn)
    {
        QListWidget* l = d->Innhold()->Liste();
        // Each call replaces the former selection. A name that is not in the list is skipped
        // silently, so a misspelt one selects nothing.
        l->clearSelection();
        for (int r = 0; r < l->count(); ++r)
            if (std::find(navn.begin(), navn.end(), l->item(r)->text()) != navn.end())
                l->item(r)->setSelected(true);
    }
};

// The real place-name page with a hit given as the portal would give it.
class TreffStedsnavn : public CDlgGAVLOAvgrensStedsnavn {
public:
    using CDlgGAVLOAvgrensStedsnavn::CDlgGAVLOAvgrensStedsnavn;
    using CDlgGAVLOAvgrensStedsnavn::BrukTreff;
};

// Collects the boxes shown while it lives.
struct Bokser {
    std::vector<std::u16string> tekster;
    plat::NotifyHook forrige;
    Bokser()
    {
        // The hook holds this, so the object must stay in place while installed. It answers Ok at
        // once, which lets the code under test go on without a user.
        forrige = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            tekster.emplace_back(r.text);
            return plat::NotifyAnswer::Ok;
        });
    }
    // Puts back the earlier hook. Nested collectors therefore have to end in the reverse order of
    // their start, as local variables do.
    ~Bokser() { plat::setNotifyHook(forrige); }
    // Looks for a part of a text, so the wording around the searched phrase may vary.
    bool har(std::u16string_view t) const
    {
        for (const auto& s : tekster)
            if (s.find(t) != std::u16string::npos)
                return true;
        return false;
    }
};

} // namespace

// Each row sets up a new pane with one area kind, checks whether the start button is open and, if
// so, compares the whole request. The rows with ok false come from a missing area or a page
// lacking the value its kind needs.
TEST(CDlgGAVLO, SeksttenAvgrensningstyper)
{
    struct Tilfelle {
        int type;
        std::optional<Sideoppsett> side;
        bool medOmraade;
        // When false, only the state of the button is checked and the remaining columns are not
        // used.
        bool ok;
        const char16_t* tekst;
        int punkter;  // -1: the area's
        int sporring;
        const char16_t* buffer;
        const char16_t* parameter1;
    };
    GavloSideVerdier sentrum;
    sentrum.sentrum = true;
    sentrum.sentrumBuffer = 250;
    GavloSideVerdier polygon;
    polygon.polygonValgt = true;
    polygon.buffer = 12.5;
    GavloSideVerdier sok;
    sok.sokStorrelse = 100;
    sok.sokKoordsys = 23;
    sok.sokNord = 6600000;
    sok.sokOst = 600000;
    sok.kvadrat = true;
    // Differs from sok in shape alone, so the buffer texts "Sirkel, 100.0" and "Kvadrat, 100.0"
    // show that the shape is carried through.
    GavloSideVerdier sirkel = sok;
    sirkel.kvadrat = false;
    GavloSideVerdier kopi;
    kopi.omradeId = 42;
    GavloSideVerdier prosjekt;
    // The surrounding spaces are intended: the request is expected to hold this value untrimmed,
    // while parameter1 comes from the page's own parameter, P-17.
    prosjekt.prosjektnummer = u" P-17 ";
    GavloSideVerdier lokalid;
    lokalid.lokalidUtfylt = true;
    // Kind 7 needs no area and takes its points and system 22 from the screen window. Kinds 11 to
    // 15 start without an area and send 0 points; of these, 11, 13 and 14 are blocked when their
    // page has no value.
    const std::vector<Tilfelle> tabell{
        {0, {}, true, true, u"Pek rektangel", -1, 23, u"Ikke brukt", u""},
        {0, {}, false, false, nullptr, 0, 0, nullptr, nullptr},
        {1, Sideoppsett{sentrum, {}, {}}, true, true, u"Tast rektangel (sentrum)", -1, 23, u"250.0", u""},
        {1, Sideoppsett{}, true, true, u"Tast rektangel", -1, 23, u"Ikke brukt", u""},
        {2, {}, true, true, u"Pek polygon", -1, 23, u"Ikke brukt", u""},
        {3, Sideoppsett{polygon, QStringLiteral("FLATE"), {}}, true, true, u"Velg polygon", -1, 23, u"12.5", u"FLATE"},
        {3, Sideoppsett{}, true, false, nullptr, 0, 0, nullptr, nullptr},
        {4, Sideoppsett{polygon, {}, {}}, true, true, u"Polygon fra fil", -1, 23, u"12.5", u""},
        {5, Sideoppsett{{}, QStringLiteral("CM035"), {}}, true, true, u"Tast kartblad", -1, 23, u"Ikke brukt", u"CM035"},
        {6, {}, true, true, u"Pek kartblad", -1, 23, u"Ikke brukt", u""},
        {7, {}, false, true, u"Skjermvindu", 5, 22, u"Ikke brukt", u""},
        {8, Sideoppsett{sirkel, {}, {}}, true, true, u"SSR", -1, 23, u"Sirkel, 100.0", u""},
        {8, Sideoppsett{}, true, false, nullptr, 0, 0, nullptr, nullptr},
        {9, Sideoppsett{sok, {}, {}}, true, true, u"Adresse", -1, 23, u"Kvadrat, 100.0", u""},
        {10, Sideoppsett{sok, {}, {}}, true, true, u"Gnr/Bnr/Fnr", -1, 23, u"Kvadrat, 100.0", u""},
        {11, Sideoppsett{kopi, QStringLiteral("42"), {}}, false, true, u"Kopidata", 0, 23, u"Ikke brukt", u"42"},
        {11, Sideoppsett{}, false, false, nullptr, 0, 0, nullptr, nullptr},
        {12, Sideoppsett{{}, QStringLiteral("<"), QStringLiteral("20240131")}, false, true, u"Oppdateringsdato", 0, 23,
         u"Ikke brukt", u"<"},
        {13, Sideoppsett{prosjekt, QStringLiteral("P-17"), {}}, false, true, u"GEOREF prosjektnummer (PROSJEKTNUMMER)",
         0, 23, u"Ikke brukt", u"P-17"},
        {13, Sideoppsett{{}, {}, {}}, false, false, nullptr, 0, 0, nullptr, nullptr},
        {14, Sideoppsett{lokalid, QStringLiteral("a,b"), {}}, false, true, u"Lokalid", 0, 23, u"Ikke brukt", u"a,b"},
        {14, Sideoppsett{}, false, false, nullptr, 0, 0, nullptr, nullptr},
        {15, {}, false, true, u"Alle data", 0, 23, u"Ikke brukt", u""},
    };
    for (const Tilfelle& t : tabell) {
        SCOPED_TRACE(t.type);
        Pane p;
        if (t.side)
            p.sider[t.type] = *t.side;
        if (t.type == 6)  // the pointed sheet is read from the typed-sheet page
            p.sider[5] = Sideoppsett{{}, QStringLiteral("CM036"), {}};
        p.lag();
        p.d->Geografisk()->SettAvgrensningstype(t.type);
        if (t.medOmraade)
            p.omraade();
        // Checked before OnOK is called, as starting also ends the pane's mode.
        EXPECT_EQ(p.d->StartKnapp()->isEnabled(), t.ok);
        if (!t.ok)
            continue;
        ASSERT_EQ(p.d->OnOK(), CDlgGAVLO::OkUtfall::Startet);
        // An ASSERT leaves the whole test, not just this row. It is needed here because the next
        // line reads the first element.
        ASSERT_EQ(p.startet.size(), 1u);
        const cGavloUttrekk& u = *p.startet[0].first;
        EXPECT_EQ(p.startet[0].second, 64);
        EXPECT_EQ(u.avgrensning, t.tekst);
        EXPECT_EQ(u.koordsysUttrekk, 23);
        EXPECT_EQ(u.koordsysSporring, t.sporring);
        EXPECT_EQ(u.buffer, t.buffer);
        EXPECT_EQ(u.parameter1, t.type == 6 ? u"CM036" : t.parameter1);
        std::vector<double> ost, nord;
        // The expected count is read from the pane's own area, so the table does not depend on how
        // many points a rectangle is stored with.
        p.d->HentAvgrensning().HentPunkter(ost, nord);
        EXPECT_EQ(u.AntallPunkt(), t.punkter < 0 ? static_cast<int>(ost.size()) : t.punkter);
        EXPECT_EQ(u.ost.size(), u.nord.size());
        if (t.type == 7) {
            ASSERT_FALSE(u.ost.empty());
            // The smallest east and the largest north are compared because they do not depend on
            // which corner the points start in.
            EXPECT_DOUBLE_EQ(*std::min_element(u.ost.begin(), u.ost.end()), 100);
            EXPECT_DOUBLE_EQ(*std::max_element(u.nord.begin(), u.nord.end()), 400);
        }
        // These four fields belong to one kind each. The other rows check that they stay empty, so
        // that a value does not leak into a request of another kind.
        EXPECT_EQ(u.kopidataOmraadeId, t.type == 11 ? 42 : 0);
        EXPECT_EQ(u.prosjektnummer, t.type == 13 ? u" P-17 " : u"");
        EXPECT_EQ(u.oppdateringsOperator, t.type == 12 ? u"<" : u"");
        EXPECT_EQ(u.oppdateringsdato, t.type == 12 ? u"20240131" : u"");
        // No archive was moved away from the mode the task grants, and such archives get no line.
        EXPECT_TRUE(u.arkivvalg.empty());
        EXPECT_TRUE(u.hentData);
        EXPECT_FALSE(u.arkivlogg);
        EXPECT_EQ(p.avsluttet, 1);
        EXPECT_EQ(p.nullstilt, 1);
    }
}

// Start needs both a real coordinate system and at least one archive that is included. Each
// condition is removed in turn while the other still holds.
TEST(CDlgGAVLO, OkAvUtenArkivEllerKoordsys)
{
    Pane p;
    p.lag();
    p.omraade();
    EXPECT_TRUE(p.d->StartKnapp()->isEnabled());
    p.d->Koordsys()->setCurrentIndex(0);  // "-1 - Velg koordinatsystem"
    EXPECT_FALSE(p.d->StartKnapp()->isEnabled());
    p.d->Koordsys()->setCurrentIndex(1);
    p.velg({QStringLiteral("Bygg"), QStringLiteral("Veg")});
    // SettModus acts on the selected rows, so both archives are left out and nothing remains to
    // fetch.
    p.d->Innhold()->SettModus(kGavloUtelat);
    EXPECT_FALSE(p.d->Innhold()->FinnesInkludert());
    EXPECT_FALSE(p.d->StartKnapp()->isEnabled());
}

TEST(CDlgGAVLO, ModuserGirBokstaver)
{
    Pane p;
    p.lag();
    p.d->Innhold()->Fyll({{u"A", 0x00}, {u"B", 0x11}, {u"C", 0x33}, {u"D", 0x00}, {u"E", 0x11}});
    p.d->Geografisk()->SettAvgrensningstype(15);
    p.velg({QStringLiteral("A"), QStringLiteral("C")});
    p.d->Innhold()->SettModus(kGavloLes);
    p.velg({QStringLiteral("B")});
    p.d->Innhold()->SettModus(kGavloUtelat);
    // Chosen back to what the task grants: no line.
    p.velg({QStringLiteral("E")});
    p.d->Innhold()->SettModus(kGavloUtelat);
    p.d->Innhold()->SettModus(kGavloLes);
    ASSERT_EQ(p.d->OnOK(), CDlgGAVLO::OkUtfall::Startet);
    // The lines follow the order of the list, not of the choices: B was changed after C but stands
    // before it.
    EXPECT_EQ(p.startet.at(0).first->arkivvalg, (std::vector<std::u16string>{u"A,R", u"B,X", u"C,R"}));

    // Archive logs only: no data, options off.
    Pane q;
    q.lag();
    q.d->Geografisk()->SettAvgrensningstype(15);
    q.velg({QStringLiteral("Bygg"), QStringLiteral("Veg")});
    // Both archives have to be switched, because logs mixed with data are refused.
    q.d->Innhold()->SettModus(kGavloArkivlogg);
    ASSERT_EQ(q.d->OnOK(), CDlgGAVLO::OkUtfall::Startet);
    const cGavloUttrekk& u = *q.startet.at(0).first;
    EXPECT_EQ(u.arkivvalg, (std::vector<std::u16string>{u"Bygg,I", u"Veg,I"}));
    EXPECT_TRUE(u.arkivlogg);
    EXPECT_FALSE(u.hentData);
    EXPECT_FALSE(u.klipp);
    EXPECT_FALSE(u.utelatUdefinerte);
}

TEST(CDlgGAVLO, ArkivloggMedDataAvvises)
{
    Pane p;
    p.lag();
    p.d->Geografisk()->SettAvgrensningstype(15);
    p.velg({QStringLiteral("Veg")});
    // Bygg keeps its data mode, which makes the request a mixture.
    p.d->Innhold()->SettModus(kGavloArkivlogg);
    // Set up before OnOK so that the refusal is collected instead of shown.
    Bokser b;
    EXPECT_EQ(p.d->OnOK(), CDlgGAVLO::OkUtfall::Blandet);
    EXPECT_TRUE(p.startet.empty());
    // A refusal leaves the pane in its mode, so the user can correct the choice and try again.
    EXPECT_EQ(p.avsluttet, 0);
    EXPECT_TRUE(b.har(u"Arkivlogg og data kan ikke hentes i samme uttrekk."));
}

TEST(CDlgGAVLO, SkrivBareMedSkrivetilgang)
{
    Pane p;
    p.lag();
    CDlgGAVLOInnhold* inn = p.d->Innhold();
    QPushButton* skriv = inn->Knapp(CDlgGAVLOInnhold::IDC_SKRIV);
    // Asks for the menu anew at each call, since the choices offered depend on the current
    // selection.
    auto menyHarSkriv = [&] {
        for (const auto& [k, t] : inn->Menyvalg())
            if (k == 1)
                return true;
        return false;
    };
    p.velg({QStringLiteral("Veg")});  // granted read only
    EXPECT_FALSE(skriv->isEnabled());
    EXPECT_FALSE(menyHarSkriv());
    // Called directly, past the disabled button: the mode change itself must also respect the
    // granted access.
    inn->SettModus(kGavloSkriv);
    EXPECT_FALSE(inn->FinnesSkriv() && inn->Rader()[1].data == 0x10);
    // Both selected: "Skriv" offered, but only the archive granted for
    // update takes it.
    p.velg({QStringLiteral("Bygg")});
    // Bygg is first lowered to read, so that the value 0x00 expected further down proves that the
    // joint change took effect.
    inn->SettModus(kGavloLes);
    p.velg({QStringLiteral("Bygg"), QStringLiteral("Veg")});
    EXPECT_TRUE(skriv->isEnabled());
    EXPECT_TRUE(menyHarSkriv());
    inn->SettModus(kGavloSkriv);
    const std::vector<GavloArkivRad> r = inn->Rader();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].navn, u"Bygg");
    EXPECT_EQ(r[0].data, 0x00u);
    EXPECT_EQ(r[1].data, 0x11u);
    // With an update archive the options are off, whatever was checked.
    p.d->Utelat()->setChecked(true);
    // The box was checked by code just above; the request below must still have the option off, so
    // a disabled box does not count.
    EXPECT_FALSE(p.d->Utelat()->isEnabled());
    p.d->Geografisk()->SettAvgrensningstype(15);
    ASSERT_EQ(p.d->OnOK(), CDlgGAVLO::OkUtfall::Startet);
    EXPECT_FALSE(p.startet.at(0).first->utelatUdefinerte);
    EXPECT_FALSE(p.startet.at(0).first->klipp);
}

TEST(CDlgGAVLO, ValgTilgjengeligeUtenSkriv)
{
    Pane p;
    p.lag();
    p.velg({QStringLiteral("Bygg")});
    // Lowering Bygg to read removes the last update archive, which is what opens the two options.
    p.d->Innhold()->SettModus(kGavloLes);
    EXPECT_TRUE(p.d->Utelat()->isEnabled());
    p.d->Utelat()->setChecked(true);
    p.d->Klipp()->setChecked(true);
    p.d->Geografisk()->SettAvgrensningstype(15);
    ASSERT_EQ(p.d->OnOK(), CDlgGAVLO::OkUtfall::Startet);
    EXPECT_TRUE(p.startet.at(0).first->utelatUdefinerte);
    EXPECT_TRUE(p.startet.at(0).first->klipp);

    // Cadastre mode: no options, the cadastre job, the id file carried.
    Pane m;
    m.modus = 16;
    m.lag();
    m.d->OppdaterKontroller();
    // isVisibleTo tells whether the control would show if the pane did. The pane is not shown in
    // this test, so isVisible would be false for every control.
    EXPECT_FALSE(m.d->Utelat()->isVisibleTo(m.d.get()));
    EXPECT_TRUE(m.d->IdFil()->isVisibleTo(m.d.get()));
    m.d->IdFil()->setText(QStringLiteral("/tmp/a.id"));
    m.d->Geografisk()->SettAvgrensningstype(15);
    ASSERT_EQ(m.d->OnOK(), CDlgGAVLO::OkUtfall::Startet);
    EXPECT_EQ(m.startet.at(0).second, 16);
    EXPECT_EQ(m.startet.at(0).first->idFil, u"/tmp/a.id");
    EXPECT_FALSE(m.startet.at(0).first->klipp);
    EXPECT_FALSE(m.d->Innhold()->Knapp(CDlgGAVLOInnhold::IDC_LOGG)->isEnabled());
}

// First the conversion alone, from date and time to 14 digits, then its use in the pane.
TEST(CDlgGAVLO, HistoriskTidspunkt)
{
    struct Tid {
        const char16_t* dato;
        const char16_t* tid;
        const char16_t* ut;  // nullptr: refused
    };
    // The accepted rows show a leap day and spaces around the date. The refused ones cover a day
    // missing from a common year, other separators, a one-digit month, hour 24, minute 60, empty
    // text, month and day 0, and trailing characters.
    const Tid tabell[] = {
        {u"2024-02-29", u"23:59:59", u"20240229235959"},
        {u" 2001-01-01 ", u"00:00:00", u"20010101000000"},
        {u"2023-02-29", u"12:00:00", nullptr},
        {u"2024/01/01", u"12:00:00", nullptr},
        {u"2024-13-01", u"12:00:00", nullptr},
        {u"2024-1-01", u"12:00:00", nullptr},
        {u"2024-01-01", u"24:00:00", nullptr},
        {u"2024-01-01", u"12:60:00", nullptr},
        {u"", u"", nullptr},
        {u"1000-00-00", u"00:00:00", nullptr},
        {u"2024-01-01x", u"12:00:00", nullptr},
    };
    for (const Tid& t : tabell) {
        SCOPED_TRACE(QString::fromStdU16String(t.dato).toStdString());
        std::u16string ut;
        EXPECT_EQ(GavloHistoriskTidspunkt(t.dato, t.tid, ut), t.ut != nullptr);
        if (t.ut) {
            EXPECT_EQ(ut, t.ut);
        }
    }

    Pane p;
    p.lag();
    p.d->Geografisk()->SettAvgrensningstype(15);
    CDlgGAVLOHistorisk* h = p.d->Historisk();
    std::u16string ts;
    // With the check off the call succeeds and gives an empty text. A caller tells an invalid time
    // by the return value, not by the empty text.
    EXPECT_TRUE(h->HentTidspunkt(ts));
    EXPECT_TRUE(ts.empty());
    EXPECT_FALSE(h->Dato()->isEnabled());
    h->SettHentHistorisk(1);
    EXPECT_TRUE(h->Dato()->isEnabled());
    h->Dato()->setText(QStringLiteral("2024.01.01"));
    {
        // The inner block ends the collecting before the corrected date is started.
        Bokser b;
        EXPECT_EQ(p.d->OnOK(), CDlgGAVLO::OkUtfall::UgyldigTid);
        EXPECT_TRUE(b.har(u"Ugyldig tidspunkt"));
    }
    EXPECT_TRUE(p.startet.empty());
    h->Dato()->setText(QStringLiteral("2020-05-17"));
    h->Tid()->setText(QStringLiteral("08:30:00"));
    ASSERT_EQ(p.d->OnOK(), CDlgGAVLO::OkUtfall::Startet);
    EXPECT_EQ(p.startet.at(0).first->historikkdato, u"20200517083000");
    // A new task turns the check off.
    p.d->OppdaterOppgave(u"Vest", u"Portal\\Oppg1", u"Ut01");
    EXPECT_FALSE(h->Hent()->isChecked());
    // Of the task's path only the part after the backslash is shown.
    EXPECT_EQ(p.d->Tekst(1), QStringLiteral("Oppg1"));
}

// The area is present but has a system the pane cannot use. The refusal comes from OnOK, which
// tells the user and starts nothing.
TEST(CDlgGAVLO, OmraadeUtenKjentKoordsysAvvises)
{
    Pane p;
    p.lag();
    p.omraade(-9999);
    Bokser b;
    EXPECT_EQ(p.d->OnOK(), CDlgGAVLO::OkUtfall::UkjentKoordsys);
    EXPECT_TRUE(p.startet.empty());
    EXPECT_FALSE(b.tekster.empty());
}

// Three of the kinds have a pointing tool: 0 gives 59, 2 gives 61 and 6 gives 60. The others must
// report 0, which replaces the tool of the kind before.
TEST(CDlgGAVLO, PekeverktoyEtterType)
{
    Pane p;
    p.lag();
    // The pane has to be shown, because the tool depends on whether the geographic tab is in
    // sight.
    p.d->show();
    p.d->VelgFane(0);
    for (int t = 0; t < CDlgGAVLOGeografisk::kAntallTyper; ++t) {
        p.verktoy.clear();
        p.d->Geografisk()->Knapp(t)->click();
        ASSERT_FALSE(p.verktoy.empty());
        // The last report is what counts; one click may give several.
        EXPECT_EQ(p.verktoy.back(), t == 0 ? 59 : t == 2 ? 61 : t == 6 ? 60 : 0) << t;
    }
    p.d->Geografisk()->Knapp(2)->click();
    p.verktoy.clear();
    p.d->VelgFane(1);  // the geographic tab out of sight
    ASSERT_FALSE(p.verktoy.empty());
    EXPECT_EQ(p.verktoy.back(), 0);
    p.d->VelgFane(0);
    // Returning to the tab brings back the tool of the chosen kind without a new click.
    EXPECT_EQ(p.verktoy.back(), 61);
    EXPECT_EQ(GavloAvgrensMottaker(), p.d.get());
    p.d.reset();
    // The pane is the shared receiver of areas while it lives. After its destruction the receiver
    // must be null, or later areas would go to a deleted object.
    EXPECT_EQ(GavloAvgrensMottaker(), nullptr);
}

TEST(CDlgGAVLO, AvbrytKasterUttrekket)
{
    Pane p;
    p.lag();
    p.d->AvbrytKnapp()->click();
    EXPECT_EQ(p.avbrutt, 1);
    EXPECT_EQ(p.avsluttet, 1);
    EXPECT_TRUE(p.startet.empty());
}

// The pane reads the real polygon and search pages through their own
// getters: the buffer texts and when "Start uttrekk" may be pressed.
TEST(CDlgGAVLO, EkteSiderGirBufferOgOk)
{
    struct Tilfelle {
        const char* navn;
        int type;
        const char* buffer;  // the page's buffer field
        bool valgt;          // kind 3: a polygon selected; 8: a hit
        bool firkant;        // kind 8: square
        bool ok;
        const char16_t* tekst;
    };
    // The same buffer of 0 is judged differently: the polygon from file starts with "0.0", but the
    // place-name search is blocked, as its buffer gives the size of the area.
    const std::vector<Tilfelle> tabell{
        {"velg polygon", 3, "25", true, false, true, u"25.0"},
        {"velg polygon uten valg", 3, "25", false, false, false, nullptr},
        {"polygon fra fil", 4, "7", false, false, true, u"7.0"},
        {"polygon fra fil uten buffer", 4, "0", false, false, true, u"0.0"},
        {"stedsnavn sirkel", 8, "150", true, false, true, u"Sirkel, 150.0"},
        {"stedsnavn kvadrat", 8, "80", true, true, true, u"Kvadrat, 80.0"},
        {"stedsnavn uten treff", 8, "150", false, false, false, nullptr},
        {"stedsnavn uten buffer", 8, "0", true, false, false, nullptr},
    };
    for (const Tilfelle& t : tabell) {
        SCOPED_TRACE(t.navn);
        Pane p;  // its recording, with a factory of the real pages
        GavloPanelVert v;
        v.modus = [] { return 64; };
        v.arbeidsKoordsys = [] { return 23; };
        v.startUttrekk = [&p](std::unique_ptr<cGavloUttrekk> u, int m) { p.startet.emplace_back(std::move(u), m); };
        v.avsluttModus = [] {};
        v.nullstillGruppe = [] {};
        v.verktoy = [](int) {};
        p.d = std::make_unique<CDlgGAVLO>(std::move(v), [](int type, IGavloAvgrensMottaker& panel, QWidget* f)
                                                            -> std::unique_ptr<CDlgGAVLOAvgrensSide> {
            switch (type) {
            case 3: return std::make_unique<CDlgGAVLOAvgrensListePoly>(panel, f);
            case 4: return std::make_unique<CDlgGAVLOAvgrensFilPoly>(panel, f);
            case 8: return std::make_unique<TreffStedsnavn>(panel, f);
            default: return nullptr;
            }
        });
        p.d->FyllKoordsysListe({{u"-1 - Velg koordinatsystem", -1}, {u"23 - EUREF89 UTM-sone 33", 23}});
        p.d->Koordsys()->setCurrentIndex(1);
        p.d->Innhold()->Fyll({{u"Bygg", 0x00}, {u"Veg", 0x11}});
        p.d->Geografisk()->SettAvgrensningstype(t.type);
        CDlgGAVLOAvgrensSide* side = p.d->Geografisk()->HentSide(t.type);
        ASSERT_NE(side, nullptr);
        switch (t.type) {
        case 3: {
            auto* s = dynamic_cast<CDlgGAVLOAvgrensListePoly*>(side);
            ASSERT_NE(s, nullptr);
            s->Bufferfelt()->setText(QString::fromLatin1(t.buffer));
            // Keeps the page from reacting while the list is filled. The block lasts to the end of
            // this case, so the pane is not told of the selection by a signal.
            const QSignalBlocker stille(s->Polygonliste());
            s->Polygonliste()->addItem(QStringLiteral("Hol"));
            s->Polygonliste()->item(0)->setSelected(t.valgt);
            p.omraade();
            break;
        }
        case 4: {
            auto* s = dynamic_cast<CDlgGAVLOAvgrensFilPoly*>(side);
            ASSERT_NE(s, nullptr);
            s->Bufferfelt()->setText(QString::fromLatin1(t.buffer));
            p.omraade();
            break;
        }
        case 8: {
            auto* s = dynamic_cast<TreffStedsnavn*>(side);
            ASSERT_NE(s, nullptr);
            // The hit writes the page's members back to its controls, so
            // the user's buffer and shape come after it.
            if (t.valgt)
                s->BrukTreff(23, 6600000.4, 600000.6);
            // The casts are unchecked: the ids must name a line edit and radio buttons on this
            // page.
            static_cast<QLineEdit*>(s->item(CDlgGAVLOAvgrensASG::IDC_BUFFER))->setText(QString::fromLatin1(t.buffer));
            static_cast<QRadioButton*>(s->item(t.firkant ? CDlgGAVLOAvgrensASG::IDC_FIRKANT
                                                         : CDlgGAVLOAvgrensASG::IDC_SIRKEL))
                ->setChecked(true);
            break;
        }
        default: break;
        }
        // Asks for a new judgement explicitly, because the fields were set by code and, for kind
        // 3, with signals blocked.
        p.d->OppdaterOk();
        EXPECT_EQ(p.d->StartKnapp()->isEnabled(), t.ok);
        if (!t.ok)
            continue;
        ASSERT_EQ(p.d->OnOK(), CDlgGAVLO::OkUtfall::Startet);
        ASSERT_EQ(p.startet.size(), 1u);
        EXPECT_EQ(p.startet[0].first->buffer, t.tekst);
    }
}
