// SPDX-License-Identifier: GPL-3.0-or-later
// A table from a stamp's key (a few words compared byte for byte) to the stamp's index, for the
// leaf sprites and stroke masks a picture repeats thousands of times: open addressing in one array,
// so that a look-up is one hash and, mostly, one comparison.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

template <typename Key>
class StampTable {
public:
    static_assert(sizeof(Key) % 8 == 0, "a key is hashed word by word, padding-free");

    /// The hash of a key: every byte of it.
    static uint64_t Hash(const Key& key) {
        uint64_t words[kWords];
        std::memcpy(words, &key, sizeof words);
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (size_t i = 0; i < kWords; ++i) h = (h ^ words[i]) * 0xD6E8FEB86659FD93ull;
        return h ^ (h >> 29);
    }

    /// The index stored for the key, or -1.
    int32_t Find(const Key& key, uint64_t hash) const {
        if (entries.empty()) return -1;
        for (size_t i = hash & slotBits;; i = (i + 1) & slotBits) {
            const Slot& s = entries[i];
            if (s.index < 0) return -1;
            if (s.hash == hash && Same(s.key, key)) return s.index;
        }
    }

    /// Stores an index for a key that is not in the table yet.
    void Insert(const Key& key, uint64_t hash, int32_t index) {
        if (2 * (count + 1) > entries.size()) Grow(count + 1);
        size_t i = hash & slotBits;
        while (entries[i].index >= 0) i = (i + 1) & slotBits;
        entries[i] = {key, hash, index};
        ++count;
    }

    /// Makes room for `keys` keys in all at once, so that inserting them grows the table no more.
    void Reserve(size_t keys) {
        if (2 * keys > entries.size()) Grow(keys);
    }

    /// Forgets every key, keeping the table's room.
    void Clear() {
        for (Slot& s : entries) s.index = -1;
        count = 0;
    }

private:
    static constexpr size_t kWords = sizeof(Key) / 8;

    static bool Same(const Key& a, const Key& b) {
        uint64_t x[kWords], y[kWords];
        std::memcpy(x, &a, sizeof x);
        std::memcpy(y, &b, sizeof y);
        uint64_t differ = 0;
        for (size_t i = 0; i < kWords; ++i) differ |= x[i] ^ y[i];
        return differ == 0;
    }

    struct Slot {
        Key key;
        uint64_t hash = 0;
        int32_t index = -1;
    };

    /// Room for `keys` keys with half the slots free, in a power of two of at least 1024 slots.
    void Grow(size_t keys) {
        size_t size = entries.empty() ? 1024 : 2 * entries.size();
        while (size < 2 * keys) size *= 2;
        std::vector<Slot> old = std::move(entries);
        entries.assign(size, Slot{});
        slotBits = entries.size() - 1;
        count = 0;
        for (const Slot& s : old)
            if (s.index >= 0) Insert(s.key, s.hash, s.index);
    }

    std::vector<Slot> entries;
    size_t slotBits = 0;  ///< the table's size less one: a hash's low bits pick its first slot
    size_t count = 0;
};
