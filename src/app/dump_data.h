#pragma once
// The support dump: every stored preference, every save-store entry and every ".pso" file of a data
// folder, printed as one JSON document. It changes nothing in the folder: the store is read from a
// private copy (never created when absent) and the files are only read.
#include <ostream>
#include <string>

// Writes the document to `out`; returns the process exit code (0, or 1 when `dataFolder` exists but
// is not a folder).
int runDumpData(const std::string& dataFolder, std::ostream& out);
