#pragma once
// Where PDF documents are written. Built into the printing module as well, which relies on no
// symbol of the program that loads it.

#include <functional>
#include <string>

namespace veldor::plat::print {

// The names a document kept as a PDF file may take, best first: each call gives the next
// candidate, empty when none is left. The program chooses them (beside the index it prints);
// a name taken meanwhile is passed over for the next.
using KeptPdfNames = std::function<std::string()>;

// The folder a document for a print queue waits in until it is spooled: TMPDIR, else /tmp.
std::string spool_folder();

}  // namespace veldor::plat::print
