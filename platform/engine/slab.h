// Fixed-size blocks carved in order from large chunks, so that things allocated one after another
// sit together in memory; a freed block is reused by the next allocation; addresses never move.
// Scene objects come from their world's slab, components (and other small, short-lived blocks)
// from shared slabs by size.
#pragma once

#include <cstddef>
#include <vector>

namespace pagewheel::engine {

class Slab {
 public:
  explicit Slab(std::size_t blockSize, std::size_t blocksPerChunk = 256);
  ~Slab();
  Slab(const Slab&) = delete;
  Slab& operator=(const Slab&) = delete;

  // A block of blockSize bytes, aligned to 16 (to a cache line when larger than two lines).
  void* Allocate();
  // Takes back a block this slab gave out.
  void Free(void* block);
  // Bytes in the chunks made so far, and in the blocks given out and not taken back.
  std::size_t reservedBytes() const { return chunks_.size() * blockSize_ * blocksPerChunk_; }
  std::size_t usedBytes() const { return blocksInUse_ * blockSize_; }
  std::size_t usedBlocks() const { return blocksInUse_; }

 private:
  std::size_t blockSize_;
  std::size_t blocksPerChunk_;
  std::vector<void*> chunks_;
  std::vector<void*> free_;
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t blocksInUse_ = 0;
};

// Large chunks that live as long as a pool does (the slabs' chunks, the tween system's slots),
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
