#pragma once

// The window and everything that needs Qt live in a module of their own, loaded only when a
// window is wanted: the batch commands then start without loading Qt's libraries.

// Loads the window module next to the program and runs the window; returns the exit status.
int RunWindow(int argc, char* argv[]);
