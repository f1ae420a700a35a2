#pragma once
// A page view that lives as a child of a pane. It shows what it is given and
// nothing else: no remote or local resources are fetched (the pages come
// from data), and a clicked link is only reported, never followed, so the
// owner decides what may be opened.
#include <QtWidgets/QTextBrowser>

#include <functional>

class CKovlaHtmlView : public QTextBrowser {
public:
    explicit CKovlaHtmlView(QWidget* forelder = nullptr);
    void VisHtml(const QString& html);
    // Called with the link the user clicked.
    std::function<void(const QUrl&)> LenkeKlikket;

protected:
    QVariant loadResource(int type, const QUrl& navn) override;
};
