// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/pixel_memory.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

/// The large page of the systems that offer them (x86-64 and most arm64 kernels).
constexpr size_t kLargePage = size_t{2} << 20;

constexpr size_t kLineAlignment = 64;

}  // namespace

uint8_t* AllocatePixelMemory(size_t bytes) {
    if (bytes == 0) bytes = 1;
    // No machine has that much; and the sums below cannot overflow.
    if (bytes > SIZE_MAX / 2) return nullptr;
    // Whole large pages, so that the last one is not left in small ones; where that would add
    // more than a quarter to the memory (a picture under 1.6 MB, or just over a large page), small
    // pages it is.
    const size_t whole = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    const bool large = whole - bytes <= bytes / 4;
    const size_t alignment = large ? kLargePage : kLineAlignment;
    const size_t rounded = large ? whole : (bytes + alignment - 1) / alignment * alignment;
    void* bits = nullptr;
    if (posix_memalign(&bits, alignment, rounded) != 0) return nullptr;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Only advice: a kernel without large pages, or with them switched off, maps small ones.
    if (large) madvise(bits, rounded, MADV_HUGEPAGE);
#endif
    return static_cast<uint8_t*>(bits);
}

void FreePixelMemory(uint8_t* bits) { std::free(bits); }
