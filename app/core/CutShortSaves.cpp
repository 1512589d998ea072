// The start's clean-up after a crash in the middle of a save.
#include "app/core/CutShortSaves.h"

#include "app/core/AppMessages.h"

namespace fs = std::filesystem;

fs::path SaveRecordFolder(const fs::path& configFolder) {
    return configFolder / "SAVING" / "";
}

void FinishCutShortSaves(const fs::path& folder, platform::UserPrompt* prompt) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    platform::SetFileSetRecordFolder(folder);
    FinishCutShortSaves(prompt);
}

void FinishCutShortSaves(platform::UserPrompt* prompt) {
    const fs::path& folder = platform::FileSetRecordFolder();
    if (folder.empty()) return;
    const platform::FinishedFileSets finished = platform::FinishCutShortFileSets(folder);
    if (finished.empty() || !prompt) return;
    std::string text = AppMessage(kMsgCutShortSaveNotUndone);
    if (!finished.notRestored.empty()) text += "\n\n" + NotRestoredText(finished.notRestored);
    for (const platform::NotRestoredFile& n : finished.keptBeside)
        text += "\n\n" +
                FillMessage(AppMessage(kMsgOldBytesOfGoneFile), {n.file.string(), n.kept.string()});
    for (const fs::path& file : finished.unproven)
        text += "\n\n" + FillMessage(AppMessage(kMsgLeftAsItWas), {file.string()});
    prompt->Message(text, platform::PromptIcon::Warning, platform::PromptButtons::Ok);
}

std::string NotRestoredText(const std::vector<platform::NotRestoredFile>& files) {
    std::string text;
    for (const platform::NotRestoredFile& n : files)
        text += (text.empty() ? "" : "\n\n") +
                FillMessage(AppMessage(kMsgOldBytesKeptIn), {n.file.string(), n.kept.string()});
    return text;
}
