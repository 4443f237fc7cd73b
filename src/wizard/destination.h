// The destination and program-group pages: sizes for people, the drive's free space, the
// folder browser, the group list and the checks on Next.
#pragma once
#include <cstdint>
#include <string>

// A byte count as the pages show it: "1.03 MB", "1.00 KB", "1023 Byte(s)", with the user's
// decimal separator; two decimals rounded half away from zero.
std::string FormatSize(int64_t bytes);

// The bytes available to the user on the drive with this letter; 0 when the system cannot tell.
int64_t DriveFreeSpace(char drive);

void SetUpDestinationPage();
void SetUpGroupPage();

void Button4Click();    // Browse: the folder browser
void CheckBox2Click();  // no program group: the group field off while ticked, its text kept

// Next on the destination page: the drive root must exist and hold "FilesSize" bytes free.
// False after the message, with the focus moved.
bool DestinationCheck();
// Next on the program-group page: the group text must not be empty, unless no group is made.
bool GroupCheck();

// The program-group list: the default group, then the same group inside each folder of the
// Programs menu in the order the system lists them; the default group selected.
void FillGroupList();
