/*
 * Hands each clicked link to LenkeKlikket, if set, without navigating, and answers each
 * loadResource call with an invalid value instead of reading anything.
 */
#include "CKovlaHtmlView.h"

CKovlaHtmlView::CKovlaHtmlView(QWidget* forelder) : QTextBrowser(forelder)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::Box);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& u) {
        if (LenkeKlikket)
            LenkeKlikket(u);
    });
}

void CKovlaHtmlView::VisHtml(const QString& html) { setHtml(html); }

QVariant CKovlaHtmlView::loadResource(int, const QUrl&) { return {}; }
