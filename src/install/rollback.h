// Undoing a run that cannot complete. With [Setup] Rollback, a cancel confirmed during the copy
// and every failure that ends the run take back what the run made, newest first, before the
// process ends. The files and folders the run made are journalled here in the order they were
// made; a file the run replaced is kept aside meanwhile, renamed in its own folder (no copy),
// and dropped when the run completes. What the handlers made is in RunRecords and is undone
// with the uninstaller's removal code. Without Rollback nothing is kept and nothing undone.
#pragma once
#include <string>
#include <vector>

// Reads [Setup] Rollback: when true, the journal and RunRecords are kept from now until the run
// completes. `installFolder` is where the run's records place the installation.
void StartRollbackJournal(const std::string& installFolder);
bool RollbackWanted();

// What stood where a file is about to be written.
struct Aside {
  bool existed = false;
  std::string path;  // where the earlier file is kept; "" when it is not kept
};

// Before a file is written: with rollback wanted, an existing file is renamed aside.
Aside KeepAside(const std::string& file);
// After the file was written: journalled as made, or as replacing the file kept aside.
void FileMade(const std::string& file, const Aside& aside);
// After a failed write: the file kept aside takes its place again.
void PutAsideBack(const std::string& file, const Aside& aside);
// Folders the run created, outermost first.
void FoldersMade(const std::vector<std::string>& folders);

// The run completed: the files kept aside are deleted and nothing more is kept.
void CompleteRollbackJournal();
// Nothing more is kept, and nothing deleted.
void ForgetRollbackJournal();

// Undoes everything the run made, newest first: the handlers' items, then the files (a replaced
// file gets its earlier content back) and the folders left empty. What cannot be undone is
// named in the install log. Returns at once when no rollback is wanted.
void RollBack();
