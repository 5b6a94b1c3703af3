// Argument tables and the tween registry: value equality, the flat table, and the registry's
// ordered list with its indexes by table and by target object.
#include "tween/argument_table.h"

#include <algorithm>

namespace tween {

namespace {
template <class T>
bool ListsEqual(const std::vector<T>& a, const std::vector<T>& b, bool (*equal)(const T&, const T&)) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!equal(a[i], b[i])) return false;
  return true;
}
bool SameVector3(const engine::Vector3& a, const engine::Vector3& b) { return a.ExactlyEquals(b); }
bool SameTransform(const TransformHandle& a, const TransformHandle& b) { return a == b; }
}  // namespace

bool ValuesEqual(const BoxedValue& a, const BoxedValue& b) {
  if (a.index() != b.index()) return false;
  return std::visit(
      [&](const auto& left) -> bool {
        using T = std::decay_t<decltype(left)>;
        const T& right = std::get<T>(b);
        if constexpr (std::is_same_v<T, std::monostate>) {
          return true;
        } else if constexpr (std::is_same_v<T, engine::Vector3>) {
          return left.ExactlyEquals(right);
        } else if constexpr (std::is_same_v<T, std::vector<engine::Vector3>>) {
          return ListsEqual<engine::Vector3>(left, right, SameVector3);
        } else if constexpr (std::is_same_v<T, std::vector<TransformHandle>>) {
          return ListsEqual<TransformHandle>(left, right, SameTransform);
        } else {
          return left == right;
        }
      },
      a);
}

BoxedValue Box(const std::vector<engine::Transform*>& transforms) {
  std::vector<TransformHandle> handles;
  handles.reserve(transforms.size());
  for (const engine::Transform* t : transforms) handles.push_back(t ? TransformHandle(*t) : TransformHandle{});
  return handles;
}

int ArgumentTable::IndexOf(std::string_view key) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].key == key) return static_cast<int>(i);
  return -1;
}

const BoxedValue* ArgumentTable::Find(std::string_view key) const {
  const int index = IndexOf(key);
  return index < 0 ? nullptr : &entries_[static_cast<std::size_t>(index)].value;
}

void ArgumentTable::Store(std::string_view key, BoxedValue value) {
  ++version_;
  const int index = IndexOf(key);
  if (index >= 0) {
    entries_[static_cast<std::size_t>(index)].value = std::move(value);
    return;
  }
  entries_.push_back({std::string(key), std::move(value)});
}

bool ArgumentTable::Insert(std::string_view key, BoxedValue value) {
  if (Contains(key)) return false;
  ++version_;
  entries_.push_back({std::string(key), std::move(value)});
  return true;
}

bool ArgumentTable::Erase(std::string_view key) {
  const int index = IndexOf(key);
  if (index < 0) return false;
  ++version_;
  entries_.erase(entries_.begin() + index);
  return true;
}

void ArgumentTable::Clear() {
  ++version_;
  entries_.clear();
}

const TweenRegistry::Table& TweenRegistry::at(std::size_t index) const {
  auto it = list_.begin();
  std::advance(it, static_cast<std::ptrdiff_t>(index));
  return it->table;
}

void TweenRegistry::PushFront(const Table& table) {
  if (!table || byTable_.contains(table.get())) return;
  Node node{table, {}, false};
  if (const auto* target = table->Get<engine::ObjectHandle>("target")) node.target = *target;
  list_.push_front(std::move(node));
  const auto it = list_.begin();
  byTable_.emplace(table.get(), it);
  if (it->target) byTarget_[it->target].push_back(it);
}

TweenRegistry::Table TweenRegistry::Claim(engine::ObjectHandle target) {
  const auto found = byTarget_.find(target);
  if (found == byTarget_.end()) return nullptr;
  auto& nodes = found->second;
  // Newest first, like a walk of the list from the front.
  for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
    if ((*node)->claimed) continue;
    (*node)->claimed = true;
    return (*node)->table;
  }
  return nullptr;
}

bool TweenRegistry::Remove(const ArgumentTable* table) {
  const auto found = byTable_.find(table);
  if (found == byTable_.end()) return false;
  const List::iterator node = found->second;
  if (node->target) {
    const auto nodes = byTarget_.find(node->target);
    if (nodes != byTarget_.end()) {
      std::erase(nodes->second, node);
      if (nodes->second.empty()) byTarget_.erase(nodes);
    }
  }
  byTable_.erase(found);
  list_.erase(node);
  return true;
}

void TweenRegistry::clear() {
  byTable_.clear();
  byTarget_.clear();
  list_.clear();
}

std::vector<engine::ObjectHandle> TweenRegistry::Targets() const {
  std::vector<engine::ObjectHandle> targets;
  targets.reserve(list_.size());
  for (const Node& node : list_) {
    const auto* target = node.table->Get<engine::ObjectHandle>("target");
    targets.push_back(target ? *target : engine::ObjectHandle{});
  }
  return targets;
}

}  // namespace tween
