#pragma once
// vdheads: the distinct main headings of a sorted backup file, one a line (marking those with
// a "see also" cross-reference), or a copy of a backup file without its page references.

#include <string>
#include <string_view>

namespace veldor {

// The heading list, one line at a time.
class HeadingList {
public:
    explicit HeadingList(std::string see_also_text) : see_also_(std::move(see_also_text)) {}

    // Whether `line` gives a line of the list, and that line in `listed`: its main heading
    // when that differs from the previous line's, or when whether the line holds the see-also
    // text differs from the previous listed line; with the see-also text also "," and the
    // line's second heading field.
    bool next(std::string_view line, std::string& listed);

private:
    std::string see_also_;
    std::string previous_heading_;
    bool previous_see_also_ = false;
};

// `line` without its page references and the comma before them; a line without page
// references stays whole.
void strip_page_refs(std::string& line);

// The program, from start-up to its end (ProgramExit with the exit code).
void heads_main();

}  // namespace veldor
