// Message boxes of the installer.
#include "installer/QtInstallerUi.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

#include "installer/SetupPage.h"
#include "installer/engine/InstallerText.h"
#include "installer/engine/MessageIds.h"

namespace installer {

namespace {

// Maps the engine's prompt icon to the Qt icon; any value without a case of its own gets no icon.
QMessageBox::Icon IconOf(PromptIcon icon) {
    switch (icon) {
        case PromptIcon::Error:
            return QMessageBox::Critical;
        case PromptIcon::Warning:
            return QMessageBox::Warning;
        case PromptIcon::Question:
            return QMessageBox::Question;
        case PromptIcon::Information:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// Case and surrounding blanks are ignored. A word that is not one of the six, such as "later",
// gives FirstAnswer(buttons), as if no answer had been given. A known word is not checked against
// the buttons: "retry" on a Yes/No prompt returns Retry.
PromptAnswer Parse(const QString& word, PromptButtons buttons) {
    const QString w = word.trimmed().toLower();
    if (w == "yes") return PromptAnswer::Yes;
    if (w == "no") return PromptAnswer::No;
    if (w == "cancel") return PromptAnswer::Cancel;
    if (w == "retry") return PromptAnswer::Retry;
    if (w == "abort") return PromptAnswer::Abort;
    if (w == "ok") return PromptAnswer::Ok;
    return FirstAnswer(buttons);
}

}  // namespace

// Unattended mode stays on for the rest of the object's life. Message and ConfirmStop take one
// answer per prompt, in the order the prompts come.
void QtInstallerUi::SetUnattended(const QStringList& answers) {
    unattended_ = true;
    answers_.assign(answers.begin(), answers.end());
}

PromptAnswer QtInstallerUi::Message(unsigned id, const std::vector<std::string>& args,
                                    PromptButtons buttons, PromptIcon icon, std::string_view lead) {
    const QString text = Q(InstallerMessage(id, args, lead));
    // Each prompt takes the next answer; once the list is used up, FirstAnswer(buttons) is
    // returned. The message goes to stderr, so a run without windows still shows what it answered.
    if (unattended_) {
        PromptAnswer a = FirstAnswer(buttons);
        if (!answers_.empty()) {
            a = Parse(answers_.front(), buttons);
            answers_.pop_front();
        }
        std::fprintf(stderr, "haldimon: message %u: %s\n", id, text.toUtf8().constData());
        return a;
    }
    // The box starts without standard buttons so that the buttons below carry the installer's own
    // texts.
    QMessageBox box(IconOf(icon), Text(msg::kAppName), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Index i of choices matches index i of made, which links the clicked button back to its
    // answer.
    struct Choice {
        unsigned textId;
        PromptAnswer answer;
        QMessageBox::ButtonRole role;
    };
    std::vector<Choice> choices;
    switch (buttons) {
        case PromptButtons::YesNo:
        case PromptButtons::YesNoDefaultNo:
            choices = {{msg::kYes, PromptAnswer::Yes, QMessageBox::YesRole},
                       {msg::kNo, PromptAnswer::No, QMessageBox::NoRole}};
            break;
        case PromptButtons::OkCancel:
            choices = {{msg::kOk, PromptAnswer::Ok, QMessageBox::AcceptRole},
                       {msg::kButtonCancel, PromptAnswer::Cancel, QMessageBox::RejectRole}};
            break;
        default:
            choices = {{msg::kOk, PromptAnswer::Ok, QMessageBox::AcceptRole}};
    }
    std::vector<QAbstractButton*> made;
    for (const Choice& c : choices) made.push_back(box.addButton(Text(c.textId), c.role));
    box.setDefaultButton(qobject_cast<QPushButton*>(
        buttons == PromptButtons::YesNoDefaultNo ? made.back() : made.front()));
    // Escape goes to the last button (No or Cancel); a box with a single Ok button gets no escape
    // button.
    if (choices.size() > 1) box.setEscapeButton(made.back());
    box.exec();
    for (size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i]) return choices[i].answer;
    // If no listed button was clicked, the last choice is returned: No for Yes/No, Cancel for
    // Ok/Cancel, Ok for a single button.
    return choices.back().answer;
}

// Returns true to stop. When unattended, only the word "retry" goes on; any other word, or an
// empty answer list, stops.
bool QtInstallerUi::ConfirmStop(bool uninstall) {
    if (unattended_) {
        bool stop = true;
        if (!answers_.empty()) {
            stop = answers_.front().trimmed().toLower() != "retry";
            answers_.pop_front();
        }
        std::fprintf(stderr, "haldimon: stop question: %s\n", stop ? "abort" : "retry");
        return stop;
    }
    QMessageBox box(QMessageBox::Warning,
                    Text(uninstall ? msg::kStopUninstallTitle : msg::kStopSetupTitle),
                    Text(uninstall ? msg::kStopUninstallNotFinished : msg::kStopSetupNotFinished),
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setInformativeText(Text(uninstall ? msg::kStopUninstallRetry : msg::kStopSetupRetry) +
                           "\n" + Text(msg::kStopAbort));
    QAbstractButton* retry = box.addButton(Text(msg::kRetry), QMessageBox::AcceptRole);
    QAbstractButton* abort = box.addButton(Text(msg::kAbort), QMessageBox::RejectRole);
    // Retry is both the default and the escape button, so Enter and Escape both keep going; only a
    // click on Abort stops.
    box.setDefaultButton(qobject_cast<QPushButton*>(retry));
    box.setEscapeButton(retry);
    box.exec();
    return box.clickedButton() == abort;
}

}  // namespace installer
