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
    const platform::FinishedFileSets finished = platform::FinishCutShortFileSets(folder);
    if (finished.notRestored.empty() || !prompt) return;
    std::string text = AppMessage(kMsgCutShortSaveNotUndone);
    for (const platform::NotRestoredFile& n : finished.notRestored)
        text += "\n\n" +
                FillMessage(AppMessage(kMsgOldBytesKeptIn), {n.file.string(), n.kept.string()});
    prompt->Message(text, platform::PromptIcon::Warning, platform::PromptButtons::Ok);
}
