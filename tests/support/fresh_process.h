// Every host test starts from a fresh process: a new simulated machine and every piece of the
// program's process state back to what it is when the process starts.
#pragma once

namespace fixture {

void FreshProcess();

}  // namespace fixture
