#pragma once
// The dialog of VelmarTest with a file-open dialog that answers from a list
// (and notes the filters it was asked with), for the dialog tests.
#include <QtCore/QString>

#include <vector>

#include "CVelmarTestDlg.h"

namespace velmartest {

class SvarDlg : public CVelmarTestDlg {
public:
    std::vector<QString> svar;
    std::vector<QString> filtre;

protected:
    QString velgFil(const QString& filter) override
    {
        filtre.push_back(filter);
        if (svar.empty())
            return {};
        QString s = svar.front();
        svar.erase(svar.begin());
        return s;
    }
};

} // namespace velmartest
