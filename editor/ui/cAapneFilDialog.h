#pragma once
// The file dialog for files to be read. A typed name that is there in
// another letter case is the file that is there (names come from projects,
// lists and habits of other systems): the dialog takes it as if it had been
// typed as found, where Qt's own dialog says it does not exist.
#include <QtWidgets/QFileDialog>

class cAapneFilDialog : public QFileDialog {
public:
    explicit cAapneFilDialog(QWidget* eier = nullptr, const QString& tittel = {}, const QString& mappe = {},
                             const QString& filter = {});
    ~cAapneFilDialog() override;

    // As QFileDialog::getOpenFileName, through this dialog: the file chosen,
    // empty when cancelled.
    static QString HentFilnavn(QWidget* eier, const QString& tittel, const QString& start, const QString& filter,
                               QString* valgtFilter = nullptr, Options valg = {});

    void accept() override;
};
