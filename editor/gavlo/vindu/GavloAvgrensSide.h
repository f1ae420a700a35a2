#pragma once
// What the extract pane's area-limit pages share: the pane they hand their
// area to and tell about changes, and the two parameter texts every page
// gives the request. The pane's dialog implements IGavloAvgrensMottaker and
// registers itself while it exists; the map's area pointer tools reach it
// through GavloAvgrensMottaker() as the pages do.
#include <QString>
#include <QWidget>

#include <memory>

class cRegion;

class IGavloAvgrensMottaker {
public:
    virtual ~IGavloAvgrensMottaker() = default;
    // Copies the region as the pane's area limit, re-evaluates the OK
    // button and repaints the map.
    virtual void SettAvgrensning(const cRegion& region) = 0;
    // A page's value changed what decides whether the extract may start
    // (the pane re-evaluates its OK button).
    virtual void AvgrensningEndret() = 0;
    // The layer administration's working coordinate system (-9999 without one).
    virtual int HentArbeidsKoordsys() const = 0;
    // The series and scale item data of the "Pek kartblad" page (-1 when
    // none is chosen or the page does not exist).
    virtual void HentPektKartblad(unsigned& serie, unsigned& malestokk) const = 0;
    // Puts a sheet name into the "Tast kartblad" page.
    virtual void SettTastetKartblad(const QString& kartblad) = 0;
};

// The pane's dialog while it exists, else nullptr.
IGavloAvgrensMottaker* GavloAvgrensMottaker();
void SettGavloAvgrensMottaker(IGavloAvgrensMottaker* mottaker);

// One area-limit page: a frameless child of the geographic tab, kept with
// its values for the pane's life.
class CDlgGAVLOAvgrensSide : public QWidget {
public:
    CDlgGAVLOAvgrensSide(IGavloAvgrensMottaker& panel, QWidget* forelder) : QWidget(forelder), panel_(panel) {}
    // The request's two area-limit parameter texts (both empty by default).
    virtual void HentParametre(QString& parameter1, QString& parameter2)
    {
        parameter1.clear();
        parameter2.clear();
    }

protected:
    IGavloAvgrensMottaker& panel_;
};

// The page of an area-limit kind (1, 3-6, 8-14), nullptr for the kinds
// without a page (0, 2, 7, 15) and unknown ones.
std::unique_ptr<CDlgGAVLOAvgrensSide> LagAvgrensSide(int type, IGavloAvgrensMottaker& panel, QWidget* forelder);
