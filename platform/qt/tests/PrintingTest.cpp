/*
 * Prints to PDF files through PrintJob and has them judged by separate programs, the poppler tools
 * pdfinfo and pdftoppm, so that page sizes and drawing positions are not checked by the code that
 * produced them. The fixture gives each test a folder of its own; its helpers start a tool there,
 * wait for it and hand back its text, from which the page size is parsed in points. A job has to
 * be ended before its file is read. The other tests need no finished job: they ask for
 * capabilities and paper forms, provoke refusals, and take settings through their text form and
 * back.
 */
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Folders.h"
#include "Printing.h"
#include "Process.h"
#include "Surface.h"

using namespace plat::qt;
namespace fs = std::filesystem;

namespace {

class Printing : public ::testing::Test {
protected:
    fs::path dir = plat::makeTempFolder("platqt-print");
    void TearDown() override { fs::remove_all(dir); }

    // Runs a poppler tool; its standard output.
    std::string run(std::vector<std::string> argv) {
        // Every call uses the same out.txt, so the text is read into the returned string before
        // the next tool runs, and only after wait() has seen the process end.
        const fs::path out = dir / "out.txt";
        plat::SpawnOptions opt;
        opt.searchPath = true;
        opt.stdoutFile = out;
        auto p = plat::Process::spawn(argv, opt);
        // ASSERT_TRUE cannot stand in a function that returns a string, so a failed start is
        // recorded here and left by hand with an empty text.
        EXPECT_TRUE(p);
        if (!p)
            return {};
        EXPECT_EQ(p->wait(), 0);
        std::ifstream in(out);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::string pdfinfo(const fs::path& pdf, int page) {
        return run({"pdfinfo", "-f", std::to_string(page), "-l", std::to_string(page), pdf.string()});
    }
};

// "Page    1 size: 595.276 x 841.89 pts (A4)" -> width and height in points.
std::pair<double, double> pageSize(const std::string& info) {
    // Skips the five characters of "size:" and reads number, word, number: " 595.276 x 841.89 pts"
    // gives w 595.276, x "x" and h 841.89. Text without "size:" gives 0 x 0, which fails the
    // callers' comparisons.
    const auto at = info.find("size:");
    if (at == std::string::npos)
        return {0, 0};
    std::istringstream in(info.substr(at + 5));
    double w = 0, h = 0;
    std::string x;
    in >> w >> x >> h;
    return {w, h};
}

} // namespace

TEST_F(Printing, PagesOfAPdfHaveTheFormAndOrientationAsked) {
    PrinterSettings settings;
    settings.form = u"A4";
    settings.outputFile = dir / "kart.pdf";
    PrintJob job;
    ASSERT_TRUE(job.begin(settings, u"ola - Kart")) << job.error();
    ASSERT_NE(job.surface(), nullptr);
    EXPECT_FALSE(job.surface()->deviceCaps().rasterOps);
    // begin() already opens the first page, so one newPage() makes the two pages expected below.
    ASSERT_TRUE(job.newPage());
    ASSERT_TRUE(job.end());
    const std::string info = run({"pdfinfo", settings.outputFile.string()});
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    auto [w, h] = pageSize(pdfinfo(settings.outputFile, 1));
    EXPECT_NEAR(w, 595.28, 0.5);
    EXPECT_NEAR(h, 841.89, 0.5);

    // The form is found whatever the case of its name, and the same job object can begin again
    // once it has ended.
    settings.form = u"a5";
    settings.orientation = Orientation::Landscape;
    settings.outputFile = dir / "liggende.pdf";
    ASSERT_TRUE(job.begin(settings, u"A5"));
    ASSERT_TRUE(job.end());
    std::tie(w, h) = pageSize(pdfinfo(settings.outputFile, 1));
    EXPECT_NEAR(w, 595.28, 0.5); // A5 landscape: 210 x 148 mm
    EXPECT_NEAR(h, 419.53, 0.5);
}

TEST_F(Printing, DrawingLandsWhereTheDeviceUnitsSay) {
    PrinterSettings settings;
    settings.outputFile = dir / "rute.pdf";
    settings.resolution = 300;
    PrintJob job;
    ASSERT_TRUE(job.begin(settings, u"rute"));
    Surface& s = *job.surface();
    const DeviceCaps caps = s.deviceCaps();
    EXPECT_EQ(caps.dpiX, 300);
    // With no offset the device units count from the paper's edge, so a millimetre drawn is the
    // same millimetre on the rendered page.
    EXPECT_EQ(caps.physicalOffsetX, 0);
    // A black square from 20 to 40 mm right and 30 to 50 mm down.
    auto px = [&](double mm) { return static_cast<int32_t>(std::lround(mm / 25.4 * caps.dpiX)); };
    // At 300 dpi the corners become 236, 354 and 472, 591.
    s.fillRect({px(20), px(30), px(40), px(50)}, Brush::solid(0));
    ASSERT_TRUE(job.end());
    // Rendered independently at 1 pixel a millimetre (25.4 dpi).
    run({"pdftoppm", "-r", "25.4", "-gray", "-png", "-singlefile", settings.outputFile.string(),
         (dir / "rute").string()});
    QImage img;
    ASSERT_TRUE(img.load(QString::fromStdString((dir / "rute.png").string())));
    EXPECT_EQ(img.width(), 210);
    // One point inside the square, then one to the left, one below and one to the right. The
    // limits 64 and 200 leave room for smoothing by the renderer.
    EXPECT_LT(qGray(img.pixel(30, 40)), 64);
    EXPECT_GT(qGray(img.pixel(10, 40)), 200);
    EXPECT_GT(qGray(img.pixel(30, 60)), 200);
    EXPECT_GT(qGray(img.pixel(45, 40)), 200);
}

TEST_F(Printing, CapsAndFormsOfPdfOutput) {
    PrinterSettings settings; // no printer and no file: only asked about
    const auto caps = printerCaps(settings);
    ASSERT_TRUE(caps);
    EXPECT_EQ(caps->dpiX, 600);
    // A4 as 595 points wide is 4958 units at 600 dpi against the exact 4961, hence the tolerance
    // of 4.
    EXPECT_NEAR(caps->physicalWidth, 4961, 4); // 210 x 297 mm at 600 dpi (Qt rounds A4 to whole points)
    EXPECT_NEAR(caps->physicalHeight, 7016, 4);
    // PDF output has no unprintable margin: the drawable width is the whole paper.
    EXPECT_EQ(caps->width, caps->physicalWidth);
    EXPECT_EQ(caps->widthMm, 210);
    settings.orientation = Orientation::Landscape;
    EXPECT_EQ(printerCaps(settings)->physicalWidth, caps->physicalHeight);
    settings.form = u"Plakat";
    EXPECT_FALSE(printerCaps(settings));

    const auto forms = paperForms(u"");
    auto a4 = findPaperForm(u"", u"A4");
    ASSERT_TRUE(a4);
    EXPECT_NEAR(a4->widthMm, 210, 0.5);
    EXPECT_NEAR(a4->heightMm, 297, 0.5);
    EXPECT_GE(forms.size(), 10u);
    EXPECT_FALSE(printerExists(u"Ingen slik skriver"));
    PrinterSettings missing;
    missing.printer = u"Ingen slik skriver";
    EXPECT_FALSE(printerCaps(missing));
}

// The settings carry over from step to step, each adding one more reason to refuse. A job that
// never began also answers false to newPage() and end().
TEST_F(Printing, JobsThatCannotStartSayWhy) {
    PrintJob job;
    PrinterSettings settings;
    EXPECT_FALSE(job.begin(settings, u"x")); // neither printer nor file
    EXPECT_FALSE(job.error().empty());
    settings.outputFile = dir / "ingen" / "mappe" / "x.pdf";
    EXPECT_FALSE(job.begin(settings, u"x"));
    settings.outputFile = dir / "x.pdf";
    settings.form = u"Plakat";
    EXPECT_FALSE(job.begin(settings, u"x"));
    EXPECT_NE(job.error().find("Plakat"), std::string::npos);
    settings.printer = u"Ingen slik skriver";
    EXPECT_FALSE(job.begin(settings, u"x"));
    EXPECT_FALSE(job.newPage());
    EXPECT_FALSE(job.end());
}

TEST(PrinterSettings, SurviveStoringAndRefuseStrangeText) {
    PrinterSettings s;
    // The stored text has one key=value on each line, so a line break or backslash in a name must
    // come back intact without splitting the entry.
    s.printer = u"Kontor\\2. etg\nfarge";
    s.form = u"A3";
    s.orientation = Orientation::Landscape;
    s.copies = 3;
    s.resolution = 1200;
    s.outputFile = "/tmp/plott.pdf";
    const auto back = PrinterSettings::parse(s.serialize());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
    EXPECT_FALSE(PrinterSettings::parse(""));
    EXPECT_FALSE(PrinterSettings::parse("DEVMODE"));
    // A known key with a value out of range or not a number refuses the whole text, while an
    // unknown key is passed over.
    EXPECT_FALSE(PrinterSettings::parse("plat.qt.printer 1\norientation=5\n"));
    EXPECT_FALSE(PrinterSettings::parse("plat.qt.printer 1\ncopies=x\n"));
    EXPECT_TRUE(PrinterSettings::parse("plat.qt.printer 1\nlater=1\n")); // keys of later versions
}
