// Form1 on the screen.
#pragma once

// Shows Form1 as the application's main window, created from the control table, and hands
// the user's input to the model until the window has closed (Form1.Closed).
void ShowFormWindow();
