#pragma once

// The program's style: the platform's own, with the program's tool-tip timing (shown after
// 250 ms, hidden after 10 s), and the tool bars' overflow-button icon made when it is first
// drawn or measured. That button stays hidden until a bar is too narrow for its buttons, and
// making the icon reads pictures through the image plug-ins, which the first window has no
// other use for.
//
// Installed once for the application, before the first window, so that no window has to take
// on a new style; installing again does nothing.
void InstallProgramStyle();
