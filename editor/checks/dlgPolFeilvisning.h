#pragma once
// "Vise feilsituasjoner i flater": which of the seven kinds of surface error
// are drawn and reported, and the colour of each; "Avgrensingsfeil" and
// "Flatekontroll repr.punkt": the settings of the boundary check and of the
// representation-point check. Each works on the area-error group of the
// document settings; the command queues its job on OK.
#include <array>
#include <cstdint>

#include "cKovlaDialog.h"
#include "cParamDoc.h"

class QCheckBox;
class QPushButton;
class cEditFarge;

// The switches of the combined check that are not stored: kept for the
// program's run.
struct PolFeilTillegg {
    int32_t InklusivHoyde = 0;
    int32_t OyTangent = 1;
    uint32_t FargeOytangent = 0xFF00FF;
};

class dlgPolFeilvisning : public cKovlaDialog {
public:
    dlgPolFeilvisning(cFeilvisningOppsett* verdier, PolFeilTillegg* tillegg, QWidget* forelder);

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    void tegneregel();
    void femregel();

    cFeilvisningOppsett* verdier_;
    PolFeilTillegg* tillegg_;
    QCheckBox* tegn_;
    QCheckBox* rapport_;
    std::array<QCheckBox*, 7> vis_{};        // 1- to 5-errors, outside, island
    QCheckBox* hoyde_;
    std::array<cEditFarge*, 7> farge_{};
    std::array<QPushButton*, 7> knapp_{};
};

// The boundary check: heights and emptying the work list.
class dlgPolAvgrensingsfeil : public cKovlaDialog {
public:
    dlgPolAvgrensingsfeil(int32_t* hoyde, int32_t* nullstill, QWidget* forelder);

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    int32_t* hoydeVerdi_;
    int32_t* nullstillVerdi_;
    QCheckBox* hoyde_;
    QCheckBox* nullstill_;
};

// The representation-point check: move faulty points into their surface.
class dlgPolRepFeil : public cKovlaDialog {
public:
    dlgPolRepFeil(int32_t* rett, QWidget* forelder);

protected:
    void OnInitDialog() override;
    void onOk() override;

private:
    int32_t* rettVerdi_;
    QCheckBox* rett_;
};
