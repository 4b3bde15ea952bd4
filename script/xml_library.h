#pragma once

// Keeps libxml2 silent (nothing is printed on any stream) and refuses to load
// any external entity or subset, from a file or the network; scripts may be
// in the code pages Windows editors save in, on every platform. Call once at
// start-up, before any script is parsed.
void InitXmlLibrary();
void ShutdownXmlLibrary();
