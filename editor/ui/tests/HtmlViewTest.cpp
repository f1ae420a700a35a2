/*
 * Checks that the HTML view refuses both a remote image and an existing local file, and that a
 * clicked link reaches only the LenkeKlikket callback.
 */
#include "CKovlaHtmlView.h"

#include <gtest/gtest.h>

#include <QtGui/QTextDocument>

#include <filesystem>
#include <fstream>

namespace {

class SpionHtmlView : public CKovlaHtmlView {
public:
    using CKovlaHtmlView::loadResource;
};

} // namespace

TEST(KovlaHtmlView, LoadsNoResourcesAndFollowsNoLinks)
{
    const auto fil = std::filesystem::temp_directory_path() / "h37-bilde.html";
    // The temporary stream is destroyed at the semicolon, which flushes and closes the file. The
    // file therefore exists when the view is asked for it, and an invalid result means refusal,
    // not absence.
    std::ofstream(fil) << "<p>hemmelig</p>";
    SpionHtmlView v;
    EXPECT_FALSE(v.openLinks());
    EXPECT_FALSE(v.openExternalLinks());
    EXPECT_FALSE(v.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("http://eksempel.invalid/a.png"))).isValid());
    EXPECT_FALSE(v.loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile(QString::fromStdString(fil.string()))).isValid());
    QUrl klikket;
    v.LenkeKlikket = [&](const QUrl& u) { klikket = u; };
    v.VisHtml(QStringLiteral("<p>Tekst <a href=\"https://wms.example/x\">lenke</a></p>"));
    Q_EMIT v.anchorClicked(QUrl(QStringLiteral("https://wms.example/x")));
    EXPECT_EQ(klikket.toString(), QStringLiteral("https://wms.example/x"));
    EXPECT_TRUE(v.toPlainText().contains(QStringLiteral("Tekst lenke")));
    std::filesystem::remove(fil);
}
