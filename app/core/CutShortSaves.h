// Saves that a crash cut short: where their records lie, and their finishing at the next start.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileSetRecord.h"
#include "platform/UserPrompt.h"

// The folder of the records that saves leave while they put their files in place: "SAVING/" in
// the configuration folder.
std::filesystem::path SaveRecordFolder(const std::filesystem::path& configFolder);

// Makes the folder and saves leave their records there, and finishes those a crash cut short
// before anything else reads a program: each save's files are all old again, or, where every
// file was in place, all new, and no file of the save's own making is left. Files that another
// program replaced after the crash keep those bytes; the message names where their old bytes
// are, and what the finishing left as it was (prompt may be null).
void FinishCutShortSaves(const std::filesystem::path& folder, platform::UserPrompt* prompt);
// The same in the folder set at the start, before a program is read or saved: a save whose
// files could not be reached at the start (a stick taken out) is finished once they can, before
// anything reads or writes over them. Nothing where no folder is set.
void FinishCutShortSaves(platform::UserPrompt* prompt);

// Where the old bytes of each file that could not be put back are (29129), an empty line apart.
std::string NotRestoredText(const std::vector<platform::NotRestoredFile>& files);
