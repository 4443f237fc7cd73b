// Restarting the computer.
#pragma once

namespace platform {

// Asks the system to shut down and restart, not forced; the request returns at once. False
// when the system refused it (on the NT family, without the shutdown privilege enabled).
bool RequestRestart();

// Enables the shutdown privilege, alone, in the process's token. False when the token cannot
// be opened or the privilege cannot be enabled in it.
bool EnableShutdownPrivilege();

}  // namespace platform
