/*
 * Runs the entry check on typed text and pins down its return code, the text it leaves behind, the
 * cursor start code and the ask-once flag. A table covers single submissions: a row adds its
 * earlier entries, switches its options, and is checked as the entry that comes next. The tests
 * after it cover what one submission can't show: state carried from a first check to a second, the
 * shared reference pool, the hypertext wrapper, and the "_" filling called on its own. Options and
 * addressing are global variables, so the order of setting, checking and putting back matters
 * throughout.
 */
#include "entries/entry_check.h"

#include "edit_session_fixture.h"

#include "console/key_codes.h"
#include "console/scoped_value.h"
#include "indexdata/code_pairs.h"
#include "indexdata/index_definition.h"
#include "indexdata/memory_pool.h"
#include "indexdata/message_codes.h"
#include "indexdata/page_ref_record.h"
#include "indexdata/program_options.h"
#include "indexdata/word_lists.h"
#include "listing/listing_state.h"
#include "listing/screen_entries.h"
#include "sortmerge/merge_settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace veldor {
namespace {

// One submission and its expected outcome. `options` is a plain function pointer, so a row's
// lambda can't capture and works on the global options instead. `after` is compared for refused
// entries too: a refusal may still leave a changed text, as when "Apple" comes back as "Apple "
// with the request for a page number. The expected `start` and `ask_page` have no fields here
// because the test derives them from `result`.
struct Case {
    const char* what;
    void (*options)();
    std::vector<std::string> index;  // the entries before the checked one
    std::string typed;
    int ask_page;
    int result;
    std::string after;  // the text as the check leaves it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// `Case`. Without it a failure would show the row as raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

// Stands in for rows that change nothing, so that the test can call `options` without testing for
// null.
void no_options() {}

// Has to be defined before `cases`, which copies it while being initialized: within one source
// file such objects are initialized in order of definition. The parentheses matter as well, since
// braces would make a string of two characters instead of thirty.
const std::string many_accents(30, static_cast<char>(0x82));

// Rows name just the options they depend on and take the rest from the fixture. A new row needs a
// `what` that stays distinct once blanks and punctuation are dropped, because the test's name is
// built from it.
const Case cases[] = {
    {"tidied", no_options, {}, "Apple ,  red,5", 1, 1, "Apple, red, 5"},
    {"no page number: asked once, a space appended", no_options, {}, "Apple", 1,
     MSG_ADD_PAGE_NUMBER_OR_RETURN, "Apple "},
    {"no page number, already asked", no_options, {}, "Apple ", 0, 1, "Apple"},
    {"a cross-reference needs no page number", no_options, {}, "Apple ^see^ Fruit", 1, 1,
     "Apple ^see^ Fruit"},
    {"ditto", no_options, {"Apple, green, 3"}, "_, red, 5", 1, 1, "Apple, red, 5"},
    {"ditto in the first entry", no_options, {}, "_, red, 5", 1, MSG_NO_PREVIOUS_ENTRY,
     "_, red, 5"},
    {"ditto past the headings", no_options, {"Apple, 3"}, "_, _, x, 5", 1,
     MSG_NOT_ENOUGH_HEADINGS, "_, _, x, 5"},
    {"a query keeps its underscores", no_options, {"Apple, green, 3"}, "? check my_file here",
     0, 1, "? check my_file here"},
    {"a new index's first query names a folder with an underscore", no_options, {},
     "? New index: /books/my_books/book", 0, 1, "? New index: /books/my_books/book"},
    {"page-number order without the prefix", [] { ALLOW_SORT = 0; }, {}, "Apple, 5", 1,
     MSG_PAGE_ORDER_ENTRY_PREFIX, "Apple, 5"},
    {"page-number order with the prefix", [] { ALLOW_SORT = 0; }, {}, "a, Apple, 5", 1, 1,
     "a, Apple, 5"},
    {"page-number order, a query", [] { ALLOW_SORT = 0; }, {}, "?Apple, 5", 1, 1,
     "?Apple, 5"},
    {"page-number order, prefix without a heading", [] { ALLOW_SORT = 0; }, {}, "a, {x}, 5", 1,
     MSG_FIRST_LETTER_NOT_RECOGNIZED, "a, {x}, 5"},
    {"no sortable first letter", no_options, {}, "{x}, 5", 1, MSG_FIRST_LETTER_NOT_RECOGNIZED,
     "{x}, 5"},
    {"mismatched code pairs", [] { code_pairs_add(pair_table, "<b>", "</b>"); }, {},
     "Apple <b>red, 5", 1, MSG_MISMATCHED_CODE_PAIRS, "Apple <b>red, 5"},
    {"matched code pairs", [] { code_pairs_add(pair_table, "<b>", "</b>"); }, {},
     "Apple <b>red</b>, 5", 1, 1, "Apple <b>red</b>, 5"},
    {"only page numbers", [] { NO_ROMAN = 0; }, {}, "xi 12", 1, MSG_ONLY_PAGE_NUMBERS,
     "xi 12"},
    {"wrong number of fields", [] { FIELD_COUNT = 2; }, {}, "Apple, 5", 1,
     MSG_WRONG_NUMBER_OF_FIELDS, "Apple, 5"},
    {"right number of fields", [] { FIELD_COUNT = 2; }, {}, "Apple, red, 5", 1, 1,
     "Apple, red, 5"},
    {"bad page punctuation", no_options, {}, "Apple, 5..6", 1,
     MSG_TWO_FULL_STOPS_IN_PAGE_NUMBERS, "Apple, 5..6"},
    {"keywords expanded", [] { keyword_list_add(keyword_table, "qq", "Quince"); }, {}, "qq, 4",
     1, 1, "Quince, 4"},
    {"characters too long as codes",
     [] {
         // With REPLACE_PRCS off, codes_to_chars is skipped and the conversion to codes alone
         // decides. The text is 3 + 30 + 3 = 36 characters as typed and passes the record length
         // only once the thirty accents are written out.
         REPLACE_PRCS = 0;
         EXPAND_PRCS = 1;
     },
     {}, "Caf" + many_accents + ", 5", 1, MSG_TOO_LONG_IF_CODES_REPLACED,
     "Caf" + many_accents + ", 5"},
    {"characters after the last code pass the record length",
     [] {
         // Here a single accent tips the balance: 5 + 52 + 3 = 60 characters as typed, with the
         // long run of plain letters after the accent. The length must therefore be judged over
         // the whole text, not just up to the last character converted.
         REPLACE_PRCS = 0;
         EXPAND_PRCS = 1;
     },
     {}, "Caf\x82 " + std::string(52, 'r') + ", 5", 1, MSG_TOO_LONG_IF_CODES_REPLACED,
     "Caf\x82 " + std::string(52, 'r') + ", 5"},
    {"automatic merge orders the entry's references", no_options, {}, "Apple, 5, 3", 1, 1,
     "Apple, 3, 5"},
    {"no automatic merge", [] { INSTAMERGE = 0; }, {}, "Apple, 5, 3", 1, 1, "Apple, 5, 3"},
    {"sorted batches: the merge after storing rebuilds it", [] { INSTASORT = 1; }, {},
     "Apple, 5, 3", 1, 1, "Apple, 5, 3"},
    {"sorted batches, new entries in the pool: rebuilt now",
     [] {
         // Both settings count: the check leaves rebuilding to the later merge only if INSTASORT
         // is on and batch_addressing is true. Clearing the second makes it order 5, 3 into 3, 5
         // at once, unlike the row before.
         INSTASORT = 1;
         batch_addressing = false;
     },
     {}, "Apple, 5, 3", 1, 1, "Apple, 3, 5"},
    // Numbers beside a cross-reference that would be read otherwise than typed: refused
    // whether the automatic merge is on or off, or left to the merge after storing.
    {"a see after page references", [] { SEE_TYPE = 2; }, {}, "Jets, 7, 9 ^see^ Airbus", 1,
     MSG_PAGES_BEFORE_XREF, "Jets, 7, 9 ^see^ Airbus"},
    {"a see after page references, no automatic merge",
     [] {
         // check_cross_reference_numbers runs ahead of the INSTAMERGE test, so switching the merge
         // off must not change the refusal.
         SEE_TYPE = 2;
         INSTAMERGE = 0;
     },
     {}, "Jets, 7, 9 ^see^ Airbus", 1, MSG_PAGES_BEFORE_XREF, "Jets, 7, 9 ^see^ Airbus"},
    {"a target ending in a number", no_options, {}, "streets ^see^ Route 6", 1,
     MSG_XREF_ENDS_IN_NUMBER, "streets ^see^ Route 6"},
    {"a target ending in a number, no automatic merge", [] { INSTAMERGE = 0; }, {},
     "streets ^see^ Route 6", 1, MSG_XREF_ENDS_IN_NUMBER, "streets ^see^ Route 6"},
    {"a target ending in a number, sorted batches", [] { INSTASORT = 1; }, {},
     "streets ^see^ Route 6", 1, MSG_XREF_ENDS_IN_NUMBER, "streets ^see^ Route 6"},
    {"a target ending in a blocked number", no_options, {}, "streets ^see^ Route 6~!~", 1, 1,
     "streets ^see^ Route 6~!~"},
    {"page references after a see, To end", [] { SEE_TYPE = 2; }, {}, "Jets ^see^ Airbus, 12",
     1, MSG_PAGES_AFTER_XREF, "Jets ^see^ Airbus, 12"},
    // A letter written as its code (Ç as "C{[,]}") is no roman digit: the word is the
    // heading's, as the merge reads it.
    {"characters written as codes are no roman page numbers before a see",
     [] {
         // The conversion comes before check_cross_reference_numbers, so the numbers are judged on
         // the text as stored, where each of the three letters has grown from one character to
         // six.
         NO_ROMAN = 0;
         REPLACE_PRCS = 0;
         EXPAND_PRCS = 1;
     },
     {}, "Kings, \x80\x80\x80 ^see^ Louis", 1, 1, "Kings, C{[,]}C{[,]}C{[,]} ^see^ Louis"},
    {"page references after a see, To beginning", [] { SEE_TYPE = 1; }, {},
     "Jets ^see^ Airbus, 12, 9", 1, 1, "Jets ^see^ Airbus, 9, 12"},
    // Page references on a see also's line, as a re-merge reads them, cannot stay with it under
    // the Separate placement: refused alike whether the merge rebuilds the entry now or after
    // storing it (the screens offer the blocker).
    {"page references before a see also, re-merged, Separate", [] { RE_MERGE = 1; }, {},
     "Route 66 ^see also^ Zulu", 1, MSG_PAGE_ON_XREF_LINE, "Route 66 ^see also^ Zulu"},
    {"page references before a see also, re-merged, Separate, sorted batches",
     [] {
         // batch_addressing is true here, so the merge step would merely check the entry. The
         // refusal still comes because has_pages_beside_cross_reference is asked before that
         // choice is made.
         RE_MERGE = 1;
         INSTASORT = 1;
     },
     {}, "Route, 66 ^see also^ Zulu", 1, MSG_PAGE_ON_XREF_LINE, "Route, 66 ^see also^ Zulu"},
    {"a heading's number blocked before a see also, re-merged, Separate", [] { RE_MERGE = 1; },
     {}, "Route 66~!~ ^see also^ Zulu", 1, 1, "Route 66~!~, ^see also^ Zulu"},
    {"page references before a see also, re-merged, Separate, no automatic merge",
     [] {
         // With INSTAMERGE off the whole merge block is skipped, including the test for page
         // references beside the cross-reference, so the same text passes unchanged.
         RE_MERGE = 1;
         INSTAMERGE = 0;
     },
     {}, "Route 66 ^see also^ Zulu", 1, 1, "Route 66 ^see also^ Zulu"},
    // Characters the code page lacks at the end of a heading, stored as their codes, are words
    // of the heading, not notes on page numbers.
    {"codes at the end of a heading", no_options, {}, "Wcjk {[x4e2d]} {[x4e2d]}, 9, 5", 1, 1,
     "Wcjk {[x4e2d]} {[x4e2d]}, 5, 9"},
};

class EntryCheckCase : public testing::EditSessionTest, public ::testing::WithParamInterface<Case> {
protected:
    // batch_addressing is global and one row clears it. Setting it before and after each case
    // keeps that row from changing the outcome of the sorted-batches rows or of later tests, even
    // when an expectation fails.
    EntryCheckCase() { batch_addressing = true; }
    ~EntryCheckCase() override { batch_addressing = true; }
};

TEST_P(EntryCheckCase, CorrectsTheEntryOrRefusesItWithTheFirstFinding)
{
    const Case& c = GetParam();
    // Added before the options change, so the earlier entries go in under the fixture's settings.
    for (const std::string& entry : c.index)
        add(entry);
    c.options();
    std::string text = c.typed;
    int start = 0;
    int ask_page = c.ask_page;
    // The checked entry is numbered one past the existing ones. With an empty index that is 1, for
    // which expand_ditto finds no previous entry. The null bracket record keeps bracket findings
    // out of the table.
    EXPECT_EQ(check_and_correct_entry(text, static_cast<std::int32_t>(c.index.size()) + 1, start,
                                      ask_page, nullptr),
              c.result);
    EXPECT_EQ(text, c.after);
    // The check sets `start` solely when the first letter is missing; otherwise the 0 given above
    // must survive.
    EXPECT_EQ(start, c.result == MSG_FIRST_LETTER_NOT_RECOGNIZED ? KEY_UP : 0);
    // The flag is cleared on the one path that asks for a page number, and any other result must
    // leave it as passed in.
    EXPECT_EQ(ask_page, c.result == MSG_ADD_PAGE_NUMBER_OR_RETURN ? 0 : c.ask_page);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryCheckCase, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest wants parameter names without blanks or punctuation, and
                             // unique: "no page number, already asked" becomes
                             // "nopagenumberalreadyasked".
                             std::string name;
                             // std::isalnum is undefined for negative values other than EOF, which
                             // a plain char may hold, hence the cast.
                             for (const char* p = info.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name.push_back(*p);
                             return name;
                         });

using EntryCheckRun = testing::EditSessionTest;

TEST_F(EntryCheckRun, AnEntryWithoutPageNumberPassesWhenSubmittedAgain)
{
    // A small record length makes an entry that exactly fills it easy to build; `full` takes its
    // size from it, so this line comes first.
    RECSIZE = 30;
    const std::string full(RECSIZE, 'a');
    // An entry that fills the record gets no blank: the editor would refuse it as too long.
    const struct {
        // The text as typed, as the first check hands it back, and as the second check leaves it.
        std::string typed;
        std::string asked;
        std::string stored;
    } cases[] = {{"Apple", "Apple ", "Apple"}, {full, full, full}};
    for (const auto& c : cases) {
        std::string text = c.typed;
        int start = 0;
        int ask_page = 1;
        EXPECT_EQ(check_and_correct_entry(text, 1, start, ask_page, nullptr),
                  MSG_ADD_PAGE_NUMBER_OR_RETURN);
        EXPECT_EQ(text, c.asked);
        // The same `text` and `ask_page` go in again, as when the user just submits once more. The
        // first call set the flag to 0, which lets this one through, and tidying removes the
        // blank: "Apple " ends as "Apple".
        EXPECT_EQ(check_and_correct_entry(text, 1, start, ask_page, nullptr), 1);
        EXPECT_EQ(text, c.stored);
        EXPECT_EQ(ask_page, 0);
    }
}

// The check keeps the cross-references' targets for the look-up that follows, and leaves the
// reference pool lent to whoever lent it, with what it held.
TEST_F(EntryCheckRun, TheCrossReferencesAreKeptAndThePoolLeftAsLent)
{
    // The automatic merge lends the pool its own area; without it only the keeping borrows it.
    const ScopedValue no_merge{INSTAMERGE, std::int16_t{0}};
    // The pool is global and is about to point into a local vector, so its present state is saved
    // for the end of the test.
    const PageRefPool before_test = page_ref_pool;
    std::vector<char> lender(64);
    page_ref_pool_set(lender);
    std::string_view held;
    ASSERT_EQ(page_ref_pool_add("12", held), 0);
    std::string text = "Banana ^see^ Fruit";
    int start = 0;
    int ask_page = 1;
    EXPECT_EQ(check_and_correct_entry(text, 1, start, ask_page, nullptr), 1);
    ASSERT_EQ(last_entry_cross_references.size(), 1u);
    EXPECT_EQ(last_entry_cross_references[0].target, "Fruit");
    EXPECT_EQ(page_ref_pool.area.data(), lender.data());
    // Still the two characters of "12" and a terminator. The parsing of "Fruit" used an area of
    // its own, so nothing was added to the lender's count.
    EXPECT_EQ(page_ref_pool.used, 3u);
    last_entry_cross_references.clear();
    // Put back before `lender` is destroyed; otherwise the global pool would point at freed
    // memory.
    page_ref_pool = before_test;
}

TEST_F(EntryCheckRun, EachBracketKindIsReportedOncePerEntry)
{
    BracketCheck brackets;
    int start = 0;
    int ask_page = 1;
    std::string text = "Apple (red, 5";
    EXPECT_EQ(check_and_correct_entry(text, 1, start, ask_page, &brackets),
              MSG_MISMATCHED_PARENTHESES);
    // The same record is passed again and remembers that parentheses were reported, so the
    // unchanged entry now passes. A fresh record would refuse it again.
    EXPECT_EQ(check_and_correct_entry(text, 1, start, ask_page, &brackets), 1);
    // Without a bracket record, or with the check switched off, brackets are not looked at.
    for (const bool switched_on : {true, false}) {
        // Each pass fails one half of the check's condition: first the option is on but the record
        // is null, then a record is given but the option is off. The record is new, so the pass
        // can't come from an earlier report.
        CHECK_MATCHED_BRACKETS = switched_on ? 1 : 0;
        BracketCheck fresh;
        std::string again = "Apple (red, 5";
        EXPECT_EQ(check_and_correct_entry(again, 1, start, ask_page, switched_on ? nullptr : &fresh),
                  1);
    }
}

TEST_F(EntryCheckRun, AHypertextLinkIsKeptThroughTheCheck)
{
    HTML_INDEX = 1;
    // The doubled commas and blanks inside the link are what tidying would alter in ordinary text;
    // the same kind of slip in "Apple ,  red" must still be corrected.
    std::string text = "Apple ,  red <a href=\"p,,q  r.htm\">5</a>";
    int start = 0;
    int ask_page = 0;
    // Goes through check_entry, since check_and_correct_entry on its own has no link protection.
    EXPECT_EQ(check_entry(text, 1, start, ask_page, &entry_brackets), 1);
    EXPECT_EQ(text, "Apple, red <a href=\"p,,q  r.htm\">5</a>");
}

TEST_F(EntryCheckRun, DittoFillsInThePreviousEntrysHeadings)
{
    add("Apple, green, 3");
    // Hides the table's `Case` inside this test. The entry number is given per row, so that one
    // stored entry serves for a first entry, a following one, and one whose predecessor doesn't
    // exist.
    struct Case {
        std::string typed;
        std::int32_t entry;
        int result;
        std::string after;
    };
    // In "_ tree, _" the first "_" isn't followed by a comma and moves on to field 1, the comma
    // moves on to field 2, and the last "_" finds just two headings, Apple and green. The long
    // rows sit on either side of the limit: "Apple, " is 7 characters, so 57 more make 64, which
    // fits, and 58 make 65, which doesn't.
    const Case cases[] = {
        {"_, red, 5", 2, 1, "Apple, red, 5"},
        {"_, _, ripe, 5", 2, 1, "Apple, green, ripe, 5"},
        {"_, {_} red, 5", 2, 1, "Apple, {_} red, 5"},
        // A "_" that does not fill its whole field moves on to the next field.
        {"_ _, 5", 2, 1, "Apple green, 5"},
        {"_ tree, _", 2, MSG_NOT_ENOUGH_HEADINGS, "_ tree, _"},
        {"Pear, 5", 1, 1, "Pear, 5"},
        {"_, red, 5", 1, MSG_NO_PREVIOUS_ENTRY, "_, red, 5"},
        {"_, red, 5", 3, MSG_NO_PREVIOUS_ENTRY, "_, red, 5"},  // entry 2 does not exist
        {"_, " + std::string(57, 'r'), 2, 1, "Apple, " + std::string(57, 'r')},
        {"_, " + std::string(58, 'r'), 2, MSG_TOO_LONG_IF_DUPLICATED,
         "_, " + std::string(58, 'r')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string text = c.typed;
        // Called directly, without the tidying or page checks around it, so the text shows the
        // filling alone. A refusal must leave it untouched, as the result is built in a separate
        // string.
        EXPECT_EQ(expand_ditto(text, c.entry), c.result);
        EXPECT_EQ(text, c.after);
    }
}

TEST_F(EntryCheckRun, DittoReadsTheAddScreensNewEntriesFromThePool)
{
    add("Apple, green, 3");
    std::int32_t pool_count = 1;
    ASSERT_EQ(add_entry_text("Quince, yellow, 4", pool_count, false), 0);
    // Counts the pool entry as number 2 of the index, after the one added above.
    ++entry_count;
    // The screen's new entries 2, 3, ... lie in pool slots 1, 2, ...
    batch_addressing = false;
    first_new_entry = 2;
    entry_number_offset = 1;
    std::string text = "_, ripe, 6";
    // Entry 3 looks back to entry 2, which the offset of 1 maps to pool slot 1. Getting "Apple"
    // here would mean the stored entry had been read instead.
    EXPECT_EQ(expand_ditto(text, 3), 1);
    EXPECT_EQ(text, "Quince, ripe, 6");
    // These are globals that outlive the test, so the addressing of the add screen is undone by
    // hand.
    batch_addressing = true;
    first_new_entry = 0;
    entry_number_offset = 0;
}

}  // namespace
}  // namespace veldor
