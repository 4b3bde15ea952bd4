#pragma once

// Whether standard output is a terminal, where colour shows: on Windows a
// console (known once UseUtf8Output has run).
bool StandardOutputIsTerminal();

// Makes what std::cout and std::cerr are given, UTF-8 as the launcher's texts
// are, show as written: on Windows a console gets it as wide text, with the
// colour escape sequences as its own text colours; a file or a pipe gets the
// UTF-8 bytes.
void UseUtf8Output();

// How many columns the terminal that standard error writes to has; 0 when
// standard error is no terminal (a file, a pipe, or nothing at all).
int StandardErrorColumns();
