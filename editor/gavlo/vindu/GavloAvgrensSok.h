#pragma once
// The area-limit pages that find one point through the portal's searches
// and make the extract's area a circle or square buffer around it: place
// name (kind 8), address (kind 9) and cadastre unit (kind 10). Municipality
// and county names are resolved to numbers through the portal's county and
// municipality table; the two names that two counties share ("HERØY",
// "VÅLER") carry the county as " I " and the county in capitals.
#include <QString>

#include <functional>
#include <map>
#include <vector>

#include "GavloAvgrensSide.h"

class QLineEdit;
class QRadioButton;
struct cFylkeKommuneListe;

// A name to resolve: the number found (municipality, or county when the
// name is a county's) and the county it must lie in (0: any).
struct d_FylkeKommune {
    QString navn;
    int nummer = 0;
    int fylke = 0;
};

// Resolves the record's name (in capitals) in the table: a county suffix
// sets the county and is cut off. False when the table holds no county;
// true otherwise, also when nothing matched (the number is then unchanged).
// With bareKommuner a county's name is not taken (the searches that want a
// municipality number: "OSLO" is both).
bool FinnKommunenummerITabell(const cFylkeKommuneListe& tabell, d_FylkeKommune& post, bool bareKommuner = false);
// The same over a table fetched from the portal for this call.
bool FinnKommunenummer(QWidget* side, d_FylkeKommune& post, bool bareKommuner = false);
// The tree choice of a county or municipality: its name, with the county
// suffix for the four numbers that need one; empty when cancelled or when
// no table could be fetched.
QString VelgFylkeEllerKommune(QWidget* side);

// The two choice dialogs the pages ask: the program's own county choice and
// county tree unless others are installed (tests). Both answer plat::qt::dialog::Ok or Cancel.
struct GavloKommunevalg {
    // One of two counties for a municipality name (valg: the radio button
    // chosen at start, -1 none); the chosen county in capitals, empty when
    // OK was pressed without a choice.
    std::function<int(QWidget* forelder, const QString& kommune, const QString& fylke1, const QString& fylke2,
                      int valg, QString& valgtFylke)>
        velgFylke;
    // A county or municipality of the table: its text and number (0 and
    // empty when OK was pressed on nothing).
    std::function<int(QWidget* forelder, const cFylkeKommuneListe& tabell, QString& navn, int& nummer)>
        velgFylkeKommune;
};
// Installs the dialogs (an empty member keeps the fallback); returns the
// previous ones.
GavloKommunevalg SettGavloKommunevalg(GavloKommunevalg valg);

// What the three pages share: the municipality field, the found point and
// the buffer around it.
class CDlgGAVLOAvgrensASG : public CDlgGAVLOAvgrensSide {
public:
    enum : int {
        IDC_KOMMUNE_ETIKETT = 13088,
        IDC_KOMMUNE = 13091,
        IDC_KOORDSYS = 13087,
        IDC_BUFFER = 13092,
        IDC_BUFFER_ENHET = 13094,
        IDC_NORD = 13100,
        IDC_OST = 13101,
        IDC_SIRKEL = 13102,
        IDC_FIRKANT = 13103,
        IDC_VELG = 13097,
        IDC_SOK = 13093
    };
    CDlgGAVLOAvgrensASG(IGavloAvgrensMottaker& panel, QWidget* forelder);

    // Each reads the controls first.
    int HentBuffer() { return LesMedlem(&CDlgGAVLOAvgrensASG::m_buffer); }
    int HentKoordsys() { return LesMedlem(&CDlgGAVLOAvgrensASG::m_koordsys); }
    int HentNord() { return LesMedlem(&CDlgGAVLOAvgrensASG::m_nord); }
    int HentOst() { return LesMedlem(&CDlgGAVLOAvgrensASG::m_ost); }
    int ErFirkantbuffer() { return LesMedlem(&CDlgGAVLOAvgrensASG::m_firkant); }
    // The buffer around the point to the pane (nothing without a buffer
    // above 0 or without a point).
    void LagBuffer();
    // "Søk" and "...".
    virtual void Sok() {}
    virtual void VelgKommune() {}

    // The controls by number (tests and the pane), nullptr for none.
    QWidget* item(int id) const;

protected:
    // Dialog data exchange: controls to members, members to controls.
    virtual void LesKontroller();
    virtual void SkrivKontroller();
    void showEvent(QShowEvent* e) override;
    // Lays out the shared controls below the page's own rows (in dialog
    // units from the top) and labels the municipality field.
    void ByggFelles(int y, const QString& kommuneEtikett);
    QLineEdit* LagFelt(const QString& etikett, int x, int y, int etikettBredde, int bredde, int id, bool tall);
    void Registrer(QWidget* kontroll, int id);
    int LesMedlem(int CDlgGAVLOAvgrensASG::*medlem);
    // A confirmed hit: the point in the working system, truncated to whole
    // units, then the buffer.
    void BrukTreff(int koordsys, double nord, double ost);
    static QString Trim(const QString& tekst); // of " ,;" at both ends
    static int LesTall(const QLineEdit* felt); // leading digits, 0 for none
    int px(double x) const;
    int py(double y) const;

    QString m_kommune;
    int m_koordsys = 0;
    int m_buffer = 100;
    int m_nord = 0;
    int m_ost = 0;
    int m_firkant = 0;
    bool m_skriver = false;

private:
    std::map<int, QWidget*> m_kontroller;
    QLineEdit* m_kommuneFelt = nullptr;
    QLineEdit* m_koordsysFelt = nullptr;
    QLineEdit* m_bufferFelt = nullptr;
    QLineEdit* m_nordFelt = nullptr;
    QLineEdit* m_ostFelt = nullptr;
    QRadioButton* m_sirkel = nullptr;
    QRadioButton* m_firkant_ = nullptr;
};

// Kind 8: a place name, within the municipalities or counties named.
class CDlgGAVLOAvgrensStedsnavn : public CDlgGAVLOAvgrensASG {
public:
    enum : int { IDD = 10502, IDC_STEDSNAVN = 13096 };
    CDlgGAVLOAvgrensStedsnavn(IGavloAvgrensMottaker& panel, QWidget* forelder);
    void HentParametre(QString& parameter1, QString& parameter2) override;
    void Sok() override;
    void VelgKommune() override;
    // The names resolved by the last search, in their order.
    const std::vector<d_FylkeKommune>& Kommuneliste() const { return m_liste; }

protected:
    void LesKontroller() override;
    void SkrivKontroller() override;

private:
    QLineEdit* m_navnFelt = nullptr;
    QString m_stedsnavn;
    std::vector<d_FylkeKommune> m_liste;
};

// Kind 9: a street address in one municipality (or the whole country).
class CDlgGAVLOAvgrensAdresse : public CDlgGAVLOAvgrensASG {
public:
    enum : int { IDD = 10487, IDC_GATENAVN = 13105, IDC_HUSNR = 13107 };
    CDlgGAVLOAvgrensAdresse(IGavloAvgrensMottaker& panel, QWidget* forelder);
    void HentParametre(QString& parameter1, QString& parameter2) override;
    void Sok() override;
    void VelgKommune() override;

protected:
    void LesKontroller() override;
    void SkrivKontroller() override;

private:
    QLineEdit* m_gateFelt = nullptr;
    QLineEdit* m_husnrFelt = nullptr;
    QString m_gatenavn;
    int m_husnr = 0;
};

// Kind 10: a cadastre unit (GNR/BNR/FNR/SNR) in one municipality.
class CDlgGAVLOAvgrensGID : public CDlgGAVLOAvgrensASG {
public:
    enum : int { IDD = 10504, IDC_GNR = 13162, IDC_BNR = 13164, IDC_FNR = 13166, IDC_SNR = 13168 };
    CDlgGAVLOAvgrensGID(IGavloAvgrensMottaker& panel, QWidget* forelder);
    void HentParametre(QString& parameter1, QString& parameter2) override;
    void Sok() override;
    void VelgKommune() override;

protected:
    void LesKontroller() override;
    void SkrivKontroller() override;

private:
    QLineEdit* m_gnrFelt = nullptr;
    QLineEdit* m_bnrFelt = nullptr;
    QLineEdit* m_fnrFelt = nullptr;
    QLineEdit* m_snrFelt = nullptr;
    int m_gnr = 0;
    int m_bnr = 0;
    QString m_fnr;
    QString m_snr;
};

// FNR and SNR as the cadastre search takes them: -1 when empty or not a
// number above 0, 0 for "0".
int GavloEnhetsnummer(const QString& tekst);
