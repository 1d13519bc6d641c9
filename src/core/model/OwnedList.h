#pragma once

#include "core/model/Connection.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The owning, ordered object list behind every list of the model. It frees an item when it is
// removed and announces a change after each single insertion and after each single removal, once
// the removed item has been freed. Self is the concrete list: it announces the change in its
// ListChanged() with an event of its choice, decides which of Add and Insert it exposes, and must
// call Clear() in its own destructor so that tearing the list down reports like any other removal.
// A list that listens to its items hides Leaving() to hand back an item's subscription as the item
// leaves; a freed item keeps it until it is gone, so whatever it reports while torn down is heard.
namespace orvelle {

template <typename Item, typename Self> class OwnedList {
public:
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;

    int Count() const noexcept { return static_cast<int>(items_.size()); }
    bool Empty() const noexcept { return items_.empty(); }

    Item& operator[](int index) const { return *items_[CheckedIndex(index)]; }
    Item& Items(int index) const { return *items_[CheckedIndex(index)]; }

    // -1 when the item is not in the list.
    int IndexOf(const Item* item) const noexcept {
        for (size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].get() == item) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // None when the list is empty.
    Item* Last() const noexcept { return items_.empty() ? nullptr : items_.back().get(); }

    // Frees the item at the index.
    void Delete(int index) {
        const size_t i = CheckedIndex(index);
        std::unique_ptr<Item> item = std::move(items_[i]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        {
            const Connection subscription = static_cast<Self&>(*this).Leaving(*item);
            item.reset();
        }
        Notify();
    }

    // Frees the item and returns its former index; -1 and nothing happens when it is not held.
    int Remove(const Item* item) {
        const int index = IndexOf(item);
        if (index >= 0) {
            Delete(index);
        }
        return index;
    }

    // Frees the items from the last to the first, one notification each.
    void Clear() {
        while (!items_.empty()) {
            Delete(Count() - 1);
        }
    }

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using pointer = Item*;
        using reference = Item&;

        Iterator() = default;
        explicit Iterator(typename std::vector<std::unique_ptr<Item>>::const_iterator it)
            : it_(it) {}
        Item& operator*() const { return **it_; }
        Item* operator->() const { return it_->get(); }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++it_;
            return old;
        }
        bool operator==(const Iterator&) const = default;

    private:
        typename std::vector<std::unique_ptr<Item>>::const_iterator it_;
    };

    Iterator begin() const { return Iterator(items_.begin()); }
    Iterator end() const { return Iterator(items_.end()); }

protected:
    OwnedList() = default;
    ~OwnedList() = default;

    int Add(std::unique_ptr<Item> item) {
        CheckItem(item);
        items_.push_back(std::move(item));
        Notify();
        return Count() - 1;
    }

    // The item takes the index (0..Count); the following ones move up.
    void Insert(int index, std::unique_ptr<Item> item) {
        CheckItem(item);
        CheckInsertIndex(index);
        items_.insert(items_.begin() + index, std::move(item));
        Notify();
    }

    // Takes the item at the index out of the list without freeing it; reported as a removal.
    std::unique_ptr<Item> Take(int index) {
        const size_t i = CheckedIndex(index);
        std::unique_ptr<Item> item = std::move(items_[i]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        static_cast<Self&>(*this).Leaving(*item).Disconnect();
        Notify();
        return item;
    }

    // The list's subscription to an item that leaves it; none unless the list listens to items.
    Connection Leaving(Item&) noexcept { return {}; }

    void CheckInsertIndex(int index) const {
        if (index < 0 || index > Count()) {
            throw std::out_of_range(IndexError(index));
        }
    }

private:
    static std::string IndexError(int index) {
        return "List index out of bounds (" + std::to_string(index) + ")";
    }

    static void CheckItem(const std::unique_ptr<Item>& item) {
        if (!item) {
            throw std::invalid_argument("List item is missing");
        }
    }

    size_t CheckedIndex(int index) const {
        if (index < 0 || index >= Count()) {
            throw std::out_of_range(IndexError(index));
        }
        return static_cast<size_t>(index);
    }

    void Notify() { static_cast<Self&>(*this).ListChanged(); }

    std::vector<std::unique_ptr<Item>> items_;
};

} // namespace orvelle
