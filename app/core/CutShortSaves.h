// Saves that a crash (or a failing disk) cut short: where their records lie, their finishing, and
// what the user is told of files they leave.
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
// file was in place, all new, and no file of the save's own making is left in hiding. The message
// names every file whose old bytes are not in it (another program wrote it since, or the record
// could not tell how to finish its save) with where they are, what the finishing left as it was,
// the saves that cannot be finished yet and why, and the records left alone that this program did
// not make (prompt may be null). Each save that waits for its disk is told with what it keeps
// there, and the user may end its record (Yes; No, the default, keeps it waiting).
void FinishCutShortSaves(const std::filesystem::path& folder, platform::UserPrompt* prompt);
// The same in the folder set at the start, before a program is read or saved: a save whose
// files could not be reached at the start (a stick taken out) is finished once they can, before
// anything reads or writes over them. The saves it cannot finish yet are returned, not told:
// their files are named where a program that holds them is read or saved. Nothing where no
// folder is set. touched: whether it met any save's record (its files may have changed).
std::vector<platform::UnfinishedFileSet> FinishCutShortSaves(platform::UserPrompt* prompt,
                                                             bool* touched = nullptr);

// Of sets that could not be finished, those that write or remove one of files; with
// unknownFiles, those whose files could not be told as well (their record could not be read).
// A set that waits for its disk names none: the files at its folders now are not its own.
std::vector<platform::UnfinishedFileSet> NamingAnyOf(
    const std::vector<platform::UnfinishedFileSet>& sets,
    const std::vector<std::filesystem::path>& files, bool unknownFiles = false);

// Each file with what it holds and where its old bytes are (29129, 29135, 29137 to 29141, 29149,
// 29152 to 29154), an empty line apart.
std::string NotRestoredText(const std::vector<platform::NotRestoredFile>& files);
// Why each set could not be finished (the name the failed call was about, and its cause) and what
// of it is not finished yet (29143), or where its files must be found again and what it keeps on
// that disk (29144), then where its record is (29155), an empty line apart.
std::string UnfinishedText(const std::vector<platform::UnfinishedFileSet>& sets);
// What a save (or a write-back) tells where a folder of its files went away while it wrote them:
// the folders (29171), and where its record stays, what it keeps there until that disk is back
// (29172 with its hidden names, then where its record is).
std::string FolderWentAwayText(const platform::UnfinishedFileSet& set);
// The cause of a failed call for the user: no space left (29131, or 29158 on the disk of the
// records), else the system's text.
std::string CauseText(int error, bool recordDisk = false);
