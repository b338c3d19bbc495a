#pragma once
// The folders PDF documents are written in. Built into the printing module as well, which
// relies on no symbol of the program that loads it.

#include <string>

namespace veldor::plat::print {

// The folder in which PDF files are kept: VELDOR_PDF_DIR, else the current folder.
std::string pdf_folder();
// The folder a document for a print queue waits in until it is spooled: TMPDIR, else /tmp.
std::string spool_folder();

}  // namespace veldor::plat::print
