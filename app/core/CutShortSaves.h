// Saves that a crash cut short: where their records lie, and their finishing at the next start.
#pragma once

#include <filesystem>

#include "platform/UserPrompt.h"

// The folder of the records that saves leave while they put their files in place: "SAVING/" in
// the configuration folder.
std::filesystem::path SaveRecordFolder(const std::filesystem::path& configFolder);

// Makes saves leave their records in folder, and finishes those a crash cut short before anything
// else reads a program: each save's files are all old again, or, where every file was in place,
// all new, and no file of the save's own making is left. Files that another program replaced
// after the crash keep those bytes; the message names where their old bytes are (prompt may be
// null).
void FinishCutShortSaves(const std::filesystem::path& folder, platform::UserPrompt* prompt);
