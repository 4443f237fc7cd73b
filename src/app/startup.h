// The start-up of the stub: the program entry, the window's creation handler that performs
// the whole start-up in a fixed order, and its first activation.
#pragma once
#include <string>

extern bool FirstActivation;

// The program entry: the application titled "Setup", the window created (its creation runs
// FormCreate), then the window's life. Ends the process with the wizard's exit code.
[[noreturn]] void RunSetup();

// Every event of Form1 to its handler.
void ConnectFormHandlers();

// The start-up sequence up to the silent decision: the package unpacked, the script and the
// language loaded, the requirements checked, the start-up commands run, the wizard's state
// filled and an earlier installation dealt with. Every failure ends the process.
void PrepareSetup();

// The script or the first argument ("/s", exactly) asks for an installation without the wizard.
bool SilentInstallRequested();

// The start-up sequence. Returns only when the wizard is to be shown; every other end of the
// start-up ends the process.
void FormCreate();

// The first activation shows the first page that is on; later activations change nothing.
void FormActivate();

