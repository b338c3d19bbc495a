#pragma once
// Adding a replacement code, and the pages of codes from which one is changed or deleted.

namespace veldor {

// Asks the text to be replaced (78 characters at most; F1 keeps it as it stands), then the
// codes of `side` and their printed length, and when adding (not `editing`) whether the word
// processor gets codes of their own: if not, its codes are the text itself. The row goes to
// `row`; when adding, replacement_code_count becomes `row` + 1. Returns `row` + 1, or `row`
// when an addition failed for want of room (nothing changed).
int add_replacement_code(int row, bool editing, int side, bool is_new);

// Pages of the codes from row 4 with the codes of `side`: a number picks a code to modify or
// delete, PgUp goes back a page, F1 ends, anything else goes on to the next page; the editor
// ends after the last page.
void edit_replacement_codes(int side);

}  // namespace veldor
