#pragma once
// "Kontroll av GML / XML dokument": pick a document, queue its check against
// its schemas, watch the check's messages arrive, and preview the lines
// around a message's line, any line or the end of the file. "Kontroll av GML
// skjema" only asks for the schema file whose check the command queues.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CTbVindu.h"
#include "Window.h"
#include "cKovlaDialog.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// Where the check's messages go: posted to the dialog through its handle,
// so that messages after the dialog has closed find no window and are
// dropped. Any thread.
class GmlDialogVindu : public CTbVindu {
public:
    explicit GmlDialogVindu(plat::qt::WindowId dialog) : dialog_(dialog) {}
    void SendMelding(int64_t wparam, std::u16string_view tekst) override;

private:
    plat::qt::WindowId dialog_;
};

class dlgKtrlGMLDok : public cKovlaDialog {
public:
    // Queues the check of the document; the flag asks the check to stop
    // (set when the dialog closes).
    using Starter = std::function<void(const std::u16string& fil, bool skrivLogg, plat::qt::WindowId vindu,
                                       std::shared_ptr<std::atomic<bool>> stopp)>;

    dlgKtrlGMLDok(std::vector<std::u16string> gmlFiler, QWidget* forelder, Starter starter);
    ~dlgKtrlGMLDok() override;

    // Message 1035 of the check: the document's line (0 none) and a text
    // (none: the end of the output when the line is 1).
    void Melding(int64_t linje, const std::optional<std::u16string>& tekst);

    QComboBox* Datafil() const { return datafil_; }
    QListWidget* Feilliste() const { return feil_; }
    QListWidget* Forhandsvisning() const { return visning_; }
    void VisLinjerRundt(int64_t linje);
    void VisSlutten();
    void DobbeltklikkFeil(int rad);

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCancel() override;
    void onCommand(int id, int varsel) override;

private:
    void modusRegel();
    void nullstill();
    void lesVerdier();
    void visVerdier();
    void visForhandsvisning(const struct GmlForhandsvisning& v);
    void bla();
    void stoppKontroll();

    std::vector<std::u16string> gmlFiler_;
    Starter starter_;
    std::shared_ptr<std::atomic<bool>> stopp_;
    std::u16string fil_;
    int modus_ = 0;
    int64_t linje_ = 1;
    bool skrivLogg_ = false;

    QComboBox* datafil_;
    QRadioButton* moduser_[3];
    QLineEdit* linjeFelt_;
    QCheckBox* logg_;
    QPushButton* start_;
    QLabel* feilEtikett_;
    QLabel* visEtikett_;
    QListWidget* feil_;
    QListWidget* visning_;
};

class dlgKtrlGMLSkjema : public cKovlaDialog {
public:
    explicit dlgKtrlGMLSkjema(QWidget* forelder);
    const std::u16string& Skjemafil() const { return fil_; }

protected:
    void OnInitDialog() override;
    void onOk() override;
    void onCommand(int id, int varsel) override;

private:
    std::u16string fil_;
    QLineEdit* felt_;
};
