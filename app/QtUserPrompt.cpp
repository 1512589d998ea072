// The program's questions to the user: message boxes and Qt's own file dialogs.
#include "app/QtUserPrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/CLoadingDlg.h"
#include "app/FileDialogFit.h"
#include "platform/StringTable.h"

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;

namespace {

QString Qs(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The answer of an unattended run: the one that changes nothing.
PromptAnswer SafeAnswer(PromptButtons buttons) {
    switch (buttons) {
        case PromptButtons::Ok:
            return PromptAnswer::Ok;
        case PromptButtons::YesNo:
        case PromptButtons::YesNoDefaultNo:
            return PromptAnswer::No;
        case PromptButtons::AbortRetryIgnore:
            return PromptAnswer::Abort;
        default:
            return PromptAnswer::Cancel;
    }
}

// A loading window stays on top of everything: while a message of the work it stands for
// waits for an answer, it steps aside so that the message can be read.
class LoadingWindowsAside {
public:
    LoadingWindowsAside() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<CLoadingDlg*>(w); dlg && dlg->isVisible()) {
                dlg->hide();
                hidden_.push_back(dlg);
            }
    }
    ~LoadingWindowsAside() {
        for (const QPointer<CLoadingDlg>& dlg : hidden_)
            if (dlg) dlg->show();
    }
    LoadingWindowsAside(const LoadingWindowsAside&) = delete;
    LoadingWindowsAside& operator=(const LoadingWindowsAside&) = delete;

private:
    std::vector<QPointer<CLoadingDlg>> hidden_;
};

// Room a title bar takes besides the caption's text: the window's icon, its three buttons and
// the margins.
constexpr int kCaptionButtonsWidth = 150;
// A long caption is not worth a box across the screen.
constexpr int kCaptionRoomMax = 640;

int CaptionRoomWidth(const QWidget& box) {
    // The window manager draws the caption in a bold face beside its icon and three buttons;
    // Qt's own allowance for the caption (50 pixels) leaves a short message's caption cut.
    QFont bold = box.font();
    bold.setBold(true);
    return std::min(QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + kCaptionButtonsWidth,
                    kCaptionRoomMax);
}

void KeepCaptionWhole(QMessageBox& box) {
    // The box takes its width from its layout's minimum: a spacer across the last row sets it.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(
        new QSpacerItem(CaptionRoomWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
        grid->rowCount(), 0, 1, grid->columnCount());
}

// A word longer than this (a path, a long file name) may break inside.
constexpr int kLongWord = 40;

// The text with a zero-width space where a long word may break (after a folder separator, else
// every kLongWord characters): the box wraps its text only between words, and a long path would
// run off its right edge.
QString WithBreaksInLongWords(const QString& text) {
    static const QChar kBreak(0x200B);
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int run = 0;  // characters since the last space or break
    for (const QChar c : text) {
        out += c;
        // A character outside the BMP counts once, at its low half: a break between the halves
        // would show two broken ones.
        if (c.isHighSurrogate()) continue;
        if (c.isSpace()) {
            run = 0;
            continue;
        }
        if (c == u'/' || c == u'\\' || ++run >= kLongWord) {
            out += kBreak;
            run = 0;
        }
    }
    return out;
}

// Paragraphs a box shows of a text too tall for the screen, at most.
constexpr int kParagraphsShown = 8;

// A box grows downwards when its details open: it moves up as far as it must to keep its bottom
// edge, its buttons and the details' scroll bar on the screen.
class KeepOnScreen : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Resize || !box || !box->isVisible() || !box->screen())
            return false;
        const QRect area = box->screen()->availableGeometry();
        const QRect frame = box->frameGeometry();
        const int up = std::min(frame.bottom() - area.bottom(), frame.top() - area.top());
        if (up > 0) box->move(box->pos() - QPoint(0, up));
        return false;
    }
};

// A text taller than half the screen (a list of many files) would leave the box's buttons off
// it: the box shows its first paragraphs, and the whole text under its details, which scroll. A
// question keeps its last paragraph in sight as well: that is what its buttons answer.
void FitTallText(QMessageBox& box, const QString& text, const QScreen* screen, bool question) {
    if (!screen) return;
    const QFontMetrics metrics(box.font());
    const int room = screen->availableGeometry().height() / 2;
    const auto height = [&](const QString& s, int width) {
        return metrics.boundingRect(QRect(0, 0, width, 1 << 24), Qt::TextWordWrap, s).height();
    };
    if (height(text, screen->availableGeometry().width() / 2) <= room) return;
    const QStringList paragraphs = text.split(QStringLiteral("\n\n"));
    if (paragraphs.size() <= kParagraphsShown) return;
    // The shown part takes no more than half the screen either, which leaves room for the
    // buttons and the open details on a small screen. It is measured at a third of the screen's
    // width: no wider than the box wraps its text on a small screen, where long paths wrap
    // most.
    const QString last = question ? QStringLiteral("\n\n") + paragraphs.back() : QString();
    const auto shown = [&](int n) {
        return WithBreaksInLongWords(paragraphs.mid(0, n).join("\n\n") +
                                     QStringLiteral("\n\n\u2026") + last);
    };
    int n = kParagraphsShown;
    while (n > 1 && height(shown(n), screen->availableGeometry().width() / 3) > room) --n;
    box.setText(shown(n));
    box.setDetailedText(text);
    box.installEventFilter(new KeepOnScreen(&box));
}

}  // namespace

QtUserPrompt::QtUserPrompt(QWidget* parent) : parent_(parent) {
    const char* v = std::getenv("MORVALEN_UNATTENDED");
    unattended_ = v && *v;
}

QWidget* QtUserPrompt::Parent() const {
    return parent_ ? parent_ : QApplication::activeWindow();
}

PromptAnswer QtUserPrompt::Message(std::string_view text, PromptIcon icon, PromptButtons buttons) {
    return MessageTitled({}, text, icon, buttons);
}

PromptAnswer QtUserPrompt::MessageTitled(std::string_view caption, std::string_view text,
                                         PromptIcon icon, PromptButtons buttons) {
    const std::string title = !caption.empty()                      ? std::string(caption)
                              : platform::LoadString(57344).empty() ? std::string("Morvalen")
                                                                    : platform::LoadString(57344);
    if (unattended_) {
        std::fprintf(stderr, "morvalen: %s: %.*s\n", title.c_str(), int(text.size()), text.data());
        std::fflush(stderr);
        return SafeAnswer(buttons);
    }
    LoadingWindowsAside aside;
    QMessageBox box(Parent());
    box.setWindowTitle(Qs(title));
    box.setText(WithBreaksInLongWords(Qs(text)));
    FitTallText(box, Qs(text), Parent() ? Parent()->screen() : QGuiApplication::primaryScreen(),
                buttons != PromptButtons::Ok);
    switch (icon) {
        case PromptIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case PromptIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case PromptIcon::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case PromptIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case PromptIcon::None:
            break;
    }
    QMessageBox::StandardButtons set;
    switch (buttons) {
        case PromptButtons::Ok:
            set = QMessageBox::Ok;
            break;
        case PromptButtons::OkCancel:
            set = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case PromptButtons::YesNo:
        case PromptButtons::YesNoDefaultNo:
            set = QMessageBox::Yes | QMessageBox::No;
            break;
        case PromptButtons::YesNoCancel:
            set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            break;
        case PromptButtons::RetryCancel:
            set = QMessageBox::Retry | QMessageBox::Cancel;
            break;
        case PromptButtons::AbortRetryIgnore:
            set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
            break;
    }
    box.setStandardButtons(set);
    if (buttons == PromptButtons::YesNoDefaultNo) box.setDefaultButton(QMessageBox::No);
    KeepCaptionWhole(box);
    switch (box.exec()) {
        case QMessageBox::Cancel:
            return PromptAnswer::Cancel;
        case QMessageBox::Yes:
            return PromptAnswer::Yes;
        case QMessageBox::No:
            return PromptAnswer::No;
        case QMessageBox::Retry:
            return PromptAnswer::Retry;
        case QMessageBox::Abort:
            return PromptAnswer::Abort;
        case QMessageBox::Ignore:
            return PromptAnswer::Ignore;
        default:
            // Closing the box by its title bar answers what Escape would.
            if (buttons == PromptButtons::YesNo || buttons == PromptButtons::YesNoDefaultNo)
                return PromptAnswer::No;
            if (buttons == PromptButtons::Ok) return PromptAnswer::Ok;
            return PromptAnswer::Cancel;
    }
}

std::optional<std::string> QtUserPrompt::AskFileName(std::string_view title,
                                                     std::string_view filter,
                                                     std::string_view initial, bool save) {
    if (unattended_) return std::nullopt;
    // Qt's own dialog: its filters match names ignoring case (A.NC against "*.nc").
    QFileDialog dialog(Parent(), Qs(title), Qs(initial), ConvertFileFilter(Qs(filter)));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    FitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::vector<std::string>> QtUserPrompt::AskFileNames(std::string_view title,
                                                                   std::string_view filter,
                                                                   std::string_view initial) {
    if (unattended_) return std::nullopt;
    QFileDialog dialog(Parent(), Qs(title), Qs(initial), ConvertFileFilter(Qs(filter)));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    FitFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    std::vector<std::string> files;
    for (const QString& f : dialog.selectedFiles()) files.push_back(f.toStdString());
    return files;
}

std::optional<std::string> QtUserPrompt::AskFolder(std::string_view title,
                                                   std::string_view initial) {
    if (unattended_) return std::nullopt;
    QFileDialog dialog(Parent(), Qs(title), Qs(initial));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setFileMode(QFileDialog::Directory);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}
