// Work on a thread of its own while the program goes on (reading the package while the user
// reads the pages). One piece of work at a time; it may only use files, no window, box or COM.
#pragma once

namespace platform {

// Sets work(context) going and returns at once (where no thread can be made, after doing it).
void StartWork(void (*work)(void* context), void* context);
// Waits until the work set going has ended; at once when none is under way.
void AwaitWork();

}  // namespace platform
