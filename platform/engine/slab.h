// Fixed-size blocks carved in order from large chunks, so that things allocated one after another
// sit together in memory; a freed block is reused by the next allocation; addresses never move.
// Scene objects come from their world's slab, components (and other small, short-lived blocks)
// from shared slabs by size.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace pagewheel::engine {

// Memory for a large block that a pass walks end to end (a slab's chunk, a pass's records): from
// kHugePage bytes on, aligned to and rounded up to whole huge pages and advised as such where the
// system offers them (Linux; elsewhere plain heap memory), so that walking a million entries
// takes a few dozen TLB entries rather than tens of thousands. Smaller blocks are plain heap
// blocks aligned to a cache line. The size passed to free is the one asked for.
inline constexpr std::size_t kHugePage = std::size_t{2} << 20;
void* AllocateWalked(std::size_t bytes);
void FreeWalked(void* block, std::size_t bytes) noexcept;

// A standard allocator over AllocateWalked, for the vectors a pass walks.
template <class T>
struct WalkedAllocator {
  using value_type = T;
  WalkedAllocator() = default;
  template <class U>
  WalkedAllocator(const WalkedAllocator<U>&) {}
  T* allocate(std::size_t count) { return static_cast<T*>(AllocateWalked(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) noexcept { FreeWalked(block, count * sizeof(T)); }
  template <class U>
  bool operator==(const WalkedAllocator<U>&) const {
    return true;
  }
};

class Slab {
 public:
  // Chunks of blocksPerChunk blocks; with growing set, each new chunk holds twice the blocks of the
  // one before until a chunk fills a huge page, so that a world of many objects walks them in huge
  // pages while a small one stays small.
  explicit Slab(std::size_t blockSize, std::size_t blocksPerChunk = 256, bool growing = false);
  ~Slab();
  Slab(const Slab&) = delete;
  Slab& operator=(const Slab&) = delete;

  // A block of blockSize bytes, aligned to 16 (to a cache line when larger than two lines).
  void* Allocate();
  // Takes back a block this slab gave out.
  void Free(void* block);
  // Bytes in the chunks made so far, and in the blocks given out and not taken back.
  std::size_t reservedBytes() const { return reservedBytes_; }
  std::size_t usedBytes() const { return blocksInUse_ * blockSize_; }
  std::size_t usedBlocks() const { return blocksInUse_; }

 private:
  std::size_t blockSize_;
  std::size_t blocksPerChunk_;
  bool growing_;
  std::size_t reservedBytes_ = 0;
  // Each chunk and its size in bytes.
  std::vector<std::pair<void*, std::size_t>> chunks_;
  std::vector<void*> free_;
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t blocksInUse_ = 0;
};

// Large chunks that live as long as a pool does (the slabs' chunks below a huge page, the tween system's slots),
// 64-byte aligned. On Linux they are carved from 2 MiB regions the system is asked to back with
// huge pages, so filling fresh storage takes one page fault per region rather than one per 4 KiB
// page; a freed chunk is kept for the next chunk of its size (the regions are never given back).
// Elsewhere, and under AddressSanitizer (whose leak check does not look inside such regions),
// they come from the heap.
void* AllocateChunk(std::size_t size);
void FreeChunk(void* chunk, std::size_t size);
// The bytes of the chunks given out from those regions and not freed (0 where chunks come from
// the heap): a measure of memory counts these beside the heap's.
std::size_t MappedChunkBytes();

// Storage for components: blocks from shared slabs in steps of 32 bytes (up to 1 KiB), larger
// ones from the heap. The size passed to free is the one asked for at allocation.
void* AllocateComponentStorage(std::size_t size);
void FreeComponentStorage(void* block, std::size_t size);
// What the shared slabs hold, summed over their sizes (Slab::reservedBytes and usedBytes), so that
// a measure of memory can count blocks in use rather than chunks made.
struct StorageUse {
  std::size_t reservedBytes = 0;
  std::size_t usedBytes = 0;
  std::size_t usedBlocks = 0;
};
StorageUse ComponentStorageUse();

// A standard allocator over the same shared slabs, for small containers that are made and dropped
// as often as components are (the tween engine's argument tables).
template <class T>
struct SlabAllocator {
  using value_type = T;
  SlabAllocator() = default;
  template <class U>
  SlabAllocator(const SlabAllocator<U>&) {}
  T* allocate(std::size_t count) { return static_cast<T*>(AllocateComponentStorage(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) { FreeComponentStorage(block, count * sizeof(T)); }
  template <class U>
  bool operator==(const SlabAllocator<U>&) const {
    return true;
  }
};

}  // namespace pagewheel::engine
