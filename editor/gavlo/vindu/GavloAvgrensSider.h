#pragma once
// The seven area-limit pages without searches: typed rectangle, typed map
// sheet, pointed map sheet, copy data, update date, project number and
// LokalId. The typed pages build an area and hand it to the pane; the others
// hold values the pane's OK reads.
#include "GavloAvgrensSide.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class cEditDesimalTall;

// Kind 1: a rectangle (or a centre circle) typed in a chosen system.
class CDlgGAVLOAvgrensTastRekt : public CDlgGAVLOAvgrensSide {
public:
    enum { IDD = 10431 };
    CDlgGAVLOAvgrensTastRekt(IGavloAvgrensMottaker& panel, QWidget* forelder);

    // The "Sentrumskoordinat" check.
    int ErSentrum() const;
    // The buffer in metres (used with the centre).
    int HentBuffer() const;

    // "Vis": builds the area and hands it to the pane; message 89 for a
    // missing system, an empty extent or a corner the transformation fails.
    void OnVis();
    // Enables the "Max:" row or the buffer after the check.
    void OnSentrum();

    cEditDesimalTall* minNord = nullptr; // 1627
    cEditDesimalTall* minOst = nullptr;  // 1629
    cEditDesimalTall* maksNord = nullptr; // 1626
    cEditDesimalTall* maksOst = nullptr;  // 1628
    QComboBox* koordsys = nullptr;        // 12980
    QCheckBox* sentrum = nullptr;         // 14086
    QLineEdit* buffer = nullptr;          // 14087
    QLabel* bufferEtikett = nullptr;      // 14088
    QPushButton* vis = nullptr;           // 12981
};

// Kinds 5 and 6: a map sheet by name.
class CDlgGAVLOAvgrensTastKart : public CDlgGAVLOAvgrensSide {
public:
    enum { IDD = 10494 };
    CDlgGAVLOAvgrensTastKart(IGavloAvgrensMottaker& panel, QWidget* forelder);

    // The sheet name, trimmed in place.
    QString HentKartblad();
    void SettKartblad(const QString& kartblad);
    // Parameter 1 is the trimmed sheet name.
    void HentParametre(QString& parameter1, QString& parameter2) override;

    // "Vis": the sheet's frame in the working system (the sheet's own
    // without one); message 89 when the sheet cannot be placed.
    void OnVis();

    QLineEdit* kartblad = nullptr; // 1631
    QPushButton* vis = nullptr;    // 12981
};

// Kind 6: the series and scale the map-sheet pointer tool searches.
class CDlgGAVLOAvgrensPekKart : public CDlgGAVLOAvgrensSide {
public:
    enum { IDD = 10496 };
    CDlgGAVLOAvgrensPekKart(IGavloAvgrensMottaker& panel, QWidget* forelder);

    // Item data of the chosen series and scale (unsigned -1 when none).
    void HentSerieOgMalestokk(unsigned& serie, unsigned& malestokk) const;
    // Refills the scale list for the chosen series.
    void OnKartserieValgt();

    QComboBox* kartserie = nullptr; // 12916
    QComboBox* malestokk = nullptr; // 12917
};

// Kind 11: the copy-data area id.
class CDlgGAVLOAvgrensKopidata : public CDlgGAVLOAvgrensSide {
public:
    enum { IDD = 10498 };
    CDlgGAVLOAvgrensKopidata(IGavloAvgrensMottaker& panel, QWidget* forelder);

    int HentOmradeId() const;
    // Parameter 1 is the id as "%d".
    void HentParametre(QString& parameter1, QString& parameter2) override;
    void OnOmradeIdEndret();

    QLineEdit* omradeId = nullptr; // 13003
};

// Kind 12: update-date operator, date and optional time.
class CDlgGAVLOAvgrensOppdateringsdato : public CDlgGAVLOAvgrensSide {
public:
    enum { IDD = 10506 };
    CDlgGAVLOAvgrensOppdateringsdato(IGavloAvgrensMottaker& panel, QWidget* forelder);

    // The operator text and the date as "YYYYMMDD", with "HHMMSS" appended
    // when the time has a value.
    void HentParametre(QString& operatortekst, QString& dato) override;

    QComboBox* operatorValg = nullptr; // 13637
    QDateEdit* dato = nullptr;         // 13635
    QTimeEdit* tid = nullptr;          // 13636
    QCheckBox* medTid = nullptr;       // the time picker's check
};

// Kind 13: the GEOREF project number (typed in capitals).
class CDlgGAVLOAvgrensProsjektNr : public CDlgGAVLOAvgrensSide {
public:
    enum { IDD = 10492 };
    CDlgGAVLOAvgrensProsjektNr(IGavloAvgrensMottaker& panel, QWidget* forelder);

    // The number as typed (untrimmed).
    QString HentProsjektnummer() const;
    void HentParametre(QString& parameter1, QString& parameter2) override;
    void OnEndret();

    QLineEdit* prosjektnummer = nullptr; // 13006
};

// Kind 14: LokalId list, one per line (typed in lower case).
class CDlgGAVLOAvgrensLokalid : public CDlgGAVLOAvgrensSide {
public:
    enum { IDD = 20387 };
    CDlgGAVLOAvgrensLokalid(IGavloAvgrensMottaker& panel, QWidget* forelder);

    // True when the whole text is longer than 35 characters.
    bool ErUtfylt() const;
    // Parameter 1: the lines, trimmed, blank and "!" lines dropped, joined
    // with ",".
    void HentParametre(QString& parameter1, QString& parameter2) override;
    void OnEndret();

    QPlainTextEdit* lokalid = nullptr; // 14069
};
