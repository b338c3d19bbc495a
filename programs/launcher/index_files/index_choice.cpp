/*
 * Leads the user from a drive through a file list to one index, then shows what that index is.
 * choose_index_for runs the steps in order: the name is checked, the definition is loaded to see
 * whether the index is in use, and read_facts collects the details from the definition and the
 * first batch. A step that fails ends the choice with nothing, so the information screen is drawn
 * only when all of them have succeeded.
 */
#include "index_files/index_choice.h"

#include "console/drive_chooser.h"
#include "console/error_display.h"
#include "console/file_selector.h"
#include "console/formatted_output.h"
#include "console/index_descriptions.h"
#include "console/screen.h"
#include "indexdata/batch_file.h"
#include "indexdata/colours.h"
#include "indexdata/file_primitives.h"
#include "indexdata/folders.h"
#include "indexdata/index_definition.h"
#include "indexdata/message_codes.h"
#include "platform/files.h"

namespace veldor {

namespace {

// Used both to search for definitions and to rebuild the definition's name from the index path.
constexpr const char* DEFINITION_EXTENSION = ".vd9";
// The longest definition file searched for its version line.
constexpr std::size_t DEFINITION_READ_MAX = 64 * 1024;
constexpr int LABEL_COLUMN = 5;

struct IndexFacts {
    std::string description;
    std::string version;
    // One more than the number of entries shown; empty when the word could not be read.
    std::optional<std::int32_t> first_header_word;
};

plat::fs::File open_alone(const std::string& path)
{
    plat::fs::OpenFlags flags;
    flags.share = plat::fs::Share::deny_all;
    return plat::fs::open(path, flags);
}

// The text in quotes on the definition's version line.
std::string version_text(plat::fs::File& file)
{
    // The description has been read from the same file before, so the position must go back to the
    // start.
    if (file.seek(0, plat::fs::Origin::begin) != 0)
        return {};
    std::string text(DEFINITION_READ_MAX, '\0');
    const long got = file.read(text.data(), text.size());
    // A failed or empty read leaves no text, the loop does not run and the version stays empty.
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a line break; start then passes the end of the text and the loop
        // stops.
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        if (line.starts_with("INF_DEF9")) {
            const std::size_t open = line.find('"');
            const std::size_t close =
                open == std::string_view::npos ? open : line.find('"', open + 1);
            // INF_DEF9 "9.10R046" gives 9.10R046. A line lacking either quote is passed over and
            // the search goes on.
            if (close != std::string_view::npos)
                return std::string(line.substr(open + 1, close - open - 1));
        }
        start = end + 1;
    }
    return {};
}

// Reads what the information screen shows; false after showing -23 for a file that cannot be
// opened.
bool read_facts(const ChosenIndex& index, IndexFacts& facts)
{
    {
        plat::fs::File definition = open_alone(index.definition);
        if (!definition) {
            show_error(MSG_CANT_FIND_FILE, ERROR_BOX, index.definition);
            return false;
        }
        facts.description = read_index_description(definition, LIST_INDEXES);
        facts.version = version_text(definition);
    }
    // Batch 1 of the index "smith" is smith1.IND.
    const std::string batch = batch_file_name(index.path, 1);
    plat::fs::File first = open_alone(batch);
    if (!first) {
        show_error(MSG_CANT_FIND_FILE, ERROR_BOX, batch);
        return false;
    }
    // A header too short is no failure here: the screen is still shown, without a count.
    facts.first_header_word = read_i32(first);
    return true;
}

void show_line(int row, const char* label, const std::string& value)
{
    // The position is one number, the row above the low eight bits and the column in them: row 2
    // gives 512 + 5 = 517.
    cprintf("%h%n%s %n%s", (row << 8) + LABEL_COLUMN, colour_information, label, colour_emphasis,
            value);
}

void show_information(const ChosenIndex& index, const IndexFacts& facts)
{
    clear_screen();
    show_line(2, "Index name:", index.path);
    show_line(3, "Index Description:", facts.description);
    show_line(4, "File version:", facts.version);
    // A header too short to hold the count shows none rather than a made-up one.
    show_line(5, "Number of entries:",
              facts.first_header_word ? std::to_string(*facts.first_header_word - 1) : "");
}

}  // namespace

std::optional<ChosenIndex> choose_index_for(IndexDialogue dialogue)
{
    const bool recycling = dialogue == IndexDialogue::recycle;
    const int drive = choose_drive(recycling ? "Select drive letter for the index to recycle ==> "
                                             : "Select drive letter for the index to rename ==> ",
                                   "sign_on.hlp", 9, 16);
    std::string pattern = default_dir + "/*" + DEFINITION_EXTENSION;
    if (default_dir.empty() || drive != default_dir.front())
        pattern = std::string(1, static_cast<char>(drive)) + "*" + DEFINITION_EXTENSION;
    std::string name;
    // Any result but 13 counts as leaving, and no message is added here.
    if (select_file(pattern, name,
                    recycling ? "Select the index to recycle ==>" : "Select the index to rename ==>",
                    LIST_INDEXES, 0) != 13)
        return std::nullopt;
    // The index path: the name made full, its extension cut.
    if (const int error = check_index_name(name, false); error < 0) {
        show_error(error, ERROR_BOX);
        return std::nullopt;
    }
    // Relies on the check above having cut the extension; otherwise it would appear twice in the
    // definition's name.
    ChosenIndex index{name + DEFINITION_EXTENSION, name};
    // Comes before read_facts, so an index in use is refused before its files are opened for the
    // screen. Results other than 0 and 1 end the choice with no message from this function.
    switch (load_index_definition(index.definition)) {
    case 0:
        break;
    case 1:
        show_error(MSG_INDEX_IN_USE, ERROR_BOX);
        return std::nullopt;
    default:
        return std::nullopt;
    }
    IndexFacts facts;
    // read_facts has already shown the error, naming the file.
    if (!read_facts(index, facts))
        return std::nullopt;
    show_information(index, facts);
    return index;
}

}  // namespace veldor
