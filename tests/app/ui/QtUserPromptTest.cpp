// File filters of the string table turned into Qt's form; the message boxes' captions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <string>

#include "EnvVar.h"
#include "app/QtUserPrompt.h"

namespace {

TEST(QtUserPrompt, ConvertFileFilter) {
    EXPECT_EQ(ConvertFileFilter("NC File (*.nc,*.ncd)|*.nc;*.ncd|All files (*.*)|*.*||"),
              "NC File (*.nc *.ncd);;All files (*.*)");
    EXPECT_EQ(ConvertFileFilter("DXF|*.dxf||"), "DXF (*.dxf)");
    EXPECT_EQ(ConvertFileFilter("Text (*.txt)"), "Text (*.txt)");  // already Qt's form
    EXPECT_EQ(ConvertFileFilter("|*.nc||"), "");
}

// A short message (the log file's open error) is narrower than its caption with the title
// bar's buttons: the box is widened so that the caption is not cut.
TEST(QtUserPrompt, ShortMessageKeepsItsCaptionWhole) {
    test::EnvVar attended("MORVALEN_UNATTENDED", "");
    QtUserPrompt prompt;
    QString title;
    int width = 0;
    int caption = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        title = box->windowTitle();
        width = box->width();
        QFont bold = box->font();
        bold.setBold(true);
        caption = QFontMetrics(bold).horizontalAdvance(title);
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(prompt.Message("Log file open error", platform::PromptIcon::None,
                             platform::PromptButtons::Ok),
              platform::PromptAnswer::Ok);
    EXPECT_EQ(title, "Morvalen");
    // Room for the window's icon and its three buttons besides the caption.
    EXPECT_GE(width, caption + 120);
}

// A message that names a long path (a file name of 250 bytes in a deep folder) wraps it within
// the screen, and every character of it is shown. Before, the path ran off the right edge.
TEST(QtUserPrompt, ALongPathWrapsWithinTheScreen) {
    test::EnvVar attended("MORVALEN_UNATTENDED", "");
    QtUserPrompt prompt;
    const std::string path =
        "/home/user/programs/" + std::string(60, 'd') + "/" + std::string(250, 'P') + ".spf";
    QString shown;
    int width = 0, screen = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        shown = box->text();
        width = box->frameGeometry().width();
        screen = box->screen()->availableGeometry().width();
        box->button(QMessageBox::Ok)->click();
    });
    prompt.Message("The file cannot be written:\n" + path, platform::PromptIcon::Error,
                   platform::PromptButtons::Ok);
    EXPECT_EQ(shown.remove(QChar(0x200B)).toStdString(), "The file cannot be written:\n" + path);
    EXPECT_LE(width, screen);
}

// A long word of characters outside the BMP (CJK extension B, emoji) breaks between characters,
// never between the two halves of one: a lone half shows as a broken glyph.
TEST(QtUserPrompt, ALongWordBreaksBetweenWholeCharacters) {
    test::EnvVar attended("MORVALEN_UNATTENDED", "");
    QtUserPrompt prompt;
    const auto times = [](int n, const std::string& s) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    const std::string kanji = "\xF0\xA0\xAE\xB7";  // U+20BB7
    const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600
    for (const std::string& text : {
             std::string(39, 'a') + kanji + kanji,  // the 40th unit is a high half
             "a" + times(60, smile),                // so is the 40th here
             times(60, smile),                      // only characters outside the BMP
         }) {
        SCOPED_TRACE(text);
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        prompt.Message(text, platform::PromptIcon::Error, platform::PromptButtons::Ok);
        EXPECT_TRUE(shown.contains(QChar(0x200B)));
        // Every high half is followed by its low half, and every low half follows its high one.
        const auto split = std::adjacent_find(shown.cbegin(), shown.cend(), [](QChar a, QChar b) {
            return a.isHighSurrogate() != b.isLowSurrogate();
        });
        EXPECT_EQ(split - shown.cbegin(), shown.size());
        EXPECT_EQ(shown.remove(QChar(0x200B)).toStdString(), text);
    }
}

}  // namespace

// A message that lists sixty files, each in a paragraph of its own: taller than any screen.
static std::string TallMessage() {
    std::string text = "A save could not be finished.";
    for (int i = 1; i <= 60; ++i)
        text += "\n\n/media/stick/nc/PROG" + std::to_string(i) +
                ".spf keeps the new text of the save; its old text is kept in /media/stick/nc/"
                ".MorvAbC123.old.";
    return text;
}

// A message that lists many files (a save left unfinished with twenty of them) fits the screen:
// the box shows its first paragraphs, and the whole text is in its details. Before, a box taller
// than the screen left its buttons off it.
TEST(QtUserPrompt, AMessageTallerThanTheScreenShowsItsWholeTextInItsDetails) {
    test::EnvVar attended("MORVALEN_UNATTENDED", "");
    QtUserPrompt prompt;
    const std::string text = TallMessage();
    QString shown, details;
    int height = 0, screen = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        shown = box->text();
        details = box->detailedText();
        height = box->frameGeometry().height();
        screen = box->screen()->availableGeometry().height();
        box->button(QMessageBox::Ok)->click();
    });
    prompt.Message(text, platform::PromptIcon::Warning, platform::PromptButtons::Ok);
    EXPECT_EQ(details.toStdString(), text);
    EXPECT_TRUE(shown.remove(QChar(0x200B)).startsWith("A save could not be finished.\n\n"));
    EXPECT_LE(height, screen);
}

// A question that tall keeps in sight what its buttons answer, its last paragraph, after the first
// ones. Before, the question went into the details with the list, and the box showed Yes and No
// under the first files of the list.
TEST(QtUserPrompt, ATallQuestionKeepsItsQuestionInSight) {
    test::EnvVar attended("MORVALEN_UNATTENDED", "");
    QtUserPrompt prompt;
    const std::string text = TallMessage() + "\n\nEnd the record of this save now?";
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        shown = box->text();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(prompt.Message(text, platform::PromptIcon::Warning,
                             platform::PromptButtons::YesNoDefaultNo),
              platform::PromptAnswer::No);
    shown.remove(QChar(0x200B));
    EXPECT_TRUE(shown.startsWith("A save could not be finished.\n\n")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("\u2026\n\nEnd the record of this save now?"))
        << shown.toStdString();
}

// The same message on a small screen (800 by 600), the box dragged down to the screen's bottom
// edge, its details opened: the box stays on the screen with its buttons, and the details
// scroll within it. Before, the box grew off the screen's bottom edge and took its buttons and
// the details' scroll bar with it.
TEST(QtUserPrompt, AMessageWithItsDetailsOpenStaysOnASmallScreen) {
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").contains("configfile=")) {
        // The offscreen platform's screen is larger: the test runs again in a process of its
        // own, on a screen that the platform's configuration file sets.
        QTemporaryDir dir;
        QFile config(dir.filePath("screen.json"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(R"({"screens": [{"name": "small", "width": 800, "height": 600}]})");
        config.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName());
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        child.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAll());
        EXPECT_TRUE(child.exitCode() == 0 && out.contains("[  PASSED  ] 1 test."))
            << out.toStdString();
        return;
    }
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(800, 600));
    test::EnvVar attended("MORVALEN_UNATTENDED", "");
    QtUserPrompt prompt;
    const std::string text = TallMessage();
    QRect frame, screen, inside, scrollBar, ok;
    int scrollRange = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        screen = box->screen()->availableGeometry();
        box->move(box->x(), screen.bottom() + 1 - box->frameGeometry().height());
        // The details button is the box's only one beside its answers.
        const QList<QAbstractButton*> buttons = box->buttons();
        const auto details = std::find_if(buttons.cbegin(), buttons.cend(), [box](auto* b) {
            return box->buttonRole(b) == QMessageBox::ActionRole;
        });
        ASSERT_NE(details, buttons.cend());
        (*details)->click();
        QApplication::processEvents();
        const auto* edit = box->findChild<QTextEdit*>();
        ASSERT_TRUE(edit && edit->isVisible());
        frame = box->frameGeometry();
        inside = box->rect();
        const QScrollBar* bar = edit->verticalScrollBar();
        if (bar->isVisible()) scrollRange = bar->maximum();
        scrollBar = QRect(bar->mapTo(box, QPoint()), bar->size());
        ok = QRect(box->button(QMessageBox::Ok)->mapTo(box, QPoint()),
                   box->button(QMessageBox::Ok)->size());
        box->button(QMessageBox::Ok)->click();
    });
    prompt.Message(text, platform::PromptIcon::Warning, platform::PromptButtons::Ok);
    EXPECT_TRUE(screen.contains(frame)) << "box from " << frame.top() << " to " << frame.bottom()
                                        << ", screen to " << screen.bottom();
    EXPECT_GT(scrollRange, 0);
    EXPECT_TRUE(inside.contains(scrollBar));
    EXPECT_TRUE(inside.contains(ok));
}
