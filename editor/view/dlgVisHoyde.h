#pragma once
// The height window ("Høyde - profil", "Høyde - snitt", the side view): a
// modeless window that paints what the height jobs swapped in last, with the
// axis values beside the picture. Closing it ends the height view and stops
// its job.
#include <QtCore/QTimer>

#include <array>

#include "cKovlaDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

class cHoydeFlate;

class dlgVisHoyde : public cKovlaDialog {
public:
    explicit dlgVisHoyde(QWidget* forelder);
    ~dlgVisHoyde() override;

    // 0 section, 1 group profile, 2 side view.
    int Visning() const { return visning_; }
    QLineEdit* Topp() const { return topp_; }
    QLineEdit* Bunn() const { return bunn_; }
    QLineEdit* Lengde() const { return lengde_; }
    QLabel* Lengdetekst() const { return lengdetekst_; }
    QPushButton* VriAkse() const { return vriAkse_; }
    QWidget* Flate() const;
    // The axis values and the picture from the last result (UI thread).
    void Oppdater();
    // The side view drawn anew for the picture's size and the axis; meld
    // tells in a box when the window holds no heights.
    void StartSidevisning(bool meld = true);
    // After the map was drawn: the side view of a window that changed is
    // drawn anew, without the box.
    void EtterKarttegning();

protected:
    void OnInitDialog() override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void onCommand(int id, int varsel) override;

private:
    int visning_ = 1;
    cHoydeFlate* flate_ = nullptr;
    QLineEdit* topp_ = nullptr;
    QLineEdit* bunn_ = nullptr;
    QLineEdit* lengde_ = nullptr;
    QLabel* lengdetekst_ = nullptr;
    QPushButton* lagre_ = nullptr;
    QPushButton* vriAkse_ = nullptr;
    QTimer storrelse_;
    // The map window the side view was last drawn for.
    std::array<double, 4> sidevindu_{};
};
