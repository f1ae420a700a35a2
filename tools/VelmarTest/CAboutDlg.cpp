/*
 * Lays out a fixed box of icon, text and OK button in one row; the button is bound to the dialog's
 * Ok command, so the class needs no handler of its own.
 */
#include "CAboutDlg.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>

CAboutDlg::CAboutDlg(QWidget* parent) : plat::qt::Dialog(parent)
{
    setWindowTitle(QStringLiteral("About VelmarTest"));
    auto* ikon = new QLabel(this);
    ikon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* tekst = new QLabel(QStringLiteral("VelmarTest, Version 1.0"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    bindCommand(ok, plat::qt::dialog::Ok);

    auto* rad = new QHBoxLayout;
    rad->addWidget(ikon);
    // Stretch 1 hands spare width to the text alone.
    rad->addWidget(tekst, 1);
    rad->addWidget(ok);
    setLayout(rad);
}

CAboutDlg::~CAboutDlg() = default;
