// The case-blind search of a heading's children; see the header.
#include "authority/child_lookup.h"

#include "authority/heading_tree.h"

#include <algorithm>
#include <cstdint>

namespace veldor {

namespace {

// Up to this many children a scan is as quick as the hash and needs no room.
constexpr std::size_t SCANNED_CHILDREN = 16;

}  // namespace

std::size_t ChildLookup::CaseBlindHash::operator()(std::string_view text) const
{
    // FNV-1a over the upper-case bytes, so that texts equal regardless of case hash alike.
    std::uint64_t hash = 14695981039346656037u;
    for (const char c : text) {
        hash ^= to_upper(static_cast<std::uint8_t>(c));
        hash *= 1099511628211u;
    }
    return static_cast<std::size_t>(hash);
}

std::size_t ChildLookup::CaseBlindHash::operator()(const HeadingNode* node) const
{
    return (*this)(std::string_view(node->text));
}

bool ChildLookup::CaseBlindEqual::operator()(std::string_view a, const HeadingNode* b) const
{
    return compare_nocase(a, b->text) == 0;
}

bool ChildLookup::CaseBlindEqual::operator()(const HeadingNode* a, std::string_view b) const
{
    return compare_nocase(a->text, b) == 0;
}

bool ChildLookup::CaseBlindEqual::operator()(const HeadingNode* a, const HeadingNode* b) const
{
    return compare_nocase(a->text, b->text) == 0;
}

HeadingNode* ChildLookup::find(const std::vector<std::unique_ptr<HeadingNode>>& children,
                               std::string_view text)
{
    if (children.size() <= SCANNED_CHILDREN) {
        for (const auto& child : children)
            if (compare_nocase(child->text, text) == 0)
                return child.get();
        return nullptr;
    }
    // Made in the children's order: of children equal regardless of case (only a new case
    // table makes them) the hash keeps the first, as a scan finds it.
    if (!hashed_ || hashed_->caps != caps_table || hashed_->count != children.size()) {
        hashed_ = std::make_unique<Hashed>();
        hashed_->caps = caps_table;
        hashed_->children.reserve(children.size());
        for (const auto& child : children)
            hashed_->children.insert(child.get());
        hashed_->count = children.size();
    }
    const auto found = hashed_->children.find(text);
    return found == hashed_->children.end() ? nullptr : *found;
}

void ChildLookup::added(HeadingNode* child)
{
    if (hashed_) {
        hashed_->children.insert(child);
        ++hashed_->count;
    }
}

void ChildLookup::removed(HeadingNode* child)
{
    if (!hashed_)
        return;
    // The hash holds one of children equal regardless of case: forget it only when it is this
    // child, and make it again otherwise.
    const auto found = hashed_->children.find(child);
    if (found != hashed_->children.end() && *found == child) {
        hashed_->children.erase(found);
        --hashed_->count;
    } else {
        hashed_.reset();
    }
}

void ChildLookup::clear() { hashed_.reset(); }

}  // namespace veldor
