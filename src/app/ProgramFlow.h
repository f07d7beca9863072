#pragma once

namespace vantrel {

// Makes the shell's own screens reachable by name.
void registerShellScreens();
// Registers every built screen by name and connects the areas' hooks, so the program runs from
// the splash through the company list and the login to the dashboard.
void wireProgram();

// What start-up hands over to: the splash window; the main window is made, hidden until its first
// child window shows.
void showFirstWindows();

} // namespace vantrel
