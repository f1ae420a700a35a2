#pragma once
// The two area-limit pages that take the extract's area from surfaces of
// ZOZO files: "Velg polygon" (kind 3), prepared polygon files of the
// installation picked by type and name, and "Polygon fra fil" (kind 4), the
// surfaces of any file whose attribute has a value. Both hand the area to
// the pane at once: buffered, as the convex hull when several surfaces were
// found, and as the enclosing rectangle on request ("Omskrevet").
#include <functional>
#include <string>
#include <vector>

#include "GavloAvgrensSide.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CDlgGAVLOAvgrensListePoly : public CDlgGAVLOAvgrensSide {
public:
    enum : int { IDD = 10500, IDC_POLYGONER = 13076, IDC_TYPE = 13078, IDC_BUFFER = 13080, IDC_OMSKREVET = 13081 };

    CDlgGAVLOAvgrensListePoly(IGavloAvgrensMottaker& panel, QWidget* forelder);

    // Reads the polygon-type file into the type list and restores the chosen
    // type and polygons (each time the kind is chosen).
    void LesPolygontyper();
    // The polygon file's coordinate system; -1 when the list was not read.
    int FyllPolygonliste();
    int AntallValgte() const;
    int HentBuffer();
    // The type; the chosen names without '*', separated by ", L".
    void HentParametre(QString& parameter1, QString& parameter2) override;

    void OnTypeValgt();
    void OnOmskrevet();

    QComboBox* Typeliste() const { return m_typer; }
    QListWidget* Polygonliste() const { return m_polygoner; }
    QLineEdit* Bufferfelt() const { return m_bufferFelt; }
    QCheckBox* Omskrevet() const { return m_omskrevetBoks; }
    const std::u16string& Polygonfil() const { return m_polygonfil; }
    const std::u16string& Polygonattributt() const { return m_attributt; }
    const std::vector<std::u16string>& ValgteNavn() const { return m_valgte; }

private:
    void LesKontroller();
    // Walks the type file's entries for the chosen type; false when it
    // could not be read.
    bool FinnValgtType(bool fyllTypeliste);
    void ByggValgte();
    void LagRegion();

    std::vector<std::u16string> m_valgte;
    int m_omskrevet = 0;
    int m_omskrevetIKraft = 0;
    std::u16string m_type = u"Kommunenavn";
    std::u16string m_typefil;
    std::u16string m_polygonfil;
    std::u16string m_attributt;
    long m_buffer = 0;

    QListWidget* m_polygoner = nullptr;
    QComboBox* m_typer = nullptr;
    QLineEdit* m_bufferFelt = nullptr;
    QCheckBox* m_omskrevetBoks = nullptr;
};

class CDlgGAVLOAvgrensFilPoly : public CDlgGAVLOAvgrensSide {
public:
    enum : int {
        IDD = 10541,
        IDC_BUFFER = 14078,
        IDC_FILNAVN = 14079,
        IDC_EGENSKAP = 14080,
        IDC_VERDI = 14081,
        IDC_FINNFIL = 14082,
        IDC_VIS = 14083,
        IDC_RESULTAT = 14084,
        IDC_OMSKREVET = 14085
    };
    // The file-open dialog: (title, filter, proposed file, start folder) ->
    // the chosen path, empty for Cancel.
    using Filvalg = std::function<QString(const QString&, const QString&, const QString&, const QString&)>;

    CDlgGAVLOAvgrensFilPoly(IGavloAvgrensMottaker& panel, QWidget* forelder);

    int HentBuffer();
    // The file name; the attribute, one blank and the value.
    void HentParametre(QString& parameter1, QString& parameter2) override;

    void OnFinnFil();
    void OnEgenskapListe();
    void OnVerdiListe();
    void OnVis();
    // The count of surfaces the last "Vis" found.
    int AntallFlater() const { return m_antall; }

    void SettFilvalg(Filvalg valg) { m_filvalg = std::move(valg); }
    QLineEdit* Filnavn() const { return m_filnavnFelt; }
    QComboBox* Egenskap() const { return m_egenskap; }
    QComboBox* Verdi() const { return m_verdi; }
    QLabel* Resultat() const { return m_resultatTekst; }
    QCheckBox* Omskrevet() const { return m_omskrevetBoks; }
    QLineEdit* Bufferfelt() const { return m_bufferFelt; }
    QPushButton* Vis() const { return m_vis; }

private:
    void LesKontroller();
    void SkrivKontroller();

    long m_buffer = 0;
    QString m_filnavn, m_attributt, m_verdiTekst, m_resultat;
    int m_omskrevet = 0;
    int m_omskrevetIKraft = 0;
    QString m_startmappe;
    bool m_egenskaperLest = false;
    bool m_verdierLest = false;
    int m_antall = 0;
    Filvalg m_filvalg;

    QLineEdit* m_bufferFelt = nullptr;
    QLineEdit* m_filnavnFelt = nullptr;
    QComboBox* m_egenskap = nullptr;
    QComboBox* m_verdi = nullptr;
    QLabel* m_resultatTekst = nullptr;
    QCheckBox* m_omskrevetBoks = nullptr;
    QPushButton* m_vis = nullptr;
};
