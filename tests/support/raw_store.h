#pragma once
// Writing rows straight into a store file, as a damaged or hand-edited store holds them, for the
// tests of how such values are read.
#include <string>

namespace testsupport {

// Inserts (or replaces) one row of `table` ("prefs" or "saves") of the store file at `file`, whose
// tables must exist. `type` is the stored type's name ("int", "float", ...), `text` the value.
// Reports a test failure when the file cannot be written.
void writeRawRow(const std::string& file, const char* table, const std::string& key, const char* type,
                 const std::string& text);

}  // namespace testsupport
