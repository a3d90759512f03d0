// SPDX-License-Identifier: GPL-3.0-or-later
// A table from a stamp's key (a few words compared byte for byte) to the stamp's index, for the
// leaf sprites and stroke masks a picture repeats thousands of times: open addressing in one array
// of hashes and indexes, so that a look-up is one hash and, mostly, one comparison. The keys stay
// with the stamps, where a look-up that finds one goes next anyway: a cell is 16 bytes, not a
// key's 40 or 128, so a first picture's thousands of stamps map in few pages.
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

    /// The index stored for the key, or -1. keyAt(index) is the key stored with an index.
    template <typename KeyAt>
    int32_t Find(const Key& key, uint64_t hash, KeyAt keyAt) const {
        if (cells.empty()) return -1;
        for (size_t i = hash & cellBits;; i = (i + 1) & cellBits) {
            const Cell& s = cells[i];
            if (s.index < 0) return -1;
            if (s.hash == hash && Same(keyAt(s.index), key)) return s.index;
        }
    }

    /// Stores an index for a key, by its hash, that is not in the table yet.
    void Insert(uint64_t hash, int32_t index) {
        if (2 * (count + 1) > cells.size()) Grow(count + 1);
        size_t i = hash & cellBits;
        while (cells[i].index >= 0) i = (i + 1) & cellBits;
        cells[i] = {hash, index};
        ++count;
    }

    /// Makes room for `keys` keys in all at once, so that inserting them grows the table no more.
    void Reserve(size_t keys) {
        if (2 * keys > cells.size()) Grow(keys);
    }

    /// Forgets every key, keeping the table's room.
    void Clear() {
        for (Cell& s : cells) s.index = -1;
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

    struct Cell {
        uint64_t hash = 0;
        int32_t index = -1;
    };

    /// Room for `keys` keys with half the cells free, in a power of two of at least 1024 cells.
    void Grow(size_t keys) {
        size_t size = cells.empty() ? 1024 : 2 * cells.size();
        while (size < 2 * keys) size *= 2;
        std::vector<Cell> old = std::move(cells);
        cells.assign(size, Cell{});
        cellBits = size - 1;
        count = 0;
        for (const Cell& s : old)
            if (s.index >= 0) Insert(s.hash, s.index);
    }

    std::vector<Cell> cells;
    size_t cellBits = 0;  ///< the table's size less one: a hash's low bits pick its first cell
    size_t count = 0;
};
