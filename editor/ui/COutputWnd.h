#pragma once
// The output pane ("Output"): the editor's log in a list on the tab "LOGG",
// the current run at first and, once a second while the pane shows, the
// lines appended since. Copy, clear, reload, the whole log, tips for long
// lines, an in-place field to copy part of a line, and a double click on a
// line with a coordinate centres the map there.
#include <QtCore/QPointer>
#include <QtWidgets/QListWidget>

#include <functional>
#include <string>

#include "CKovlaDockablePane.h"
#include "LoggLeser.h"

class QLineEdit;
class QTabWidget;
class QTimer;

class COutputList : public QListWidget {
public:
    explicit COutputList(QWidget* forelder = nullptr);
    // The selected lines (at most 1024), each followed by CR LF.
    QString ValgteLinjer() const;
    void Kopier();

    // The in-place field over the current line (its text all selected, to
    // copy part of it; what is typed there is never taken back). A first
    // click selects a line, a second click on it opens the field; Insert
    // opens it too. Scrolling, resizing, a right or double click close it.
    void AapneFelt();
    void LukkFelt();
    QLineEdit* Felt() const { return felt_; }
    int FeltLinje() const { return feltLinje_; }

protected:
    void keyReleaseEvent(QKeyEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QPointer<QLineEdit> felt_;
    int feltLinje_ = -1;
    bool dobbeltklikk_ = false;
};

class COutputLoggList : public COutputList {
public:
    explicit COutputLoggList(QWidget* forelder = nullptr);

    // The current run again.
    void LesAktuellLogg();
    // One timer tick.
    void Tikk();
    void LukkLogg() { leser_.Lukk(); }
    bool LoggAapen() const { return leser_.ErAapen(); }
    LoggLeser& Leser() { return leser_; }
    // A double click on line i.
    void Dobbeltklikk(int rad);

    // Where the log is, the data area, the centring, the whole-log command.
    std::function<std::u16string()> Loggfil;
    std::function<bool(LoggOmraade&)> Omraade;
    std::function<void(double ost, double nord)> Sentrer;
    std::function<void()> VisHeleLogg;

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    bool aapne();
    void leggTil(const std::vector<std::u16string>& linjer);
    LoggLeser leser_;
};

class COutputWnd : public CKovlaDockablePane {
public:
    explicit COutputWnd(QWidget* forelder = nullptr);
    ~COutputWnd() override;

    bool StartLoggTimer();
    bool StoppLoggTimer();
    bool TimerGaar() const;
    void OppdaterLogg();
    void TilpassBredde();
    COutputLoggList* Liste() const { return liste_; }
    QTabWidget* Faner() const { return faner_; }

    void PanelVist() override;
    void PanelSkjult() override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QTabWidget* faner_ = nullptr;
    COutputLoggList* liste_ = nullptr;
    QTimer* timer_ = nullptr;
};
