// The preview painter, the renderers of the contract, the preview pane and the thumbnail list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <filesystem>
#include <fstream>

#include "HndFixture.h"
#include "TempDir.h"
#include "TinyProgram.h"
#include "wepo/Wepo.h"
#include "wepo/core/preview/PreviewRunFlag.h"
#include "wepo/filesel/FileSelectDialog.h"
#include "wepo/filesel/PreviewSeam.h"
#include "wepo/preview/PreviewList.h"
#include "wepo/preview/PreviewPainter.h"
#include "wepo/preview/PreviewPane.h"
#include "wepo/preview/Renderers.h"
#include "wepo/ui/ModalScript.h"
#include "wepo/util/WindowUtil.h"

namespace fs = std::filesystem;

namespace {

// The temporary stream writes the bytes in binary mode, so "\r\n" stays as written, and it closes
// at the end of the statement, before any reader opens the file.
void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Converting to RGB32 first lets Mono and colour pictures be counted the same way; a pixel counts
// as black when its grey value is below 128.
int BlackPixels(const QImage& image) {
    int n = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) n += qGray(rgb.pixel(x, y)) < 128 ? 1 : 0;
    return n;
}

// Gives a small drawing of a line, a full 0-to-360 arc and a text, so any picture of it has well
// over 100 dark pixels.
std::string Flange() {
    test::HndDrawing d;
    d.Line(0, 25, 100, 25, 0x0930);
    d.Arc(50, 25, 20, 0, 360);
    d.Text(10, 40, 6, 4, 1, 0, 0, "FLANGE");
    return d.data();
}

TEST(PreviewPainterTest, PicturesOfTheRequestedFormat) {
    test::TempDir dir;
    Write(dir.path() / "a.nmd", Flange());
    const QString path = QString::fromStdString((dir.path() / "a.nmd").string());
    const QRect rect(0, 0, 120, 80);
    wepo::PreviewRun run;
    std::string text;
    // With PRM_COLOR the picture is RGB32 and exactly the size of the rectangle, 120 by 80.
    QImage colour = wepo::RenderCadDrawing(wepo::PRM_COLOR, path, &rect, &text, 1000, run);
    ASSERT_FALSE(colour.isNull());
    EXPECT_EQ(colour.format(), QImage::Format_RGB32);
    EXPECT_EQ(colour.size(), QSize(120, 80));
    EXPECT_GT(BlackPixels(colour), 100);
    // The 17 characters are the 14 of "[Drawing name]" followed by "\r\r\n".
    EXPECT_EQ(text.substr(0, 17), "[Drawing name]\r\r\n");
    // Without PRM_COLOR the same drawing comes back as a Format_Mono picture; a null text pointer
    // is accepted.
    QImage mono = wepo::RenderCadDrawing(0, path, &rect, nullptr, 0, run);
    EXPECT_EQ(mono.format(), QImage::Format_Mono);
    EXPECT_GT(BlackPixels(mono), 100);
    // Text only without a rectangle; nothing from a stopped run or a file of the wrong form.
    EXPECT_TRUE(wepo::RenderCadDrawing(0, path, nullptr, &text, 1000, run).isNull());
    EXPECT_FALSE(text.empty());
    wepo::PreviewRun stopped;
    stopped.Stop();
    EXPECT_TRUE(wepo::RenderCadDrawing(0, path, &rect, nullptr, 0, stopped).isNull());
    // A folder path, not a file, is handed to the DXF renderer, which must give a null picture.
    EXPECT_TRUE(wepo::RenderDxfDrawing(0, QString::fromStdString(dir.path().string()), &rect,
                                       nullptr, 0, run)
                    .isNull());
    // Zero width with nonzero height still counts as an empty rectangle and gives no picture.
    QRect empty(0, 0, 0, 10);
    EXPECT_TRUE(wepo::RenderCadDrawing(0, path, &empty, nullptr, 0, run).isNull());
}

TEST(PreviewPainterTest, MessagePictures) {
    const QString text = "Loading...";
    QImage picture = wepo::MakeTextPicture(wepo::PRM_COLOR, &text, QSize(100, 40));
    EXPECT_EQ(picture.size(), QSize(100, 40));
    EXPECT_GT(BlackPixels(picture), 10);
    // A null text gives a blank picture of the requested size with no dark pixels at all.
    EXPECT_EQ(BlackPixels(wepo::MakeTextPicture(0, nullptr, QSize(50, 20))), 0);  // plain white
    // An invalid QSize gives a null picture rather than a zero-sized one.
    EXPECT_TRUE(wepo::MakeTextPicture(0, &text, QSize()).isNull());
    // A message picture stops no run going on.
    wepo::PreviewRun run;
    // The scope keeps the run marked as going while it lives, so the check below shows that
    // MakeTextPicture leaves it running.
    wepo::PreviewRunScope going(run);
    wepo::MakeTextPicture(0, &text, QSize(10, 10));
    EXPECT_TRUE(run.Running());
}

// The view box has no extent and the arc lies at 1e300, so scaling must neither divide by zero nor
// push coordinates out of range; the single point must still leave at least one dark pixel.
TEST(PreviewPainterTest, SinglePointDrawingsAndFarCoordinatesStayInRange) {
    wepo::PreviewDrawing d;
    d.picture = true;
    wepo::PreviewPrimitive view;
    view.kind = wepo::PP_VIEW;  // a box of no extent
    view.a[0] = view.a[2] = 5, view.a[1] = view.a[3] = 5;
    wepo::PreviewPrimitive point;
    point.a[0] = 5, point.a[1] = 5;
    wepo::PreviewPrimitive far;
    far.kind = wepo::PP_ARC;
    far.a[0] = 1e300, far.a[1] = 0, far.a[2] = 1e300, far.a[3] = 0, far.a[4] = 90;
    d.primitives = {view, point, far};
    wepo::PreviewRun run;
    QImage image = wepo::PaintPreview(d, QSize(20, 20), wepo::PRM_COLOR, run);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(BlackPixels(image), 1);
}

// A renderer that waits for its run to be stopped before it answers (the first selection), or
// answers at once (the second).
struct BlockingStub {
    // Atomic because the worker thread sets it while the test thread polls it in qWaitFor.
    std::atomic<bool> firstStarted{false};
    // The first path spins until its run is stopped, which only the second Show does, so a red
    // picture can come only from a worker that was cancelled.
    QImage Render(const QString& path, std::string* text, wepo::PreviewRun& run) {
        if (path.endsWith("first.dxf")) {
            firstStarted = true;
            while (run.Running()) QThread::msleep(1);
            *text = "first";
            QImage red(10, 10, QImage::Format_RGB32);
            red.fill(Qt::red);
            return red;
        }
        *text = "second";
        QImage green(10, 10, QImage::Format_RGB32);
        green.fill(Qt::green);
        return green;
    }
};

// Null when the dialog has no PreviewPane child, which the callers check with ASSERT_NE.
wepo::PreviewPane* PaneOf(wepo::FileSelectDialog& dialog) {
    return dialog.findChild<wepo::PreviewPane*>();
}

TEST(PreviewPaneTest, ANewerSelectionStopsTheRunningWorkerAndWins) {
    wepo::FileSelectRequest r;
    r.filters = wepo::ParseFilterPairs(nullptr);
    r.folder = QDir::tempPath();
    wepo::FileSelectDialog dialog(nullptr, r);
    wepo::AttachPreviewPane(&dialog);
    wepo::PreviewPane* pane = PaneOf(dialog);
    ASSERT_NE(pane, nullptr);
    BlockingStub stub;
    pane->SetRendererForTest([&stub](const QString& p, std::string* t, wepo::PreviewRun& run) {
        return stub.Render(p, t, run);
    });
    QStringList shown;
    QObject::connect(pane, &wepo::PreviewPane::Shown, [&](const QString& p) { shown << p; });
    pane->Show("/x/first.dxf");
    // Busy must already be true when Show returns, before the worker thread has called the
    // renderer.
    EXPECT_TRUE(pane->Busy());  // set before the worker starts
    // Not fatal: a first worker that starts late still ends below, before the stub goes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stub.firstStarted.load(); }, 2000));
    pane->Show("/x/second.dxf");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->Busy(); }, 3000));
    // Late answers from the stopped worker come through queued signals, so the event loop runs a
    // while longer before Shown is checked.
    QTest::qWait(50);  // the first worker's late answer, if any, arrives too
    EXPECT_EQ(shown, QStringList{"/x/second.dxf"});
    EXPECT_EQ(pane->Info()->toPlainText(), "second");
    // qRgb(0, 255, 0) is the stub's green, so the picture comes from the second selection.
    EXPECT_EQ(pane->Picture()->pixmap().toImage().pixel(0, 0), qRgb(0, 255, 0));
}

TEST(PreviewPaneTest, ProgramsShowTheirVersionAndNoPicture) {
    test::TempDir dir;
    // Each argument packs two numbers into its high and low 16 bits (1 and 2, 3 and 4); the
    // expected text holds only 1, 2 and 3.
    Write(dir.path() / "tool.exe", test::TinyProgram(1 << 16 | 2, 3 << 16 | 4));
    Write(dir.path() / "plain.txt", "hello\r\nworld\r\n");
    wepo::FileSelectRequest r;
    r.filters = wepo::ParseFilterPairs(nullptr);
    r.folder = QString::fromStdString(dir.path().string());
    wepo::FileSelectDialog dialog(nullptr, r);
    wepo::AttachPreviewPane(&dialog);
    wepo::PreviewPane* pane = PaneOf(dialog);
    pane->Show(QString::fromStdString((dir.path() / "tool.exe").string()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->Busy(); }, 3000));
    EXPECT_EQ(pane->Info()->toPlainText(), "Version 1.2.3");
    // The picture shown for a program is kept so that the text file can be checked to show the
    // same one.
    const QImage notPreview = pane->Picture()->pixmap().toImage();
    pane->Show(QString::fromStdString((dir.path() / "plain.txt").string()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pane->Busy(); }, 3000));
    // The "\r\n" endings of the file come back as "\n" in the info box.
    EXPECT_EQ(pane->Info()->toPlainText(), "hello\nworld\n");  // text files: text, no picture
    EXPECT_EQ(pane->Picture()->pixmap().toImage(), notPreview);
}

TEST(PreviewListTest, EntriesOfTwoPatternsSortedWithoutLetterCase) {
    test::TempDir dir;
    for (int i = 0; i < 1000; ++i)
        std::ofstream(dir.path() / ("P" + std::to_string(1000 + i) + ".dxf"));
    for (int i = 0; i < 500; ++i)
        std::ofstream(dir.path() / ("q" + std::to_string(1000 + i) + ".EXF"));
    // A folder whose name matches "*.dxf" must not be listed, so the count stays at 1000 + 500 =
    // 1500.
    fs::create_directory(dir.path() / "folder.dxf");
    const QString folder = QString::fromStdString(dir.path().string());
    // "*.exf" matches the upper-case "EXF" files, so patterns match without letter case.
    QStringList names = wepo::SearchPreviewEntries(folder, {"*.dxf", "*.exf"});
    ASSERT_EQ(names.size(), 1500);
    // Sorting without case puts every "P" name before every "q" name, so "q1000.EXF" lands at
    // index 1000.
    EXPECT_EQ(names.first(), "P1000.dxf");
    EXPECT_EQ(names[1000], "q1000.EXF");
    // A file matching two patterns is listed twice.
    EXPECT_EQ(wepo::SearchPreviewEntries(folder, {"P1000.*", "*.DXF"}).count("P1000.dxf"), 2);
    wepo::PreviewList list(nullptr, {folder, {"*.dxf", "*.exf"}, {}, "q1001.exf"});
    ASSERT_NE(list.Dialog(), nullptr);
    EXPECT_EQ(list.EntryCount(), 1500);
    // "q1001.exf" finds "q1001.EXF" at row 1000 + 1 = 1001.
    EXPECT_EQ(list.List()->currentIndex().row(), 1001);  // the chosen name, without letter case
    EXPECT_TRUE(list.Model().At(1001).chosen);
    // No match: the list ends at once.
    wepo::PreviewList none(nullptr, {folder, {"*.none"}, {}, {}});
    QString chosen = "unchanged";
    // With no entries, Run returns 0 at once and leaves the caller's string as it was.
    EXPECT_EQ(none.Run(&chosen), 0);
    EXPECT_EQ(chosen, "unchanged");
}

TEST(PreviewListTest, CancelStopsTheWorkerAfterTheCurrentThumbnail) {
    // The first thumbnails come at once; each later one is a drawing of many records, so the
    // worker is still busy when the cancel comes, however late a loaded machine lets it come.
    // The big drawing is one file under many names (hard links).
    test::TempDir dir;
    for (int i = 0; i < 4; ++i)
        Write(dir.path() / ("d" + std::to_string(1000 + i) + ".nmd"), Flange());
    test::HndDrawing big;
    for (int i = 0; i < 20000; ++i) big.Line(0, i % 50, 100, 50 - i % 50, 0x0930);
    Write(dir.path() / "big.drawing", big.data());
    // Entries 4 to 399 are 396 links to the big drawing, so every entry after the first four is
    // slow to paint.
    for (int i = 4; i < 400; ++i)
        fs::create_hard_link(dir.path() / "big.drawing",
                             dir.path() / ("d" + std::to_string(1000 + i) + ".nmd"));
    wepo::PreviewList list(nullptr,
                           {QString::fromStdString(dir.path().string()), {"*.nmd"}, {}, {}});
    int doneAtCancel = -1;
    test::WhenShown([&](QDialog* d) {
        // The cancel is clicked only once entry 3 is done, which is why at least index 3 must be
        // done afterwards.
        EXPECT_TRUE(QTest::qWaitFor([&] { return list.Model().At(3).done; }, 5000));
        qobject_cast<QPushButton*>(wepo::FindControl(d, DBID_CANCEL))->click();
    });
    QString chosen;
    EXPECT_EQ(list.Run(&chosen), 0);
    for (int i = 0; i < list.EntryCount(); ++i)
        if (list.Model().At(i).done) doneAtCancel = i;
    EXPECT_FALSE(list.Working());
    EXPECT_GE(doneAtCancel, 3);
    // The highest done index must stay below 399, the last entry, so the worker stopped before the
    // end.
    EXPECT_LT(doneAtCancel, 399);  // stopped long before the end
    EXPECT_FALSE(list.Model().At(3).thumbnail.isNull());
    // The list paints its thumbnails in Format_Mono.
    EXPECT_EQ(list.Model().At(3).thumbnail.format(), QImage::Format_Mono);
}

TEST(PreviewListTest, ADoubleClickEndsTheListAndTheFileDialog) {
    test::TempDir dir;
    Write(dir.path() / "a.nmd", Flange());
    Write(dir.path() / "b.nmd", Flange());
    Write(dir.path() / "c.nmd", "not a drawing");
    wpSelectFileGUI(0);
    char file[512] = "";
    FileSelectParams p{};
    p.title = "Open";
    // Name and pattern pairs separated by NUL bytes; the terminator of the literal adds the
    // closing second NUL.
    p.filter = "Drawings\0*.NMD\0";
    p.initialDirectory = dir.path().c_str();
    p.file = file;
    p.fileSize = sizeof file;
    bool notPreviewShown = false;
    // The outer hook handles the file dialog; the inner hook is set before the list button opens
    // the list dialog, so it catches that second dialog.
    test::WhenShown([&](QDialog* d) {
        auto* pane = d->findChild<wepo::PreviewPane*>();
        ASSERT_NE(pane, nullptr);
        test::WhenShown([&](QDialog* listDialog) {
            auto* view = qobject_cast<QListView*>(wepo::FindControl(listDialog, 1064));
            ASSERT_NE(view, nullptr);
            ASSERT_EQ(view->model()->rowCount(), 3);
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return view->model()->index(2, 0).data(Qt::UserRole + 2).toBool(); }, 5000));
            notPreviewShown =
                view->model()->index(2, 0).data(Qt::UserRole + 1).value<QImage>().isNull();
            const QModelIndex second = view->model()->index(1, 0);
            const auto laidOut = [&] { return view->visualRect(second).isValid(); };
            // visualRect is invalid until the view has laid out its items, and clicking before
            // then would miss the cell.
            EXPECT_TRUE(QTest::qWaitFor(laidOut, 2000));
            const QRect cell = view->visualRect(second);
            // A double click as the user makes it: a press and release, then the second press.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        });
        pane->ListButton()->click();
    });
    // The double click on row 1 ends both dialogs with 1 and writes the path of "b.nmd" into the
    // buffer.
    EXPECT_EQ(wpSelectFileName(nullptr, WPF_OPEN | WPF_PREVIEW, 1, &p), 1);
    EXPECT_EQ(std::string(file), (dir.path() / "b.nmd").string());
    EXPECT_TRUE(notPreviewShown);  // "c.nmd" is no drawing: done, without a picture
    // Closing the list leaves a valid remembered size.
    EXPECT_TRUE(wepo::PreviewList::LastSize().isValid());
}

}  // namespace
