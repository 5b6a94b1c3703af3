// The slab: chunk carving, reuse of freed blocks, and the shared component slabs. Under
// AddressSanitizer a freed block is poisoned until it is given out again, so a use after free
// is still reported.
#include "platform/engine/slab.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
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
    FreeWalked(chunk, bytes);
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
    void* chunk = AllocateWalked(bytes);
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
