#pragma once

// How many columns the terminal that standard error writes to has; 0 when
// standard error is no terminal (a file, a pipe, or nothing at all).
int StandardErrorColumns();
