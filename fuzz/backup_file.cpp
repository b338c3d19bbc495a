// Backup files from outside, read into a new index of eleven empty batches: the first byte
// chooses the record length, the letter range, whether keywords are loaded, the older page
// checks and automatic sort. Every entry stored must fit its record, be in the batch its sort
// letter chooses, and the headers must count what the batches hold. Boxes that wait are closed
// with Esc; a reading that ends the program or runs out of keys may not crash it.

#include "console/program_exit.h"
#include "console/recovery_jump.h"
#include "fuzz_support.h"
#include "indexdata/backup_reader.h"
#include "indexdata/batch_file.h"
#include "indexdata/disk_space.h"
#include "indexdata/entry_batches.h"
#include "indexdata/index_definition.h"
#include "indexdata/library_state.h"
#include "indexdata/memory_pool.h"
#include "indexdata/program_options.h"
#include "platform/console_device.h"
#include "platform/memory_device.h"

#include <cstdint>
#include <filesystem>
#include <string>

using namespace veldor;

namespace {

constexpr int boxes_closed_at_most = 64;

void check_index()
{
    std::int32_t held = 0;
    for (int batch = 1; batch <= final_batch; ++batch) {
        const std::int32_t first = batch_first_entry(batch);
        const std::int32_t records = batch_table[static_cast<std::size_t>(batch)].header.record_count;
        fuzz::expect(records >= 1);
        held += records - 1;
        for (std::int32_t entry = first; entry < first + records - 1; ++entry) {
            const std::string text(get_entry_text(entry));
            fuzz::expect(!text.empty() && text.size() <= RECSIZE);
            fuzz::expect(entry_batch(text) == batch);
        }
    }
    fuzz::expect(held + 1 == entry_count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto& folder = fuzz::scratch_folder();
    for (const auto& item : std::filesystem::directory_iterator(folder.path()))
        std::filesystem::remove(item.path());
    folder.write("IN.VBK", std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    plat::con::MemoryDevice dev({80, 25});
    for (int i = 0; i < boxes_closed_at_most; ++i)
        dev.idle(1000).key(plat::con::VK_ESCAPE);
    plat::con::set_device(&dev);
    reset_library_state();
    const unsigned choice = data[0];
    RECSIZE = static_cast<std::uint16_t>(30 + (choice & 7) * 20);
    BEEP_ON = 0;
    VERSION5_PAGE_CHECK = static_cast<std::int16_t>((choice >> 3) & 1);
    RestoreChoice restore;
    restore.keywords = (choice >> 4) & 1;
    if ((choice >> 5) & 1)
        restore.range = {'C', 'S'};
    index_path = folder / "IDX";
    free_disk_bytes = std::int64_t{1} << 40;
    try {
        open_batches(index_path);
        entry_count = 1;
        if ((choice >> 6) & 1) {
            allocate_memory_pool(1 << 16);
            INSTASORT = 1;
            layout_memory_pool();
        }
        plat::fs::Stream file = plat::fs::fopen(folder / "IN.VBK", "rb");
        fuzz::expect(file.is_open());
        load_backup_stream(file, folder / "IN.VBK", entry_count, restore);
        check_index();
    } catch (const ProgramExit&) {
    } catch (const plat::con::ScriptExhausted&) {
    } catch (const RecoveryJump&) {
    }
    reset_library_state();
    plat::con::set_device(nullptr);
    return 0;
}
