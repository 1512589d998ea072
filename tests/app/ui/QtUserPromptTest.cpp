// File filters of the string table turned into Qt's form; the message boxes' captions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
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

// A message that lists many files (a save left unfinished with twenty of them) fits the screen:
// the box shows its first paragraphs, and the whole text is in its details. Before, a box taller
// than the screen left its buttons off it.
TEST(QtUserPrompt, AMessageTallerThanTheScreenShowsItsWholeTextInItsDetails) {
    test::EnvVar attended("MORVALEN_UNATTENDED", "");
    QtUserPrompt prompt;
    std::string text = "A save could not be finished.";
    for (int i = 1; i <= 60; ++i)
        text += "\n\n/media/stick/nc/PROG" + std::to_string(i) +
                ".spf keeps the new text of the save; its old text is kept in /media/stick/nc/"
                ".MorvAbC123.old.";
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
