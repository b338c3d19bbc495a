// A report file put in place when whole; see the header.
#include "xref/report_file.h"

#include "console/error_display.h"

namespace veldor {

ReportFile::ReportFile(const std::string& path) : file_(path)
{
    if (!opened())
        failure_.note(FileStep::create);
}

bool ReportFile::write(std::string_view text)
{
    if (failure_.failed())
        return false;
    if (file_.file().write(text.data(), text.size()) == static_cast<long>(text.size()))
        return true;
    failure_.note(FileStep::write);
    return false;
}

void ReportFile::finish()
{
    if (!failure_.failed() && file_.commit())
        return;
    failure_.note(FileStep::replace);
    show_error(failure_.message(), ERROR_BOX);
}

}  // namespace veldor
