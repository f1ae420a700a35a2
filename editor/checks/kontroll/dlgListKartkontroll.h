#pragma once
// The map-control dialogs: two selections (measured control points, map
// data) and a search radius, one dialog per kind of map data.
#include <string>
#include <string_view>

#include "cKovlaDialog.h"
#include "cOppsett.h"

class QLineEdit;
class QPlainTextEdit;

// Each line trimmed, blank lines dropped, every line ended by CR LF (an
// empty text gives one CR LF).
std::u16string KartkontrollNormaliser(std::u16string_view tekst);
// What a stored selection opens as: "VELG " when shorter than 6 characters.
std::u16string KartkontrollStartTekst(const std::u16string& lagret);

enum class KartkontrollType { Punkt = 0, Linje = 1, Kurve = 2, Hoydekurver = 3 };

class dlgListKartkontroll : public cKovlaDialog {
public:
    dlgListKartkontroll(KartkontrollType type, cKartkontroll* gruppe, QWidget* forelder);
    QPlainTextEdit* Maalt() const { return maalt_; }
    QPlainTextEdit* Datasett() const { return datasett_; }
    QLineEdit* Radius() const { return radius_; }

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    KartkontrollType type_;
    cKartkontroll* gruppe_;
    QPlainTextEdit* maalt_;
    QPlainTextEdit* datasett_;
    QLineEdit* radius_;
};

struct dlgListKartkontrollPunkt : dlgListKartkontroll {
    dlgListKartkontrollPunkt(cKartkontroll* g, QWidget* f) : dlgListKartkontroll(KartkontrollType::Punkt, g, f) {}
};
struct dlgListKartkontrollLinje : dlgListKartkontroll {
    dlgListKartkontrollLinje(cKartkontroll* g, QWidget* f) : dlgListKartkontroll(KartkontrollType::Linje, g, f) {}
};
struct dlgListKartkontrollKurve : dlgListKartkontroll {
    dlgListKartkontrollKurve(cKartkontroll* g, QWidget* f) : dlgListKartkontroll(KartkontrollType::Kurve, g, f) {}
};
struct dlgListKartkontrollHoydekurver : dlgListKartkontroll {
    dlgListKartkontrollHoydekurver(cKartkontroll* g, QWidget* f)
        : dlgListKartkontroll(KartkontrollType::Hoydekurver, g, f) {}
};
