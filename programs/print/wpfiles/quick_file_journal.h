#pragma once
// The journal of a quick file, "<index>.quick" beside the index. While a quick file is made it
// names the files that hold the user's printer definition, word-processor definition and layout
// and the quick file itself, and it says once those three files are whole. A program killed
// meanwhile leaves it behind: the next start reads it, puts the user's settings back and removes
// what the killed program left, each by its exact name. The journal is held alone while in use,
// so a program never takes another's journal for a killed one's.

#include "platform/files.h"

#include <string>
#include <string_view>

namespace veldor {

inline constexpr std::string_view QUICK_FILE_JOURNAL_EXTENSION = "quick";

// The files of one quick file: the user's settings set aside, and the quick file (none when
// W makes a file the user names with the quick RTF file's settings).
struct QuickFileNames {
    std::string printer;
    std::string wp;
    std::string layout;
    std::string quick;
};

class QuickFileJournal {
public:
    QuickFileJournal() = default;
    // Removes the journal it holds.
    ~QuickFileJournal();
    QuickFileJournal(const QuickFileJournal&) = delete;
    QuickFileJournal& operator=(const QuickFileJournal&) = delete;

    // A new journal of the index at `index` naming `names`, on the disk before any of those
    // files is made. False when it could not be written, or while another quick file of the
    // index is under way.
    bool begin(std::string_view index, const QuickFileNames& names);
    // Records that the three settings files are whole (and on the disk): from then on they,
    // not what the program loads at its start, are the user's settings.
    bool mark_settings_kept();

    // Takes the journal a killed program left beside the index at `index`: true with it held
    // and read. A journal cut short named no file yet, and one naming other files than the
    // quick file's own beside the index is not to be acted on: either is removed (the files it
    // names left alone) and false returned, as when there is none or it is in use.
    bool take_left(std::string_view index);
    const QuickFileNames& names() const { return names_; }
    bool settings_kept() const { return settings_kept_; }

    // Removes the journal.
    void finish();

private:
    std::string path_;
    plat::fs::File file_;
    QuickFileNames names_;
    bool settings_kept_ = false;
};

}  // namespace veldor
