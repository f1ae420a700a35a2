#pragma once
// The child frame round the map view: it has no close box of its own, and a
// close request leaves files out (Fil/Utelat) instead of closing it.
#include <QtWidgets/QMdiSubWindow>

class CKovlaFrame final : public QMdiSubWindow {
public:
    explicit CKovlaFrame(QWidget* forelder);
    ~CKovlaFrame() override;

    // The frame closes only when the main frame ends.
    void TillatLukking() { kanLukkes_ = true; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool kanLukkes_ = false;
};
