#include "indexdata/word_list_files.h"

#include "indexdata/unicode_codes.h"

#include <cerrno>
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

namespace veldor {

namespace fs = plat::fs;

namespace {

constexpr std::string_view description_prefix = "; ";
// Enough for any count line worth reading; a longer one is not a count.
constexpr std::size_t count_line_chars = 40;

enum class Form { text, ansi };

// What one reader needs: the longest line it takes, whether its texts are ANSI, whether a
// line is a pair, and what to do with each item ("" as the second text of a single item).
struct Reader {
    std::size_t line_chars;
    Form form;
    bool pairs;
    std::function<void(std::string_view, std::string_view)> add;
};

std::optional<long long> parse_count(std::string_view line)
{
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return std::nullopt;
    if (line[start] == '+')
        ++start;
    long long count = 0;
    const char* first = line.data() + start;
    const auto [end, error] = std::from_chars(first, line.data() + line.size(), count);
    if (error != std::errc() || end == first)
        return std::nullopt;
    return count;
}

bool from_ansi(std::string& text, Form form)
{
    return form == Form::text || ansi_to_codes(text, ENTRY_BUFFER_SIZE) == 0;
}

// Reads the header and the items; false at the first thing that is not as it should be.
bool read_items(fs::Stream& stream, std::string& description, const Reader& reader)
{
    std::string line;
    if (read_text_line(stream, line, DESCRIPTION_LINE_CHARS + 1) == LineEnd::none)
        return false;
    description = line.starts_with(description_prefix) ? line.substr(description_prefix.size())
                                                       : line;
    if (read_text_line(stream, line, count_line_chars + 1) == LineEnd::none)
        return false;
    const std::optional<long long> count = parse_count(line);
    if (!count)
        return false;
    for (long long n = 0; n < *count; ++n) {
        if (read_text_line(stream, line, reader.line_chars + 1) == LineEnd::none)
            return false;
        std::string first = line;
        std::string second;
        if (reader.pairs) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos)
                return false;
            first = line.substr(0, tab);
            second = line.substr(tab + 1);
        }
        if (!from_ansi(first, reader.form) || !from_ansi(second, reader.form))
            return false;
        reader.add(first, second);
    }
    return true;
}

int read_and_close(fs::Stream& stream, std::string& description, const Reader& reader)
{
    const bool whole = read_items(stream, description, reader);
    stream.close();
    return whole ? 0 : -1;
}

int load(std::string_view path, const std::function<int(fs::Stream&)>& read)
{
    fs::Stream stream = fs::fopen(path, "r");
    if (!stream)
        return errno == ENOENT ? 0 : -1;
    return read(stream);
}

// Keeps out what the list holds already, in constant time a line however long the file.
class Seen {
public:
    explicit Seen(const StringList& list) : texts_(list.items.begin(), list.items.end()) {}
    bool add(std::string_view text) { return texts_.emplace(text).second; }

private:
    std::unordered_set<std::string> texts_;
};

bool to_ansi(std::string& output, std::string_view text, Form form)
{
    if (form == Form::text) {
        output = text;
        return true;
    }
    // The ANSI form, like the text it came from, must fit an entry's buffer.
    return codes_to_ansi(output, text, ENTRY_BUFFER_SIZE - 1) == 0 &&
           output.size() < ENTRY_BUFFER_SIZE;
}

// Writes the file whose items `item` gives (n from 1 to count: its texts, the second empty
// for a single item). A description stored with its "; " does not get a second one.
int save(std::string_view path, std::string_view description, int count, Form form,
         const std::function<std::pair<std::string_view, std::string_view>(int)>& item,
         bool pairs)
{
    fs::Stream stream = fs::fopen_replacing(path, true);
    if (!stream)
        return -1;
    if (description.starts_with(description_prefix))
        description.remove_prefix(description_prefix.size());
    std::string text;
    text.append(description_prefix).append(description).append("\n");
    text.append(std::to_string(count)).append("\n");
    bool converted = true;
    std::string first;
    std::string second;
    for (int n = 1; n <= count && converted; ++n) {
        const auto [a, b] = item(n);
        converted = to_ansi(first, a, form) && to_ansi(second, b, form);
        text.append(first);
        if (pairs)
            text.append("\t").append(second);
        text.append("\n");
    }
    // A text without its file form fails the save: the stream is dropped unclosed, which
    // removes the new file and keeps the old one.
    if (!converted)
        return -1;
    return stream.write(text) && stream.close() ? 0 : -1;
}

}  // namespace

int keyword_list_read(KeywordList& list, fs::Stream& stream)
{
    Seen keys(list.keys);
    std::string& description = keyword_list_description[list.kind == 0 ? 0 : 1];
    return read_and_close(stream, description,
                          {KEYWORD_LINE_CHARS, Form::ansi, true,
                           [&](std::string_view key, std::string_view expansion) {
                               if (!keys.add(key))
                                   return;
                               string_list_append(list.keys, key);
                               string_list_append(list.expansions, expansion);
                           }});
}

int ignored_words_read(IgnoredWordList& list, fs::Stream& stream)
{
    Seen words(list.words);
    return read_and_close(stream, ignored_words_description,
                          {IGNORED_WORD_LINE_CHARS, Form::ansi, false,
                           [&](std::string_view word, std::string_view) {
                               if (words.add(word))
                                   ignored_words_add(list, word);
                           }});
}

int code_pairs_read(CodePairList& list, fs::Stream& stream)
{
    Seen starts(list.starts);
    return read_and_close(stream, code_pairs_description,
                          {CODE_PAIR_LINE_CHARS, Form::text, true,
                           [&](std::string_view start, std::string_view end) {
                               if (!starts.add(start))
                                   return;
                               string_list_append(list.starts, start);
                               string_list_append(list.ends, end);
                           }});
}

int keyword_list_load(KeywordList& list, std::string_view path)
{
    return load(path, [&](fs::Stream& stream) { return keyword_list_read(list, stream); });
}

int ignored_words_load(IgnoredWordList& list, std::string_view path)
{
    return load(path, [&](fs::Stream& stream) { return ignored_words_read(list, stream); });
}

int code_pairs_load(CodePairList& list, std::string_view path)
{
    return load(path, [&](fs::Stream& stream) { return code_pairs_read(list, stream); });
}

int keyword_list_save(const KeywordList& list, std::string_view path)
{
    return save(path, keyword_list_description[list.kind == 0 ? 0 : 1], keyword_list_count(list),
                Form::ansi,
                [&](int n) {
                    return std::pair<std::string_view, std::string_view>(
                        *keyword_list_key(list, n), *keyword_list_expansion(list, n));
                },
                true);
}

int ignored_words_save(const IgnoredWordList& list, std::string_view path)
{
    return save(path, ignored_words_description, ignored_words_count(list), Form::ansi,
                [&](int n) {
                    return std::pair<std::string_view, std::string_view>(
                        ignored_words_get(list, n), {});
                },
                false);
}

int code_pairs_save(const CodePairList& list, std::string_view path)
{
    return save(path, code_pairs_description, code_pairs_count(list), Form::text,
                [&](int n) {
                    return std::pair<std::string_view, std::string_view>(
                        *string_list_get(list.starts, n), *string_list_get(list.ends, n));
                },
                true);
}

}  // namespace veldor
