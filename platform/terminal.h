#pragma once

// Whether standard output is a terminal (a console window on Windows), where
// colour and in-place lines make sense.
bool StandardOutputIsTerminal();

// Makes text written to standard output and error show as UTF-8, which is
// what the launcher's texts are (a console's own code page on Windows is not).
void UseUtf8Output();

// How many columns the terminal that standard error writes to has; 0 when
// standard error is no terminal (a file, a pipe, or nothing at all).
int StandardErrorColumns();
