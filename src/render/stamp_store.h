// SPDX-License-Identifier: GPL-3.0-or-later
// The stamps (stroke masks, leaf sprites) a raster context keeps from picture to picture, within
// a budget of bytes.
//
// A picture's operations are prepared on every core at once: each worker looks stamps up in what
// earlier pictures left, which no one changes while the picture is drawn, and makes the ones it
// misses in a list of its own. When the picture is finished, the new stamps join the kept ones,
// and while the kept ones take more than the budget, those unused for the most pictures go.
// A stamp is a function of its key alone, so which worker made it, and whether it was kept or
// made anew, never changes a pixel. A picture makes at most a budget's worth of new stamps;
// beyond that a lookup finds nothing and the caller works the stamp out where it paints it.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include "render/stamp_table.h"

/// Stamp must say how many bytes it holds (Bytes()).
template <typename Key, typename Stamp>
class StampStore {
public:
    /// The most bytes of stamps kept from one picture to the next.
    void SetBudget(size_t bytes) { budget = bytes; }
    size_t Budget() const { return budget; }

    /// Bytes of the stamps kept, and how many there are.
    size_t Bytes() const { return keptBytes; }
    size_t Count() const { return kept.size(); }

    /// Begins a picture whose stamps `workers` threads look up side by side, each through the
    /// calls that name it.
    void BeginPicture(int workers) {
        ++picture;
        if (picture == 0) ++picture;  // 0 is never a picture, so no stamp looks used by one
        made.resize(static_cast<size_t>(std::max(workers, 1)));
        madeBytes.store(0, std::memory_order_relaxed);
    }

    /// The stamp of a key: kept, made by this worker for this picture, or made now by make(Stamp&);
    /// null when the picture has made a budget's worth already. Valid until EndPicture.
    template <typename Make>
    const Stamp* Get(const Key& key, int worker, Make make) {
        const uint64_t hash = StampTable<Key>::Hash(key);
        const int32_t found = table.Find(key, hash);
        if (found >= 0) {
            Entry& e = *kept[static_cast<size_t>(found)];
            // Written once a picture: a stamp every band uses stays in every core's cache.
            if (e.used.load(std::memory_order_relaxed) != picture)
                e.used.store(picture, std::memory_order_relaxed);
            return &e.stamp;
        }
        Made& mine = made[static_cast<size_t>(worker)];
        const int32_t own = mine.table.Find(key, hash);
        if (own >= 0) return &mine.entries[static_cast<size_t>(own)]->stamp;
        if (madeBytes.load(std::memory_order_relaxed) >= budget) return nullptr;
        auto entry = std::make_unique<Entry>();
        entry->key = key;
        entry->hash = hash;
        entry->used.store(picture, std::memory_order_relaxed);
        make(entry->stamp);
        madeBytes.fetch_add(entry->stamp.Bytes(), std::memory_order_relaxed);
        mine.table.Insert(key, hash, static_cast<int32_t>(mine.entries.size()));
        mine.entries.push_back(std::move(entry));
        return &mine.entries.back()->stamp;
    }

    /// Ends the picture: what it made joins the kept stamps (once, where two workers made the
    /// same), and if they take more than the budget, the least recently used go until they take
    /// three quarters of it, so that the next pictures do not evict a few at a time. No stamp Get
    /// returned may be used after this.
    void EndPicture() {
        // Room for them all at once: a first picture's thousands of stamps would otherwise grow
        // the table by doublings, each a new table mapped in and filled anew.
        size_t joining = 0;
        for (const Made& mine : made) joining += mine.entries.size();
        table.Reserve(kept.size() + joining);
        kept.reserve(kept.size() + joining);
        for (Made& mine : made) {
            for (std::unique_ptr<Entry>& entry : mine.entries) {
                if (table.Find(entry->key, entry->hash) >= 0) continue;
                table.Insert(entry->key, entry->hash, static_cast<int32_t>(kept.size()));
                keptBytes += entry->stamp.Bytes();
                kept.push_back(std::move(entry));
            }
            mine.entries.clear();
            mine.table.Clear();
        }
        if (keptBytes > budget) Evict(budget / 4 * 3);
    }

private:
    struct Entry {
        Key key;
        uint64_t hash = 0;
        std::atomic<uint32_t> used{0};  ///< the last picture that used it
        Stamp stamp;
    };
    struct Made {
        StampTable<Key> table;
        std::vector<std::unique_ptr<Entry>> entries;
    };

    /// Drops the least recently used stamps until the rest take at most `keep` bytes.
    void Evict(size_t keep) {
        std::vector<size_t> order(kept.size());
        std::iota(order.begin(), order.end(), size_t{0});
        // Pictures are counted with wrap-around: the distance back from this one orders them.
        auto age = [&](size_t i) {
            return picture - kept[i]->used.load(std::memory_order_relaxed);
        };
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return age(a) < age(b); });
        std::vector<std::unique_ptr<Entry>> staying;
        size_t bytes = 0;
        for (size_t i : order) {
            const size_t size = kept[i]->stamp.Bytes();
            if (bytes + size > keep) break;
            bytes += size;
            staying.push_back(std::move(kept[i]));
        }
        kept = std::move(staying);
        keptBytes = bytes;
        table.Clear();
        for (size_t i = 0; i < kept.size(); ++i)
            table.Insert(kept[i]->key, kept[i]->hash, static_cast<int32_t>(i));
    }

    size_t budget = 0;
    uint32_t picture = 0;
    StampTable<Key> table;
    std::vector<std::unique_ptr<Entry>> kept;
    size_t keptBytes = 0;
    std::vector<Made> made;
    std::atomic<size_t> madeBytes{0};
};
