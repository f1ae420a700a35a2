#pragma once
// "Tegnforklaring": the legend of the foreground layer's command file in a
// window of its own beside the map. The legend file is written once into a
// private temporary folder, opened in a file base of the window's own and
// drawn by a copy of the layer's rules into the window's own picture; the
// layer, its base and the map are not touched. Scroll bars pan the legend
// (0-100, line 4, page 20); resizing draws it again.
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <array>
#include <memory>
#include <set>
#include <string>

#include "Tegnforklaringsfil.h"

class CTirbo;
class QScrollBar;
class cDatalag;
struct LC_FILADM;

class dlgVisTegnforkVindu : public QWidget {
public:
    // lag: the foreground layer (its command file and, for the active data,
    // its groups); forelder: the main frame, whose upper right corner the
    // window takes.
    dlgVisTegnforkVindu(const cTegnforklaringsvalg& valg, QWidget* forelder);
    ~dlgVisTegnforkVindu() override;

    // Reads the command file, writes the legend file and draws it. The rule
    // names of the groups shown (the active data) come from the caller.
    bool ByggTegnforklaring(const std::u16string& kommandofil, const std::set<std::u16string>& regelnavn);
    // Draws the legend file again; holdForskyvning keeps the pixel offsets
    // (resizing), else they follow the scroll positions.
    void TegnTegnforklaring(bool holdForskyvning);

    const std::u16string& Legendefil() const { return fil_; }
    // The window's own base, which holds the legend file.
    CTirbo& Base() const { return *base_; }
    const QImage& Bilde() const { return bilde_; }
    QScrollBar* Loddrett() const { return loddrett_; }
    QScrollBar* Vannrett() const { return vannrett_; }
    // The one legend window of the program, null when none is open.
    static dlgVisTegnforkVindu* Aktiv();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QSize klient() const;

    cTegnforklaringsvalg valg_;
    std::unique_ptr<CTirbo> base_;
    std::unique_ptr<cTegneregler> regler_;
    std::u16string mappe_;
    std::u16string fil_;
    LC_FILADM* aapen_ = nullptr;
    bool harOmraade_ = false;
    std::array<double, 4> omraade_{};
    int32_t forskyvX_ = 0, forskyvY_ = 0;
    QImage bilde_;
    QScrollBar* loddrett_;
    QScrollBar* vannrett_;
    bool bygget_ = false;
};
