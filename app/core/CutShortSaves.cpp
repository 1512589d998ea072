// The start's clean-up after a crash in the middle of a save.
#include "app/core/CutShortSaves.h"

#include "app/core/AppMessages.h"
#include "platform/FileSetRecord.h"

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
    auto name = [&](int message, const std::string& file, const std::string& kept) {
        text += "\n\n" + FillMessage(AppMessage(message), {file, kept});
    };
    for (const platform::NotRestoredFile& n : finished.notRestored)
        name(kMsgOldBytesKeptIn, n.file.string(), n.kept.string());
    for (const platform::NotRestoredFile& n : finished.keptBeside)
        name(kMsgOldBytesOfGoneFile, n.file.string(), n.kept.string());
    for (const fs::path& file : finished.unproven) name(kMsgLeftAsItWas, file.string(), {});
    prompt->Message(text, platform::PromptIcon::Warning, platform::PromptButtons::Ok);
}
