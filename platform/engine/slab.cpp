// The slab: chunk carving, reuse of freed blocks, and the shared component slabs. Under
// AddressSanitizer a freed block is poisoned until it is given out again, so a use after free
// is still reported.
#include "platform/engine/slab.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#define PAGEWHEEL_MAPPED_CHUNKS 1
#else
#define PAGEWHEEL_MAPPED_CHUNKS 0
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define PAGEWHEEL_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define PAGEWHEEL_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define PAGEWHEEL_POISON(address, size) ((void)(address), (void)(size))
#define PAGEWHEEL_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace pagewheel::engine {

namespace {
constexpr std::align_val_t kChunkAlignment{64};
constexpr std::size_t kStep = 32;
constexpr std::size_t kLargestPooled = 1024;
}  // namespace

// ---- Chunks ----

#if PAGEWHEEL_MAPPED_CHUNKS
namespace {
constexpr std::size_t kRegionSize = std::size_t{2} << 20;
constexpr std::size_t kChunkGranule = 64;

// Never destroyed: chunks are freed by pools that outlive static destruction.
struct ChunkArena {
  char* next = nullptr;
  char* end = nullptr;
  std::size_t inUse = 0;
  // Freed chunks by size, for the next chunk of that size.
  std::map<std::size_t, std::vector<void*>> freed;
};
ChunkArena& Arena() {
  static auto* arena = new ChunkArena();
  return *arena;
}

// A region aligned to its size (what a huge page needs), or null when the system has no room.
char* MapRegion() {
  const std::size_t span = 2 * kRegionSize;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kRegionSize - 1) & ~(kRegionSize - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t after = aligned + kRegionSize;
  if (after < start + span) munmap(reinterpret_cast<void*>(after), start + span - after);
#if defined(MADV_HUGEPAGE)
  // Advice only: where huge pages are off, the region still serves with small ones.
  madvise(reinterpret_cast<void*>(aligned), kRegionSize, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<char*>(aligned);
}
}  // namespace

void* AllocateChunk(std::size_t size) {
  const std::size_t rounded = (size + kChunkGranule - 1) / kChunkGranule * kChunkGranule;
  if (rounded > kRegionSize / 4) return ::operator new(size, kChunkAlignment);
  ChunkArena& arena = Arena();
  if (auto found = arena.freed.find(rounded); found != arena.freed.end() && !found->second.empty()) {
    void* chunk = found->second.back();
    found->second.pop_back();
    arena.inUse += rounded;
    return chunk;
  }
  if (static_cast<std::size_t>(arena.end - arena.next) < rounded) {
    // The rest of the region (less than the chunk, so at most a quarter of it) is left unused.
    char* region = MapRegion();
    if (!region) throw std::bad_alloc();
    arena.next = region;
    arena.end = region + kRegionSize;
  }
  void* chunk = arena.next;
  arena.next += rounded;
  arena.inUse += rounded;
  return chunk;
}

void FreeChunk(void* chunk, std::size_t size) {
  if (!chunk) return;
  const std::size_t rounded = (size + kChunkGranule - 1) / kChunkGranule * kChunkGranule;
  if (rounded > kRegionSize / 4) {
    ::operator delete(chunk, kChunkAlignment);
    return;
  }
  ChunkArena& arena = Arena();
  arena.freed[rounded].push_back(chunk);
  arena.inUse -= rounded;
}

std::size_t MappedChunkBytes() { return Arena().inUse; }
#else
void* AllocateChunk(std::size_t size) { return ::operator new(size, kChunkAlignment); }
void FreeChunk(void* chunk, std::size_t size) {
  (void)size;
  ::operator delete(chunk, kChunkAlignment);
}
std::size_t MappedChunkBytes() { return 0; }
#endif

namespace {
// Blocks larger than two cache lines start on a line, so a field always sits at the same place
// within its lines and a pass over one field of many blocks touches one line per block.
std::size_t RoundedBlockSize(std::size_t size) {
  const std::size_t granule = size > 128 ? 64 : 16;
  return (size + granule - 1) / granule * granule;
}
}  // namespace

void* AllocateWalked(std::size_t bytes) {
  if (bytes < kHugePage) return ::operator new(bytes, kChunkAlignment);
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* block = ::operator new(rounded, std::align_val_t{kHugePage});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only advice: where huge pages are off or used up the block works as plain pages.
  madvise(block, rounded, MADV_HUGEPAGE);
#endif
  return block;
}

void FreeWalked(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes < kHugePage) {
    ::operator delete(block, kChunkAlignment);
  } else {
    ::operator delete(block, std::align_val_t{kHugePage});
  }
}

Slab::Slab(std::size_t blockSize, std::size_t blocksPerChunk, bool growing)
    : blockSize_(RoundedBlockSize(blockSize)), blocksPerChunk_(blocksPerChunk), growing_(growing) {}

Slab::~Slab() {
  for (const auto& [chunk, bytes] : chunks_) {
    PAGEWHEEL_UNPOISON(chunk, bytes);
    if (bytes < kHugePage) {
      FreeChunk(chunk, bytes);
    } else {
      FreeWalked(chunk, bytes);
    }
  }
}

void* Slab::Allocate() {
  if (!free_.empty()) {
    void* block = free_.back();
    free_.pop_back();
    PAGEWHEEL_UNPOISON(block, blockSize_);
    ++blocksInUse_;
    return block;
  }
  if (next_ == end_) {
    std::size_t bytes = blockSize_ * blocksPerChunk_;
    // Twice the last chunk, up to one huge page (whose last block may be left unused).
    if (growing_ && !chunks_.empty()) bytes = std::max(bytes, std::min(2 * chunks_.back().second, kHugePage));
    // A chunk below a huge page comes from the mapped chunks, whose regions fault in at once.
    void* chunk = bytes < kHugePage ? AllocateChunk(bytes) : AllocateWalked(bytes);
    chunks_.emplace_back(chunk, bytes);
    reservedBytes_ += bytes;
    next_ = static_cast<char*>(chunk);
    end_ = next_ + bytes / blockSize_ * blockSize_;
  }
  void* block = next_;
  next_ += blockSize_;
  ++blocksInUse_;
  return block;
}

void Slab::Free(void* block) {
  if (!block) return;
  PAGEWHEEL_POISON(block, blockSize_);
  free_.push_back(block);
  --blocksInUse_;
}

namespace {
// Never destroyed: components of worlds that outlive static destruction still give back storage.
std::array<Slab*, kLargestPooled / kStep>& ComponentSlabs() {
  static auto* slabs = [] {
    auto* made = new std::array<Slab*, kLargestPooled / kStep>();
    for (std::size_t i = 0; i < made->size(); ++i) (*made)[i] = new Slab((i + 1) * kStep, 128);
    return made;
  }();
  return *slabs;
}
}  // namespace

void* AllocateComponentStorage(std::size_t size) {
  if (size == 0 || size > kLargestPooled) return ::operator new(size);
  return ComponentSlabs()[(size - 1) / kStep]->Allocate();
}

StorageUse ComponentStorageUse() {
  StorageUse use;
  for (const Slab* slab : ComponentSlabs()) {
    use.reservedBytes += slab->reservedBytes();
    use.usedBytes += slab->usedBytes();
    use.usedBlocks += slab->usedBlocks();
  }
  return use;
}

void FreeComponentStorage(void* block, std::size_t size) {
  if (!block) return;
  if (size == 0 || size > kLargestPooled) {
    ::operator delete(block);
    return;
  }
  ComponentSlabs()[(size - 1) / kStep]->Free(block);
}

}  // namespace pagewheel::engine
