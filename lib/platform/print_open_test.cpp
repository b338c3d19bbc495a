/*
 * Checks the choice of destination under three conditions: PDF asked for through VELDOR_PRINTER,
 * no scheduler, and a running scheduler. The last two exclude each other, so one of them is
 * skipped on a given machine. Each test sets the variable itself, so the caller's setting can't
 * sway the result.
 */
#include "platform/print_open.h"

#include "platform/print_cups.h"
#include "platform/process.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace veldor::plat::print {
namespace {

bool scheduler_running()
{
    // Anything but a result of 0 together with the expected text counts as no scheduler.
    std::string out;
    return proc::run_filter({"lpstat", "-r"}, {}, &out, 10000) == 0 &&
           out.find("scheduler is running") != std::string::npos;
}

TEST(PrintDestinations, PdfWhenAskedFor)
{
    proc::SavedEnvironment env;
    env.set("VELDOR_PRINTER", "pdf");
    EXPECT_EQ(default_destination(), PDF_DESTINATION);
    EXPECT_EQ(destinations(), std::vector<std::string>{PDF_DESTINATION});
    const auto device = open_device(default_destination(), 850, {});
    EXPECT_EQ(device->destination(), PDF_DESTINATION);
    // Laid out as an office printer would: a quarter inch of Letter left unprinted all round.
    const PageGeometry g = device->geometry();
    // 8.5 inches less twice 0.25 leaves 8, and 11 less the same leaves 10.5: at 600 pixels an inch
    // that is 4800 by 6300.
    EXPECT_EQ(g.printable_width, 8 * g.pixels_per_inch_x);
    EXPECT_EQ(g.printable_height, 10 * g.pixels_per_inch_y + g.pixels_per_inch_y / 2);
    env.restore();
}

TEST(PrintDestinations, PdfWhenNoSchedulerRuns)
{
    if (scheduler_running())
        GTEST_SKIP() << "a CUPS scheduler is running";
    proc::SavedEnvironment env;
    // An empty value is not "pdf", so the queues are still asked for.
    env.set("VELDOR_PRINTER", "");
    EXPECT_EQ(default_destination(), PDF_DESTINATION);
    EXPECT_EQ(destinations().back(), PDF_DESTINATION);
    env.restore();
}

TEST(PrintDestinations, TheSchedulersQueuesAndItsDefault)
{
    if (!scheduler_running())
        GTEST_SKIP() << "no CUPS scheduler is running";
    proc::SavedEnvironment env;
    env.set("VELDOR_PRINTER", "");
    const std::vector<std::string> queues = printer_queues();
    const std::vector<std::string> names = destinations();
    ASSERT_EQ(names.size(), queues.size() + 1);
    EXPECT_EQ(names.back(), PDF_DESTINATION);
    const std::string chosen = default_destination();
    if (const auto queue = default_queue()) {
        EXPECT_EQ(chosen, *queue);
        const Paper paper = queue_paper(*queue);
        // Strictly greater, so that the margins leave some area to print on.
        EXPECT_GT(paper.width, paper.left + paper.right);
        EXPECT_GT(paper.height, paper.top + paper.bottom);
        EXPECT_EQ(open_device(chosen, 850, {})->destination(), *queue);
    } else {
        EXPECT_EQ(chosen, PDF_DESTINATION);
    }
    env.restore();
}

}  // namespace
}  // namespace veldor::plat::print
