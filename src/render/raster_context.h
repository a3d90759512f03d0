// SPDX-License-Identifier: GPL-3.0-or-later
// What rasterising keeps from one picture to the next, with one owner.
//
// A raster context holds the stamps (stroke masks of still pictures, leaf sprites of still
// pictures and, apart from them, of frames of the wind, whose leaves take places still pictures
// never do) and the lists a picture's work reuses (one entry per operation, made as long as the
// picture needs and kept for the next). One picture at a time uses a context, from whichever
// thread draws it; its bands read the stamps side by side and never change them.
//
// The budget: a context keeps at most kStampBudget bytes of stamps between pictures (half for
// the masks, a quarter for each kind of sprite). A picture may make up to as much again while it
// is drawn; after it, the stamps unused for the most pictures go until a store is back within
// three quarters of its share. A picture that would make more works the rest out where it paints
// them, each band on its own, and keeps none. The pixels never depend on what a context held
// before: a stamp is the same whoever made it. The lists are as long as the largest recent
// picture, as the picture's own lists are.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "render/leaf_sprites.h"
#include "render/stamp_store.h"
#include "render/stroke_masks.h"

class RasterContext {
public:
    /// The bytes of stamps a context keeps between pictures unless told otherwise: the masks and
    /// sprites of the largest tree the panel draws at twice the screen's density fit.
    static constexpr size_t kStampBudget = size_t{64} << 20;

    explicit RasterContext(size_t stampBudget = kStampBudget);
    RasterContext(const RasterContext&) = delete;
    RasterContext& operator=(const RasterContext&) = delete;

    /// The calling thread's own context, for callers that keep none: made when the thread first
    /// asks, gone with the thread.
    static RasterContext& OfThisThread();

    /// Shares `bytes` among the stores as kStampBudget is shared.
    void SetStampBudget(size_t bytes);
    /// The bytes of stamps kept now.
    size_t StampBytes() const;

    StampStore<StrokeMask::Key, StrokeMask> masks;
    StampStore<LeafSprite::Key, LeafSprite> stillSprites;
    StampStore<LeafSprite::Key, LeafSprite> frameSprites;

    StampStore<LeafSprite::Key, LeafSprite>& Sprites(bool moving) {
        return moving ? frameSprites : stillSprites;
    }

    /// Memory one kind of work keeps for the next picture (T, default-constructed when first
    /// asked for): the list the rasteriser prepares operations into, a frame's turns, a plan.
    template <typename T>
    T& Kept() {
        const size_t kind = KindOf<T>();
        if (kept.size() <= kind) kept.resize(kind + 1);
        if (!kept[kind]) kept[kind] = std::make_shared<T>();
        return *static_cast<T*>(kept[kind].get());
    }

private:
    /// A number for each type kept, the same in every context.
    template <typename T>
    static size_t KindOf() {
        static const size_t kind = kinds++;
        return kind;
    }
    static std::atomic<size_t> kinds;

    std::vector<std::shared_ptr<void>> kept;
};
