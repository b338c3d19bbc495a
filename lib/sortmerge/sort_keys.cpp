#include "sortmerge/sort_keys.h"

#include "console/string_helpers.h"
#include "indexdata/case_tables.h"
#include "indexdata/entry_structure.h"
#include "indexdata/page_refs.h"
#include "indexdata/see_references.h"
#include "indexdata/sort_letter.h"
#include "indexdata/word_lists.h"
#include "sortmerge/merge_settings.h"
#include "sortmerge/sort_comparison.h"
#include "sortmerge/sort_settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace veldor {

namespace {

constexpr std::size_t KEY_LIMIT = ENTRY_BUFFER_SIZE - 1;
// Decimal places of a padded number.
constexpr std::size_t DECIMAL_PLACES = 6;
constexpr char NON_BREAKING_SPACE = static_cast<char>(255);

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_digit_at(std::string_view text, std::size_t i)
{
    return i < text.size() && is_digit(text[i]);
}

std::size_t digits_from(std::string_view text, std::size_t i)
{
    while (is_digit_at(text, i))
        ++i;
    return i;
}

bool hyphen_fix_at(std::string_view text, std::size_t i)
{
    return HYPHEN_FIX == 1 && text[i] == '-' && is_digit_at(text, i + 1);
}

// Appends to a key; what would pass the key's limit is dropped.
class KeyWriter {
public:
    explicit KeyWriter(SortKeyBuffer key) : key_(key) {}

    std::size_t length() const { return length_; }
    std::size_t room() const { return KEY_LIMIT - length_; }
    bool full() const { return length_ == KEY_LIMIT; }

    void put(char c)
    {
        if (!full())
            key_[length_++] = c;
    }
    void put(std::string_view text)
    {
        const std::size_t n = std::min(text.size(), room());
        std::copy_n(text.data(), n, key_.data() + length_);
        length_ += n;
    }
    void put_zeros(std::size_t n)
    {
        n = std::min(n, room());
        std::fill_n(key_.data() + length_, n, '0');
        length_ += n;
    }

private:
    SortKeyBuffer key_;
    std::size_t length_ = 0;
};

void simple_key_loop(std::string_view text, KeyWriter& out)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i);
            if (close == std::string_view::npos)
                return;
            i = close;
        } else {
            out.put(hyphen_fix_at(text, i) ? '@' : text[i]);
        }
    }
}

// The loop of the full key. The text of the last brace group is held until the end of its word
// (the next space or comma, or the end) and then written there with WIGGLY_MOVE, or dropped: a
// heading's brace text stays with its word, before the comma the key puts after the heading.
class FullKeyLoop {
public:
    FullKeyLoop(std::string_view text, KeyWriter& out)
        : text_(text), out_(out), first_letter_(first_sort_letter(text))
    {
    }

    void run()
    {
        std::size_t i = 0;
        while (i < text_.size() && !out_.full()) {
            if (text_[i] == '{') {
                const std::size_t close = text_.find('}', i);
                hold(text_.substr(i + 1, std::min(close, text_.size()) - i - 1));
                if (close == std::string_view::npos)
                    break;
                i = close + 1;
            } else if (hyphen_fix_at(text_, i)) {
                out_.put('@');
                ++i;
            } else if (SORT_NUMBERS == 1 && is_digit(text_[i])) {
                i = put_number(i);
                // The byte after a number is taken at once, as it stands or as a numeral.
                if (i < text_.size())
                    i = put_numeral_or_byte(i);
            } else {
                i = put_numeral_or_byte(i);
            }
        }
        if (WIGGLY_MOVE == 1 && pending_)
            out_.put(held());
    }

private:
    std::string_view held() const { return {held_.data(), held_length_}; }

    void hold(std::string_view part)
    {
        held_length_ = std::min(part.size(), held_.size());
        std::copy_n(part.data(), held_length_, held_.data());
        pending_ = true;
    }

    // A number or numeral takes the place of the held text, which is lost.
    void drop_held()
    {
        held_length_ = 0;
        pending_ = false;
    }

    // Writes the number at `i` with NUM_LENGTH + 1 integer digits and six or more decimal
    // places, or nothing when it has more integer digits or does not fit; returns its end.
    std::size_t put_number(std::size_t i)
    {
        const std::size_t integer_end = digits_from(text_, i);
        std::size_t end = integer_end;
        std::string_view decimals;
        if (end < text_.size() && text_[end] == '.' && is_digit_at(text_, end + 1)) {
            end = digits_from(text_, end + 1);
            decimals = text_.substr(integer_end + 1, end - integer_end - 1);
        }
        drop_held();
        const std::size_t digits = integer_end - i;
        if (NUM_LENGTH < 0 || digits > static_cast<std::size_t>(NUM_LENGTH))
            return end;
        const std::size_t zeros = static_cast<std::size_t>(NUM_LENGTH) - digits + 1;
        const std::size_t places = std::max(decimals.size(), DECIMAL_PLACES);
        if (zeros + digits + 1 + places > out_.room())
            return end;
        out_.put_zeros(zeros);
        out_.put(text_.substr(i, digits));
        out_.put('.');
        out_.put(decimals);
        out_.put_zeros(places - decimals.size());
        return end;
    }

    bool numeral_at(std::size_t i) const
    {
        const auto c = static_cast<std::uint8_t>(text_[i]);
        // With no sort letter at all, no numeral can be the heading's first letter.
        const bool after_first_letter =
            first_letter_ == NO_POSITION || static_cast<std::ptrdiff_t>(i) > first_letter_;
        return SORT_ROMAN == 1 && roman_digit_value(c) != 0 && after_first_letter &&
               (i == 0 || is_alnum_char(static_cast<std::uint8_t>(text_[i - 1])) == 0) &&
               is_numeral_case_aside(text_.substr(i));
    }

    // Whether `text` begins with a roman numeral in whatever case it is written: the merge takes
    // "Louis Xiv" and "louis xiv" for one heading, so they key alike.
    static bool is_numeral_case_aside(std::string_view text)
    {
        // The longest numeral written canonically ("mmmdccclxxxviii") and what its reading
        // looks at after it.
        std::array<char, 20> lowered{};
        std::size_t run = 0;
        while (run < text.size() && roman_digit_value(static_cast<std::uint8_t>(text[run])) != 0)
            ++run;
        if (run + 2 > lowered.size())
            return false;
        const std::size_t length = std::min(text.size(), run + 2);
        std::transform(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length),
                       lowered.begin(), [](char byte) {
                           return static_cast<char>(to_lower(static_cast<std::uint8_t>(byte)));
                       });
        return is_roman_page(std::string_view(lowered.data(), length)) != 0;
    }

    // Writes the numeral's value with NUM_LENGTH digits, or nothing when it has as many or does
    // not fit; returns the end of its roman digits.
    std::size_t put_numeral(std::size_t i)
    {
        const std::int64_t value = roman_to_value(text_.substr(i));
        std::size_t end = i;
        while (end < text_.size() && roman_digit_value(static_cast<std::uint8_t>(text_[end])) != 0)
            ++end;
        drop_held();
        // A roman page is at most 3000.
        std::array<char, 4> decimal;
        const char* stop = std::to_chars(decimal.data(), decimal.data() + decimal.size(), value).ptr;
        const auto digits = static_cast<std::size_t>(stop - decimal.data());
        if (NUM_LENGTH < 0 || digits >= static_cast<std::size_t>(NUM_LENGTH) ||
            static_cast<std::size_t>(NUM_LENGTH) > out_.room())
            return end;
        out_.put_zeros(static_cast<std::size_t>(NUM_LENGTH) - digits);
        out_.put(std::string_view(decimal.data(), digits));
        return end;
    }

    std::size_t put_numeral_or_byte(std::size_t i)
    {
        if (!numeral_at(i)) {
            put_byte(text_[i]);
            return i + 1;
        }
        i = put_numeral(i);
        // The byte after a numeral is taken at once, as it stands.
        if (i < text_.size())
            put_byte(text_[i++]);
        return i;
    }

    void put_byte(char c)
    {
        if ((c == ' ' || c == ',') && pending_) {
            if (WIGGLY_MOVE == 1)
                out_.put(held());
            drop_held();
        }
        out_.put(c);
    }

    std::string_view text_;
    KeyWriter& out_;
    std::ptrdiff_t first_letter_;
    std::array<char, ENTRY_BUFFER_SIZE> held_;
    std::size_t held_length_ = 0;
    bool pending_ = false;
};

void full_key_loop(std::string_view text, KeyWriter& out) { FullKeyLoop(text, out).run(); }

// Which pairs of neighbouring bytes a key holds, hashed into a few words. A word whose first
// pair is not there cannot occur in the key, so its search is skipped; most words of the lists
// are not in most keys, and the searches were the larger part of building a key.
class KeyPairs {
public:
    explicit KeyPairs(std::string_view key) { note(key); }

    void note(std::string_view key)
    {
        key_ = key;
        folded_length_ = NOT_FOLDED;
        bits_ = {};
        for (std::size_t i = 0; i + 1 < key.size(); ++i)
            set(hash(upper(key[i]), upper(key[i + 1])));
    }
    // False only when `word` is certainly not in the key, as it stands or case aside.
    bool may_hold(std::string_view word) const
    {
        return word.size() < 2 || test(hash(upper(word[0]), upper(word[1])));
    }
    // The key noted last in capitals, byte for byte: where a word occurs in it case aside. Made
    // when first asked for, as most keys hold no word of the lists.
    std::string_view folded()
    {
        if (folded_length_ == NOT_FOLDED) {
            folded_length_ = std::min(key_.size(), folded_.size());
            std::transform(key_.begin(), key_.begin() + static_cast<std::ptrdiff_t>(folded_length_),
                           folded_.begin(), upper);
        }
        return {folded_.data(), folded_length_};
    }

    // The case table itself: a call per byte would cost the key more than its search saves.
    static char upper(char c) { return static_cast<char>(caps_table[static_cast<std::uint8_t>(c)]); }

private:
    static constexpr std::size_t BITS = 1024;
    static constexpr std::size_t NOT_FOLDED = static_cast<std::size_t>(-1);
    static std::size_t hash(char a, char b)
    {
        return (static_cast<std::uint8_t>(a) * 31u + static_cast<std::uint8_t>(b)) % BITS;
    }
    void set(std::size_t bit) { bits_[bit / 64] |= std::uint64_t{1} << (bit % 64); }
    bool test(std::size_t bit) const { return (bits_[bit / 64] >> (bit % 64) & 1u) != 0; }

    std::array<std::uint64_t, BITS / 64> bits_{};
    std::string_view key_;
    std::array<char, ENTRY_BUFFER_SIZE> folded_;
    std::size_t folded_length_ = NOT_FOLDED;
};

// Replaces `word` in the key when it may be there, noting the key's pairs again after a change;
// false when it is there but the key would grow too long.
bool replace_word(SortKeyBuffer key, std::size_t& length, KeyPairs& pairs, std::string_view word,
                  std::string_view replacement)
{
    if (!pairs.may_hold(word))
        return true;
    const std::size_t before = length;
    const bool replaced = replace_all(key, length, word, replacement) == 0;
    // A replacement as long as its word changes the key and keeps its length.
    if (length != before || word.size() == replacement.size())
        pairs.note(std::string_view(key.data(), length));
    return replaced;
}

// How many letters an ignored word has: its bytes less the blanks around it.
std::size_t word_letters(std::string_view word)
{
    const std::size_t first = word.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return 0;
    return word.find_last_not_of(' ') - first + 1;
}

// Replaces every occurrence of the ignored word `word` by one blank, from the left; a blank is no
// longer than the word, so the key never grows. A word of two letters or more is found case
// aside, as the merge takes headings alike: "LORD OF WAR" keys as "Lord of war" does, and their
// records meet. A word of one letter only as it is written: a capital letter alone names
// something ("Vitamin A", "Class A shares") that the article " a " does not.
void blank_ignored_word(SortKeyBuffer key, std::size_t& length, KeyPairs& pairs,
                        std::string_view word, bool& complete)
{
    if (word.empty() || word.size() > length || !pairs.may_hold(word))
        return;
    if (word_letters(word) < 2) {
        if (!replace_word(key, length, pairs, word, " "))
            complete = false;
        return;
    }
    std::array<char, ENTRY_BUFFER_SIZE> upper_word;
    std::transform(word.begin(), word.end(), upper_word.begin(), KeyPairs::upper);
    const std::string_view folded_word(upper_word.data(), word.size());
    // The folded key stays as it was noted while the key is rewritten in place behind the
    // search: a blank is no longer than the word it replaces.
    const std::string_view folded = pairs.folded();
    std::size_t at = folded.find(folded_word);
    if (at == std::string_view::npos)
        return;
    std::size_t write = 0;
    std::size_t read = 0;
    for (; at != std::string_view::npos; at = folded.find(folded_word, read)) {
        std::copy(key.begin() + static_cast<std::ptrdiff_t>(read),
                  key.begin() + static_cast<std::ptrdiff_t>(at),
                  key.begin() + static_cast<std::ptrdiff_t>(write));
        write += at - read;
        key[write++] = ' ';
        read = at + word.size();
    }
    std::copy(key.begin() + static_cast<std::ptrdiff_t>(read),
              key.begin() + static_cast<std::ptrdiff_t>(length),
              key.begin() + static_cast<std::ptrdiff_t>(write));
    length = write + (length - read);
    key[length] = '\0';
    pairs.note(std::string_view(key.data(), length));
}

bool may_hold_changed_word(const KeyPairs& pairs)
{
    for (int n = 1; n <= keyword_list_count(changed_words); ++n)
        if (pairs.may_hold(*keyword_list_key(changed_words, n)))
            return true;
    return false;
}

using KeyLoop = void (*)(std::string_view text, KeyWriter& out);

// An entry's text, the comma put after its heading and a terminator.
using KeyText = std::array<char, ENTRY_BUFFER_SIZE + 1>;

// Appends `text` to the key's text at `length`, a non-breaking space as a blank.
void append_key_text(std::string_view text, KeyText& work, std::size_t& length)
{
    std::replace_copy(text.begin(), text.end(), work.begin() + length, NON_BREAKING_SPACE, ' ');
    length += text.size();
}

// Appends `entry`'s bytes from `begin` to `end`, leaving out the tags a cross-reference check put
// behind the entry's targets (XREF_TAG and, from a Full tagging, the missing heading after it,
// to the target's end). A target tagged is still the target it names, and the entry sorts where
// it sorted untagged: the tagging after a merge rewrites records where they stand, and the next
// merge finds them in order and builds its records as it did. The page blocker a tagged target
// ends in is the one the target takes untagged where it stands (the tag reads as no page
// reference), so it stays.
void append_without_target_tags(std::string_view entry, std::size_t begin, std::size_t end,
                                KeyText& work, std::size_t& length)
{
    std::size_t from = begin;
    if (!XREF_TAG.empty() && entry.substr(begin, end - begin).find(XREF_TAG) != std::string_view::npos)
        for (const std::string_view target : targets_as_read(entry)) {
            const std::size_t tag = target.find(XREF_TAG);
            const auto start = static_cast<std::size_t>(target.data() - entry.data());
            const std::size_t target_end = start + target.size();
            if (tag == std::string_view::npos || start < from || target_end > end)
                continue;
            const std::string_view named = target.substr(0, tag);
            append_key_text(entry.substr(from, start + tag - from), work, length);
            if (target.ends_with(PAGE_BLOCKER) && !named.ends_with(PAGE_BLOCKER))
                append_key_text(PAGE_BLOCKER, work, length);
            from = target_end;
        }
    append_key_text(entry.substr(from, end - from), work, length);
}

// Where the parts of an entry's key stand in it: the heading before `heading_end` (the comma
// that parts it from what follows left out), then the cross-reference written before the page
// references, from `tail_start` to `tail_end` (empty for none; its comma before the page
// references left out), and whether page references follow.
struct EntryKeyParts {
    std::size_t heading_end = 0;
    std::size_t tail_start = 0;
    std::size_t tail_end = 0;
    bool pages = false;
    // The cross-reference before the page references is a see also.
    bool see_also = false;
};

EntryKeyParts entry_key_parts(std::string_view entry)
{
    const std::ptrdiff_t page_part = find_page_part(entry);
    EntryKeyParts parts;
    parts.pages = page_part != NO_POSITION;
    const std::size_t pages_at = parts.pages ? static_cast<std::size_t>(page_part) : entry.size();
    int kind = SEE_KIND_NONE;
    const std::ptrdiff_t see = find_see_start(entry, kind);
    const bool before_pages = see != NO_POSITION && static_cast<std::size_t>(see) < pages_at;
    parts.heading_end = before_pages ? static_cast<std::size_t>(see) : pages_at;
    parts.tail_start = parts.heading_end;
    parts.tail_end = before_pages ? pages_at : parts.heading_end;
    parts.see_also = before_pages && kind == SEE_KIND_SEE_ALSO;
    if ((before_pages || parts.pages) && parts.heading_end > 0 &&
        entry[parts.heading_end - 1] == ',')
        --parts.heading_end;
    if (before_pages && parts.pages && parts.tail_end > parts.tail_start &&
        entry[parts.tail_end - 1] == ',')
        --parts.tail_end;
    return parts;
}

// How a builder reads its text: as an entry, whose page references it cuts off, or whole, as a
// heading that is never a page reference (a cross-reference's target).
enum class KeyReading { entry, whole };

// What both builders share around their loops: the text to key, the soft commas, then the
// changed words, the see-also text and the ignored words in the key. `complete` is cleared when
// a replacement is left out.
//
// An entry is keyed as the merge reads it: its heading, then the comma that parts a heading from
// what follows it, then the cross-reference written before its page references, then ':' for
// its page references. The comma stands there whether it was typed or not, so that every record
// of one heading (its page references, see, see also and subheadings) keys as the heading and a
// comma, and no other heading ("Route 66" beside "Route") sorts between them.
std::string_view make_sort_key(std::string_view entry, SortKeyBuffer key, KeyLoop loop,
                               bool& complete, KeyReading reading = KeyReading::entry,
                               KeyedHeading* keyed = nullptr)
{
    entry = entry.substr(0, std::min(entry.find('\0'), KEY_LIMIT));
    KeyText work;
    std::size_t work_length = 0;
    bool pages = false;
    if (reading == KeyReading::entry) {
        const EntryKeyParts parts = entry_key_parts(entry);
        append_key_text(entry.substr(0, parts.heading_end), work, work_length);
        work[work_length++] = ',';
        append_without_target_tags(entry, parts.tail_start, parts.tail_end, work, work_length);
        pages = parts.pages;
        if (keyed)
            *keyed = {static_cast<std::ptrdiff_t>(parts.heading_end), parts.see_also, parts.pages};
    } else {
        append_key_text(entry, work, work_length);
    }
    work[work_length] = '\0';
    if (REPLACE_SOFT_COMMAS == 1)
        replace_all(work, work_length, "{,}", std::string_view(&soft_comma_code, 1));

    KeyWriter out(key);
    loop(std::string_view(work.data(), work_length), out);
    if (pages)
        out.put(':');
    std::size_t length = out.length();
    key[length] = '\0';

    KeyPairs pairs(std::string_view(key.data(), length));
    if (may_hold_changed_word(pairs)) {
        if (keyword_list_apply(changed_words, key, length) < 0)
            complete = false;
        pairs.note(std::string_view(key.data(), length));
    }
    if (!replace_word(key, length, pairs, SEE_TEXT, see_also_sort_text))
        complete = false;
    if (PREP_FLAG == 1) {
        for (int n = 1; n <= ignored_words_count(ignored_words); ++n)
            blank_ignored_word(key, length, pairs, ignored_words_get(ignored_words, n), complete);
        if (!replace_word(key, length, pairs, "  ", " "))
            complete = false;
    }
    return {key.data(), length};
}

}  // namespace

std::ptrdiff_t find_page_part(std::string_view entry)
{
    std::ptrdiff_t last_comma = NO_POSITION;
    int error = 0;
    const std::ptrdiff_t refs = find_page_refs(entry, last_comma, error);
    // Most entries end in their page references: the see-also reference is looked for only
    // where page references may stand before it, and then as every program reads an entry.
    if (refs != NO_POSITION || (SEE_TYPE != 2 && RE_MERGE == 0))
        return refs;
    return page_part_as_read(entry);
}

std::string_view heading_sort_key(std::string_view text, SortKeyBuffer key)
{
    return heading_sort_key(text, key, sort_key_fn);
}

std::string_view heading_sort_key(std::string_view text, SortKeyBuffer key, SortKeyFn builder)
{
    text = without_page_blocker(text.substr(0, text.find('\0')));
    bool complete = true;
    if (builder == make_sort_key_simple)
        return make_sort_key(text, key, simple_key_loop, complete, KeyReading::whole);
    if (builder == make_sort_key_full)
        return make_sort_key(text, key, full_key_loop, complete, KeyReading::whole);
    // Any other builder is told by the blocker itself that the text ends in no page reference.
    return builder(std::string(text) + std::string(PAGE_BLOCKER), key);
}

std::string entry_sort_key(std::string_view entry)
{
    SortKey key{};
    return std::string(sort_key_fn(entry, key));
}

std::string heading_sort_key(std::string_view text)
{
    SortKey key{};
    return std::string(heading_sort_key(text, key));
}

std::string main_heading_run_key(std::string_view heading)
{
    const std::ptrdiff_t comma = find_outside_braces(heading, ',');
    if (comma != NO_POSITION)
        heading = heading.substr(0, static_cast<std::size_t>(comma));
    return heading_sort_key(heading) + ',';
}

std::string bytes_keys_may_add()
{
    std::string bytes = "0123456789.@:, ";
    bytes.push_back(soft_comma_code);
    for (int n = 1; n <= keyword_list_count(changed_words); ++n)
        bytes += *keyword_list_expansion(changed_words, n);
    bytes += see_also_sort_text;
    return bytes;
}

std::string_view make_sort_key_simple(std::string_view entry, SortKeyBuffer key)
{
    bool complete = true;
    return make_sort_key(entry, key, simple_key_loop, complete);
}

std::string_view make_sort_key_full(std::string_view entry, SortKeyBuffer key)
{
    bool complete = true;
    return make_sort_key(entry, key, full_key_loop, complete);
}

std::string_view sort_key_with_heading(std::string_view entry, SortKeyBuffer key,
                                       KeyedHeading& heading)
{
    bool complete = true;
    heading = {};
    if (sort_key_fn == make_sort_key_simple)
        return make_sort_key(entry, key, simple_key_loop, complete, KeyReading::entry, &heading);
    if (sort_key_fn == make_sort_key_full)
        return make_sort_key(entry, key, full_key_loop, complete, KeyReading::entry, &heading);
    return sort_key_fn(entry, key);
}

std::string_view sort_key_checked(std::string_view entry, SortKeyBuffer key, bool& complete)
{
    complete = true;
    if (sort_key_fn == make_sort_key_simple)
        return make_sort_key(entry, key, simple_key_loop, complete);
    if (sort_key_fn == make_sort_key_full)
        return make_sort_key(entry, key, full_key_loop, complete);
    return sort_key_fn(entry, key);
}

}  // namespace veldor
